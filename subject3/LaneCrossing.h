#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class CarStateInfo;
class TriggerCheck;

/// The lane-crossing tracker of the lane change and the overtaking: the car's last pose
/// while driving clear of the line with the wheel nearly straight, the line being crossed,
/// and which way the car has moved since. Owned by the item; the item decides what a
/// crossing means for its sub-checks.
class LaneCrossing {
 public:
  /// Steering (wheel degrees, absolute) below which a pose counts as driving straight.
  static constexpr float kStraightSteer = 60.0f;

  /// Absolute steering angle of the last reference pose; 180 when none.
  float min_steer_angle = 180.0f;
  /// Front point of the car at the reference pose.
  engine::Vector3 last_driving_pos;
  /// The car body's right direction at the reference pose.
  engine::Vector3 last_body_right;
  /// The line being crossed, or none.
  engine::Ref<TriggerCheck> last_enter_trigger;

  /// The front wheel and rear wheel on the diagonal of a change to one side: front-left and
  /// rear-right to the left, front-right and rear-left to the right.
  struct WheelPair {
    engine::Vector3 front;
    engine::Vector3 rear;
  };
  [[nodiscard]] static WheelPair Wheels(const CarStateInfo& car, bool to_left);

  /// Takes the reference pose from the car now.
  void TakeReference(const CarStateInfo& car);
  /// The front point's displacement since the reference pose, projected on the reference
  /// right direction: above 0 the car has moved right, below 0 left.
  [[nodiscard]] float SideMove(const CarStateInfo& car) const;
  /// Side distance from the car's front point along its right direction to line: above 0
  /// the line lies to the right of the car, below 0 to its left, 0 on it.
  [[nodiscard]] static float LineSide(const CarStateInfo& car, const TriggerCheck& line);
  /// Polls the entered line; true while the car is still on it (false without one).
  bool StillOnLine();
  /// Forgets the line and the reference angle (after a completed change).
  void Finish();
};
