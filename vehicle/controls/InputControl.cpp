/*
 * Turns presses on a button into a value from 0 to 1, either switched at once or, with
 * m_SmoothValue, ramped frame by frame by a routine. Press and release set the pressing flag and
 * replace the ramp held in wait_coroutine, so the two ramps do not work against each other.
 * Derived controls can bypass this and publish a number of their own through SetValue, as the gear
 * lever does.
 */
#include "vehicle/controls/InputControl.h"

#include <algorithm>

#include "app/framework/EventTriggerListener.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Wait.h"
#include "platform/ui/PointerEventData.h"

InputControl::InputControl() = default;

// Ramps and looks belong to the original's touches; a copy starts at rest.
InputControl::InputControl(const InputControl& other)
    : engine::Button(other),
      m_SmoothValue(other.m_SmoothValue),
      m_IncreaseSpeed(other.m_IncreaseSpeed),
      m_DecreaseSpeed(other.m_DecreaseSpeed),
      value(other.value),
      triggered(other.triggered) {}

void InputControl::Awake() {
  engine::Button::Awake();
  SetTransition(Transition::None);
  EventTriggerListener::Get(Owner()).onEndDrag =
      [this](engine::SceneObject&, engine::PointerEventData& event) { OnEndDragOutside(event); };
  // RampDown loops until the value is 0 and would never end at speed zero.
  m_IncreaseSpeed = std::max(m_IncreaseSpeed, kMinRampSpeed);
  m_DecreaseSpeed = std::max(m_DecreaseSpeed, kMinRampSpeed);
}

void InputControl::SetValue(float v) {
  value = v;
  // Any value other than zero counts as triggered, with no threshold as in RampUp.
  triggered = v != 0.0f;
}

void InputControl::StateToNormal(bool force) {
  if (!force) return;
  triggered = false;
  value = 0.0f;
  InstantClearState();
}

void InputControl::SetStateNormal() {
  DoStateTransition(SelectionState::Normal, true);
}

void InputControl::SetStateSelect() {
  DoStateTransition(SelectionState::Highlighted, true);
}

void InputControl::DoStateTransition(SelectionState state, bool instant) {
  look_ = state;
  engine::Button::DoStateTransition(state, instant);
}

void InputControl::OnPointerDown(engine::PointerEventData& event) {
  PressAsControl(event);
}

void InputControl::OnPointerUp(engine::PointerEventData& event) {
  ReleaseAsControl(event);
}

void InputControl::PressAsControl(engine::PointerEventData& event) {
  Select();
  engine::Button::OnPointerDown(event);
  // Must be set before the ramp starts, because RampUp runs only while it is true.
  pressing = true;
  if (m_SmoothValue) {
    // A ramp-down left from the previous release would fight the new ramp-up.
    StopRamp();
    wait_coroutine = StartRoutine(RampUp());
  } else {
    value = 1.0f;
  }
}

void InputControl::ReleaseAsControl(engine::PointerEventData& event) {
  engine::Button::OnPointerUp(event);
  // A release without a press leaves the value alone, so one set through SetValue survives it.
  if (!pressing) return;
  pressing = false;
  if (m_SmoothValue) {
    StopRamp();
    // The way down starts from whatever level the ramp had reached, not from 1.
    if (value > 0.0f) wait_coroutine = StartRoutine(RampDown());
  } else {
    value = 0.0f;
  }
}

void InputControl::StopRamp() {
  if (!wait_coroutine.IsNone()) StopRoutine(wait_coroutine);
  wait_coroutine = {};
}

engine::Routine InputControl::RampUp() {
  while (pressing && value < 1.0f) {
    // Scaling by frame time keeps the speed independent of frame rate: speed 2 adds 0.2 in a frame
    // of 0.1 s.
    value += m_IncreaseSpeed * engine::Time::DeltaTime();
    if (value > 1.0f) {
      value = 1.0f;
    } else if (value > kTriggerLevel) {
      triggered = true;
    }
    co_await engine::Wait::NextFrame();
  }
}

engine::Routine InputControl::RampDown() {
  while (value > 0.0f) {
    // Clamping makes the value land exactly on 0, which ends the loop.
    value = std::max(0.0f, value - m_DecreaseSpeed * engine::Time::DeltaTime());
    co_await engine::Wait::NextFrame();
  }
}

void InputControl::OnEndDragOutside(const engine::PointerEventData& event) {
  const engine::SceneObject* over = event.pointer_current_raycast.object.Get();
  // A drag that ends over this control's own children keeps the look; ending elsewhere, or over
  // nothing, clears it.
  if (over != nullptr && over->GetTransform().IsChildOf(GetTransform())) return;
  InstantClearState();
}
