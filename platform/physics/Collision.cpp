/*
 * Object lookup reads collider, while the transform prefers rigidbody, so a hit on a child
 * collider yields its body's transform.
 */
#include "platform/physics/Collision.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

SceneObject& Collision::OtherObject() const {
  return collider->Owner();
}

Transform& Collision::OtherTransform() const {
  return rigidbody != nullptr ? rigidbody->GetTransform() : collider->GetTransform();
}

}  // namespace engine
