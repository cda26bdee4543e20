#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector2.h"
#include "platform/ui/BaseEventData.h"
#include "platform/ui/RaycastResult.h"

namespace engine {

/// The state of one pointer (the mouse, or one touch) as the event system routes it. One
/// record lives per pointer id for as long as the pointer exists; handlers receive it with
/// every event. Positions are screen pixels.
class PointerEventData final : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  /// The mouse is -1; touches count from 0.
  int pointer_id = 0;
  Vector2 position;
  /// Movement since the previous event of this pointer.
  Vector2 delta;
  /// Wheel notches of the scroll event being delivered; zero for other events.
  Vector2 scroll_delta;
  /// Where the current press began.
  Vector2 press_position;

  /// The object the pointer is over (the handler of enter events), if any.
  Ref<SceneObject> pointer_enter;
  /// Every object from pointer_enter up to the root that received an enter event.
  std::vector<Ref<SceneObject>> hovered;
  /// The object that took the press (a down or click handler), if any.
  Ref<SceneObject> pointer_press;
  /// The object hit at press time, whether it handled the press or not.
  Ref<SceneObject> raw_pointer_press;
  /// The drag handler found at press time, if any.
  Ref<SceneObject> pointer_drag;
  /// The hit under the pointer now and at the moment of the press.
  RaycastResult pointer_current_raycast;
  RaycastResult pointer_press_raycast;

  /// A release over pointer_press will click.
  bool eligible_for_click = false;
  /// Begin-drag was sent and end-drag is still due.
  bool dragging = false;
  /// Drags begin only after moving the event system's threshold; a handler of the
  /// initialize-potential-drag event may turn this off to drag at once (sliders).
  bool use_drag_threshold = true;
  /// Presses counted as one multi-click.
  int click_count = 0;
  /// Unscaled time of the last click, seconds.
  float click_time = 0.0f;
  /// The pointer is held down.
  bool pressed = false;

  /// True when the pointer moved since its previous event.
  [[nodiscard]] bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
  /// The press is held and was taken by some object.
  [[nodiscard]] bool IsPressed() const { return pressed; }
};

}  // namespace engine
