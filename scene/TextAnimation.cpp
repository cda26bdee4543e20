/*
 * Fades the alpha of the Text beside it by advancing a clock once per frame. Play picks the
 * animation and sets its first alpha, Update carries it to the end, and StopAll leaves the alpha
 * wherever the fade had got to.
 */
#include "scene/TextAnimation.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

TextAnimation::TextAnimation(const TextAnimation& other)
    : engine::Behaviour(other), entry_s(other.entry_s), exit_s(other.exit_s) {}

void TextAnimation::Play(int index) {
  if (index != kEntry && index != kExit) return;
  playing_ = index;
  elapsed_s_ = 0.0f;
  ApplyAlpha(index == kEntry ? 0.0f : 1.0f);
}

void TextAnimation::StopAll() {
  playing_ = -1;
  elapsed_s_ = 0.0f;
}

void TextAnimation::ApplyAlpha(float alpha) {
  if (auto* text = GetComponent<engine::Text>()) {
    engine::Color color = text->GetColor();
    color.a = alpha;
    text->SetColor(color);
  }
}

void TextAnimation::Update() {
  if (playing_ < 0) return;
  const float duration = playing_ == kEntry ? entry_s : exit_s;
  elapsed_s_ += engine::Time::DeltaTime();
  // A duration of zero or less finishes on the first update instead of dividing by it.
  const float progress = duration > 0.0f ? std::min(elapsed_s_ / duration, 1.0f) : 1.0f;
  ApplyAlpha(playing_ == kEntry ? progress : 1.0f - progress);
  if (progress < 1.0f) return;
  const int ended = playing_;
  // Cleared before the event, so a handler may call Play and its new run survives.
  playing_ = -1;
  finished.Raise(ended);
}
