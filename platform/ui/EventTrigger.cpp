/*
 * Passes the event system's handler calls on to listeners registered by event type. Each handler
 * method hands its type to Dispatch, which invokes the matching entries in the order they were
 * added. An object with a trigger takes part in these events even for types that have no listener,
 * so they do not reach a handler further up.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/core/Ref.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

// Each call adds an entry of its own, so two listeners for one type sit in two entries, and a
// listener added twice runs twice.
void EventTrigger::AddListener(EventTriggerType type, UiEvent<BaseEventData&>::Listener listener) {
  Entry& entry = triggers_.emplace_back();
  entry.event_id = type;
  entry.callback.AddListener(std::move(listener));
}

void EventTrigger::Dispatch(EventTriggerType type, BaseEventData& event) {
  // Indexed: a callback may add entries and so move the list (Invoke copies its
  // listeners before calling any).
  // A callback may also destroy this trigger: stop as soon as it is gone.
  const Ref<EventTrigger> self(this);
  // self is tested before triggers_ is read, since a destroyed trigger has no list. The size is
  // read again on each pass, so an entry added by a callback for this type still runs in the same
  // dispatch.
  for (std::size_t i = 0; self && i < triggers_.size(); ++i) {
    if (triggers_[i].event_id == type) triggers_[i].callback.Invoke(event);
  }
}

void EventTrigger::OnPointerEnter(PointerEventData& event) {
  Dispatch(EventTriggerType::PointerEnter, event);
}
void EventTrigger::OnPointerExit(PointerEventData& event) {
  Dispatch(EventTriggerType::PointerExit, event);
}
void EventTrigger::OnPointerDown(PointerEventData& event) {
  Dispatch(EventTriggerType::PointerDown, event);
}
void EventTrigger::OnPointerUp(PointerEventData& event) {
  Dispatch(EventTriggerType::PointerUp, event);
}
void EventTrigger::OnPointerClick(PointerEventData& event) {
  Dispatch(EventTriggerType::PointerClick, event);
}
void EventTrigger::OnInitializePotentialDrag(PointerEventData& event) {
  Dispatch(EventTriggerType::InitializePotentialDrag, event);
}
void EventTrigger::OnBeginDrag(PointerEventData& event) {
  Dispatch(EventTriggerType::BeginDrag, event);
}
void EventTrigger::OnDrag(PointerEventData& event) {
  Dispatch(EventTriggerType::Drag, event);
}
void EventTrigger::OnEndDrag(PointerEventData& event) {
  Dispatch(EventTriggerType::EndDrag, event);
}
void EventTrigger::OnDrop(PointerEventData& event) {
  Dispatch(EventTriggerType::Drop, event);
}
void EventTrigger::OnSelect(BaseEventData& event) {
  Dispatch(EventTriggerType::Select, event);
}
void EventTrigger::OnDeselect(BaseEventData& event) {
  Dispatch(EventTriggerType::Deselect, event);
}

}  // namespace engine
