#pragma once

#include <vector>

#include "platform/math/Vector3.h"

/// Clips polygons to the decal's unit cube (-0.5..0.5 on each axis).
class PolygonClippingUtils {
 public:
  /// A plane at distance 0.5 from the origin; its positive side faces the cube's inside.
  struct Plane {
    engine::Vector3 normal;
    /// dot(normal, point) + 0.5 > 0.
    [[nodiscard]] bool IsPositive(const engine::Vector3& point) const {
      return engine::Vector3::Dot(normal, point) + 0.5f > 0.0f;
    }
  };

  static constexpr Plane right{{1.0f, 0.0f, 0.0f}};
  static constexpr Plane left{{-1.0f, 0.0f, 0.0f}};
  static constexpr Plane top{{0.0f, 1.0f, 0.0f}};
  static constexpr Plane bottom{{0.0f, -1.0f, 0.0f}};
  static constexpr Plane front{{0.0f, 0.0f, 1.0f}};
  static constexpr Plane back{{0.0f, 0.0f, -1.0f}};

  /// The polygon clipped against right, left, top, bottom, front and back in turn
  /// (Sutherland-Hodgman); empty when nothing lies inside.
  [[nodiscard]] static std::vector<engine::Vector3> Clip(std::vector<engine::Vector3> polygon);
  /// One pass against one plane.
  [[nodiscard]] static std::vector<engine::Vector3> Clip(const std::vector<engine::Vector3>& polygon,
                                                         const Plane& plane);
};
