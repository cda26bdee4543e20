#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

/// The teaching scenes and what each builds. Every builder creates the scene's services in
/// one order: the scene's canvas with the message line, the reminder, the notice box and the
/// scrolling prompt (so the host finds them), the car-state facade, the main camera with the
/// car cameras, the car anchor, the host (RuntimeEditor) with the subject runtime on its
/// object, the registry (RuntimeResources) with the trigger materials, the content loader
/// (ModManager) and last GameManager, whose start step in the first frame runs the whole
/// start-up. It also fills what the layers below leave open: the car's session context and
/// the scene's session hooks. Registration makes the bundle kinds and message templates
/// known and mirrors every car selection into the input table.
class TeachingScenes {
 public:
  TeachingScenes() = delete;

  static constexpr std::string_view kSubject2 = "LocalSubject2";
  static constexpr std::string_view kSubject3 = "LocalSubject3";
  static constexpr std::string_view kLight = "LocalSubjectLight";
  static constexpr std::string_view kBasics = "LocalSubjectBasics";

  /// Adds a scene's subject runtime (a TeachingRuntime) to the host object before the host
  /// is made. The subject runtimes live above this layer and bring their own.
  using RuntimeFactory = std::function<void(engine::SceneObject& host)>;
  /// Scene name -> its subject runtime; a scene without one runs without a subject.
  using RuntimeFactories = std::map<std::string, RuntimeFactory, std::less<>>;

  /// Registers the four teaching scenes with world.
  static void Register(engine::World& world, RuntimeFactories runtimes = {});
  /// Builds the named teaching scene into the current World (what the registered builders do).
  static void Build(std::string_view scene_name, const RuntimeFactory& runtime);
  /// Releases every loaded asset bundle with what was loaded from it and forgets them.
  static void UnloadAllBundles();
};

/// The executable's start-up calls this after RegisterApplicationScenes.
void RegisterTeachingScenes(engine::World& world);
