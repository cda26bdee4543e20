/*
 * Turns a tap on a position button into a knob angle. Awake wires the buttons by index;
 * OnLightBtnClick compares the chosen button with last_select_btn, puts the former one back to its
 * normal look and then turns the picture.
 */
#include "vehicle/controls/LightKnobControl.h"

#include "platform/core/CloneMap.h"
#include "platform/ui/RectTransform.h"
#include "vehicle/controls/UIButton.h"

LightKnobControl::LightKnobControl(const LightKnobControl& other)
    : InputControl(other), m_LightButtons(other.m_LightButtons), m_KnobHandle(other.m_KnobHandle) {}

void LightKnobControl::RemapReferences(const engine::CloneMap& map) {
  InputControl::RemapReferences(map);
  for (auto& button : m_LightButtons) map.Remap(button);
  map.Remap(m_KnobHandle);
  map.Remap(last_select_btn);
}

void LightKnobControl::Awake() {
  InputControl::Awake();
  // Position 0 counts as chosen from the start, so a first tap on it returns early and leaves the
  // knob as it is.
  if (!m_LightButtons.empty()) last_select_btn = m_LightButtons.front();
  for (std::size_t i = 0; i < m_LightButtons.size(); ++i) {
    if (UIButton* button = m_LightButtons[i].Get()) {
      const int index = static_cast<int>(i);
      button->OnClick().AddListener([this, index] { OnLightBtnClick(index); });
    }
  }
}

void LightKnobControl::OnLightBtnClick(int index) {
  if (index < 0 || index >= static_cast<int>(m_LightButtons.size())) return;
  const engine::Ref<UIButton>& chosen = m_LightButtons[static_cast<std::size_t>(index)];
  if (chosen == last_select_btn) return;
  if (UIButton* previous = last_select_btn.Get()) previous->StateToNormal(true);
  last_select_btn = chosen;
  engine::RectTransform* knob = m_KnobHandle.Get();
  if (knob == nullptr) return;
  // A button with index 3 or more still becomes the selected one, but the knob keeps its angle.
  if (index == 0) knob->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  if (index == 1) knob->SetLocalEulerAngles({0.0f, 0.0f, -30.0f});
  if (index == 2) knob->SetLocalEulerAngles({0.0f, 0.0f, -60.0f});
}
