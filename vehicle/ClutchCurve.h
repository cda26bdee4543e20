#pragma once

#include <vector>

#include "platform/math/CurveKey.h"

/// Maps the clutch pedal's release (1 - pedal input, 0..1) to a clutch position (1 = fully
/// engaged) through a cubic Hermite key-frame curve. The default keys (0, 0, 0, 0) and
/// (1, 1, 1, 0) give 2t^2 - t^3 on 0..1.
class ClutchCurve {
 public:
  /// Most keys a curve keeps; a parameter file asking for more is refused.
  static constexpr int kMaxKeys = 64;

  ClutchCurve();

  /// Value at t; the end values hold outside the first and last key. 0 without keys.
  [[nodiscard]] float Evaluate(float t) const;
  [[nodiscard]] const std::vector<engine::CurveKey>& Keys() const { return clutchCurveInput; }
  /// Replaces the keys (sorted by time; at most kMaxKeys are kept).
  void SetKeys(std::vector<engine::CurveKey> keys);

  std::vector<engine::CurveKey> clutchCurveInput;
};
