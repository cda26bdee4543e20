/*
 * Runs the indicator stalk from three buttons: two select a side, the third clears both. Awake
 * finds the arrows, hides them and attaches the button listeners. Selecting a side goes through
 * the shared IndicatorStalk routine, while the reset restores handle, buttons, arrows and lamp
 * inputs here.
 */
#include "vehicle/controls/TurnLightControl.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "vehicle/controls/ArrowBlink.h"
#include "vehicle/controls/IndicatorStalk.h"
#include "vehicle/controls/PlayerLampInputs.h"
#include "vehicle/controls/UIButton.h"

// The arrow and canvas group references are left out of the copy and of RemapReferences, because
// Awake finds them by name below the control's own transform.
TurnLightControl::TurnLightControl(const TurnLightControl& other)
    : InputControl(other),
      m_RightLightBtn(other.m_RightLightBtn),
      m_LeftLightBtn(other.m_LeftLightBtn),
      m_ResetLightBtn(other.m_ResetLightBtn),
      m_LightHandle(other.m_LightHandle),
      m_RotateAngle(other.m_RotateAngle),
      isOffR(other.isOffR),
      isOffL(other.isOffL) {}

void TurnLightControl::RemapReferences(const engine::CloneMap& map) {
  InputControl::RemapReferences(map);
  map.Remap(m_RightLightBtn);
  map.Remap(m_LeftLightBtn);
  map.Remap(m_ResetLightBtn);
  map.Remap(m_LightHandle);
}

void TurnLightControl::Awake() {
  InputControl::Awake();
  const auto arrow = [this](const char* name) -> engine::Image* {
    engine::Transform* found = GetTransform().FindDescendant(name);
    return found != nullptr ? found->Owner().GetComponent<engine::Image>() : nullptr;
  };
  lightL = arrow("LightL");
  lightR = arrow("LightR");
  IndicatorStalk::ShowArrow(lightL, false);
  IndicatorStalk::ShowArrow(lightR, false);
  // An arrow that was not found leaves its canvas group null too, so the lookup must follow the
  // arrow's.
  lightLView = lightL ? lightL->GetComponent<engine::CanvasGroup>() : nullptr;
  lightRView = lightR ? lightR->GetComponent<engine::CanvasGroup>() : nullptr;
  if (UIButton* right = m_RightLightBtn.Get()) {
    right->OnClick().AddListener([this] { OnSelectRightLight(); });
    if (UIButton* left = m_LeftLightBtn.Get()) left->OnClick().AddListener([this] { OnSelectLeftLight(); });
    if (UIButton* off = m_ResetLightBtn.Get()) off->OnClick().AddListener([this] { OnResetTurnLight(); });
  }
}

void TurnLightControl::Tilt(float angle_deg) {
  if (engine::RectTransform* handle = m_LightHandle.Get())
    handle->SetLocalEulerAngles({0.0f, 0.0f, angle_deg});
}

void TurnLightControl::OnSelectRightLight() {
  SelectSide(true);
}

void TurnLightControl::OnSelectLeftLight() {
  SelectSide(false);
}

void TurnLightControl::SelectSide(bool right) {
  // Hands the shared routine this control and a callback for moving the handle, which Tilt does in
  // one step.
  IndicatorStalk::SelectSide(*this, right, [this](float angle_deg) { Tilt(angle_deg); });
}

void TurnLightControl::OnResetTurnLight() {
  // Both sides are cleared without asking which was lit, so a repeated reset ends in the same
  // state. True in these flags means the side is off.
  isOffR = true;
  isOffL = true;
  Tilt(0.0f);
  if (UIButton* right = m_RightLightBtn.Get()) right->StateToNormal(false);
  if (UIButton* left = m_LeftLightBtn.Get()) left->StateToNormal(false);
  ArrowBlink::Stop(lightLView.Get());
  ArrowBlink::Stop(lightRView.Get());
  IndicatorStalk::ShowArrow(lightL, false);
  IndicatorStalk::ShowArrow(lightR, false);
  PlayerLampInputs::SetIndicators(false, false);
}
