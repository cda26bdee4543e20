/*
 * Out-of-line arithmetic for the 3-vector, mostly pure functions returning new values; SmoothDamp
 * also updates the caller's velocity between calls. Divisions by a length are guarded, so
 * zero-length input yields zero, the target or the input itself instead of NaN. Length comparisons
 * are mostly done on squares, leaving the square root for results that need it.
 */
#include "platform/math/Vector3.h"

#include <cassert>
#include <cstdio>
#include <ostream>

namespace engine {

namespace {
// Below this length a direction is noise; normalizing it would amplify the noise.
constexpr float kNormalizeThreshold = 1e-5f;
}  // namespace

float& Vector3::operator[](int index) {
  assert(index >= 0 && index < 3 && "Vector3 index must be 0, 1 or 2");
  // With asserts compiled out, any index other than 0 or 1 lands on z.
  return index == 0 ? x : (index == 1 ? y : z);
}

float Vector3::operator[](int index) const {
  assert(index >= 0 && index < 3 && "Vector3 index must be 0, 1 or 2");
  return index == 0 ? x : (index == 1 ? y : z);
}

Vector3 Vector3::Normalized() const {
  const float length = Magnitude();
  // The comparison is strict, and a NaN length fails it too, giving zero.
  return length > kNormalizeThreshold ? *this / length : kZero;
}

std::string Vector3::ToString() const {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", x, y, z);
  return text;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
  return (a - b).Magnitude();
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  // Exact at t = 0; at t = 1 rounding in a + (b - a) may miss b by a last bit.
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float max_distance) {
  const Vector3 to_target = target - current;
  const float sqr_distance = to_target.SqrMagnitude();
  // Equality is tested first so the division below never sees zero. The sign check matters because
  // squaring loses it: a step of -1 at distance 0.5 would otherwise pass 0.25 <= 1 and jump to the
  // target.
  if (sqr_distance == 0.0f || (max_distance >= 0.0f && sqr_distance <= max_distance * max_distance))
    return target;
  return current + to_target / std::sqrt(sqr_distance) * max_distance;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smooth_time, float max_speed, float delta_time) {
  // Same spring as the scalar form, but the speed limit applies to the vector length.
  smooth_time = std::fmax(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float step = omega * delta_time;
  const float decay = 1.0f / (1.0f + step + 0.48f * step * step + 0.235f * step * step * step);
  // Clamping the offset limits the speed; an infinite max_speed leaves it whole.
  const Vector3 change = ClampMagnitude(current - target, max_speed * smooth_time);
  const Vector3 limited_target = current - change;
  const Vector3 temp = (velocity + omega * change) * delta_time;
  velocity = (velocity - omega * temp) * decay;
  Vector3 result = limited_target + (change + temp) * decay;
  // Positive when the result lies past the real target along the direction of travel; snapping
  // there and zeroing velocity stops oscillation.
  if (Dot(target - current, result - target) > 0.0f) {
    result = target;
    velocity = kZero;
  }
  return result;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the ratio just past 1, where acos returns NaN.
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::kRad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& on_normal) {
  const float sqr_length = on_normal.SqrMagnitude();
  if (sqr_length < std::numeric_limits<float>::min()) return kZero;
  // Dividing by the squared length lets on_normal have any length.
  return on_normal * (Dot(v, on_normal) / sqr_length);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& plane_normal) {
  return v - Project(v, plane_normal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
  // The normal's length is not divided out: (1, -1, 0) off (0, 2, 0) gives (1, 7, 0), not (1, 1,
  // 0).
  return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float max_length) {
  const float sqr_length = v.SqrMagnitude();
  if (sqr_length <= max_length * max_length) return v;
  return v * (max_length / std::sqrt(sqr_length));
}

bool Vector3::Approximately(const Vector3& a, const Vector3& b, float max_distance) {
  return (a - b).SqrMagnitude() <= max_distance * max_distance;
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
  return out << v.ToString();
}

}  // namespace engine
