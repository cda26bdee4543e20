#pragma once

#include "platform/core/Ref.h"
#include "vehicle/controls/InputControl.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

class UIButton;

/// The indicator stalk as an on-screen control: the same three buttons and blinking
/// arrows as the panel's stalk (LightHandle), but the handle jumps to its tilt at once and
/// the arrows are the descendants named "LightL" and "LightR".
class TurnLightControl : public InputControl {
 public:
  TurnLightControl() = default;
  TurnLightControl(const TurnLightControl& other);

  void OnSelectLeftLight();
  void OnSelectRightLight();
  void OnResetTurnLight();

  engine::Ref<UIButton> m_RightLightBtn;
  engine::Ref<UIButton> m_LeftLightBtn;
  engine::Ref<UIButton> m_ResetLightBtn;
  engine::Ref<engine::RectTransform> m_LightHandle;
  float m_RotateAngle = 12.0f;
  engine::Ref<engine::Image> lightL;
  engine::Ref<engine::Image> lightR;
  engine::Ref<engine::CanvasGroup> lightLView;
  engine::Ref<engine::CanvasGroup> lightRView;
  bool isOffR = true;
  bool isOffL = true;

 protected:
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void SelectSide(bool right);
  void Tilt(float angle_deg);
};
