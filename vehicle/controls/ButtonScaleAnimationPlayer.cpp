/*
 * Animates a button's scale with one routine at a time, run on the owning component, which must
 * therefore outlive this player.
 */
#include "vehicle/controls/ButtonScaleAnimationPlayer.h"

#include "platform/core/Time.h"
#include "platform/core/Wait.h"
#include "platform/ui/RectTransform.h"
#include "vehicle/controls/ButtonCoroutineUtility.h"

ButtonScaleAnimationPlayer::ButtonScaleAnimationPlayer(engine::Behaviour& owner_component,
                                                       engine::RectTransform* rect, bool use,
                                                       const engine::Vector2& scale_on_click,
                                                       float duration_s)
    : owner(owner_component),
      useScaleAnimationOnClick(use),
      rectTransform(rect),
      scaleOnClick(scale_on_click),
      scaleDurationOnClick(duration_s) {
  // The scale at construction becomes the resting scale, so build this while the button is
  // unpressed. A default of 1 with an offset of -0.1 gives a pressed scale of 0.9.
  if (rect != nullptr) _defaultScale = {rect->LocalScale().x, rect->LocalScale().y};
  _calculatedScaleOnClick = _defaultScale + scaleOnClick;
}

void ButtonScaleAnimationPlayer::PlayScaleAnimation(ButtonType type) {
  if (!useScaleAnimationOnClick) return;
  const engine::Vector2 target = type == ButtonType::DOWN ? _calculatedScaleOnClick : _defaultScale;
  // The old routine is stopped first; otherwise two would write the scale in the same frame.
  ButtonCoroutineUtility::ResetCoroutine(_scaleAnimationCoroutine, owner, ScaleTo(target));
}

engine::Routine ButtonScaleAnimationPlayer::ScaleTo(engine::Vector2 target) {
  engine::RectTransform* rect = rectTransform.Get();
  if (rect == nullptr) co_return;
  const engine::Vector2 start{rect->LocalScale().x, rect->LocalScale().y};
  float elapsed = 0.0f;
  // Tested again after each wait, since the rectangle may be destroyed in between.
  while (rectTransform) {
    // A zero duration jumps straight to the target and avoids dividing by zero. With 0.1 s and 40
    // ms frames, the pass at 0.12 s sets the exact target and ends.
    if (scaleDurationOnClick <= 0.0f || elapsed > scaleDurationOnClick) {
      rectTransform->SetLocalScale({target.x, target.y, 0.0f});
      break;
    }
    const engine::Vector2 now = engine::Vector2::Lerp(start, target, elapsed / scaleDurationOnClick);
    rectTransform->SetLocalScale({now.x, now.y, 0.0f});
    co_await engine::Wait::NextFrame();
    elapsed += engine::Time::UnscaledDeltaTime();
  }
}
