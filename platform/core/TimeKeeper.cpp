/*
 * Advances a world's frame clocks from a Clock and lets a separate fixed clock catch up in equal
 * steps. BeginFrame() comes first, then BeginFixedStep() and EndFixedStep() repeat until no step
 * is due.
 */
#include "platform/core/TimeKeeper.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/ManualClock.h"

namespace engine {
namespace {
// Absorbs rounding when the frame and fixed clocks should meet exactly (20 ms each).
constexpr double kStepTolerance = 1e-7;
constexpr double kMinimumFixedStep = 1e-4;
}  // namespace

TimeKeeper::TimeKeeper(std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<ManualClock>()) {}

void TimeKeeper::BeginFrame() {
  const double real_delta = std::max(0.0, clock_->BeginFrame(TargetFrameLength()));
  ++frame_count_;
  unscaled_delta_ = real_delta;
  unscaled_time_ += real_delta;
  // The cap applies before the scale: a 1 s stall gives 1/3 s at scale 1 and 2/3 s at scale 2,
  // while unscaled time gains the full second.
  delta_ = std::min(real_delta, maximum_delta_) * time_scale_;
  time_ += delta_;
}

bool TimeKeeper::BeginFixedStep() {
  if (time_scale_ <= 0.0) return false;
  // With 0.02 s steps and frame time at 0.05, steps run to 0.02 and 0.04; the remaining 0.01 waits
  // for later frames.
  if (fixed_time_ + fixed_delta_ > time_ + kStepTolerance) return false;
  fixed_time_ += fixed_delta_;
  in_fixed_step_ = true;
  return true;
}

void TimeKeeper::WaitForNextFrame() {
  clock_->WaitForNextFrame(TargetFrameLength());
}

double TimeKeeper::DeltaTime() const {
  return in_fixed_step_ ? fixed_delta_ : delta_;
}

void TimeKeeper::SetFixedDeltaTime(double seconds) {
  // The negated test also rejects NaN.
  if (!(seconds > kMinimumFixedStep)) {
    Log::Warning("Time: fixed step " + std::to_string(seconds) + " s ignored; use a length above 0.0001 s");
    return;
  }
  fixed_delta_ = seconds;
}

void TimeKeeper::SetTimeScale(double scale) {
  if (!(scale >= 0.0)) scale = 0.0;  // also catches NaN
  time_scale_ = std::min(scale, 100.0);
}

void TimeKeeper::SetMaximumDeltaTime(double seconds) {
  if (seconds > 0.0) maximum_delta_ = seconds;
}

double TimeKeeper::TargetFrameLength() const {
  return target_frame_rate_ > 0 ? 1.0 / target_frame_rate_ : 0.0;
}

}  // namespace engine
