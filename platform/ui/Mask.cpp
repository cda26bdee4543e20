/*
 * Accepts a raycast only inside the object's rectangle; an object without a RectTransform does not
 * restrict it.
 */
#include "platform/ui/Mask.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

bool Mask::IsRaycastLocationValid(const Vector2& screen_point) const {
  const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
  return rect == nullptr || RectTransformUtility::RectangleContainsScreenPoint(*rect, screen_point);
}

}  // namespace engine
