#pragma once

#include "scene/TeachingScenes.h"

/// What the executable hands to the teaching scenes for Subject 2: the runtime factory of
/// "LocalSubject2", which puts the session (Subject2Runtime) on the scene host's object with
/// its animated reminder and warning line. Main thread only.
class Subject2Scene {
 public:
  Subject2Scene() = delete;

  /// Adds the Subject 2 session to the host object (the scene's runtime factory).
  static void AddRuntime(engine::SceneObject& host);
  /// Puts the Subject 2 factory into runtimes under "LocalSubject2".
  static void Register(TeachingScenes::RuntimeFactories& runtimes);
  /// The factories of every subject runtime this module brings (Subject 2 only for now).
  [[nodiscard]] static TeachingScenes::RuntimeFactories Factories();
};
