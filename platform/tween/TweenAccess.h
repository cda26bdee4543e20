#pragma once

#include "platform/math/Vector4.h"
#include "platform/tween/TweenRecord.h"

namespace engine {

/// Reads and writes the animated property of a tween's target.
class TweenAccess {
 public:
  TweenAccess() = delete;

  /// The property's current value packed as TweenRecord describes; zero when the target is
  /// gone.
  [[nodiscard]] static Vector4 Read(const TweenRecord& record);
  /// Writes the value at eased progress e between the record's start and end (e may lie
  /// outside [0, 1] for overshooting curves). Axes outside the mask keep their current value.
  static void Apply(TweenRecord& record, float e);
};

}  // namespace engine
