/*
 * Out-of-line part of the 4-vector, in which w counts like any other component in lengths,
 * interpolation and comparison.
 */
#include "platform/math/Vector4.h"

#include <cassert>
#include <cstdio>
#include <ostream>

namespace engine {

float& Vector4::operator[](int index) {
  assert(index >= 0 && index < 4 && "Vector4 index must be 0..3");
  return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
}

float Vector4::operator[](int index) const {
  assert(index >= 0 && index < 4 && "Vector4 index must be 0..3");
  return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
}

Vector4 Vector4::Normalized() const {
  const float length = Magnitude();
  // The length includes w, so (3, 0, 0, 4) becomes (0.6, 0, 0, 0.8); the xyz part alone is not
  // made unit length.
  return length > 1e-5f ? *this / length : kZero;
}

std::string Vector4::ToString() const {
  char text[128];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f, %.2f)", x, y, z, w);
  return text;
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
  return a + (b - a) * t;
}

bool Vector4::Approximately(const Vector4& a, const Vector4& b, float max_distance) {
  // Comparing squares avoids the root; a distance exactly at the limit passes, and NaN fails.
  return (a - b).SqrMagnitude() <= max_distance * max_distance;
}

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
  return out << v.ToString();
}

}  // namespace engine
