/*
 * Runs one reminder as a chain: ShowText plays the entry animation, its finished event schedules
 * HideNow after keep_duration, HideNow plays the exit animation, and its finished event hides the
 * text and calls back. The text object's active flag marks the reminder as busy; requests arriving
 * meanwhile are refused and their callbacks answered by a delayed call.
 */
#include "scene/RemindManager.h"

#include <utility>

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "scene/TextAnimation.h"

// _Animation, the callback and the subscriptions are left out; FindAnimation fills _Animation
// again from the copy's text.
RemindManager::RemindManager(const RemindManager& other)
    : engine::Behaviour(other), _Text(other._Text), keep_duration(other.keep_duration) {}

void RemindManager::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_Text);
  map.Remap(_Animation);
}

void RemindManager::Start() {
  FindAnimation();
}

void RemindManager::FindAnimation() {
  if (_Text && !_Animation) _Animation = _Text->Owner().GetComponent<TextAnimation>();
}

bool RemindManager::IsShowing() const {
  return _Text && _Text->Owner().ActiveSelf();
}

void RemindManager::ShowText(const std::string& text, std::function<void()> callback) {
  if (IsShowing() || !_Text) {
    // The running reminder keeps its text and callback; the refused caller still hears back.
    if (callback) {
      refused_.push_back(std::move(callback));
      // One pending call answers the whole list, so three refusals in a frame schedule it once.
      if (!IsInvoking(kRefusedCall)) Invoke(kRefusedCall, 0.0f, [this] { AnswerRefused(); });
    }
    return;
  }
  FindAnimation();
  // Makes IsShowing true, so requests are refused until the text is hidden again.
  _Text->Owner().SetActive(true);
  Detach();
  _EndCallBack = std::move(callback);
  _Text->SetText(text);
  if (TextAnimation* animation = _Animation.Get()) {
    show_end_ = animation->finished.Add([this](int index) {
      if (index == TextAnimation::kEntry) OnAnimShowEnd();
    });
    animation->StopAll();
    animation->Play(TextAnimation::kEntry);
  } else {
    // Without an animation the reminder still keeps its time and ends with its callback.
    OnAnimShowEnd();
  }
}

void RemindManager::OnAnimShowEnd() {
  Invoke(kHideCall, keep_duration, [this] { HideNow(); });
}

void RemindManager::HideNow() {
  Detach();
  TextAnimation* animation = _Animation.Get();
  if (animation == nullptr) {
    OnAnimHideEnd();
    return;
  }
  hide_end_ = animation->finished.Add([this](int index) {
    if (index == TextAnimation::kExit) OnAnimHideEnd();
  });
  animation->Play(TextAnimation::kExit);
}

void RemindManager::OnAnimHideEnd() {
  if (_Text) _Text->Owner().SetActive(false);
  Detach();
  // Hiding the text and emptying _EndCallBack first lets the callback call ShowText at once: that
  // request is accepted and its own callback is not overwritten.
  std::function<void()> callback = std::exchange(_EndCallBack, nullptr);
  if (callback) callback();
}

void RemindManager::StopAnimation() {
  TextAnimation* animation = _Animation.Get();
  // During the kept phase nothing plays, so the pending kHideCall shows that a reminder runs;
  // without an animation the active text does.
  const bool running = animation != nullptr ? animation->IsPlaying() || IsInvoking(kHideCall) : IsShowing();
  if (!running) return;
  if (animation != nullptr) animation->StopAll();
  CancelInvoke(kHideCall);
  Detach();
  if (IsShowing()) _Text->Owner().SetActive(false);
  _EndCallBack = nullptr;
}

void RemindManager::AnswerRefused() {
  // Callbacks may ask for another reminder; those answers come in the next round.
  std::vector<std::function<void()>> answers = std::exchange(refused_, {});
  for (auto& answer : answers) answer();
}

void RemindManager::Detach() {
  if (TextAnimation* animation = _Animation.Get()) {
    animation->finished.Remove(show_end_);
    animation->finished.Remove(hide_end_);
  }
  show_end_ = {};
  hide_end_ = {};
}
