#pragma once

#include "scene/TeachingScenes.h"

/// What the executable hands to the teaching scenes for the road test: the runtime factory
/// of "LocalSubject3", which puts the session (Subject3Runtime) on the scene host's object
/// and fills the road-test slots of the session hooks, and that of "LocalSubjectLight",
/// which runs the light-use exam on its own. Main thread only.
class Subject3Scene {
 public:
  Subject3Scene() = delete;

  /// Adds the road-test session to the host object (the scene's runtime factory).
  static void AddRuntime(engine::SceneObject& host);
  /// Adds the light-use exam on its own to the host object.
  static void AddLightRuntime(engine::SceneObject& host);
  /// Puts the road-test factory into runtimes under "LocalSubject3" and the light-exam one
  /// under "LocalSubjectLight".
  static void Register(TeachingScenes::RuntimeFactories& runtimes);
  /// Fills the road-test slots of the current session hooks from the live session.
  static void FillSessionHooks();
};
