/*
 * Advances time without sleeping; a stall lengthens one frame only.
 */
#include "platform/core/ManualClock.h"

namespace engine {

double ManualClock::BeginFrame(double) {
  const double delta = frame_s_ + stall_s_;
  stall_s_ = 0.0;
  now_s_ += delta;
  return delta;
}

}  // namespace engine
