/*
 * Keeps a box's centre and size, reports real changes through ShapeChanged, and builds the shape
 * from scaled half extents.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
  if (center_ == center) return;
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
  if (size_ == size) return;
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> BoxCollider::BuildShape(const Vector3& lossy_scale) const {
  const Vector3 half = Vector3::Scale(size_, lossy_scale) * 0.5f;
  // An infinite or NaN size or scale yields no shape, so callers must accept null.
  if (!BulletMath::IsFinite(half)) return nullptr;
  return ColliderShape::MakeBox(half);
}

}  // namespace engine
