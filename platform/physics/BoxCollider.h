#pragma once

#include "platform/physics/Collider.h"

namespace engine {

/// Box collider: a box of size (metres, before the object's scale) around center (object
/// local space). Defaults: a unit cube at the origin.
class BoxCollider final : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider& other) = default;

  [[nodiscard]] Vector3 Center() const { return center_; }
  void SetCenter(const Vector3& center);
  [[nodiscard]] Vector3 Size() const { return size_; }
  /// Negative components count by magnitude; a zero component makes a flat plate.
  void SetSize(const Vector3& size);

 protected:
  [[nodiscard]] std::unique_ptr<ColliderShape> BuildShape(const Vector3& lossy_scale) const override;
  [[nodiscard]] Vector3 ShapeCentre() const override { return center_; }

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::kOne;
};

}  // namespace engine
