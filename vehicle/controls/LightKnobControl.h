#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "vehicle/controls/InputControl.h"

namespace engine {
class RectTransform;
}

class UIButton;

/// A rotary light-switch knob with three positions: a tap on a position button turns the
/// knob picture to 0, -30 or -60 degrees and highlights that button. It writes no lamp
/// input.
class LightKnobControl : public InputControl {
 public:
  LightKnobControl() = default;
  LightKnobControl(const LightKnobControl& other);

  void OnLightBtnClick(int index);

  std::vector<engine::Ref<UIButton>> m_LightButtons;
  engine::Ref<engine::RectTransform> m_KnobHandle;
  engine::Ref<UIButton> last_select_btn;

 protected:
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
