#pragma once

#include "platform/tween/Ease.h"

namespace engine {

/// The easing curves of Ease.
class Easing {
 public:
  Easing() = delete;

  /// Overshoot of the Back curves.
  static constexpr float kBackOvershoot = 1.70158f;

  /// Eased progress for t in [0, 1] (t is clamped); exactly 0 at 0 and 1 at 1.
  [[nodiscard]] static float Evaluate(Ease ease, float t);
};

}  // namespace engine
