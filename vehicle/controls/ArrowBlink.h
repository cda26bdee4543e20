#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

/// The blinking of an indicator arrow: its group alpha fades to 0 and back, endlessly.
class ArrowBlink {
 public:
  ArrowBlink() = delete;

  /// Seconds of one fade.
  static constexpr float kFadeSeconds = 0.5f;

  static void Start(engine::CanvasGroup* view) {
    if (view == nullptr) return;
    engine::Tweens::Fade(*view, 0.0f, kFadeSeconds)
        .SetEase(engine::Ease::InOutExpo)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }

  /// Ends the blinking where it stands. An endless blink has no end to jump to: jumping
  /// would leave the arrow invisible for its next blink.
  static void Stop(engine::CanvasGroup* view) {
    if (view != nullptr) engine::Tweens::Kill(*view);
  }

  static void SetOpaque(engine::CanvasGroup* view) {
    if (view != nullptr) view->SetAlpha(1.0f);
  }
};
