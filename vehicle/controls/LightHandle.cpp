/*
 * Runs the indicator stalk: clicks on its buttons tilt the handle, show or hide the arrows and set
 * the indicator lamps. Choosing a side goes through IndicatorStalk::SelectSide, which receives
 * this object and a callback for the tilt, while the reset is done here. Awake has to run first,
 * as it finds the handle and the arrows' canvas groups and attaches the click listeners.
 */
#include "vehicle/controls/LightHandle.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "vehicle/controls/ArrowBlink.h"
#include "vehicle/controls/IndicatorStalk.h"
#include "vehicle/controls/PlayerLampInputs.h"
#include "vehicle/controls/UIButton.h"

namespace {

// Null when the arrow is unset or carries no canvas group.
engine::CanvasGroup* GroupOf(const engine::Ref<engine::Image>& arrow) {
  engine::Image* image = arrow.Get();
  return image != nullptr ? image->GetComponent<engine::CanvasGroup>() : nullptr;
}

}  // namespace

// Covers the buttons, arrows, handle and canvas groups used below; a further scene reference would
// need its own line here to be remapped.
void LightHandle::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_RightLightBtn);
  map.Remap(m_LeftLightBtn);
  map.Remap(m_ResetLightBtn);
  map.Remap(lightL);
  map.Remap(lightR);
  map.Remap(m_LightHandle);
  map.Remap(lightLView);
  map.Remap(lightRView);
}

void LightHandle::Awake() {
  m_LightHandle = &engine::RectTransform::Ensure(Owner());
  IndicatorStalk::ShowArrow(lightL, false);
  IndicatorStalk::ShowArrow(lightR, false);
  lightLView = GroupOf(lightL);
  lightRView = GroupOf(lightR);
  if (UIButton* right = m_RightLightBtn.Get()) {
    right->OnClick().AddListener([this] { OnSelectRightLight(); });
    if (UIButton* left = m_LeftLightBtn.Get()) left->OnClick().AddListener([this] { OnSelectLeftLight(); });
    if (UIButton* off = m_ResetLightBtn.Get()) off->OnClick().AddListener([this] { OnResetTurnLight(); });
  }
}

// The angle is an absolute local rotation, not a step from the present one, so 0 brings the handle
// back to rest from either side.
void LightHandle::Tilt(float angle_deg) {
  engine::RectTransform* handle = m_LightHandle.Get();
  if (handle == nullptr) return;
  // A tilt still running toward the other side would fight this one.
  engine::Tweens::Kill(*handle);
  engine::Tweens::LocalRotate(*handle, {0.0f, 0.0f, angle_deg}, kTiltSeconds);
}

void LightHandle::OnSelectRightLight() {
  SelectSide(true);
}

void LightHandle::OnSelectLeftLight() {
  SelectSide(false);
}

void LightHandle::SelectSide(bool right) {
  IndicatorStalk::SelectSide(*this, right, [this](float angle_deg) { Tilt(angle_deg); });
}

void LightHandle::OnResetTurnLight() {
  // These flags are true when a side is off.
  isOffR = true;
  isOffL = true;
  Tilt(0.0f);
  if (UIButton* right = m_RightLightBtn.Get()) right->StateToNormal(false);
  if (UIButton* left = m_LeftLightBtn.Get()) left->StateToNormal(false);
  // Restores full opacity as well as ending the blink, so an arrow isn't left faded from the
  // middle of a blink.
  for (engine::CanvasGroup* view : {lightLView.Get(), lightRView.Get()}) {
    ArrowBlink::SetOpaque(view);
    ArrowBlink::Stop(view);
  }
  IndicatorStalk::ShowArrow(lightL, false);
  IndicatorStalk::ShowArrow(lightR, false);
  PlayerLampInputs::SetIndicators(false, false);
}
