#pragma once

namespace engine {
class World;
}

/// The beginner-lesson scene "LocalSubjectBasics": no scene file, teaching file or subject
/// runtime, but its own driver (SubjectBasicsManager) on a practice ground built in code.
/// The builder makes the scene's outputs (scrolling prompt, speaker), the car-state facade,
/// the camera with the car cameras, the ground and the lessons, the manager last, and fills
/// the session hooks the panels call in a lesson (restart, camera view, bundle unload) and
/// the car's session context. Main thread only.
class SubjectBasicsScene {
 public:
  SubjectBasicsScene() = delete;

  /// Registers the scene with world, replacing any earlier builder of that name; call it
  /// after the teaching scenes are registered.
  static void Register(engine::World& world);
  /// Builds the scene into the current World (what the registered builder does).
  static void Build();
};
