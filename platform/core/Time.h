#pragma once

#include <cstdint>

namespace engine {

/// Time of the current World (World::Current()), for components. Seconds as float.
/// Inside a fixed step DeltaTime() is the fixed step length and ScaledTime() the fixed clock.
class Time {
 public:
  Time() = delete;

  /// Scaled seconds of this frame (or the fixed step length inside a fixed step).
  [[nodiscard]] static float DeltaTime();
  [[nodiscard]] static float UnscaledDeltaTime();
  /// Scaled seconds since the world started (the fixed clock inside a fixed step).
  [[nodiscard]] static float ScaledTime();
  [[nodiscard]] static float UnscaledTime();
  /// Real seconds since the world's clock started; keeps going at time scale 0.
  [[nodiscard]] static float RealtimeSinceStartup();
  [[nodiscard]] static float FixedTime();
  [[nodiscard]] static float FixedDeltaTime();
  /// Length of each fixed step in seconds (default 0.02).
  static void SetFixedDeltaTime(float seconds);
  [[nodiscard]] static float TimeScale();
  /// 0 pauses scaled time, fixed steps, scaled waits and delayed calls; 1 is normal.
  static void SetTimeScale(float scale);
  [[nodiscard]] static float MaximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  /// Frames begun so far (1 during the first frame).
  [[nodiscard]] static std::int64_t FrameCount();
  [[nodiscard]] static int TargetFrameRate();
  /// Frames per second the loop aims at (default 50).
  static void SetTargetFrameRate(int fps);
  [[nodiscard]] static bool InFixedStep();
};

}  // namespace engine
