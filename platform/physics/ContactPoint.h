#pragma once

#include "platform/math/Vector3.h"

namespace engine {

class Collider;

/// One point of contact between two colliders, as seen by the receiver of a collision hook.
struct ContactPoint {
  /// World position of the contact, metres.
  Vector3 point;
  /// Unit world normal pointing from other_collider toward this_collider.
  Vector3 normal;
  /// Signed distance between the surfaces, metres; negative while they overlap.
  float separation = 0.0f;
  /// The receiver's collider; valid during the hook only.
  Collider* this_collider = nullptr;
  /// The other party's collider; valid during the hook only.
  Collider* other_collider = nullptr;
};

}  // namespace engine
