#pragma once

#include "platform/math/Vector3.h"

class SubjectBasicsManager;
class TriggerCheck;
namespace engine {
class Transform;
}

/// The beginner lessons' practice ground, built in code (the lesson scene has no scene
/// file): a flat ground, and for each lesson its object with the lesson component, its
/// start point, its regions and markers; for lesson C also the lead car's path with the
/// "Wall" at the end of its road. Every lesson drives towards +z from its start point.
class BasicsCourse {
 public:
  BasicsCourse() = delete;

  /// Lesson areas lie side by side along x.
  static constexpr engine::Vector3 kOriginA{0.0f, 0.0f, 0.0f};
  static constexpr engine::Vector3 kOriginB{60.0f, 0.0f, 0.0f};
  static constexpr engine::Vector3 kOriginC{120.0f, 0.0f, 0.0f};
  /// Height of a car's origin on the ground at its start point, metres.
  static constexpr float kCarHeight = 0.08f;

  /// Builds the ground and the three lessons and wires them into the manager.
  static void Build(SubjectBasicsManager& manager);

  /// A box region (trigger collider with its region component) under parent.
  static TriggerCheck& Region(engine::Transform& parent, const char* name,
                              const engine::Vector3& local_centre, const engine::Vector3& size,
                              float yaw_deg = 0.0f);
};
