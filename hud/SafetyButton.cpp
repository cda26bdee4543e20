/*
 * Drives the belt button between two places and passes the belt state to the car. Start begins the
 * attention animation and hooks up the press; OnPressed then picks SafetyIn or SafetyOu by
 * isStrat. Both set that flag, write the car's input and stop running animations before starting
 * new ones.
 */
#include "hud/SafetyButton.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "vehicle/CarController.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/controls/InputControl.h"

// safety is not copied, since Start looks it up on the button's own object.
SafetyButton::SafetyButton(const SafetyButton& other)
    : Behaviour(other), target(other.target), isStrat(other.isStrat), old(other.old), group1(other.group1) {}

void SafetyButton::RemapReferences(const engine::CloneMap& map) {
  map.Remap(target);
  map.Remap(old);
  map.Remap(group1);
}

void SafetyButton::Start() {
  safety = GetComponent<InputControl>();
  if (safety) safety->OnClick().AddListener([this] { OnPressed(); });
  StartAttention();
}

void SafetyButton::OnDestroy() {
  StopAnimations();
}

void SafetyButton::SetBeltInput(bool fastened) {
  CarStateInfo* facade = CarStateInfo::Instance.Get();
  // Without a car the input is skipped, while the button still changes state and animates.
  if (facade == nullptr || !facade->carController) return;
  facade->carController->lightsInput.beltSafeInput = fastened;
}

void SafetyButton::StopAnimations() {
  engine::Tweens::Kill(GetTransform());
  if (group1) engine::Tweens::Kill(*group1);
}

// Without a target the button grows and glows where it is. The looping glow has no end of its own
// here, so StopAnimations or the landing in SafetyIn must kill it.
void SafetyButton::StartAttention() {
  engine::Transform& button = GetTransform();
  if (target) engine::Tweens::Move(button, target->Position(), kFlightSeconds).SetEase(engine::Ease::OutBack);
  engine::Tweens::Scale(button, kAttentionScale, kFlightSeconds);
  if (group1) engine::Tweens::Fade(*group1, 1.0f, kGlowSeconds).SetEase(engine::Ease::Linear).SetLoops(-1);
}

void SafetyButton::OnPressed() {
  if (isStrat) {
    SafetyIn();
  } else {
    SafetyOu();
  }
}

void SafetyButton::SafetyIn() {
  isStrat = false;
  SetBeltInput(true);
  engine::Transform& button = GetTransform();
  engine::Tweens::Kill(button);
  // The callback runs after the flight, so it holds a reference and checks it instead of using
  // this directly.
  const engine::Ref<SafetyButton> self(this);
  // Without old the button shrinks in place and then hides.
  const engine::Vector3 home = old ? old->Position() : button.Position();
  engine::Tweens::Move(button, home, kFlightSeconds).SetEase(engine::Ease::OutBack).OnComplete([self] {
    SafetyButton* live = self.Get();
    if (live == nullptr) return;
    // The glow goes on during the flight and is stopped only on landing.
    if (live->group1) engine::Tweens::Kill(*live->group1);
    live->Owner().SetActive(false);
  });
  engine::Tweens::Scale(button, 1.0f, kFlightSeconds);
}

void SafetyButton::SafetyOu() {
  // Unfastened again, the next press must fasten: otherwise a belt reset by a restart would
  // take two presses to fasten.
  isStrat = true;
  Owner().SetActive(true);
  SetBeltInput(false);
  StopAnimations();
  // The fade runs towards 1, so it needs a fresh start at 0 rather than the alpha at which the
  // last glow stopped.
  if (group1) group1->SetAlpha(0.0f);
  StartAttention();
}
