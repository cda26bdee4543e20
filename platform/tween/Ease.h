#pragma once

#include <cstdint>

namespace engine {

/// Shape of a tween's progress over its duration. The Back curves overshoot (outside
/// [0, 1]) by the classic 1.70158 factor; every curve maps 0 to 0 and 1 to 1.
enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
};

}  // namespace engine
