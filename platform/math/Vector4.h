#pragma once

#include <cmath>
#include <iosfwd>
#include <string>

#include "platform/math/Vector3.h"

namespace engine {

/// A 4-vector of floats: homogeneous points, shader parameters, tangents.
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  /// Widens a 3-vector with w = 0 (a direction); pass w = 1 for a point.
  constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}  // NOLINT
  /// Drops w.
  constexpr explicit operator Vector3() const { return {x, y, z}; }

  static const Vector4 kZero;
  static const Vector4 kOne;

  /// Component by index 0..3; any other index is a programmer error (asserted).
  float& operator[](int index);
  float operator[](int index) const;

  float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; a vector shorter than 1e-5 gives zero.
  Vector4 Normalized() const;
  void Normalize() { *this = Normalized(); }

  /// Text "(x, y, z, w)" with two decimals.
  std::string ToString() const;

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  /// a + (b - a) * t with t clamped to [0, 1].
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
  static bool Approximately(const Vector4& a, const Vector4& b, float max_distance = 1e-5f);

  constexpr Vector4& operator+=(const Vector4& o) {
    x += o.x, y += o.y, z += o.z, w += o.w;
    return *this;
  }
  constexpr Vector4& operator-=(const Vector4& o) {
    x -= o.x, y -= o.y, z -= o.z, w -= o.w;
    return *this;
  }
  constexpr Vector4& operator*=(float s) {
    x *= s, y *= s, z *= s, w *= s;
    return *this;
  }
  constexpr Vector4& operator/=(float s) {
    x /= s, y /= s, z /= s, w /= s;
    return *this;
  }
  friend constexpr Vector4 operator+(Vector4 a, const Vector4& b) { return a += b; }
  friend constexpr Vector4 operator-(Vector4 a, const Vector4& b) { return a -= b; }
  friend constexpr Vector4 operator-(const Vector4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
  friend constexpr Vector4 operator*(Vector4 v, float s) { return v *= s; }
  friend constexpr Vector4 operator*(float s, Vector4 v) { return v *= s; }
  friend constexpr Vector4 operator/(Vector4 v, float s) { return v /= s; }
  /// Exact comparison; use Approximately for computed values.
  friend constexpr bool operator==(const Vector4&, const Vector4&) = default;
};

inline constexpr Vector4 Vector4::kZero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::kOne{1.0f, 1.0f, 1.0f, 1.0f};

std::ostream& operator<<(std::ostream& out, const Vector4& v);

}  // namespace engine
