/*
 * Turns sampled pointer input into enter, exit, press, click, drag, scroll and selection calls on
 * scene objects. Process runs from the input-stage hook: it refreshes the canvases, hands each
 * event to Route, then re-tests the pointers that had no event. Route finds the pointer's record
 * and calls Move first, because Press, Release and scrolling read the hit that Move has just
 * refreshed. State between frames lives in the per-pointer records and in one selection shared by
 * all pointers.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiRegistry.h"

namespace engine {
namespace {

/// Sibling indices from the scene root down to transform: drawing order compares these
/// lexicographically, a descendant after its ancestors.
std::vector<int> DrawPath(const Transform& transform) {
  std::vector<int> path;
  for (const Transform* at = &transform; at != nullptr; at = at->Parent()) path.push_back(at->SiblingIndex());
  // The walk collects the leaf first, but the comparison needs the root first. A root at index 2
  // gives {2} and its first child {2, 0}; a prefix compares less, so the child counts as drawn
  // later.
  std::reverse(path.begin(), path.end());
  return path;
}

// Finds the nearest object on both ancestor chains. Each chain includes the object itself, so when
// b lies below a the result is a. Null, for a missing object or separate trees, makes ChainBelow
// run up to the root.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
  if (a == nullptr || b == nullptr) return nullptr;
  for (Transform* x = &a->GetTransform(); x != nullptr; x = x->Parent()) {
    for (Transform* y = &b->GetTransform(); y != nullptr; y = y->Parent()) {
      if (x == y) return &x->Owner();
    }
  }
  return nullptr;
}

/// object and its ancestors up to, not including, stop (all of them when stop is null).
std::vector<Ref<SceneObject>> ChainBelow(SceneObject* object, const SceneObject* stop) {
  std::vector<Ref<SceneObject>> chain;
  for (Transform* at = object != nullptr ? &object->GetTransform() : nullptr; at != nullptr;
       at = at->Parent()) {
    if (&at->Owner() == stop) break;
    chain.emplace_back(&at->Owner());
  }
  return chain;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
  // Input samples first (its own, lower order) so routing sees this frame's events.
  (void)world_.Service<Input>();
  hook_ = world_.AddHook(
      Stage::Input, [this] { Process(); }, kRouteHookOrder);
}

EventSystem::~EventSystem() {
  // The hook's callback captures this, so it has to be removed before the object goes away.
  world_.RemoveHook(hook_);
}

EventSystem& EventSystem::Current() {
  return World::Current().Service<EventSystem>();
}

// ---- selection ----------------------------------------------------------------------------

void EventSystem::SetSelectedObject(SceneObject* object) {
  if (selecting_) {
    Log::Error(
        "EventSystem: SetSelectedObject was called from a select or deselect handler; "
        "select from elsewhere (for example a delayed call)");
    return;
  }
  // Selecting the same object again sends nothing. A destroyed selection already reads as null, so
  // clearing it ends here too.
  if (selected_.Get() == object) return;
  selecting_ = true;
  const Ref<SceneObject> next(object);
  BaseEventData data(this);
  ExecuteEvents::Execute<IDeselectHandler>(selected_.Get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
  // Changed between the two deliveries: a deselect handler still sees the old object as selected,
  // a select handler sees the new one. next is a Ref because the deselect handler may destroy that
  // object.
  selected_ = next;
  ExecuteEvents::Execute<ISelectHandler>(next.Get(), [&](ISelectHandler& h) { h.OnSelect(data); });
  selecting_ = false;
}

// ---- raycasts -----------------------------------------------------------------------------

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screen_point) const {
  std::vector<RaycastResult> hits;
  std::vector<std::vector<int>> paths;
  const UiRegistry* registry = world_.FindService<UiRegistry>();
  if (registry == nullptr) return hits;
  for (Graphic* graphic : registry->Graphics()) {
    if (!graphic->Raycast(screen_point)) continue;
    const Canvas* canvas = graphic->GetCanvas();
    RaycastResult hit;
    hit.object = Ref<SceneObject>(&graphic->Owner());
    hit.graphic = Ref<Graphic>(graphic);
    hit.screen_position = screen_point;
    hit.sorting_order = canvas != nullptr ? canvas->EffectiveSortingOrder() : 0;
    hit.depth = static_cast<int>(hits.size());
    hits.push_back(hit);
    paths.push_back(DrawPath(graphic->GetTransform()));
  }
  // Indices are sorted instead of the hits, so that hits and paths keep matching positions while
  // the comparison reads both.
  std::vector<std::size_t> order(hits.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // The higher sorting order comes first, and equal orders fall back to drawing order, last
    // drawn first. Within one order, paths {1, 0}, {1} and {0, 5} come out in that sequence.
    if (hits[a].sorting_order != hits[b].sorting_order) return hits[a].sorting_order > hits[b].sorting_order;
    return paths[a] > paths[b];
  });
  std::vector<RaycastResult> sorted;
  sorted.reserve(hits.size());
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    RaycastResult hit = hits[order[rank]];
    // Depth counts down from the top: three hits get 3, 2 and 1.
    hit.depth = static_cast<int>(order.size() - rank);
    sorted.push_back(hit);
  }
  return sorted;
}

const PointerEventData* EventSystem::FindPointer(int pointer_id) const {
  const auto found = pointers_.find(pointer_id);
  return found == pointers_.end() ? nullptr : found->second.get();
}

bool EventSystem::IsPointerOverObject(int pointer_id) const {
  const PointerEventData* pointer = FindPointer(pointer_id);
  // Answers from the last hover update and casts no new ray. It turns false as soon as the hovered
  // object is destroyed.
  return pointer != nullptr && static_cast<bool>(pointer->pointer_enter);
}

// ---- routing ------------------------------------------------------------------------------

void EventSystem::Process() {
  if (const UiRegistry* registry = world_.FindService<UiRegistry>()) {
    // A copy, so that a change to the registry's list during RefreshLayout does not disturb the
    // loop.
    const std::vector<Canvas*> canvases(registry->Canvases().begin(), registry->Canvases().end());
    for (Canvas* canvas : canvases) canvas->RefreshLayout();
  }
  std::vector<int> routed;
  for (const PointerInput& event : world_.Service<Input>().FramePointerEvents()) {
    Route(event);
    routed.push_back(event.pointer_id);
  }
  // Pointers that stayed put: the UI under them may have moved or appeared.
  std::vector<int> still;
  // Ids are gathered first and looked up again below, because a handler that calls Route can erase
  // a touch record and so invalidate an iterator into the map.
  for (const auto& [id, pointer] : pointers_) {
    if (std::find(routed.begin(), routed.end(), id) == routed.end()) still.push_back(id);
  }
  for (const int id : still) {
    const auto found = pointers_.find(id);
    if (found == pointers_.end()) continue;
    PointerEventData& pointer = *found->second;
    // Handlers called from here would otherwise see the movement of the pointer's last event.
    // ProcessDrag is not run on this path, so a resting pointer gets no OnDrag.
    pointer.delta = Vector2::kZero;
    UpdateHit(pointer);
    HandleEnterExit(pointer, pointer.pointer_current_raycast.object.Get());
  }
}

PointerEventData& EventSystem::PointerRecord(int pointer_id, const Vector2& position, bool& created) {
  auto& slot = pointers_[pointer_id];
  created = slot == nullptr;
  if (created) {
    slot = std::make_unique<PointerEventData>(this);
    slot->pointer_id = pointer_id;
    // Starting at the event's own position makes the first delta computed in Move zero instead of
    // a jump from the origin.
    slot->position = position;
  }
  return *slot;
}

void EventSystem::Route(const PointerInput& event) {
  const bool is_touch = event.pointer_id != Input::kMousePointerId;
  // Only Down may create a touch record, while the mouse gets one from any event. This also drops
  // a late Move or Up for a finger whose record was erased.
  if (event.type != PointerInput::Type::Down && is_touch && FindPointer(event.pointer_id) == nullptr) {
    return;  // a finger that never touched down
  }
  bool created = false;
  PointerEventData& pointer = PointerRecord(event.pointer_id, event.position, created);
  pointer.Reset();
  switch (event.type) {
    case PointerInput::Type::Down:
      if (pointer.pressed) {
        Move(pointer, event.position);  // a repeated down reads as a move
        return;
      }
      Move(pointer, event.position);
      Press(pointer);
      return;
    case PointerInput::Type::Move:
      Move(pointer, event.position);
      return;
    case PointerInput::Type::Up:
      Move(pointer, event.position);
      if (!pointer.pressed) return;
      Release(pointer);
      if (is_touch) {
        // A lifted finger is gone: everything it hovered is left.
        HandleEnterExit(pointer, nullptr);
        // pointer refers into this record, so nothing may use it after the erase. The mouse record
        // is kept, since a mouse goes on hovering.
        pointers_.erase(event.pointer_id);
      }
      return;
    case PointerInput::Type::Scroll:
      Move(pointer, event.position);
      pointer.scroll_delta = event.scroll_delta;
      ExecuteEvents::ExecuteHierarchy<IScrollHandler>(pointer.pointer_current_raycast.object.Get(),
                                                      [&](IScrollHandler& h) { h.OnScroll(pointer); });
      // The scroll amount is valid only during the delivery; left set, it would show up in later
      // events that share this record.
      pointer.scroll_delta = Vector2::kZero;
      return;
  }
}

void EventSystem::UpdateHit(PointerEventData& pointer) {
  const std::vector<RaycastResult> hits = RaycastAll(pointer.position);
  pointer.pointer_current_raycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::Move(PointerEventData& pointer, const Vector2& position) {
  // Has to be computed before position is overwritten. Moving from (100, 50) to (130, 50) gives
  // (30, 0).
  pointer.delta = position - pointer.position;
  pointer.position = position;
  UpdateHit(pointer);
  HandleEnterExit(pointer, pointer.pointer_current_raycast.object.Get());
  // Hover is brought up to date before the drag, so an object the pointer leaves hears its exit
  // before the OnDrag of the same move.
  if (pointer.pressed) ProcessDrag(pointer);
}

void EventSystem::Press(PointerEventData& pointer) {
  // Handlers may destroy objects (even immediately), so objects are held by Ref across
  // every delivery and read again afterwards.
  const Ref<SceneObject> hit = pointer.pointer_current_raycast.object;
  pointer.pressed = true;
  pointer.eligible_for_click = true;
  pointer.delta = Vector2::kZero;
  pointer.dragging = false;
  // Restored for each press, so a handler that turns the threshold off below affects this press
  // only.
  pointer.use_drag_threshold = true;
  pointer.press_position = pointer.position;
  pointer.pointer_press_raycast = pointer.pointer_current_raycast;

  // Runs before the down handler, so that an object selected by that handler is not deselected
  // again by the same press.
  DeselectIfSelectionChanged(hit.Get());

  const Ref<SceneObject> previous_press = pointer.pointer_press;
  Ref<SceneObject> pressed(ExecuteEvents::GetEventHandler<IPointerDownHandler>(hit.Get()));
  if (pressed) {
    ExecuteEvents::Execute<IPointerDownHandler>(pressed.Get(),
                                                [&](IPointerDownHandler& h) { h.OnPointerDown(pointer); });
  } else {
    // Nothing above the hit takes a down, so the nearest click handler stands in as the pressed
    // object. It gets no OnPointerDown, but Release can still match it for a click.
    pressed = Ref<SceneObject>(ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get()));
  }

  const float now = Time::UnscaledTime();
  if (pressed && previous_press == pressed && now - pointer.click_time < kMultiClickSeconds) {
    ++pointer.click_count;
  } else {
    pointer.click_count = 1;
  }
  pointer.click_time = now;
  pointer.pointer_press = pressed;
  pointer.raw_pointer_press = hit;

  // Looked up apart from the press target, so the two may differ: a button inside a draggable list
  // takes the press while the list becomes the drag target.
  pointer.pointer_drag = Ref<SceneObject>(ExecuteEvents::GetEventHandler<IDragHandler>(hit.Get()));
  ExecuteEvents::Execute<IInitializePotentialDragHandler>(
      pointer.pointer_drag.Get(),
      [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer); });
}

bool EventSystem::ShouldStartDrag(const PointerEventData& pointer) const {
  if (!pointer.use_drag_threshold) return true;
  const float threshold = static_cast<float>(drag_threshold_);
  // Compares squares, measured from the press position and not from the last move. With a
  // threshold of 10, an offset of (6, 8) gives 100 >= 100 and starts the drag, while (5, 0) gives
  // 25 and does not.
  return (pointer.press_position - pointer.position).SqrMagnitude() >= threshold * threshold;
}

void EventSystem::ProcessDrag(PointerEventData& pointer) {
  if (!pointer.IsPointerMoving() || !pointer.pointer_drag) return;
  // Once dragging is set the threshold is not asked again, so moving back towards the press
  // position does not stop the drag.
  if (!pointer.dragging && ShouldStartDrag(pointer)) {
    ExecuteEvents::Execute<IBeginDragHandler>(pointer.pointer_drag.Get(),
                                              [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer); });
    pointer.dragging = true;
  }
  if (!pointer.dragging) return;
  // A drag takes over from a press held by another object: that press ends unclicked.
  if (pointer.pointer_press != pointer.pointer_drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(pointer.pointer_press.Get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
    // With the flag cleared and the press forgotten, Release cannot click, even over the object
    // that was pressed, and goes on to its drop branch.
    pointer.eligible_for_click = false;
    pointer.pointer_press.Reset();
    pointer.raw_pointer_press.Reset();
  }
  ExecuteEvents::Execute<IDragHandler>(pointer.pointer_drag.Get(),
                                       [&](IDragHandler& h) { h.OnDrag(pointer); });
}

void EventSystem::Release(PointerEventData& pointer) {
  const Ref<SceneObject> hit = pointer.pointer_current_raycast.object;
  ExecuteEvents::Execute<IPointerUpHandler>(pointer.pointer_press.Get(),
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
  // Looked up after the up handler has run, as that handler may have changed the scene. Press on
  // an icon and release on the row behind it: if the row is the nearest handler for both, it is
  // clicked.
  SceneObject* click_handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
  SceneObject* pressed = pointer.pointer_press.Get();
  // Click and drop exclude each other. An object that is both press and drag target keeps its
  // press through the drag, so releasing over it clicks it and sends no OnDrop.
  if (pressed != nullptr && pressed == click_handler && pointer.eligible_for_click) {
    ExecuteEvents::Execute<IPointerClickHandler>(pressed,
                                                 [&](IPointerClickHandler& h) { h.OnPointerClick(pointer); });
  } else if (pointer.pointer_drag && pointer.dragging) {
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit.Get(), [&](IDropHandler& h) { h.OnDrop(pointer); });
  }
  pointer.eligible_for_click = false;
  pointer.pressed = false;
  pointer.pointer_press.Reset();
  pointer.raw_pointer_press.Reset();
  // The press is already cleared here, but dragging and pointer_drag stay set until OnEndDrag
  // returns, so the handler can still read them.
  if (pointer.pointer_drag && pointer.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(pointer.pointer_drag.Get(),
                                            [&](IEndDragHandler& h) { h.OnEndDrag(pointer); });
  }
  pointer.dragging = false;
  pointer.pointer_drag.Reset();
  // What lies under a mouse may have ignored it while another object held the press.
  if (pointer.pointer_id == Input::kMousePointerId && pointer.pointer_enter != hit) {
    HandleEnterExit(pointer, nullptr);
    HandleEnterExit(pointer, hit.Get());
  }
}

void EventSystem::HandleEnterExit(PointerEventData& pointer, SceneObject* new_enter) {
  const Ref<SceneObject> target(new_enter);
  // Also taken when the entered object was destroyed. No common ancestor can be found then, so the
  // survivors in hovered get an exit and the target's whole chain is entered anew.
  if (!target || !pointer.pointer_enter) {
    const std::vector<Ref<SceneObject>> hovered = std::move(pointer.hovered);
    pointer.hovered.clear();
    for (const Ref<SceneObject>& object : hovered) {
      ExecuteEvents::Execute<IPointerExitHandler>(object.Get(),
                                                  [&](IPointerExitHandler& h) { h.OnPointerExit(pointer); });
    }
    pointer.pointer_enter.Reset();
    if (!target) return;
  }
  if (pointer.pointer_enter == target) return;
  // Chains are gathered before any handler runs: a handler may destroy what it is on.
  SceneObject* common = CommonRoot(pointer.pointer_enter.Get(), target.Get());
  // The common ancestor is in neither list and hears nothing. Moving from A to B, both under
  // Panel, leaves {A} and enters {B}; moving from A to Panel leaves {A} and enters nothing.
  const std::vector<Ref<SceneObject>> leaving = ChainBelow(pointer.pointer_enter.Get(), common);
  const std::vector<Ref<SceneObject>> entering = ChainBelow(target.Get(), common);
  for (const Ref<SceneObject>& object : leaving) {
    ExecuteEvents::Execute<IPointerExitHandler>(object.Get(),
                                                [&](IPointerExitHandler& h) { h.OnPointerExit(pointer); });
    std::erase_if(pointer.hovered, [&](const Ref<SceneObject>& h) { return !h || h == object; });
  }
  // Set between the two loops: exit handlers still see the old object in pointer_enter, enter
  // handlers see the new one.
  pointer.pointer_enter = target;
  for (const Ref<SceneObject>& object : entering) {
    ExecuteEvents::Execute<IPointerEnterHandler>(object.Get(),
                                                 [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer); });
    // The enter handler may have destroyed the object, and a dead one must not be recorded as
    // hovered.
    if (object) pointer.hovered.push_back(object);
  }
}

// Compares the nearest select handler above the hit, not the hit itself, so pressing a child of
// the selected object keeps the selection. It only clears; selecting the pressed object is left to
// handlers.
void EventSystem::DeselectIfSelectionChanged(SceneObject* hit) {
  SceneObject* select_handler = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
  if (select_handler != selected_.Get()) SetSelectedObject(nullptr);
}

}  // namespace engine
