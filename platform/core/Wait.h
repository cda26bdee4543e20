#pragma once

#include <functional>

#include "platform/core/Routine.h"

namespace engine {

/// What a routine waits for: `co_await Wait::NextFrame();`. Frame-stage waits (next frame,
/// seconds, until) resume after Update (stage 6) and never in the frame they began in; the
/// end-of-frame wait resumes after rendering (stage 9); the fixed-step wait after the next
/// fixed step's physics events (stage 3), so it stands still while time scale is 0.
class Wait {
 public:
  enum class Kind : unsigned char { NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, FixedStep, Until };

  /// Resumes in the next frame.
  [[nodiscard]] static Wait NextFrame() { return Wait(Kind::NextFrame); }
  /// Resumes in the first later frame at which seconds of scaled time have passed.
  [[nodiscard]] static Wait Seconds(float seconds) { return Wait(Kind::ScaledSeconds, seconds); }
  /// As Seconds, in real time: keeps going while time scale is 0.
  [[nodiscard]] static Wait RealSeconds(float seconds) { return Wait(Kind::RealSeconds, seconds); }
  /// Resumes at the end of this frame, after rendering (the next frame's when awaited there).
  [[nodiscard]] static Wait EndOfFrame() { return Wait(Kind::EndOfFrame); }
  /// Resumes after the next fixed step.
  [[nodiscard]] static Wait FixedStep() { return Wait(Kind::FixedStep); }
  /// Resumes in the first later frame at which condition() returns true (tested each frame).
  [[nodiscard]] static Wait Until(std::function<bool()> condition);
  /// Resumes in the first later frame at which condition() returns false.
  [[nodiscard]] static Wait While(std::function<bool()> condition);

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine);
  void await_resume() const noexcept {}

  [[nodiscard]] Kind GetKind() const { return kind_; }
  [[nodiscard]] double SecondsToWait() const { return seconds_; }
  /// Takes the condition out (Until kinds).
  [[nodiscard]] std::function<bool()> TakeCondition() { return std::move(condition_); }

 private:
  explicit Wait(Kind kind, double seconds = 0.0) : kind_(kind), seconds_(seconds) {}

  Kind kind_;
  double seconds_ = 0.0;
  std::function<bool()> condition_;
};

}  // namespace engine
