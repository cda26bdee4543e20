/*
 * Measures a box along its own axes: the corner getters step out from the centre by half sizes,
 * and the point test compares dot products with those same half sizes. The box test combines both,
 * in the ground plane only.
 */
#include "persistence/geometry/AnyBounds.h"

#include <cmath>

using engine::Vector3;

AnyBounds::AnyBounds(const Vector3& forward, const Vector3& right)
    : m_Forward(forward), m_Right(right), m_Up(Vector3::Cross(forward, right)) {}

std::array<Vector3, 4> AnyBounds::GetCenterCorners() const {
  const Vector3 half_right = m_Right * (size_.x * 0.5f);
  const Vector3 half_forward = m_Forward * (size_.z * 0.5f);
  return {center_ - half_right + half_forward, center_ + half_right + half_forward,
          center_ + half_right - half_forward, center_ - half_right - half_forward};
}

std::array<Vector3, 4> AnyBounds::GetTopCorners() const {
  auto corners = GetCenterCorners();
  const Vector3 lift = m_Up * (size_.y * 0.5f);
  for (auto& corner : corners) corner += lift;
  return corners;
}

std::array<Vector3, 4> AnyBounds::GetBottomCorners() const {
  auto corners = GetCenterCorners();
  const Vector3 lift = m_Up * (size_.y * 0.5f);
  for (auto& corner : corners) corner -= lift;
  return corners;
}

bool AnyBounds::Contains(const Vector3& point, bool include_up) const {
  const Vector3 d = point - center_;
  // The dot product is a true distance only if the axis has unit length. With centre x 10 and
  // width 4, a point at x 12 gives 2 > 2, so it stays inside.
  if (std::fabs(Vector3::Dot(d, m_Right)) > size_.x * 0.5f) return false;
  if (std::fabs(Vector3::Dot(d, m_Forward)) > size_.z * 0.5f) return false;
  if (include_up && std::fabs(Vector3::Dot(d, m_Up)) > size_.y * 0.5f) return false;
  return true;
}

bool AnyBounds::Contains(const AnyBounds& other) const {
  if (!Contains(other.center_, false)) return false;
  // Both footprints are convex, so four corners inside mean the whole footprint is inside.
  for (const Vector3& corner : other.GetCenterCorners()) {
    if (!Contains(corner, false)) return false;
  }
  return true;
}
