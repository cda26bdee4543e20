#pragma once

#include <chrono>
#include <optional>

#include "platform/core/Clock.h"

namespace engine {

/// Real time from the monotonic clock; WaitForNextFrame sleeps to hold the target rate.
class WallClock final : public Clock {
 public:
  WallClock();

  double BeginFrame(double target_frame_s) override;
  [[nodiscard]] double Now() const override { return now_s_; }
  [[nodiscard]] double Elapsed() const override;
  void WaitForNextFrame(double target_frame_s) override;

 private:
  using Steady = std::chrono::steady_clock;
  Steady::time_point start_;
  std::optional<Steady::time_point> frame_start_;
  double now_s_ = 0.0;
};

}  // namespace engine
