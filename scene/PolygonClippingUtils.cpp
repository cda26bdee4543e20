/*
 * Cuts a polygon down to the unit cube by feeding each plane's output into the next plane's pass;
 * Intersect supplies the new vertices where edges cross a plane.
 */
#include "scene/PolygonClippingUtils.h"

namespace {

/// Where the ray from a towards b meets the plane.
engine::Vector3 Intersect(const engine::Vector3& a, const engine::Vector3& b,
                          const PolygonClippingUtils::Plane& plane) {
  const engine::Vector3 direction = b - a;
  const float along = engine::Vector3::Dot(plane.normal, direction);
  if (along == 0.0f) return a;
  // Solves dot(normal, a + t * direction) + 0.5 = 0 for t: with right, a.x = 0 and b.x = -1 give t
  // = 0.5 and x = -0.5.
  const float t = -(engine::Vector3::Dot(plane.normal, a) + 0.5f) / along;
  return a + direction * t;
}

}  // namespace

std::vector<engine::Vector3> PolygonClippingUtils::Clip(std::vector<engine::Vector3> polygon) {
  for (const Plane* plane : {&right, &left, &top, &bottom, &front, &back}) {
    if (polygon.empty()) break;
    polygon = Clip(polygon, *plane);
  }
  return polygon;
}

std::vector<engine::Vector3> PolygonClippingUtils::Clip(const std::vector<engine::Vector3>& polygon,
                                                        const Plane& plane) {
  std::vector<engine::Vector3> out;
  out.reserve(polygon.size() + 1);
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const engine::Vector3& a = polygon[i];
    const engine::Vector3& b = polygon[(i + 1) % polygon.size()];
    const bool a_inside = plane.IsPositive(a);
    if (a_inside) out.push_back(a);
    // A crossing edge adds its cut point after a, keeping the outline's order.
    if (a_inside != plane.IsPositive(b)) out.push_back(Intersect(a, b, plane));
  }
  return out;
}
