#pragma once

#include <functional>

#include "platform/core/SceneObject.h"
#include "platform/ui/BaseEventData.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/PointerEventData.h"

/// Pointer and selection callbacks attached to an object on demand (Get). Each event that
/// reaches the object calls the matching callback, when set, with the listener's own object
/// and the event data; the event trigger's own entries still run first. A copy made by
/// Instantiate starts without callbacks: they are bound to the original's objects.
class EventTriggerListener final : public engine::EventTrigger {
 public:
  using PointerDelegate = std::function<void(engine::SceneObject& object, engine::PointerEventData& event)>;
  using BaseDelegate = std::function<void(engine::SceneObject& object, engine::BaseEventData& event)>;

  PointerDelegate onClick;
  PointerDelegate onDown;
  PointerDelegate onEnter;
  PointerDelegate onExit;
  PointerDelegate onUp;
  BaseDelegate onSelect;
  PointerDelegate onDrag;
  PointerDelegate onEndDrag;

  EventTriggerListener() = default;
  EventTriggerListener(const EventTriggerListener& other) : engine::EventTrigger(other) {}

  /// The object's listener, added to it when it has none.
  static EventTriggerListener& Get(engine::SceneObject& object);

  void OnPointerClick(engine::PointerEventData& event) override;
  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerEnter(engine::PointerEventData& event) override;
  void OnPointerExit(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;
  void OnSelect(engine::BaseEventData& event) override;
  void OnDrag(engine::PointerEventData& event) override;
  void OnEndDrag(engine::PointerEventData& event) override;
};
