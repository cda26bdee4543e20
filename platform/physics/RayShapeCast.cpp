/*
 * Finds where the segment from + t * (to - from), with t between 0 and 1, first enters a solid or
 * the front of a triangle. Box and ConvexHull clip the segment and compare the latest entry with
 * the earliest exit. Sphere and Capsule first turn away starts inside the solid, then solve
 * quadratics through EntryOfQuadric. Triangle meets the plane first and then checks the three
 * edges. No state is kept between calls, and a miss is an empty optional.
 */
#include "platform/physics/RayShapeCast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Box compares this with a single component of the direction, EntryOfQuadric with a squared
// length, so a change shifts the two cut-offs differently.
constexpr float kParallel = 1e-12f;

// First root t in [0, 1] of |p + t d|^2 = r^2 (ignoring the axis component when
// skip_axis >= 0), or none. The start is known to lie outside.
std::optional<float> EntryOfQuadric(const Vector3& p, const Vector3& d, float radius, int skip_axis) {
  Vector3 pp = p;
  Vector3 dd = d;
  if (skip_axis >= 0) {
    pp[skip_axis] = 0.0f;
    dd[skip_axis] = 0.0f;
  }
  const float a = Vector3::Dot(dd, dd);
  if (a < kParallel) return std::nullopt;
  const float b = Vector3::Dot(pp, dd);
  const float c = Vector3::Dot(pp, pp) - radius * radius;
  // b is half the usual linear coefficient, so the factors 4 and 2 drop out. From z = -5 to 5
  // against radius 1: a = 100, b = -50, c = 24, the discriminant is 100 and t = (50 - 10) / 100 =
  // 0.4.
  const float discriminant = b * b - a * c;
  if (discriminant < 0.0f) return std::nullopt;
  const float t = (-b - std::sqrt(discriminant)) / a;
  if (t < 0.0f || t > 1.0f) return std::nullopt;
  return t;
}

float SqrDistanceToAxisSegment(const Vector3& p, float half_segment, int axis) {
  Vector3 nearest;
  nearest[axis] = std::clamp(p[axis], -half_segment, half_segment);
  return (p - nearest).SqrMagnitude();
}

}  // namespace

std::optional<SegmentHit> RayShapeCast::Box(const Vector3& from, const Vector3& to,
                                            const Vector3& half_extents) {
  const Vector3 d = to - from;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int enter_axis = -1;
  float enter_sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float h = half_extents[i];
    // Dividing by such a d[i] would give infinities or NaN. The segment keeps its place in this
    // slab, so it either misses outright or the slab sets no limit; lying on a face counts as
    // within.
    if (std::fabs(d[i]) < kParallel) {
      if (from[i] < -h || from[i] > h) return std::nullopt;
      continue;
    }
    const float t_low = (-h - from[i]) / d[i];
    const float t_high = (h - from[i]) / d[i];
    const float t_near = std::min(t_low, t_high);
    const float t_far = std::max(t_low, t_high);
    // The last slab entered decides the face. For half extents (1, 2, 3) and (-3, 0, -3) to (3, 0,
    // 3), x gives 1/3 to 2/3 and z gives 0 to 1, so x wins. On a tie the lower axis keeps the
    // normal.
    if (t_near > enter) {
      enter = t_near;
      enter_axis = i;
      enter_sign = d[i] > 0.0f ? -1.0f : 1.0f;
    }
    exit = std::min(exit, t_far);
  }
  // A start inside every slab (enter < 0, or parallel to all of them) is inside the box.
  if (enter_axis < 0 || enter < 0.0f || enter > exit || enter > 1.0f) return std::nullopt;
  SegmentHit hit;
  hit.fraction = enter;
  hit.normal[enter_axis] = enter_sign;
  return hit;
}

std::optional<SegmentHit> RayShapeCast::Sphere(const Vector3& from, const Vector3& to, float radius) {
  if (from.SqrMagnitude() < radius * radius) return std::nullopt;
  const Vector3 d = to - from;
  const auto t = EntryOfQuadric(from, d, radius, -1);
  if (!t) return std::nullopt;
  const Vector3 point = from + d * *t;
  return SegmentHit{*t, radius > 0.0f ? point / radius : Vector3::kZero};
}

std::optional<SegmentHit> RayShapeCast::Capsule(const Vector3& from, const Vector3& to, float radius,
                                                float half_segment, int axis) {
  // Without this check a start midway along a long core would hit a cap sphere from within the
  // capsule.
  if (SqrDistanceToAxisSegment(from, half_segment, axis) < radius * radius) return std::nullopt;
  const Vector3 d = to - from;
  std::optional<SegmentHit> best;
  // A start beyond a cap may lie within the endless cylinder; its first root is then negative and
  // dropped, leaving the answer to the caps.
  if (const auto t = EntryOfQuadric(from, d, radius, axis)) {
    const Vector3 point = from + d * *t;
    if (point[axis] >= -half_segment && point[axis] <= half_segment) {
      Vector3 radial = point;
      radial[axis] = 0.0f;
      best = SegmentHit{*t, radial.Normalized()};
    }
  }
  // The caps are tested as whole spheres. Their inner halves are buried in the cylinder, so
  // keeping the smallest fraction leaves only the outer surface.
  for (const float side : {-1.0f, 1.0f}) {
    Vector3 cap;
    cap[axis] = side * half_segment;
    if (const auto t = EntryOfQuadric(from - cap, d, radius, -1)) {
      if (best && best->fraction <= *t) continue;
      best = SegmentHit{*t, (from + d * *t - cap).Normalized()};
    }
  }
  return best;
}

std::optional<SegmentHit> RayShapeCast::ConvexHull(const Vector3& from, const Vector3& to,
                                                   std::span<const HullPlane> planes) {
  float enter = 0.0f;
  float exit = 1.0f;
  const HullPlane* enter_plane = nullptr;
  for (const HullPlane& plane : planes) {
    const float at_from = Vector3::Dot(plane.normal, from) - plane.distance;
    const float at_to = Vector3::Dot(plane.normal, to) - plane.distance;
    if (at_from > 0.0f && at_to > 0.0f) return std::nullopt;
    // Here at_to <= 0 < at_from, so the divisor is positive and t lies in (0, 1]. Entries push
    // enter up, exits pull exit down.
    if (at_from > 0.0f) {
      const float t = at_from / (at_from - at_to);
      if (enter_plane == nullptr || t > enter) {
        enter = t;
        enter_plane = &plane;
      }
    } else if (at_to > 0.0f) {
      exit = std::min(exit, at_from / (at_from - at_to));
    }
  }
  // No plane crossed from outside means the start lies inside the solid.
  if (enter_plane == nullptr || enter > exit) return std::nullopt;
  return SegmentHit{enter, enter_plane->normal};
}

std::optional<SegmentHit> RayShapeCast::Triangle(const Vector3& from, const Vector3& to, const Vector3& a,
                                                 const Vector3& b, const Vector3& c) {
  const Vector3 d = to - from;
  const Vector3 normal = Vector3::Cross(b - a, c - a);
  // Negative when the segment runs against the normal. A triangle without area has a zero normal,
  // gives 0 here and is never hit.
  const float facing = Vector3::Dot(d, normal);
  if (facing >= 0.0f) return std::nullopt;  // back face or edge-on
  // The length of the normal cancels out, so it need not be unit.
  const float t = Vector3::Dot(a - from, normal) / facing;
  if (t < 0.0f || t > 1.0f) return std::nullopt;
  const Vector3 point = from + d * t;
  // Inside test by the signs of the sub-triangle normals; edges count as inside so that
  // a ray down a shared edge of two triangles cannot slip through.
  const auto inside_edge = [&](const Vector3& p, const Vector3& q) {
    return Vector3::Dot(Vector3::Cross(q - p, point - p), normal) >= 0.0f;
  };
  if (!inside_edge(a, b) || !inside_edge(b, c) || !inside_edge(c, a)) return std::nullopt;
  return SegmentHit{t, normal};
}

}  // namespace engine
