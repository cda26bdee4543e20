#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector4.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TweenProperty.h"

namespace engine {

/// One tween's state inside a TweenPool. Values are packed into a Vector4 whatever the
/// property (x, y, z, w = the components it has); axis_mask selects the components the tween
/// drives, the others keep the value they had when it started.
struct TweenRecord {
  static constexpr std::uint8_t kAllAxes = 0x0F;

  // Slot bookkeeping.
  std::uint32_t generation = 1;
  bool in_use = false;

  // What is animated.
  Ref<Object> target;
  /// Instance id of the scene object that owns the target (or the target itself); 0 without.
  std::int32_t owner_id = 0;
  /// Custom tweens may run without a target; then its death cannot end them.
  bool needs_target = true;
  TweenProperty property = TweenProperty::Custom;
  std::uint8_t axis_mask = kAllAxes;
  Vector4 start;
  Vector4 end;
  bool started = false;
  std::function<float()> getter;
  std::function<void(float)> setter;

  // Timing.
  double duration = 0.0;
  double delay = 0.0;
  double delay_elapsed = 0.0;
  /// Seconds played since the delay ended, across loops.
  double elapsed = 0.0;
  int loops = 1;
  LoopType loop_type = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool ignore_time_scale = false;
  bool paused = false;
  /// Frame of creation: a tween does not advance in the frame it was made.
  std::int64_t created_frame = 0;

  std::function<void()> on_complete;
};

}  // namespace engine
