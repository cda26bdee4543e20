#pragma once

namespace engine {

class BaseEventData;
class PointerEventData;

// The events the event system delivers. A behaviour receives an event by implementing its
// interface; only active and enabled behaviours are called. Press, click and drag events
// go to the nearest object, from the hit upward, that has a handler for them; enter and
// exit go to every object along the hovered chain.

/// The pointer moved over this object or a descendant.
class IPointerEnterHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& event) = 0;

 protected:
  ~IPointerEnterHandler() = default;
};

/// The pointer left this object and its descendants.
class IPointerExitHandler {
 public:
  virtual void OnPointerExit(PointerEventData& event) = 0;

 protected:
  ~IPointerExitHandler() = default;
};

/// A press began on this object.
class IPointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& event) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

/// The press that this object took ended, wherever the pointer is now.
class IPointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& event) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

/// A press was released over the same object that took it.
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& event) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

/// The mouse wheel turned over this object (PointerEventData::scroll_delta).
class IScrollHandler {
 public:
  virtual void OnScroll(PointerEventData& event) = 0;

 protected:
  ~IScrollHandler() = default;
};

/// A press found this drag handler; it may turn off the drag threshold.
class IInitializePotentialDragHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;

 protected:
  ~IInitializePotentialDragHandler() = default;
};

/// A drag began (the pointer moved past the threshold while pressed).
class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& event) = 0;

 protected:
  ~IBeginDragHandler() = default;
};

/// The pointer moved during a drag. Implementing this makes an object a drag target.
class IDragHandler {
 public:
  virtual void OnDrag(PointerEventData& event) = 0;

 protected:
  ~IDragHandler() = default;
};

/// The drag ended (the press was released).
class IEndDragHandler {
 public:
  virtual void OnEndDrag(PointerEventData& event) = 0;

 protected:
  ~IEndDragHandler() = default;
};

/// A drag was released over this object.
class IDropHandler {
 public:
  virtual void OnDrop(PointerEventData& event) = 0;

 protected:
  ~IDropHandler() = default;
};

/// This object became the selected object.
class ISelectHandler {
 public:
  virtual void OnSelect(BaseEventData& event) = 0;

 protected:
  ~ISelectHandler() = default;
};

/// This object stopped being the selected object.
class IDeselectHandler {
 public:
  virtual void OnDeselect(BaseEventData& event) = 0;

 protected:
  ~IDeselectHandler() = default;
};

}  // namespace engine
