#pragma once

#include <cstdint>

namespace engine {

/// What a tween animates on its target.
enum class TweenProperty : std::uint8_t {
  Position,          ///< Transform world position.
  LocalPosition,     ///< Transform local position.
  AnchoredPosition,  ///< RectTransform anchored position.
  SizeDelta,         ///< RectTransform size delta.
  LocalScale,        ///< Transform local scale.
  LocalEulerAngles,  ///< Transform local rotation, degrees, the short way per axis.
  EulerAngles,       ///< Transform world rotation, degrees, the short way per axis.
  GraphicColor,      ///< Graphic colour (all four channels).
  GraphicAlpha,      ///< Graphic colour alpha only.
  CanvasGroupAlpha,  ///< CanvasGroup alpha.
  ImageFill,         ///< Image fill amount.
  Custom,            ///< A float through caller-given getter and setter.
};

}  // namespace engine
