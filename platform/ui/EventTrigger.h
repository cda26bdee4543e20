#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/UiEvent.h"

namespace engine {

/// Which event an EventTrigger entry answers.
enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  Drag,
  Drop,
  Select,
  Deselect,
  InitializePotentialDrag,
  BeginDrag,
  EndDrag,
};

/// Receives every UI event on its object and passes each to the entries listening for
/// it. Having one makes its object the handler of all events (a drag target too), so the
/// events stop here instead of reaching handlers further up. Derived listeners override
/// the On... methods.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
 public:
  struct Entry {
    EventTriggerType event_id = EventTriggerType::PointerClick;
    UiEvent<BaseEventData&> callback;
  };

  EventTrigger() = default;
  EventTrigger(const EventTrigger& other) = default;

  /// The entries, in order; callers add and edit them freely.
  [[nodiscard]] std::vector<Entry>& Triggers() { return triggers_; }
  /// Adds an entry calling listener for events of type.
  void AddListener(EventTriggerType type, UiEvent<BaseEventData&>::Listener listener);

  void OnPointerEnter(PointerEventData& event) override;
  void OnPointerExit(PointerEventData& event) override;
  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;
  void OnPointerClick(PointerEventData& event) override;
  void OnInitializePotentialDrag(PointerEventData& event) override;
  void OnBeginDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;
  void OnDrop(PointerEventData& event) override;
  void OnSelect(BaseEventData& event) override;
  void OnDeselect(BaseEventData& event) override;

 private:
  void Dispatch(EventTriggerType type, BaseEventData& event);

  std::vector<Entry> triggers_;
};

}  // namespace engine
