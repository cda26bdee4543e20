/*
 * Keeps an on/off flag and carries it over to the picture or scale, value and triggered, all
 * within SetIsState, which both Awake and a click call. Awake has to look up the image and
 * rectangle first, because its own flip already draws through them.
 */
#include "vehicle/controls/ToggleControl.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "vehicle/controls/DrivingPanelLink.h"

ToggleControl::ToggleControl(const ToggleControl& other)
    : InputControl(other),
      m_ToggleType(other.m_ToggleType),
      m_OnScale(other.m_OnScale),
      m_OffScale(other.m_OffScale),
      m_OnSprite(other.m_OnSprite),
      m_OffSprite(other.m_OffSprite),
      state_on(other.state_on),
      this_image(other.this_image),
      this_rect(other.this_rect) {}

void ToggleControl::Awake() {
  InputControl::Awake();
  this_image = GetComponent<engine::Image>();
  this_rect = &engine::RectTransform::Ensure(Owner());
  SetIsState();
}

void ToggleControl::RemapReferences(const engine::CloneMap& map) {
  InputControl::RemapReferences(map);
  map.Remap(this_image);
  map.Remap(this_rect);
}

void ToggleControl::SetIsState() {
  state_on = !state_on;
  if (m_ToggleType == ToggleType::SwapSprite) {
    // Without an image no picture changes, but value and triggered still follow the flag.
    if (engine::Image* image = this_image.Get()) image->SetSprite(state_on ? m_OnSprite : m_OffSprite);
  } else if (engine::RectTransform* rect = this_rect.Get()) {
    const float scale = state_on ? m_OnScale : m_OffScale;
    rect->SetLocalScale({scale, scale, scale});
  }
  if (state_on) {
    value = 1.0f;
  } else {
    // Only the switch to off touches the warning, and with no current panel the toggle still goes
    // to 0.
    if (DrivingPanelLink* panel = DrivingPanelLink::Current()) panel->WarningHandbrake(false);
    value = 0.0f;
  }
  triggered = value != 0.0f;
}

void ToggleControl::OnPointerClick(engine::PointerEventData& event) {
  (void)event;
  SetIsState();
}
