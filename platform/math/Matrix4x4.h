#pragma once

#include <array>
#include <iosfwd>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace engine {

/// A 4x4 float matrix acting on column vectors (p' = M * p), stored column-major.
/// Named accessors mRC read row R, column C: m03 is the x translation.
struct Matrix4x4 {
  /// Column-major storage: element (row, col) lives at [col * 4 + row].
  std::array<float, 16> m{};

  constexpr Matrix4x4() = default;
  /// From four columns.
  constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
      : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

  static const Matrix4x4 kIdentity;
  static const Matrix4x4 kZero;

  /// Element at row, col (each 0..3; other values are a programmer error, asserted).
  float& operator()(int row, int col);
  float operator()(int row, int col) const;

  // clang-format off
  constexpr float m00() const { return m[0]; }  constexpr float m01() const { return m[4]; }
  constexpr float m02() const { return m[8]; }  constexpr float m03() const { return m[12]; }
  constexpr float m10() const { return m[1]; }  constexpr float m11() const { return m[5]; }
  constexpr float m12() const { return m[9]; }  constexpr float m13() const { return m[13]; }
  constexpr float m20() const { return m[2]; }  constexpr float m21() const { return m[6]; }
  constexpr float m22() const { return m[10]; } constexpr float m23() const { return m[14]; }
  constexpr float m30() const { return m[3]; }  constexpr float m31() const { return m[7]; }
  constexpr float m32() const { return m[11]; } constexpr float m33() const { return m[15]; }
  // clang-format on

  Vector4 GetColumn(int col) const;
  Vector4 GetRow(int row) const;
  void SetColumn(int col, const Vector4& v);
  void SetRow(int row, const Vector4& v);
  /// The translation part (column 3).
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  /// Rotation of a TRS matrix (scale divided out; a negative determinant flips x).
  Quaternion Rotation() const;
  /// Per-axis scale of a TRS matrix: lengths of the first three columns.
  Vector3 LossyScale() const;

  /// Translation, then rotation, then scale as seen from the point: p' = T * R * S * p.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& offset);
  static Matrix4x4 Rotate(const Quaternion& rotation);
  static Matrix4x4 Scale(const Vector3& scale);
  /// Object-to-world placement at from with +Z toward to (see Quaternion::LookRotation).
  /// This is not a view matrix; invert it for one.
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
  /// Perspective projection to clip space in the -1..1 depth convention, for a view space
  /// looking down -Z. fov_deg is the vertical field of view; aspect is width / height.
  static Matrix4x4 Perspective(float fov_deg, float aspect, float z_near, float z_far);
  /// Orthographic projection to clip space in the -1..1 depth convention, view down -Z.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float z_near, float z_far);

  /// The inverse; a singular matrix gives the zero matrix.
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  float Determinant() const;

  /// Full projective transform of a point (divides by w when w is not zero).
  Vector3 MultiplyPoint(const Vector3& p) const;
  /// Affine transform of a point: ignores the bottom row.
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  /// Transform of a direction: the upper 3x3 only, no translation.
  Vector3 MultiplyVector(const Vector3& v) const;

  /// Text of the four rows, one per line, five decimals.
  std::string ToString() const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend Vector4 operator*(const Matrix4x4& a, const Vector4& v);
  /// Exact comparison.
  friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;
  /// Every element within tolerance.
  static bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-5f);
};

inline constexpr Matrix4x4 Matrix4x4::kIdentity{
    {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
inline constexpr Matrix4x4 Matrix4x4::kZero{};

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);

}  // namespace engine
