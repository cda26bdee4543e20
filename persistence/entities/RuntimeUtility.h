#pragma once

#include <cstdint>

#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

/// Helpers of placed objects: local bounds, random ids, point-to-line distance.
class RuntimeUtility {
 public:
  /// Bounds of every renderer on `t` and its active descendants, taken with `t` turned to
  /// the identity rotation, centred relative to `t`'s position (always enclosing it). With
  /// `unscale` the size is divided by `t`'s local scale, per axis; an axis of zero (or not
  /// finite) scale keeps its measured size, so the result stays finite.
  [[nodiscard]] static engine::Bounds CalculateLocalBounds(engine::Transform& t, bool unscale);
  /// A random id: the first four bytes of a random 16-byte identifier, little-endian (any
  /// value, negative ones included).
  [[nodiscard]] static std::int32_t GuidToInt32();
  /// Distance from `point` to the line through the two points, measured after moving the
  /// point to the height of its projection; `proj_point` gets the projection. In strict mode
  /// a projection beyond an end is replaced by that end.
  [[nodiscard]] static float DisPoint2Line(const engine::Vector3& point, const engine::Vector3& line_point1,
                                           const engine::Vector3& line_point2, engine::Vector3& proj_point,
                                           bool strict_pos_mode);
};
