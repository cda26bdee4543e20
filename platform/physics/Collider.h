#pragma once

#include <limits>
#include <memory>
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class ColliderShape;
class PhysicMaterial;
class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

/// Base of the collision shapes. A collider takes part in its World's physics while it is
/// enabled and its object is active: it joins on enable and leaves on disable or
/// destruction (touching pairs then report their exit). A collider belongs to the nearest
/// Rigidbody on its object or an ancestor and moves with it; without one it is static.
/// The object's lossy scale sizes the shape.
///
/// Trigger colliders report overlaps (OnTriggerEnter/Stay/Exit) and collide with nothing;
/// solid ones collide and report OnCollisionEnter/Stay/Exit. Either kind only reports pairs
/// in which at least one party has a rigid body (a non-kinematic one for collisions).
class Collider : public Behaviour {
 public:
  ~Collider() override;
  Collider& operator=(const Collider&) = delete;

  [[nodiscard]] bool IsTrigger() const { return is_trigger_; }
  void SetIsTrigger(bool is_trigger);
  /// Shared surface material; null means the default (friction 0.6, no bounce). Identity
  /// counts: the wheels compare this pointer with their surface table.
  [[nodiscard]] const std::shared_ptr<PhysicMaterial>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);

  /// The rigid body this collider moves with; null when static or not in the world.
  [[nodiscard]] Rigidbody* AttachedRigidbody() const;
  /// True while the collider takes part in physics (enabled, active, not destroyed).
  [[nodiscard]] bool IsInWorld() const { return proxy_ != nullptr; }
  /// World axis-aligned box around the shape at the current transform; zero-sized at the
  /// object's position while the collider is not in the world.
  [[nodiscard]] Bounds WorldBounds() const;
  /// Casts a ray against this collider only, at its current transform (trigger or not).
  /// direction need not be unit length; none for a zero direction, a miss, a start inside
  /// the shape, or a collider not in the world.
  [[nodiscard]] std::optional<RaycastHit> Raycast(
      const Vector3& origin, const Vector3& direction,
      float max_distance = std::numeric_limits<float>::infinity()) const;

 protected:
  Collider() = default;
  /// Copies the shape settings; the copy joins its own object's world when enabled.
  Collider(const Collider& other);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Subclasses call this after any change of their geometry.
  void ShapeChanged();
  /// The shape in world units for the object's lossy scale; null for no geometry.
  [[nodiscard]] virtual std::unique_ptr<ColliderShape> BuildShape(const Vector3& lossy_scale) const = 0;
  /// Centre of the shape in the object's local space (scaled with the object).
  [[nodiscard]] virtual Vector3 ShapeCentre() const { return Vector3::kZero; }

 private:
  friend class PhysicsWorld;

  /// Placement of the shape frame in the world, from the current transform.
  struct Frame {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  [[nodiscard]] Frame CurrentFrame() const;

  bool is_trigger_ = false;
  std::shared_ptr<PhysicMaterial> material_;
  /// Owned by the PhysicsWorld; set while the collider is in the world.
  ColliderProxy* proxy_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
