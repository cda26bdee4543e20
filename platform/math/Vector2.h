#pragma once

#include <cmath>
#include <iosfwd>
#include <string>

#include "platform/math/Mathf.h"

namespace engine {

/// A 2-vector of floats: UI positions and sizes in pixels, texture coordinates, stick input.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static const Vector2 kZero;
  static const Vector2 kOne;
  static const Vector2 kUp;
  static const Vector2 kDown;
  static const Vector2 kLeft;
  static const Vector2 kRight;

  /// Component by index 0..1; any other index is a programmer error (asserted).
  float& operator[](int index);
  float operator[](int index) const;

  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; a vector shorter than 1e-5 gives zero.
  Vector2 Normalized() const;
  void Normalize() { *this = Normalized(); }

  /// Text "(x, y)" with two decimals.
  std::string ToString() const;

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b);
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
  /// a + (b - a) * t with t clamped to [0, 1].
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
  /// Steps current toward target by at most max_distance without overshooting.
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float max_distance);
  /// Unsigned angle, degrees in [0, 180]; 0 when either is (near) zero.
  static float Angle(const Vector2& from, const Vector2& to);
  /// Angle(from, to), positive counter-clockwise (from +X toward +Y).
  static float SignedAngle(const Vector2& from, const Vector2& to);
  /// v rotated by +90 degrees (counter-clockwise).
  static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  static Vector2 Reflect(const Vector2& direction, const Vector2& normal);
  static Vector2 ClampMagnitude(const Vector2& v, float max_length);
  static bool Approximately(const Vector2& a, const Vector2& b, float max_distance = 1e-5f);

  constexpr Vector2& operator+=(const Vector2& o) {
    x += o.x, y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(const Vector2& o) {
    x -= o.x, y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s, y *= s;
    return *this;
  }
  constexpr Vector2& operator/=(float s) {
    x /= s, y /= s;
    return *this;
  }
  friend constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
  friend constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
  friend constexpr Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
  friend constexpr Vector2 operator*(Vector2 v, float s) { return v *= s; }
  friend constexpr Vector2 operator*(float s, Vector2 v) { return v *= s; }
  /// Component-wise product and quotient.
  friend constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return Scale(a, b); }
  friend constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
  friend constexpr Vector2 operator/(Vector2 v, float s) { return v /= s; }
  /// Exact comparison; use Approximately for computed values.
  friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

inline constexpr Vector2 Vector2::kZero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::kOne{1.0f, 1.0f};
inline constexpr Vector2 Vector2::kUp{0.0f, 1.0f};
inline constexpr Vector2 Vector2::kDown{0.0f, -1.0f};
inline constexpr Vector2 Vector2::kLeft{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::kRight{1.0f, 0.0f};

std::ostream& operator<<(std::ostream& out, const Vector2& v);

}  // namespace engine
