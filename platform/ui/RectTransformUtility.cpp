/*
 * Converts a screen point to world space, then to a rectangle's local space, and tests it against
 * the rectangle's edges. The methods build on one another: the containment test asks for the local
 * point, which asks for the world point. An edge-on rectangle stops the chain at the first step,
 * as nullopt and then as false.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace engine {

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                const Vector2& screen_point) {
  const Vector3 normal = rect.Rotation() * Vector3::kForward;
  const float facing = normal.z;  // Vector3::Dot(kForward, normal)
  if (std::fabs(facing) < 1e-6f) return std::nullopt;
  const Vector3 origin(screen_point.x, screen_point.y, 0.0f);
  // Gives the z where the line meets the plane. An unrotated rectangle at z = 5 has the normal (0,
  // 0, 1), so the distance is 5 / 1 = 5.
  const float distance = Vector3::Dot(rect.Position() - origin, normal) / facing;
  return Vector3(origin.x, origin.y, distance);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screen_point,
                                                              Vector2& local_point) {
  const std::optional<Vector3> world = ScreenPointToWorldPointInRectangle(rect, screen_point);
  if (!world) return false;
  const Vector3 local = rect.InverseTransformPoint(*world);
  local_point = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        const Vector2& screen_point) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen_point, local)) return false;
  // The local point and this rectangle both count from the pivot, so they compare directly.
  const Rect r = rect.GetRect();
  // Rect::Contains excludes the far edges; a tap on the last pixel column still counts.
  return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

}  // namespace engine
