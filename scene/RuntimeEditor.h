#pragma once

#include <memory>
#include <string_view>

#include "persistence/serialization/AnyObject.h"
#include "persistence/teaching/GlobalData.h"
#include "persistence/teaching/TeachingEnums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "scene/SceneSky.h"
#include "scene/TeachingRuntime.h"
#include "scene/TransformX.h"

/// The scene host of a teaching scene: owns the scene's global data and saved road network
/// while the scene lives, knows practice from exam, keeps the car's start pose, applies the
/// sky settings, completes the start-up once the scene has loaded and forwards the per-frame
/// step to the subject runtime on its own object. One per teaching scene.
class RuntimeEditor : public engine::Behaviour {
 public:
  static constexpr std::string_view kSubject3Scene = "LocalSubject3";

  /// The live host; none before creation and after destruction.
  static inline engine::Ref<RuntimeEditor> Instance;
  /// The loaded scene's global settings; a default record stands in while a host lives.
  /// Emptied when the host is destroyed.
  static inline std::shared_ptr<GlobalData> scene_data;
  /// The scene file's saved road network; null without one. Emptied with the host.
  static inline AnyObject roads_data;

  RuntimeEditor() = default;
  RuntimeEditor(const RuntimeEditor&) = default;

  /// Completes the start-up: data defaults, the car's start pose, sky, play on, then the
  /// subject runtime's scene-loaded step.
  void NotifySceneLoaded();
  /// Runs the subject runtime's per-frame step when it exists and is enabled.
  void RunUpdate();
  /// Takes the active car from the car-state facade when the host has none yet.
  void CheckSelCar();
  /// Applies scene_data's sky settings to sky_manager (nothing without one).
  void LoadSkySetting();

  /// Set in the scene; may be absent.
  engine::Ref<SceneSky> sky_manager;
  engine::Ref<engine::Transform> select_car;
  /// The car's start pose (position and rotation).
  TransformX carTransform;
  bool Subject3 = false;
  engine::Ref<TeachingRuntime> teaching_runtime;
  TransformX eyeTransform;
  SubjectMode subject_mode = SubjectMode::Practice;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void EnsureSceneData();
};
