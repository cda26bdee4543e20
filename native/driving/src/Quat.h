#pragma once

#include <cmath>

#include "native/driving/driving.h"
#include "native/driving/src/Vec3.h"

namespace driving {

/// Unit quaternion (x, y, z, w) rotating vectors from a local frame into the world.
struct Quat {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 1.0;

  /// Normalised record rotation; zero-length or non-finite input gives the identity.
  static Quat From(const DrivingQuaternion& q) {
    const Quat raw{q.x, q.y, q.z, q.w};
    const double norm = std::sqrt(raw.x * raw.x + raw.y * raw.y + raw.z * raw.z + raw.w * raw.w);
    if (!std::isfinite(norm) || norm < 1e-6) return {};
    const double inv = 1.0 / norm;
    return {raw.x * inv, raw.y * inv, raw.z * inv, raw.w * inv};
  }

  [[nodiscard]] Vec3 Rotate(const Vec3& v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = u.Cross(v) * 2.0;
    return v + t * w + u.Cross(t);
  }
  [[nodiscard]] Vec3 InverseRotate(const Vec3& v) const { return Quat{-x, -y, -z, w}.Rotate(v); }
  [[nodiscard]] Vec3 Right() const { return Rotate({1.0, 0.0, 0.0}); }
  [[nodiscard]] Vec3 Up() const { return Rotate({0.0, 1.0, 0.0}); }
  [[nodiscard]] Vec3 Forward() const { return Rotate({0.0, 0.0, 1.0}); }
};

}  // namespace driving
