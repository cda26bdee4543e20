/*
 * Forwards each pointer or selection event twice: first to the EventTrigger base, then through
 * Call to the matching callback with the listener's own object. Get finds or creates the listener,
 * and callers fill in its callbacks afterwards. Events without a callback still reach the base.
 */
#include "app/framework/EventTriggerListener.h"

namespace {

// A copy of the callback runs: it may replace or clear itself (or destroy the object).
template <class Delegate, class Event>
void Call(const Delegate& delegate, engine::SceneObject& object, Event& event) {
  // Calling an empty std::function throws bad_function_call, so an unset callback is skipped.
  if (!delegate) return;
  const Delegate copy = delegate;
  copy(object, event);
}

}  // namespace

// Callers asking for the same object share one listener, so assigning a callback replaces the one
// set before.
EventTriggerListener& EventTriggerListener::Get(engine::SceneObject& object) {
  if (auto* existing = object.GetComponent<EventTriggerListener>()) return *existing;
  return object.AddComponent<EventTriggerListener>();
}

void EventTriggerListener::OnPointerClick(engine::PointerEventData& event) {
  EventTrigger::OnPointerClick(event);
  Call(onClick, Owner(), event);
}

void EventTriggerListener::OnPointerDown(engine::PointerEventData& event) {
  EventTrigger::OnPointerDown(event);
  Call(onDown, Owner(), event);
}

void EventTriggerListener::OnPointerEnter(engine::PointerEventData& event) {
  EventTrigger::OnPointerEnter(event);
  Call(onEnter, Owner(), event);
}

void EventTriggerListener::OnPointerExit(engine::PointerEventData& event) {
  EventTrigger::OnPointerExit(event);
  Call(onExit, Owner(), event);
}

void EventTriggerListener::OnPointerUp(engine::PointerEventData& event) {
  EventTrigger::OnPointerUp(event);
  Call(onUp, Owner(), event);
}

void EventTriggerListener::OnSelect(engine::BaseEventData& event) {
  EventTrigger::OnSelect(event);
  Call(onSelect, Owner(), event);
}

void EventTriggerListener::OnDrag(engine::PointerEventData& event) {
  EventTrigger::OnDrag(event);
  Call(onDrag, Owner(), event);
}

void EventTriggerListener::OnEndDrag(engine::PointerEventData& event) {
  EventTrigger::OnEndDrag(event);
  Call(onEndDrag, Owner(), event);
}
