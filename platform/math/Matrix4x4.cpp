/*
 * Builds, combines and applies 4x4 transforms for column vectors. TRS is the base of the placement
 * factories, while the projections fill their elements directly. Rotation and LossyScale read a
 * placement back from its first three columns, which hold the rotated axes multiplied by the
 * scale. Element access by row and column goes through one index formula; the point and vector
 * transforms and Inverse index the column-major array themselves, so a change of layout must reach
 * them as well.
 */
#include "platform/math/Matrix4x4.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {

// Row 0, column 3 maps to 3 * 4 + 0 = 12, the x translation. The range check is an assert, so it
// vanishes in builds that define NDEBUG.
float& Matrix4x4::operator()(int row, int col) {
  assert(row >= 0 && row < 4 && col >= 0 && col < 4 && "Matrix4x4 row and col must be 0..3");
  return m[static_cast<std::size_t>(col * 4 + row)];
}

float Matrix4x4::operator()(int row, int col) const {
  assert(row >= 0 && row < 4 && col >= 0 && col < 4 && "Matrix4x4 row and col must be 0..3");
  return m[static_cast<std::size_t>(col * 4 + row)];
}

Vector4 Matrix4x4::GetColumn(int col) const {
  return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)};
}

Vector4 Matrix4x4::GetRow(int row) const {
  return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
}

void Matrix4x4::SetColumn(int col, const Vector4& v) {
  for (int row = 0; row < 4; ++row) (*this)(row, col) = v[row];
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
  for (int col = 0; col < 4; ++col) (*this)(row, col) = v[col];
}

// Normalising the columns removes the scale. With scale (-1, 1, 1) and no rotation, right is -X,
// the triple product is -1, and negating right restores the identity basis. A mirror on y or z is
// also moved to x, so the rotation returned then differs from the one given to TRS.
Quaternion Matrix4x4::Rotation() const {
  Vector3 right = Vector3(GetColumn(0)).Normalized();
  const Vector3 up = Vector3(GetColumn(1)).Normalized();
  const Vector3 forward = Vector3(GetColumn(2)).Normalized();
  // A mirrored basis is no rotation; fold the reflection into x so the rest stays proper.
  if (Vector3::Dot(Vector3::Cross(right, up), forward) < 0.0f) right = -right;
  return Quaternion::FromBasis(right, up, forward);
}

// Lengths carry no sign, so a scale of -1 reads back as 1.
Vector3 Matrix4x4::LossyScale() const {
  return {Vector3(GetColumn(0)).Magnitude(), Vector3(GetColumn(1)).Magnitude(),
          Vector3(GetColumn(2)).Magnitude()};
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  // A quaternion that is not of unit length would otherwise add its own scale to the axes.
  const Quaternion q = rotation.Normalized();
  const Vector3 right = q * Vector3::kRight * scale.x;
  const Vector3 up = q * Vector3::kUp * scale.y;
  const Vector3 forward = q * Vector3::kForward * scale.z;
  // w is 0 for the axes and 1 for the position, which makes the bottom row (0, 0, 0, 1) that
  // MultiplyPoint3x4 relies on.
  return {Vector4(right, 0.0f), Vector4(up, 0.0f), Vector4(forward, 0.0f), Vector4(position, 1.0f)};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
  return TRS(offset, Quaternion::kIdentity, Vector3::kOne);
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
  return TRS(Vector3::kZero, rotation, Vector3::kOne);
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
  return TRS(Vector3::kZero, Quaternion::kIdentity, scale);
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::kOne);
}

// Needs a non-zero aspect, z_near different from z_far, and an angle between 0 and 180 degrees, or
// the divisions below break down.
Matrix4x4 Matrix4x4::Perspective(float fov_deg, float aspect, float z_near, float z_far) {
  const float focal = 1.0f / std::tan(fov_deg * 0.5f * Mathf::kDeg2Rad);
  const float depth = z_near - z_far;
  Matrix4x4 p;
  p(0, 0) = focal / aspect;
  p(1, 1) = focal;
  p(2, 2) = (z_far + z_near) / depth;
  p(2, 3) = 2.0f * z_far * z_near / depth;
  // Copies -z into w, so the later divide by w shrinks distant points. At z = -z_near the depth
  // row gives -z_near and w is z_near, hence -1; at -z_far both are z_far, hence 1.
  p(3, 2) = -1.0f;
  return p;
}

// Opposite planes must differ. With left 0 and right 8, x is scaled by 0.25 and shifted by -1, so
// 0 goes to -1 and 8 to 1. Starting from the identity keeps w at 1, so no perspective divide takes
// effect.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float z_near, float z_far) {
  Matrix4x4 p = kIdentity;
  p(0, 0) = 2.0f / (right - left);
  p(1, 1) = 2.0f / (top - bottom);
  p(2, 2) = -2.0f / (z_far - z_near);
  p(0, 3) = -(right + left) / (right - left);
  p(1, 3) = -(top + bottom) / (top - bottom);
  p(2, 3) = -(z_far + z_near) / (z_far - z_near);
  return p;
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Cofactor expansion in double: float cancellation hurts for large translations.
  double a[16];
  for (std::size_t i = 0; i < 16; ++i) a[i] = m[i];
  double inv[16];
  // inv collects the signed 3x3 minors, already transposed, so dividing by the determinant
  // finishes the job. The formulas hold for column-major data because the inverse of a transpose
  // is the transpose of the inverse.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses four finished cofactors, so it must follow them.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Exact zero is tested, so a tiny determinant is still inverted; the finite check catches NaN or
  // infinite elements.
  if (det == 0.0 || !std::isfinite(det)) return kZero;
  Matrix4x4 result;
  for (std::size_t i = 0; i < 16; ++i) result.m[i] = static_cast<float>(inv[i] / det);
  return result;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 t;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) t(col, row) = (*this)(row, col);
  return t;
}

// Expands along row 0 with alternating signs, in float, so it can differ slightly from the double
// determinant inside Inverse.
float Matrix4x4::Determinant() const {
  const auto minor3 = [this](int r0, int r1, int r2, int c0, int c1, int c2) {
    const Matrix4x4& a = *this;
    return a(r0, c0) * (a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1)) -
           a(r0, c1) * (a(r1, c0) * a(r2, c2) - a(r1, c2) * a(r2, c0)) +
           a(r0, c2) * (a(r1, c0) * a(r2, c1) - a(r1, c1) * a(r2, c0));
  };
  const Matrix4x4& a = *this;
  return a(0, 0) * minor3(1, 2, 3, 1, 2, 3) - a(0, 1) * minor3(1, 2, 3, 0, 2, 3) +
         a(0, 2) * minor3(1, 2, 3, 0, 1, 3) - a(0, 3) * minor3(1, 2, 3, 0, 1, 2);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Vector4 h = *this * Vector4(p, 1.0f);
  // A point with w of 0 lies at infinity; it is returned undivided to avoid dividing by zero.
  if (h.w == 0.0f) return {h.x, h.y, h.z};
  return Vector3{h.x, h.y, h.z} / h.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Scale still applies, so a unit direction may come back with another length.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// The right operand acts first on a vector. The sum goes into a separate matrix, so assigning the
// result to an operand works.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 product;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      product(row, col) = sum;
    }
  return product;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
          a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
          a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
          a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// The negated test makes a NaN difference count as unequal.
bool Matrix4x4::Approximately(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
  for (std::size_t i = 0; i < 16; ++i)
    if (!(std::fabs(a.m[i] - b.m[i]) <= tolerance)) return false;
  return true;
}

std::string Matrix4x4::ToString() const {
  std::string text;
  char line[128];
  for (int row = 0; row < 4; ++row) {
    std::snprintf(line, sizeof line, "%.5f\t%.5f\t%.5f\t%.5f\n", (*this)(row, 0), (*this)(row, 1),
                  (*this)(row, 2), (*this)(row, 3));
    text += line;
  }
  return text;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) {
  return out << m.ToString();
}

}  // namespace engine
