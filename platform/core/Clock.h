#pragma once

namespace engine {

/// Source of real time for a World's frame loop. Injected so that tests step exact frames
/// (ManualClock) while the application follows the wall clock (WallClock).
class Clock {
 public:
  virtual ~Clock() = default;
  /// Called once at the start of each frame; returns the real seconds since the previous
  /// frame began (for the first frame: one target frame length).
  virtual double BeginFrame(double target_frame_s) = 0;
  /// Real seconds since the clock started, as of the current frame.
  [[nodiscard]] virtual double Now() const = 0;
  /// Real seconds since the clock started, read at the moment of the call: what budgets of
  /// main-thread time within a frame measure. A wall clock moves on inside a frame; a manual
  /// clock only from frame to frame, so a frame's work never depends on the machine's speed.
  [[nodiscard]] virtual double Elapsed() const = 0;
  /// Called after a frame; a wall clock sleeps so frames start target_frame_s apart.
  virtual void WaitForNextFrame(double target_frame_s) = 0;
};

}  // namespace engine
