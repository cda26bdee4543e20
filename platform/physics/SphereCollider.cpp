/*
 * Keeps a sphere's centre and radius, reports a change of either through ShapeChanged, and builds
 * the matching shape for a given scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ColliderShape.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
  if (center_ == center) return;
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> SphereCollider::BuildShape(const Vector3& lossy_scale) const {
  // Signs drop out: radius -0.5 under scale (2, -3, 1) gives 1.5.
  const float scale =
      std::max({std::fabs(lossy_scale.x), std::fabs(lossy_scale.y), std::fabs(lossy_scale.z)});
  const float radius = std::fabs(radius_) * scale;
  // An infinite or NaN radius yields no shape.
  if (!std::isfinite(radius)) return nullptr;
  return ColliderShape::MakeSphere(radius);
}

}  // namespace engine
