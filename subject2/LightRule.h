#pragma once

#include "persistence/teaching/LightsState.h"

class CarStateInfo;

/// How a lamp step compares the car's lamps with the lamps it wants. Lamp sets are the
/// light condition's bits: 1 low beam, 2 high beam, 4 left, 8 right, 16 clearance,
/// 32 alternating beams, 64 fog, 128 hazard; 0 all lamps off.
class LightRule {
 public:
  /// The car's lamps, horn, wiper and belt now; all off without a bound car.
  [[nodiscard]] static LightsState Read(const CarStateInfo& car);
  /// Whether the lamps match light_type: 4 or 5 the left indicator on, 8 or 9 the right one,
  /// 0 everything off (all_off), else every lamp bit exactly (high beam not compared when
  /// alternating beams are wanted).
  [[nodiscard]] static bool LightsOpen(int light_type, const LightsState& now, bool all_off);
  /// For an indicator wanted alone (4 or 8): false when, since the snapshot, a control was
  /// switched on that the learner should not touch (beams, flash-to-pass, the other
  /// indicator, clearance, hazard, wiper, horn, fog); true for other types.
  [[nodiscard]] static bool LightRight(int light_type, const LightsState& snapshot, const LightsState& now);
};
