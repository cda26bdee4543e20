#pragma once

#include "platform/physics/Collider.h"

namespace engine {

/// Sphere collider around center (object local space). The object's largest scale
/// component scales the radius. Defaults: radius 0.5 at the origin.
class SphereCollider final : public Collider {
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider& other) = default;

  [[nodiscard]] Vector3 Center() const { return center_; }
  void SetCenter(const Vector3& center);
  [[nodiscard]] float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  [[nodiscard]] std::unique_ptr<ColliderShape> BuildShape(const Vector3& lossy_scale) const override;
  [[nodiscard]] Vector3 ShapeCentre() const override { return center_; }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
