#pragma once

#include <optional>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class RectTransform;

/// Conversions between screen pixels and UI rectangles for screen-space overlay canvases,
/// where world coordinates are screen pixels: a screen point is the line through it along
/// +Z, met with the rectangle's plane, so rotated and scaled rectangles convert exactly.
class RectTransformUtility {
 public:
  /// The screen point in the rectangle's local space (pivot at the origin). False, with
  /// local_point untouched, when the rectangle's plane is edge-on to the screen.
  [[nodiscard]] static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                               const Vector2& screen_point,
                                                               Vector2& local_point);
  /// The screen point on the rectangle's plane in world space; none when edge-on.
  [[nodiscard]] static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                 const Vector2& screen_point);
  /// True when the screen point falls inside the rectangle (edges included).
  [[nodiscard]] static bool RectangleContainsScreenPoint(const RectTransform& rect,
                                                         const Vector2& screen_point);
  /// Screen pixels of a world point under an overlay canvas.
  [[nodiscard]] static Vector2 WorldToScreenPoint(const Vector3& world_point) {
    return {world_point.x, world_point.y};
  }
};

}  // namespace engine
