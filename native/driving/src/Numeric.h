#pragma once

#include <algorithm>
#include <cmath>

namespace driving {

/// Value when finite, else `fallback`.
inline double FiniteOr(double value, double fallback) {
  return std::isfinite(value) ? value : fallback;
}

/// Finite value clamped to [lo, hi]; a non-finite value gives `fallback`.
inline double FiniteClamp(double value, double lo, double hi, double fallback) {
  return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

/// Value when finite and above `minimum`, else `fallback` (a missing or absurd parameter).
inline double PositiveOr(double value, double minimum, double fallback) {
  return std::isfinite(value) && value > minimum ? value : fallback;
}

/// Clamped to 0..1; non-finite gives 0.
inline double Clamp01(double value) {
  return FiniteClamp(value, 0.0, 1.0, 0.0);
}

/// Hermite step from 0 at `edge0` to 1 at `edge1`.
inline double SmoothStep(double edge0, double edge1, double x) {
  if (edge1 <= edge0) return x < edge0 ? 0.0 : 1.0;
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

/// Float for a record: non-finite values become 0.
inline float ToRecord(double value) {
  const float narrowed = static_cast<float>(value);
  return std::isfinite(narrowed) ? narrowed : 0.0f;
}

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kRpmToRadPerSec = 2.0 * kPi / 60.0;
inline constexpr double kGravity = 9.81;

}  // namespace driving
