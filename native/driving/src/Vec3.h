#pragma once

#include <cmath>

#include "native/driving/driving.h"
#include "native/driving/src/Numeric.h"

namespace driving {

/// Double-precision 3-vector for the model's inner arithmetic.
struct Vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  /// Record vector; non-finite components read as 0.
  static Vec3 From(const DrivingVector3& v) {
    return {FiniteOr(v.x, 0.0), FiniteOr(v.y, 0.0), FiniteOr(v.z, 0.0)};
  }
  [[nodiscard]] DrivingVector3 ToRecord() const {
    return {driving::ToRecord(x), driving::ToRecord(y), driving::ToRecord(z)};
  }

  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(const Vec3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  [[nodiscard]] double Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  [[nodiscard]] Vec3 Cross(const Vec3& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  [[nodiscard]] double LengthSquared() const { return Dot(*this); }
  [[nodiscard]] double Length() const { return std::sqrt(LengthSquared()); }
  /// Unit vector, or `fallback` when too short to have a direction.
  [[nodiscard]] Vec3 NormalizedOr(const Vec3& fallback) const {
    const double length = Length();
    return length > 1e-9 ? *this * (1.0 / length) : fallback;
  }
  /// Component perpendicular to the unit vector `normal`.
  [[nodiscard]] Vec3 ProjectedOnPlane(const Vec3& normal) const { return *this - normal * Dot(normal); }
  /// Each component clamped to +-limit (a bound on absurd input).
  [[nodiscard]] Vec3 Clamped(double limit) const {
    return {std::fmax(-limit, std::fmin(limit, x)), std::fmax(-limit, std::fmin(limit, y)),
            std::fmax(-limit, std::fmin(limit, z))};
  }
};

}  // namespace driving
