#pragma once

#include "platform/physics/Collider.h"

namespace engine {

/// Capsule collider: total height (caps included) along a local axis (0 = x, 1 = y,
/// 2 = z) around center. The scale along the axis scales the height, the larger of the two
/// other components the radius. Defaults: radius 0.5, height 2, along y.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider& other) = default;

  [[nodiscard]] Vector3 Center() const { return center_; }
  void SetCenter(const Vector3& center);
  [[nodiscard]] float Radius() const { return radius_; }
  void SetRadius(float radius);
  [[nodiscard]] float Height() const { return height_; }
  /// A height below twice the radius gives a sphere.
  void SetHeight(float height);
  [[nodiscard]] int Direction() const { return direction_; }
  /// Refused (error log) outside 0..2.
  void SetDirection(int axis);

 protected:
  [[nodiscard]] std::unique_ptr<ColliderShape> BuildShape(const Vector3& lossy_scale) const override;
  [[nodiscard]] Vector3 ShapeCentre() const override { return center_; }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
