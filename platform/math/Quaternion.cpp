/*
 * Creates, converts and blends rotations held as quaternions, with angles in degrees at the
 * interface. Trigonometry runs largely in double and is narrowed to float at the end. LookRotation
 * goes through FromBasis, or FromToRotation when the up direction gives no usable axis, and the
 * blending functions finish in Normalized, which turns unusable input into the identity. Since q
 * and -q are the same rotation, the blends and comparisons here ignore the overall sign.
 */
#include "platform/math/Quaternion.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {

namespace {

constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;
constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;

// Below this cosine of the pitch the yaw and roll axes coincide; the yaw alone is solved.
// Computed in double, the split above it stays far below float precision.
constexpr double kGimbalLockCosine = 1e-6;

float WrapDegrees360(double degrees) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 after adding 360.
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const float result = static_cast<float>(wrapped);
  // A tiny negative angle wraps to just under 360, which can round up to 360 in float.
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

// The product turns about z first, then x, then y. Half angles are used because a quaternion
// stores the sine and cosine of half the turn: (0, 90, 0) gives about (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::Euler(float x_deg, float y_deg, float z_deg) {
  const double hx = x_deg * 0.5 * kDegToRadD;
  const double hy = y_deg * 0.5 * kDegToRadD;
  const double hz = z_deg * 0.5 * kDegToRadD;
  const double cx = std::cos(hx), sx = std::sin(hx);
  const double cy = std::cos(hy), sy = std::sin(hy);
  const double cz = std::cos(hz), sz = std::sin(hz);
  // Expanded qy * qx * qz.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

// The angles describe the same rotation but need not be the ones passed to Euler. Pitch is solved
// within -90 to 90 before wrapping, so -30 reads as 330, and Euler(100, 0, 0) reads as (80, 180,
// 180).
Vector3 Quaternion::EulerAngles() const {
  double qx = x, qy = y, qz = z, qw = w;
  const double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  // A zero quaternion has no direction to normalise, so it reads as no rotation.
  if (norm < 1e-12) return Vector3::kZero;
  qx /= norm, qy /= norm, qz /= norm, qw /= norm;

  // Entries of the rotation matrix; for R = Ry * Rx * Rz the middle row's last entry is
  // -sin(pitch) and the pitch's cosine is the length of (m02, m22).
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m20 = 2.0 * (qx * qz - qw * qy);

  const double cos_pitch = std::hypot(m02, m22);
  const double pitch = std::atan2(-m12, cos_pitch);
  double yaw = 0.0;
  double roll = 0.0;
  if (cos_pitch > kGimbalLockCosine) {
    // Both arguments carry the same factor, the cosine of the pitch, which cancels in the
    // quotient.
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Roll stays 0 and yaw takes the whole turn: pitch 90, yaw 30, roll 10 comes back as yaw 20.
    yaw = std::atan2(-m20, m00);
  }
  return {WrapDegrees360(pitch * kRadToDegD), WrapDegrees360(yaw * kRadToDegD),
          WrapDegrees360(roll * kRadToDegD)};
}

Quaternion Quaternion::AngleAxis(float angle_deg, const Vector3& axis) {
  const Vector3 unit = axis.Normalized();
  if (unit == Vector3::kZero) return kIdentity;
  const double half = angle_deg * 0.5 * kDegToRadD;
  const float s = static_cast<float>(std::sin(half));
  return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

// The angle lies in 0 to 360: a negative w gives more than 180 rather than the short way round.
void Quaternion::ToAngleAxis(float& angle_deg, Vector3& axis) const {
  const Quaternion q = Normalized();
  // Rounding can push w just past 1, where acos would return NaN.
  const double cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
  angle_deg = static_cast<float>(2.0 * std::acos(cw) * kRadToDegD);
  const double s = std::sqrt(1.0 - cw * cw);
  // s is the sine of half the angle; near 0 or 360 degrees it vanishes and the axis is arbitrary.
  if (s < 1e-6) {
    axis = Vector3::kRight;
    return;
  }
  axis = Vector3{static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
}

// Expects perpendicular unit axes with right x up equal to forward, as Matrix4x4::Rotation
// arranges.
Quaternion Quaternion::FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
  // Shepperd's method: divide by the largest of the four candidates for stability.
  const float m00 = right.x, m10 = right.y, m20 = right.z;
  const float m01 = up.x, m11 = up.y, m21 = up.z;
  const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    // s is four times w: the identity has trace 3, so s is 4 and w is 1. The other branches do the
    // same with x, y or z, so the divisor stays well away from zero.
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.Normalized();
  if (f == Vector3::kZero) return kIdentity;
  Vector3 right = Vector3::Cross(up.Normalized(), f);
  // up parallel to forward leaves no right axis, so the shortest turn from +Z is used instead.
  if (right.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::kForward, f);
  right.Normalize();
  // up is just a hint; the true up is rebuilt at right angles to the other two axes.
  return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a == Vector3::kZero || b == Vector3::kZero) return kIdentity;
  const float cosine = Vector3::Dot(a, b);
  if (cosine >= 1.0f - 1e-6f) return kIdentity;
  if (cosine <= -1.0f + 1e-6f) {
    // Opposite directions: any axis at right angles serves; prefer one off the X axis.
    Vector3 axis = Vector3::Cross(Vector3::kRight, a);
    // a lies along X, so the first cross product vanished.
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::kUp, a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin and w is 1 + cos, which is proportional to the half-angle
  // quaternion. From X to Y this is (0, 0, 1, 1), normalised to a 90 degree turn about Z. For
  // opposite vectors all four parts would vanish, hence the case above.
  return Quaternion{c.x, c.y, c.z, 1.0f + cosine}.Normalized();
}

// For unit length this just negates the vector part; a norm near zero gives the identity instead
// of a division by zero.
Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float sqr_norm = Dot(q, q);
  if (sqr_norm < std::numeric_limits<float>::min()) return kIdentity;
  return {-q.x / sqr_norm, -q.y / sqr_norm, -q.z / sqr_norm, q.w / sqr_norm};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  double cosine = Dot(a, b);
  double sign = 1.0;
  // A negative dot product means the long way round, so b is negated through its weight.
  if (cosine < 0.0) {
    cosine = -cosine;
    sign = -1.0;
  }
  double weight_a = 1.0 - t;
  double weight_b = t;
  // Nearly equal rotations: sin(theta) vanishes, and a linear blend is exact enough.
  if (cosine < 0.9999) {
    const double theta = std::acos(cosine);
    const double sin_theta = std::sin(theta);
    // Halfway with theta at 60 degrees, both weights are sin 30 / sin 60, about 0.577.
    weight_a = std::sin((1.0 - t) * theta) / sin_theta;
    weight_b = std::sin(t * theta) / sin_theta;
  }
  weight_b *= sign;
  return Quaternion{static_cast<float>(weight_a * a.x + weight_b * b.x),
                    static_cast<float>(weight_a * a.y + weight_b * b.y),
                    static_cast<float>(weight_a * a.z + weight_b * b.z),
                    static_cast<float>(weight_a * a.w + weight_b * b.w)}
      .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Cheaper than Slerp, but the turning speed varies along the way; a negative dot product flips b
// for the short path.
Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const float weight_b = Dot(a, b) < 0.0f ? -t : t;
  const float weight_a = 1.0f - t;
  return Quaternion{weight_a * a.x + weight_b * b.x, weight_a * a.y + weight_b * b.y,
                    weight_a * a.z + weight_b * b.z, weight_a * a.w + weight_b * b.w}
      .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float max_degrees) {
  const float angle = Angle(from, to);
  // Land exactly on the target so callers can test for arrival.
  if (angle == 0.0f || max_degrees >= angle) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit turns away from the
  // target.
  return SlerpUnclamped(from, to, max_degrees / angle);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value makes q and -q equal, so the result lies in 0 to 180; the cap keeps acos in
  // its domain. The inputs are expected to have unit length.
  const float cosine = std::fmin(std::fabs(Dot(a, b)), 1.0f);
  // The engine treats rotations this close as equal (about 0.16 degrees apart).
  if (cosine > 0.999999f) return 0.0f;
  return std::acos(cosine) * 2.0f * Mathf::kRad2Deg;
}

Quaternion Quaternion::Normalized() const {
  const float norm = std::sqrt(Dot(*this, *this));
  // Zero, NaN and overflowing norms all end here.
  if (norm < Mathf::kEpsilon || !std::isfinite(norm)) return kIdentity;
  return {x / norm, y / norm, z / norm, w / norm};
}

bool Quaternion::Approximately(const Quaternion& a, const Quaternion& b, float tolerance_deg) {
  // The vector part of a^-1 * b measures small angles far better than acos of a dot product.
  const Quaternion d = Inverse(a.Normalized()) * b.Normalized();
  const double vector_part = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
  // The absolute w treats q and -q as the same rotation.
  const double angle = 2.0 * std::atan2(vector_part, std::fabs(double(d.w))) * kRadToDegD;
  return angle <= tolerance_deg;
}

std::string Quaternion::ToString() const {
  char text[128];
  std::snprintf(text, sizeof text, "(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
  return text;
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
  return out << q.ToString();
}

}  // namespace engine
