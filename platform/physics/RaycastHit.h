#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;

/// What a ray query met first.
struct RaycastHit {
  /// World point where the ray meets the surface.
  Vector3 point;
  /// Unit world normal of the surface there, facing the ray's origin.
  Vector3 normal;
  /// Metres from the ray's origin along its (normalized) direction.
  float distance = 0.0f;
  /// Triangle of a mesh collider that was hit; -1 for other shapes.
  int triangle_index = -1;
  /// The collider hit; reads as none once it is destroyed.
  Ref<Collider> collider;
  /// The rigid body the collider belongs to; none for a static collider.
  Ref<Rigidbody> rigidbody;
};

}  // namespace engine
