#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

/// The state of one line of the scrolling prompt.
struct MessagePara {
  /// Where the line's fade-out starts (anchored position).
  engine::Vector2 last_pos;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::RectTransform> rect;
  /// Seconds of real time since start-up.
  float show_start_time = 0.0f;
  float hide_start_time = 0.0f;
  /// Grows each time a prompt starts on the line, so that the routines of an earlier
  /// prompt on it stop touching it.
  std::uint32_t generation = 0;
};
