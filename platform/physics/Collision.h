#pragma once

#include <span>

#include "platform/math/Vector3.h"
#include "platform/physics/ContactPoint.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

/// A collision as one party sees it, handed to Behaviour::OnCollisionEnter/Stay/Exit.
/// Everything here is valid only during the hook; copy values out, hold Refs, not pointers.
struct Collision {
  /// The other party's collider.
  Collider* collider = nullptr;
  /// The other party's rigid body; null when it is static.
  Rigidbody* rigidbody = nullptr;
  /// The receiver's own collider of this pair.
  Collider* this_collider = nullptr;
  /// Velocity of the other body minus the receiver's, before the step resolved the contact
  /// (the impact velocity), m/s.
  Vector3 relative_velocity;
  /// Contact points seen from the receiver (empty on exit).
  std::span<const ContactPoint> contacts;

  [[nodiscard]] int ContactCount() const { return static_cast<int>(contacts.size()); }
  /// The other party's scene object (the collider's object).
  [[nodiscard]] SceneObject& OtherObject() const;
  /// The other party's rigid body's transform, or its collider's when it is static.
  [[nodiscard]] Transform& OtherTransform() const;
};

}  // namespace engine
