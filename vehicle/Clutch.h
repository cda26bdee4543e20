#pragma once

/// Clutch state of a car.
struct Clutch {
  /// 0..1, 1 = fully engaged.
  float clutchPosition = 0.0f;
};
