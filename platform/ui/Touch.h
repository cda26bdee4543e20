#pragma once

#include "platform/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger on the screen during the current frame.
struct Touch {
  int finger_id = 0;
  /// Screen pixels.
  Vector2 position;
  /// Movement during this frame.
  Vector2 delta_position;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
