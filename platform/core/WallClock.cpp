/*
 * Measures frames on the steady clock and sleeps until the next one is due, counting from the
 * start BeginFrame recorded.
 */
#include "platform/core/WallClock.h"

#include <thread>

namespace engine {

WallClock::WallClock() : start_(Steady::now()) {}

double WallClock::BeginFrame(double target_frame_s) {
  const Steady::time_point now = Steady::now();
  double delta = target_frame_s;
  // The first frame has no predecessor, so it reports the target length.
  if (frame_start_) delta = std::chrono::duration<double>(now - *frame_start_).count();
  frame_start_ = now;
  now_s_ = std::chrono::duration<double>(now - start_).count();
  return delta;
}

double WallClock::Elapsed() const {
  return std::chrono::duration<double>(Steady::now() - start_).count();
}

void WallClock::WaitForNextFrame(double target_frame_s) {
  if (!frame_start_ || target_frame_s <= 0.0) return;
  // Counted from the frame's start, so work is included: 5 ms of work in a 20 ms frame leaves 15
  // ms to sleep.
  const auto next = *frame_start_ + std::chrono::duration_cast<Steady::duration>(
                                        std::chrono::duration<double>(target_frame_s));
  std::this_thread::sleep_until(next);
}

}  // namespace engine
