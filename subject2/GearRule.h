#pragma once

#include <string>

/// The gears a step asks for. Gear indices as the car-state facade numbers them (reverse 0,
/// neutral 1, first 2, ...); automatic lever positions as its AutoGear (R 2, D 4).
/// Target gears of a step: 0 first, 1 second, 2 any forward gear, 3 reverse, others none.
class GearRule {
 public:
  static constexpr int kReverse = 0;
  static constexpr int kNeutral = 1;
  static constexpr int kFirst = 2;
  static constexpr int kSecond = 3;
  static constexpr int kLeverR = 2;
  static constexpr int kLeverD = 4;

  /// Whether the gear points the way a step with target_gear drives: forward targets want
  /// D or a forward gear, reverse wants R or reverse; other targets never match.
  [[nodiscard]] static bool PointsTheWay(int target_gear, bool automatic, int gear, int lever);
  /// Whether the step's target gear is engaged; when a target is set, remind is the prompt
  /// to keep that gear (left unchanged for targets without a requirement).
  [[nodiscard]] static bool IsTarget(int target_gear, bool automatic, int gear, std::string& remind);
};
