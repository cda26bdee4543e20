#pragma once

#include "platform/math/Vector2.h"

namespace engine {

/// Implemented by a UI component that may refuse pointer hits on its object and its
/// descendants (a mask outside its rectangle, a canvas group that lets pointers through,
/// a custom shape).
class ICanvasRaycastFilter {
 public:
  /// True when a hit at screen_point (pixels) may count.
  [[nodiscard]] virtual bool IsRaycastLocationValid(const Vector2& screen_point) const = 0;

 protected:
  ~ICanvasRaycastFilter() = default;
};

}  // namespace engine
