#pragma once

#include "persistence/geometry/AnyBounds.h"
#include "platform/math/Vector3.h"

class CarStateInfo;

/// The car's judging points in one frame, world metres: the set-up's reference points, the
/// body's origin and axes, and whether reverse is engaged. Read once per question so the
/// judging works on one consistent pose and tests can place a car without a vehicle model.
struct CarPoints {
  engine::Vector3 front;
  engine::Vector3 tail;
  engine::Vector3 left;
  engine::Vector3 right;
  engine::Vector3 front_left_wheel;
  engine::Vector3 front_right_wheel;
  engine::Vector3 rear_left_wheel;
  engine::Vector3 rear_right_wheel;
  /// Origin of the car body's own transform (the drivetrain's object).
  engine::Vector3 origin;
  /// Forward axis of the car body.
  engine::Vector3 forward = engine::Vector3::kForward;
  /// Right axis of the front reference point (the side parts measure along it).
  engine::Vector3 side_axis = engine::Vector3::kRight;
  /// Reverse gear engaged: forward measurements point backwards.
  bool reversing = false;
  AnyBounds body{engine::Vector3::kForward, engine::Vector3::kRight};

  /// The bound car's points; world axes and the origin for whatever the car lacks.
  [[nodiscard]] static CarPoints Read(const CarStateInfo& car);
};
