#pragma once

#include <iosfwd>
#include <string>

#include "platform/math/Vector3.h"

namespace engine {

/// A rotation as a unit quaternion (x, y, z, w). Angles at the interface are degrees.
/// Euler angles apply Z first, then X, then Y (R = Ry * Rx * Rz), with the standard
/// left-handed matrices: +90 about Y takes +Z to +X.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion kIdentity;

  /// Rotation of Euler angles in degrees: about Z, then X, then Y.
  static Quaternion Euler(float x_deg, float y_deg, float z_deg);
  static Quaternion Euler(const Vector3& euler_deg) { return Euler(euler_deg.x, euler_deg.y, euler_deg.z); }
  /// Euler angles (degrees, each in [0, 360)) that rebuild this rotation through Euler().
  /// The pitch (x) comes from [-90, 90]; at gimbal lock z is 0 and y carries the yaw.
  Vector3 EulerAngles() const;
  void SetEulerAngles(const Vector3& euler_deg) { *this = Euler(euler_deg); }

  /// Rotation of angle_deg about axis; identity when the axis is (near) zero.
  static Quaternion AngleAxis(float angle_deg, const Vector3& axis);
  /// Angle in degrees [0, 360] and unit axis; the axis is +X for the identity.
  void ToAngleAxis(float& angle_deg, Vector3& axis) const;
  /// Rotation whose +Z points along forward and whose +Y lies in the plane of forward and up.
  /// A zero forward gives identity; a forward parallel to up turns +Z onto forward the short way.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::kUp);
  /// Shortest rotation taking direction from onto direction to; identity for zero vectors.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  /// Rotation whose columns are the given orthonormal axes (the images of +X, +Y, +Z).
  static Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward);
  /// The opposite rotation (conjugate over squared norm).
  static Quaternion Inverse(const Quaternion& q);

  /// Spherical interpolation the short way, t clamped to [0, 1]; the result is normalized.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  /// Normalized linear interpolation the short way, t clamped; cheaper than Slerp.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  /// Turns from toward to by at most max_degrees (negative turns away); never overshoots.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float max_degrees);
  /// Angle in degrees [0, 180] of the rotation taking a to b; 0 for rotations within ~0.16 deg.
  static float Angle(const Quaternion& a, const Quaternion& b);
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  /// Unit quaternion; a (near) zero quaternion gives identity.
  Quaternion Normalized() const;
  void Normalize() { *this = Normalized(); }
  /// Same rotation within tolerance_deg degrees (q and -q count as the same).
  static bool Approximately(const Quaternion& a, const Quaternion& b, float tolerance_deg = 1e-3f);

  /// Text "(x, y, z, w)" with five decimals.
  std::string ToString() const;

  /// Composition: (a * b) applies b first, then a.
  friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  /// The vector v rotated by q.
  friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + 2w(u x v) + 2u x (u x v), with u the vector part: fewer products than q v q*.
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
  }
  /// Exact comparison; use Approximately or Angle for computed values.
  friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

inline constexpr Quaternion Quaternion::kIdentity{0.0f, 0.0f, 0.0f, 1.0f};

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

}  // namespace engine
