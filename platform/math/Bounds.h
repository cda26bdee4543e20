#pragma once

#include <iosfwd>
#include <string>

#include "platform/math/Vector3.h"

namespace engine {

/// An axis-aligned box given by its centre and half-size (extents), metres.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  /// From a centre and the full size (extents = size / 2).
  constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 Size() const { return extents * 2.0f; }
  void SetSize(const Vector3& size) { extents = size * 0.5f; }
  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }
  /// Box spanning min to max; a min above max on an axis gives negative extents there.
  void SetMinMax(const Vector3& min, const Vector3& max);

  /// Grows the box just enough to hold point.
  void Encapsulate(const Vector3& point);
  /// Grows the box just enough to hold other.
  void Encapsulate(const Bounds& other);
  /// Grows the size by amount on every axis (extents by amount / 2).
  void Expand(float amount);
  void Expand(const Vector3& amount);

  /// Point inside or on the surface.
  bool Contains(const Vector3& point) const;
  /// The boxes overlap or touch.
  bool Intersects(const Bounds& other) const;
  /// The point of the box nearest to point (point itself when inside).
  Vector3 ClosestPoint(const Vector3& point) const;
  /// Squared distance from point to the box; 0 inside.
  float SqrDistance(const Vector3& point) const;
  /// Whether the ray from origin along direction meets the box; distance is along the
  /// normalized direction to the entry point, 0 when the origin is inside.
  bool IntersectRay(const Vector3& origin, const Vector3& direction, float& distance) const;
  bool IntersectRay(const Vector3& origin, const Vector3& direction) const;

  /// Text "Center: (..), Extents: (..)".
  std::string ToString() const;

  friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

std::ostream& operator<<(std::ostream& out, const Bounds& b);

}  // namespace engine
