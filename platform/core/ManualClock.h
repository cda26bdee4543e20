#pragma once

#include "platform/core/Clock.h"

namespace engine {

/// A clock that advances by a fixed step per frame (default 20 ms) and never sleeps.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double frame_s = 0.02) : frame_s_(frame_s) {}

  double BeginFrame(double target_frame_s) override;
  [[nodiscard]] double Now() const override { return now_s_; }
  [[nodiscard]] double Elapsed() const override { return now_s_; }
  void WaitForNextFrame(double) override {}

  /// Length of every following frame in seconds.
  void SetFrameLength(double frame_s) { frame_s_ = frame_s; }
  [[nodiscard]] double FrameLength() const { return frame_s_; }
  /// Adds real time that the next frame will report on top of its step (a stall).
  void AddStall(double seconds) { stall_s_ += seconds; }

 private:
  double frame_s_;
  double now_s_ = 0.0;
  double stall_s_ = 0.0;
};

}  // namespace engine
