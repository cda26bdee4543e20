#pragma once

#include <cstdint>

namespace engine {

/// How a looping tween runs its next cycle.
enum class LoopType : std::uint8_t {
  /// Every cycle starts again from the start value.
  Restart,
  /// Cycles alternate forward and backward (the backward one mirrors the forward one).
  Yoyo,
};

}  // namespace engine
