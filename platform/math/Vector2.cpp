/*
 * Carries out 2D vector steps, blends, angles and text output. MoveTowards and ClampMagnitude
 * compare squared lengths and take a square root only when they have to scale.
 */
#include "platform/math/Vector2.h"

#include <cassert>
#include <cstdio>
#include <ostream>

namespace engine {

float& Vector2::operator[](int index) {
  assert(index >= 0 && index < 2 && "Vector2 index must be 0 or 1");
  return index == 0 ? x : y;
}

float Vector2::operator[](int index) const {
  assert(index >= 0 && index < 2 && "Vector2 index must be 0 or 1");
  return index == 0 ? x : y;
}

Vector2 Vector2::Normalized() const {
  const float length = Magnitude();
  return length > 1e-5f ? *this / length : kZero;
}

std::string Vector2::ToString() const {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", x, y);
  return text;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
  return (a - b).Magnitude();
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float max_distance) {
  const Vector2 to_target = target - current;
  const float sqr_distance = to_target.SqrMagnitude();
  // The sign test comes first because squaring would hide it: for max_distance -5 and distance 3,
  // 9 <= 25 would jump to target instead of stepping away. Equal points return here, before a
  // division by zero.
  if (sqr_distance == 0.0f || (max_distance >= 0.0f && sqr_distance <= max_distance * max_distance))
    return target;
  return current + to_target / std::sqrt(sqr_distance) * max_distance;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the ratio slightly past 1, where acos gives NaN.
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::kRad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  // The 2D cross product is positive when to lies counter-clockwise of from.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
  // Expects a unit normal: (1, -1) against (0, 1) gives (1, 1).
  return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float max_length) {
  const float sqr_length = v.SqrMagnitude();
  // A zero vector also leaves here, before the division by its length.
  if (sqr_length <= max_length * max_length) return v;
  return v * (max_length / std::sqrt(sqr_length));
}

bool Vector2::Approximately(const Vector2& a, const Vector2& b, float max_distance) {
  return (a - b).SqrMagnitude() <= max_distance * max_distance;
}

std::ostream& operator<<(std::ostream& out, const Vector2& v) {
  return out << v.ToString();
}

}  // namespace engine
