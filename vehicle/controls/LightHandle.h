#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

class UIButton;

/// The indicator stalk of the driving panel: left, right and off buttons, a handle that
/// tilts toward the chosen side in 0.2 s and a blinking arrow for the side that is on.
/// Choosing a side writes the bound car's indicator inputs; the two sides exclude each
/// other and only the off button (or a reset) returns to off.
class LightHandle : public engine::Behaviour {
 public:
  /// Seconds of the handle's tilt.
  static constexpr float kTiltSeconds = 0.2f;

  LightHandle() = default;
  LightHandle(const LightHandle& other) = default;

  void OnSelectLeftLight();
  void OnSelectRightLight();
  /// Both indicators off, handle centred, arrows hidden.
  void OnResetTurnLight();

  engine::Ref<UIButton> m_RightLightBtn;
  engine::Ref<UIButton> m_LeftLightBtn;
  engine::Ref<UIButton> m_ResetLightBtn;
  engine::Ref<engine::Image> lightL;
  engine::Ref<engine::Image> lightR;
  engine::Ref<engine::RectTransform> m_LightHandle;
  engine::Ref<engine::CanvasGroup> lightLView;
  engine::Ref<engine::CanvasGroup> lightRView;
  /// Degrees of the tilt.
  float m_RotateAngle = 12.0f;
  bool isOffR = true;
  bool isOffL = true;

 protected:
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void SelectSide(bool right);
  void Tilt(float angle_deg);
};
