#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "vehicle/controls/ArrowBlink.h"
#include "vehicle/controls/PlayerLampInputs.h"
#include "vehicle/controls/UIButton.h"

/// The switching shared by the two indicator stalks (the panel's `LightHandle` and the
/// on-screen `TurnLightControl`): both carry the same buttons, arrows and off flags under
/// the same names; only how the handle tilts differs, so the caller passes that.
namespace IndicatorStalk {

/// Shows or hides an arrow; a missing arrow is ignored.
inline void ShowArrow(const engine::Ref<engine::Image>& arrow, bool shown) {
  if (engine::Image* image = arrow.Get()) image->Owner().SetActive(shown);
}

/// Turns the indicator of one side on (a side already on is left alone): tilts the handle,
/// releases the other button, swaps the arrows and their blinking, and sets the lamp inputs.
template <class Stalk, class Tilt>
void SelectSide(Stalk& stalk, bool right, Tilt&& tilt) {
  if (right ? !stalk.isOffR : !stalk.isOffL) return;
  tilt(right ? -stalk.m_RotateAngle : stalk.m_RotateAngle);
  if (UIButton* other = (right ? stalk.m_LeftLightBtn : stalk.m_RightLightBtn).Get())
    other->StateToNormal(true);
  ShowArrow(right ? stalk.lightL : stalk.lightR, false);
  ShowArrow(right ? stalk.lightR : stalk.lightL, true);
  PlayerLampInputs::SetIndicators(!right, right);
  engine::CanvasGroup* other_view = (right ? stalk.lightLView : stalk.lightRView).Get();
  ArrowBlink::Stop(other_view);
  ArrowBlink::SetOpaque(other_view);
  ArrowBlink::Start((right ? stalk.lightRView : stalk.lightLView).Get());
  stalk.isOffR = !right;
  stalk.isOffL = right;
}

}  // namespace IndicatorStalk
