/*
 * Turns the height of a draggable handle into the clutch value. Dragging, the default position and
 * the pedal-driven motion go through SetValueAI, which clamps the height, moves the handle, checks
 * for the first-gear request and passes the value on. Awake sets the value to 1 without moving the
 * handle.
 */
#include "vehicle/controls/SliderControl.h"

#include "app/framework/EventTriggerListener.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Wait.h"
#include "platform/math/Mathf.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "vehicle/controls/DrivingPanelLink.h"

SliderControl::SliderControl(const SliderControl& other)
    : InputControl(other),
      m_SliderBar(other.m_SliderBar),
      m_SliderHandle(other.m_SliderHandle),
      m_MaxHeight(other.m_MaxHeight),
      m_MinHeight(other.m_MinHeight) {}

void SliderControl::Awake() {
  InputControl::Awake();
  if (engine::RectTransform* handle = m_SliderHandle.Get()) {
    EventTriggerListener& listener = EventTriggerListener::Get(handle->Owner());
    listener.onDown = [this](engine::SceneObject&, engine::PointerEventData& event) { OnHandleDown(event); };
    listener.onDrag = [this](engine::SceneObject&, engine::PointerEventData& event) { OnHandleDrag(event); };
  }
  oldValue = 1.0f;
  m_SmoothValue = false;
  value = 1.0f;
  triggered = true;
}

void SliderControl::RemapReferences(const engine::CloneMap& map) {
  InputControl::RemapReferences(map);
  map.Remap(m_SliderBar);
  map.Remap(m_SliderHandle);
}

bool SliderControl::PointerOnTrack(const engine::PointerEventData& event, float& local_y) const {
  const engine::RectTransform* bar = m_SliderBar.Get();
  if (bar == nullptr) return false;
  engine::Vector2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*bar, event.position, local))
    return false;
  local_y = local.y;
  return true;
}

void SliderControl::OnHandleDown(const engine::PointerEventData& event) {
  Select();
  float local_y = 0.0f;
  if (PointerOnTrack(event, local_y) && m_SliderHandle) {
    // Keeps the handle from jumping under the finger: pressed at 210 with the handle at 200 the
    // offset is 10, so a drag to 260 puts it at 250.
    press_offset = local_y - m_SliderHandle->AnchoredPosition().y;
  }
}

void SliderControl::OnHandleDrag(const engine::PointerEventData& event) {
  float local_y = 0.0f;
  if (PointerOnTrack(event, local_y)) SetValueAI(local_y - press_offset);
}

void SliderControl::SetValueAI(float y) {
  y = engine::Mathf::Clamp(y, m_MinHeight, m_MaxHeight);
  if (engine::RectTransform* handle = m_SliderHandle.Get()) handle->SetAnchoredPosition({0.0f, y});
  const float span = m_MaxHeight - m_MinHeight;
  // A degenerate track (template error) reads as the pedal at rest rather than NaN.
  const float t = span > 0.0f ? (y - m_MinHeight) / span : 1.0f;
  // Compares with the raw fraction of the previous call, so oldValue must not be updated before
  // this test; going from 1.0 to 0.95 asks for the gear, going back up does not.
  if (t > kBandHigh && t < oldValue) {
    if (DrivingPanelLink* panel = DrivingPanelLink::Current()) panel->SetAdvanceGear();
  }
  oldValue = t;
  // For t = 0.8 the excess is 0.125, and subtracting it yields 0.675; at 0.95 nothing is
  // subtracted.
  tempValue = (t > kBandLow && t < kBandHigh) ? t - kBandLow : 0.0f;
  SetValue(t - tempValue);
}

void SliderControl::SetDefaultViewDrag() {
  SetValueAI(m_MaxHeight);
}

void SliderControl::SetViewDragAI(bool isStrat) {
  // Two motions at once would push the handle both ways.
  if (!drag_motion_.IsNone()) StopRoutine(drag_motion_);
  drag_motion_ = StartRoutine(ViewDragAI(isStrat));
}

// The limit is tested before a step, so the last one may pass it: pressing from 260 ends at 270
// unless the track's top is lower. isViewDragAI is checked once per frame and ends the motion at
// the height reached.
engine::Routine SliderControl::ViewDragAI(bool isStrat) {
  float y = m_SliderHandle ? m_SliderHandle->AnchoredPosition().y : 0.0f;
  while (!isViewDragAI) {
    if (isStrat) {
      if (y <= kReleaseLimit) break;
      y -= kMotionStep;
    } else {
      if (y >= kPressLimit) break;
      y += kMotionStep;
    }
    SetValueAI(y);
    co_await engine::Wait::NextFrame();
  }
}
