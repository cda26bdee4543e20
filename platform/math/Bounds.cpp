/*
 * Box arithmetic on a centre and half-size. Containment, overlap, nearest-point and ray queries
 * first derive the two corners with Min() and Max(), and Encapsulate widens those corners and
 * converts back through SetMinMax. The comparisons are inclusive, so a point or box that just
 * touches the surface counts.
 */
#include "platform/math/Bounds.h"

#include <cmath>
#include <ostream>
#include <utility>

namespace engine {

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
  extents = (max - min) * 0.5f;
  center = min + extents;
}

void Bounds::Encapsulate(const Vector3& point) {
  SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  Encapsulate(other.Min());
  Encapsulate(other.Max());
}

void Bounds::Expand(float amount) {
  extents += Vector3{amount, amount, amount} * 0.5f;
}

void Bounds::Expand(const Vector3& amount) {
  extents += amount * 0.5f;
}

bool Bounds::Contains(const Vector3& point) const {
  const Vector3 lo = Min();
  const Vector3 hi = Max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
         point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 lo = Min(), hi = Max();
  const Vector3 other_lo = other.Min(), other_hi = other.Max();
  return lo.x <= other_hi.x && hi.x >= other_lo.x && lo.y <= other_hi.y && hi.y >= other_lo.y &&
         lo.z <= other_hi.z && hi.z >= other_lo.z;
}

// Clamps the point axis by axis: in a box from -1 to 1, (5, 0.5, -3) becomes (1, 0.5, -1).
// SqrDistance relies on an inside point coming back unchanged.
Vector3 Bounds::ClosestPoint(const Vector3& point) const {
  return Vector3::Min(Vector3::Max(point, Min()), Max());
}

float Bounds::SqrDistance(const Vector3& point) const {
  return (ClosestPoint(point) - point).SqrMagnitude();
}

bool Bounds::IntersectRay(const Vector3& origin, const Vector3& direction, float& distance) const {
  const Vector3 dir = direction.Normalized();
  if (Contains(origin)) {
    distance = 0.0f;
    return true;
  }
  // Without a direction only an origin inside the box can hit, and that case has already returned.
  if (dir == Vector3::kZero) return false;
  // Slab test: intersect the parameter ranges in which the ray lies between each axis' planes.
  const Vector3 lo = Min(), hi = Max();
  // Starting at 0 rather than minus infinity rejects boxes behind the origin, whose exit parameter
  // is negative.
  float t_enter = 0.0f;
  float t_exit = Mathf::kInfinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis], d = dir[axis];
    // A ray parallel to these planes never crosses them, and dividing by zero could give NaN for
    // an origin on a plane.
    if (d == 0.0f) {
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - o) / d;
    float t1 = (hi[axis] - o) / d;
    // With a negative direction the ray meets the high plane first.
    if (t0 > t1) std::swap(t0, t1);
    t_enter = std::fmax(t_enter, t0);
    t_exit = std::fmin(t_exit, t1);
    if (t_enter > t_exit) return false;
  }
  distance = t_enter;
  return true;
}

bool Bounds::IntersectRay(const Vector3& origin, const Vector3& direction) const {
  float ignored = 0.0f;
  return IntersectRay(origin, direction, ignored);
}

std::string Bounds::ToString() const {
  return "Center: " + center.ToString() + ", Extents: " + extents.ToString();
}

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
  return out << b.ToString();
}

}  // namespace engine
