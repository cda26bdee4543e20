/*
 * Passes pointer presses and releases to a ButtonCore, which Awake builds from the button's
 * settings with one player for scale and one for sound.
 */
#include "vehicle/controls/EffectsButton.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

// The core is left out because its players are bound to the original's own object and rect.
EffectsButton::EffectsButton(const EffectsButton& other)
    : engine::Behaviour(other),
      useScaleAnimationOnClick(other.useScaleAnimationOnClick),
      useAudioPlayer(other.useAudioPlayer),
      scaleOnClick(other.scaleOnClick),
      scaleDurationOnClick(other.scaleDurationOnClick),
      audioSource(other.audioSource),
      downAudioClip(other.downAudioClip),
      upAudioClip(other.upAudioClip) {}

void EffectsButton::RemapReferences(const engine::CloneMap& map) {
  // The clips need no remapping: they are shared assets, not objects in the cloned tree.
  map.Remap(audioSource);
}

void EffectsButton::Awake() {
  engine::RectTransform& rect = engine::RectTransform::Ensure(Owner());
  _core = std::make_unique<ButtonCore>(
      ButtonScaleAnimationPlayer(*this, &rect, useScaleAnimationOnClick, scaleOnClick, scaleDurationOnClick),
      ButtonAudioPlayer(useAudioPlayer, audioSource.Get(), downAudioClip, upAudioClip));
}

void EffectsButton::OnEnable() {
  // A button disabled while held would otherwise come back at its pressed scale.
  GetTransform().SetLocalScale(engine::Vector3::kOne);
}

void EffectsButton::OnPointerDown(engine::PointerEventData& event) {
  (void)event;
  // The core is null until Awake has run.
  if (_core) _core->PlayButtonEffects(ButtonType::DOWN);
}

void EffectsButton::OnPointerUp(engine::PointerEventData& event) {
  (void)event;
  if (_core) _core->PlayButtonEffects(ButtonType::UP);
}
