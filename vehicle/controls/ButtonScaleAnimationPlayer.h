#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineHandle.h"
#include "platform/math/Vector2.h"
#include "vehicle/controls/ButtonType.h"

namespace engine {
class RectTransform;
}

/// Scales a button toward its pressed scale (default + scaleOnClick) on DOWN and back to
/// its default on UP, linearly over scaleDurationOnClick of unscaled time (so it runs while
/// the session is paused). A new press replaces the running animation, which starts from
/// the scale reached.
class ButtonScaleAnimationPlayer {
 public:
  ButtonScaleAnimationPlayer(engine::Behaviour& owner, engine::RectTransform* rect, bool use,
                             const engine::Vector2& scale_on_click, float duration_s);

  void PlayScaleAnimation(ButtonType type);

  engine::Behaviour& owner;
  bool useScaleAnimationOnClick = false;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Vector2 scaleOnClick;
  float scaleDurationOnClick = 0.0f;
  engine::RoutineHandle _scaleAnimationCoroutine;
  engine::Vector2 _defaultScale{1.0f, 1.0f};
  engine::Vector2 _calculatedScaleOnClick{1.0f, 1.0f};

 private:
  engine::Routine ScaleTo(engine::Vector2 target);
};
