#pragma once

#include <optional>
#include <span>

#include "platform/math/Vector3.h"

namespace engine {

/// Where a segment first meets a shape: fraction along the segment (0 at its start, 1 at
/// its end) and the outward surface normal there, in the shape's frame (not normalized
/// for the triangle case; unit otherwise).
struct SegmentHit {
  float fraction = 0.0f;
  Vector3 normal;
};

/// A plane n . p = d with an outward normal; the solid lies where n . p - d <= 0.
struct HullPlane {
  Vector3 normal;
  float distance = 0.0f;
};

/// Exact segment tests against primitive shapes centred at their frame's origin. A segment
/// that starts inside (or on the inner side of) a solid reports no hit: queries only see
/// surfaces they approach from outside. Shared by the world's and the single-collider casts.
struct RayShapeCast {
  RayShapeCast() = delete;

  /// Box of the given half extents (each >= 0; a zero extent is a flat plate).
  static std::optional<SegmentHit> Box(const Vector3& from, const Vector3& to, const Vector3& half_extents);
  static std::optional<SegmentHit> Sphere(const Vector3& from, const Vector3& to, float radius);
  /// Capsule along axis (0 = x, 1 = y, 2 = z): a segment of half length half_segment with
  /// radius around it (total height 2 * (half_segment + radius)).
  static std::optional<SegmentHit> Capsule(const Vector3& from, const Vector3& to, float radius,
                                           float half_segment, int axis);
  /// Convex solid bounded by planes; an empty plane set never hits.
  static std::optional<SegmentHit> ConvexHull(const Vector3& from, const Vector3& to,
                                              std::span<const HullPlane> planes);
  /// One-sided triangle: only hit from the side its normal cross(b - a, c - a) faces.
  static std::optional<SegmentHit> Triangle(const Vector3& from, const Vector3& to, const Vector3& a,
                                            const Vector3& b, const Vector3& c);
};

}  // namespace engine
