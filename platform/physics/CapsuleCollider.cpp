/*
 * Holds the capsule's dimensions and turns them, with the object's scale, into a ColliderShape. A
 * setter that really changes a value calls ShapeChanged so that the world hears of it; setting an
 * equal value costs nothing.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
  if (center_ == center) return;
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Error("CapsuleCollider::SetDirection: the axis must be 0, 1 or 2, got " + std::to_string(axis));
    return;
  }
  if (direction_ == axis) return;
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> CapsuleCollider::BuildShape(const Vector3& lossy_scale) const {
  // The two axes across the capsule: direction 1 gives 2 and 0.
  const int other_a = (direction_ + 1) % 3;
  const int other_b = (direction_ + 2) % 3;
  const float radius =
      std::fabs(radius_) * std::max(std::fabs(lossy_scale[other_a]), std::fabs(lossy_scale[other_b]));
  const float height = std::fabs(height_ * lossy_scale[direction_]);
  if (!std::isfinite(radius) || !std::isfinite(height)) return nullptr;
  // Half the distance between the cap centres. The defaults at scale 1 give 2 * 0.5 - 0.5 = 0.5;
  // height 0.8 would give -0.1, which is raised to 0 and leaves a sphere.
  return ColliderShape::MakeCapsule(radius, std::max(0.0f, height * 0.5f - radius), direction_);
}

}  // namespace engine
