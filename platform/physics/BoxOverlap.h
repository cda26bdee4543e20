#pragma once

// Internal to the physics module.

#include <LinearMath/btTransform.h>

namespace engine {

/// A quick answer to whether two boxes touch, for the trigger pairs of many overlapping
/// boxes: the separating-axis test, trusted only where it is clear by a margin wider than
/// the rounding and the tolerances of Bullet's own box-box test. Near contact it is unsure,
/// and the caller asks Bullet.
struct BoxOverlap {
  BoxOverlap() = delete;

  enum class Verdict { Apart, Overlapping, Unsure };

  /// Boxes given by their poses and half extents (margin included, as Bullet tests them).
  [[nodiscard]] static Verdict Classify(const btTransform& pose_a, const btVector3& half_a,
                                        const btTransform& pose_b, const btVector3& half_b);
};

}  // namespace engine
