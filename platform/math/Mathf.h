#pragma once

#include <cmath>
#include <limits>

namespace engine {

/// Scalar helpers with the engine's conventions: angles in degrees, Lerp clamps t to [0, 1].
struct Mathf {
  Mathf() = delete;

  static constexpr float kPi = 3.14159265358979f;
  static constexpr float kDeg2Rad = kPi / 180.0f;
  static constexpr float kRad2Deg = 180.0f / kPi;
  /// Smallest positive float (a denormal); the tolerance floor of Approximately.
  static constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr float kNegativeInfinity = -std::numeric_limits<float>::infinity();

  /// value limited to [min, max]; min wins when the range is inverted.
  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  /// a + (b - a) * t with t clamped to [0, 1].
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  /// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }

  /// Steps current toward target by at most max_delta without overshooting.
  static float MoveTowards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) return target;
    return current + Sign(target - current) * max_delta;
  }
  /// Shortest signed difference target - current, degrees, in [-180, 180].
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }
  /// MoveTowards for angles in degrees, turning the short way round.
  static float MoveTowardsAngle(float current, float target, float max_delta) {
    const float delta = DeltaAngle(current, target);
    if (-max_delta < delta && delta < max_delta) return target;
    return MoveTowards(current, current + delta, max_delta);
  }
  /// Lerp for angles in degrees, the short way round; t clamped.
  static float LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
  }

  /// t wrapped into [0, length].
  static float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  /// t bounced back and forth between 0 and length.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }

  /// Critically damped spring toward target; velocity (units/s) is carried between calls.
  /// smooth_time is the rough time to reach the target, seconds; delta_time the frame step.
  static float SmoothDamp(float current, float target, float& velocity, float smooth_time, float max_speed,
                          float delta_time);

  /// Equal within a relative tolerance of 1e-6 (and an absolute floor near zero).
  static bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, kEpsilon * 8.0f);
  }
  /// -1 for negative values, otherwise 1 (zero counts as positive).
  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

  /// Nearest integer, ties to even; saturates at the int range, NaN gives 0.
  static int RoundToInt(float f) { return SaturateToInt(std::nearbyint(f)); }
  static int FloorToInt(float f) { return SaturateToInt(std::floor(f)); }
  static int CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }
  /// Nearest integral value, ties to even.
  static float Round(float f) { return std::nearbyint(f); }

 private:
  // Converting an out-of-range float to int is undefined behaviour; saturate instead.
  static int SaturateToInt(float integral) {
    if (std::isnan(integral)) return 0;
    if (integral >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (integral < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
  }
};

}  // namespace engine
