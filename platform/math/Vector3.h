#pragma once

#include <cmath>
#include <iosfwd>
#include <string>

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace engine {

/// A 3-vector of floats: positions in metres, directions, Euler angles in degrees.
/// Left-handed axes: +X right, +Y up, +Z forward.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  /// Widens a 2-vector with z = 0 (implicit, as the UI code mixes the two freely).
  constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT
  /// Drops z.
  constexpr explicit operator Vector2() const { return {x, y}; }

  static const Vector3 kZero;
  static const Vector3 kOne;
  static const Vector3 kUp;
  static const Vector3 kDown;
  static const Vector3 kLeft;
  static const Vector3 kRight;
  static const Vector3 kForward;
  static const Vector3 kBack;
  static const Vector3 kPositiveInfinity;
  static const Vector3 kNegativeInfinity;

  /// Component by index 0..2; any other index is a programmer error (asserted).
  float& operator[](int index);
  float operator[](int index) const;

  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; a vector shorter than 1e-5 gives zero.
  Vector3 Normalized() const;
  /// Normalizes in place with the same rule as Normalized.
  void Normalize() { *this = Normalized(); }

  /// Text "(x, y, z)" with two decimals.
  std::string ToString() const;

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  /// Usual cross product; in these axes Cross(forward, right) = up.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b);
  /// Component-wise product.
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  /// a + (b - a) * t with t clamped to [0, 1].
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
  /// Steps current toward target by at most max_distance without overshooting.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float max_distance);
  /// Vector SmoothDamp (see Mathf::SmoothDamp), velocity carried between calls.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smooth_time, float max_speed, float delta_time);
  /// Unsigned angle between the two, degrees in [0, 180]; 0 when either is (near) zero.
  static float Angle(const Vector3& from, const Vector3& to);
  /// Angle(from, to), negative when the turn is clockwise seen looking along -axis.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  /// Projection of v onto on_normal; zero when on_normal is (near) zero.
  static Vector3 Project(const Vector3& v, const Vector3& on_normal);
  /// v with its component along plane_normal removed.
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& plane_normal);
  /// direction mirrored off the plane of the unit vector normal.
  static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
  /// v shortened to max_length when it is longer.
  static Vector3 ClampMagnitude(const Vector3& v, float max_length);
  /// Within max_distance (metres) of each other; the engine's notion of "the same point".
  static bool Approximately(const Vector3& a, const Vector3& b, float max_distance = 1e-5f);

  constexpr Vector3& operator+=(const Vector3& o) {
    x += o.x, y += o.y, z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(const Vector3& o) {
    x -= o.x, y -= o.y, z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s, y *= s, z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(float s) {
    x /= s, y /= s, z /= s;
    return *this;
  }
  friend constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
  friend constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
  friend constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
  friend constexpr Vector3 operator*(Vector3 v, float s) { return v *= s; }
  friend constexpr Vector3 operator*(float s, Vector3 v) { return v *= s; }
  friend constexpr Vector3 operator/(Vector3 v, float s) { return v /= s; }
  /// Exact comparison; use Approximately for computed values.
  friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

inline constexpr Vector3 Vector3::kZero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::kOne{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::kDown{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::kLeft{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::kBack{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::kPositiveInfinity{Mathf::kInfinity, Mathf::kInfinity, Mathf::kInfinity};
inline constexpr Vector3 Vector3::kNegativeInfinity{-Mathf::kInfinity, -Mathf::kInfinity, -Mathf::kInfinity};

/// Streams ToString(), so test failures print readable values.
std::ostream& operator<<(std::ostream& out, const Vector3& v);

}  // namespace engine
