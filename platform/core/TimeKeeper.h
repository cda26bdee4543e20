#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Clock.h"

namespace engine {

/// The time of one World: frame and fixed-step clocks, time scale and frame rate. Times are
/// kept in double so that thousands of 20 ms frames add up exactly enough for fixed steps
/// and waits to land on the expected frames; accessors hand out float seconds.
class TimeKeeper {
 public:
  static constexpr double kDefaultFixedStep = 0.02;
  static constexpr int kDefaultFrameRate = 50;
  static constexpr double kDefaultMaximumDelta = 1.0 / 3.0;

  /// Null clock: a ManualClock of 20 ms frames.
  explicit TimeKeeper(std::unique_ptr<Clock> clock);

  /// Starts a frame: reads the clock and advances the frame clocks.
  void BeginFrame();
  /// True when a fixed step is due; it then advances the fixed clock by one step and
  /// InFixedStep() reads true until EndFixedStep().
  [[nodiscard]] bool BeginFixedStep();
  void EndFixedStep() { in_fixed_step_ = false; }
  /// Lets the clock pace the loop to the target frame rate (a wall clock sleeps).
  void WaitForNextFrame();

  /// Scaled seconds of this frame; the fixed step length inside a fixed step.
  [[nodiscard]] double DeltaTime() const;
  [[nodiscard]] double UnscaledDeltaTime() const { return unscaled_delta_; }
  /// Scaled seconds since start; the fixed clock inside a fixed step.
  [[nodiscard]] double ScaledTime() const { return in_fixed_step_ ? fixed_time_ : time_; }
  /// Scaled seconds since start at the frame level, whatever the current stage.
  [[nodiscard]] double FrameScaledTime() const { return time_; }
  [[nodiscard]] double UnscaledTime() const { return unscaled_time_; }
  [[nodiscard]] double RealtimeSinceStartup() const { return clock_->Now(); }
  [[nodiscard]] double FixedTime() const { return fixed_time_; }
  [[nodiscard]] double FixedDeltaTime() const { return fixed_delta_; }
  /// Rejects (with a warning) a step length not above 0.0001 s.
  void SetFixedDeltaTime(double seconds);
  [[nodiscard]] double TimeScale() const { return time_scale_; }
  /// 0 pauses scaled time and fixed steps. Clamped to [0, 100].
  void SetTimeScale(double scale);
  [[nodiscard]] double MaximumDeltaTime() const { return maximum_delta_; }
  /// Upper bound of a frame's scaled delta (a long stall does not run hundreds of steps).
  void SetMaximumDeltaTime(double seconds);
  /// Frames begun so far; 1 during the first frame.
  [[nodiscard]] std::int64_t FrameCount() const { return frame_count_; }
  [[nodiscard]] int TargetFrameRate() const { return target_frame_rate_; }
  /// Frames per second the loop aims at; 0 or less runs unpaced.
  void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }
  [[nodiscard]] bool InFixedStep() const { return in_fixed_step_; }
  [[nodiscard]] Clock& GetClock() { return *clock_; }

 private:
  [[nodiscard]] double TargetFrameLength() const;

  std::unique_ptr<Clock> clock_;
  double time_ = 0.0;
  double delta_ = 0.0;
  double unscaled_time_ = 0.0;
  double unscaled_delta_ = 0.0;
  double fixed_time_ = 0.0;
  double fixed_delta_ = kDefaultFixedStep;
  double time_scale_ = 1.0;
  double maximum_delta_ = kDefaultMaximumDelta;
  std::int64_t frame_count_ = 0;
  int target_frame_rate_ = kDefaultFrameRate;
  bool in_fixed_step_ = false;
};

}  // namespace engine
