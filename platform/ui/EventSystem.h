#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RaycastResult.h"

namespace engine {

/// Routes pointers to the UI and keeps the selected object. A World service
/// (EventSystem::Current()), created with the first canvas or input injector.
///
/// At the input stage, after Input has sampled, each pointer event of the frame is routed
/// in order to the top-most graphic under it: enter and exit along the hovered chain,
/// down to the nearest handler above the hit, up to the object that took the press, click
/// only when the release happens over that same object, and begin-drag, drag and end-drag
/// to the nearest drag handler once the pointer moved past the drag threshold. Each
/// pointer id keeps its own record, so several fingers work at once. Pointers that did
/// not move still re-check what lies under them every frame, as the UI may move.
class EventSystem {
 public:
  /// Order of the routing hook in the input stage (after Input's sampling).
  static constexpr int kRouteHookOrder = 0;
  /// Movement in pixels before a press turns into a drag.
  static constexpr int kDefaultDragThreshold = 10;
  /// Seconds within which presses on one object count as one multi-click.
  static constexpr float kMultiClickSeconds = 0.3f;

  explicit EventSystem(World& world);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  /// The current World's event system (created on first use).
  [[nodiscard]] static EventSystem& Current();

  /// The selected object; null when none or destroyed.
  [[nodiscard]] SceneObject* CurrentSelectedObject() const { return selected_.Get(); }
  /// Sends deselect to the old object and select to the new one (null clears). A call
  /// from inside a select or deselect handler is refused with an error log.
  void SetSelectedObject(SceneObject* object);
  [[nodiscard]] bool AlreadySelecting() const { return selecting_; }

  [[nodiscard]] int PixelDragThreshold() const { return drag_threshold_; }
  void SetPixelDragThreshold(int pixels) { drag_threshold_ = pixels < 0 ? 0 : pixels; }

  /// Every graphic hit at the screen point, top-most first.
  [[nodiscard]] std::vector<RaycastResult> RaycastAll(const Vector2& screen_point) const;
  /// The pointer's record while it exists (the mouse after its first event, a touch
  /// while down); null otherwise.
  [[nodiscard]] const PointerEventData* FindPointer(int pointer_id) const;
  /// True when the pointer is over some UI graphic.
  [[nodiscard]] bool IsPointerOverObject(int pointer_id = -1) const;

  /// Routes one event at once (the input stage does this for every event of the frame).
  void Route(const PointerInput& event);
  /// The input-stage work: refresh the canvases, route the frame's events, re-check
  /// pointers that did not move.
  void Process();

 private:
  PointerEventData& PointerRecord(int pointer_id, const Vector2& position, bool& created);
  void UpdateHit(PointerEventData& pointer);
  void Move(PointerEventData& pointer, const Vector2& position);
  void Press(PointerEventData& pointer);
  void Release(PointerEventData& pointer);
  void ProcessDrag(PointerEventData& pointer);
  void HandleEnterExit(PointerEventData& pointer, SceneObject* new_enter);
  void DeselectIfSelectionChanged(SceneObject* hit);
  [[nodiscard]] bool ShouldStartDrag(const PointerEventData& pointer) const;

  World& world_;
  HookId hook_;
  std::map<int, std::unique_ptr<PointerEventData>> pointers_;
  Ref<SceneObject> selected_;
  int drag_threshold_ = kDefaultDragThreshold;
  bool selecting_ = false;
};

}  // namespace engine
