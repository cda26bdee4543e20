#include "platform/physics/BoxOverlap.h"

#include <cmath>

namespace engine {

namespace {

// Relative to the scale of the pair; Bullet widens its own box test by 1e-5 of the sizes.
constexpr float kRelativeMargin = 1e-4f;
// Below this sine two edges are parallel: their cross product is no axis of its own.
constexpr float kParallelSine = 1e-3f;

}  // namespace

BoxOverlap::Verdict BoxOverlap::Classify(const btTransform& pose_a, const btVector3& half_a,
                                         const btTransform& pose_b, const btVector3& half_b) {
  const btMatrix3x3& basis_a = pose_a.getBasis();
  const btMatrix3x3& basis_b = pose_b.getBasis();
  const btVector3 between = pose_b.getOrigin() - pose_a.getOrigin();
  float r[3][3];
  float abs_r[3][3];
  float t[3];
  for (int i = 0; i < 3; ++i) {
    const btVector3 axis_a = basis_a.getColumn(i);
    t[i] = between.dot(axis_a);
    for (int j = 0; j < 3; ++j) {
      r[i][j] = axis_a.dot(basis_b.getColumn(j));
      abs_r[i][j] = std::fabs(r[i][j]);
    }
  }
  const float margin = kRelativeMargin * (1.0f + between.length() + half_a.x() + half_a.y() + half_a.z() +
                                          half_b.x() + half_b.y() + half_b.z());

  // Bullet's test finds a gap on a face axis without slack; on an edge axis its tolerance
  // may take a small gap for a touch, so there only an overlap is trusted.
  bool apart = false;
  bool deep = true;
  const auto face = [&](float separation) {
    apart = apart || separation > margin;
    deep = deep && separation <= -margin;
  };
  for (int i = 0; i < 3; ++i) {
    face(std::fabs(t[i]) -
         (half_a[i] + half_b[0] * abs_r[i][0] + half_b[1] * abs_r[i][1] + half_b[2] * abs_r[i][2]));
  }
  for (int j = 0; j < 3; ++j) {
    const float along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    face(std::fabs(along) -
         (half_a[0] * abs_r[0][j] + half_a[1] * abs_r[1][j] + half_a[2] * abs_r[2][j] + half_b[j]));
  }
  if (apart) return Verdict::Apart;
  if (!deep) return Verdict::Unsure;
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      // The axis is the cross product of two unit edges, of length sine; the separation
      // along it is compared unscaled, against the margin scaled alike.
      const float sine_squared = 1.0f - r[i][j] * r[i][j];
      if (sine_squared < kParallelSine * kParallelSine) continue;
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float reach_a = half_a[i1] * abs_r[i2][j] + half_a[i2] * abs_r[i1][j];
      const float reach_b = half_b[j1] * abs_r[i][j2] + half_b[j2] * abs_r[i][j1];
      const float along = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (along - (reach_a + reach_b) > -margin * std::sqrt(sine_squared)) return Verdict::Unsure;
    }
  }
  return Verdict::Overlapping;
}

}  // namespace engine
