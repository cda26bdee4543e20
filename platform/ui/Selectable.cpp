/*
 * Keeps flags for pointer and selection events and shows the state they imply as a colour tint on
 * a graphic. Handlers update their flag first and then re-evaluate, because the state is computed
 * from the flags on demand and is not stored. Selection belongs to the event system: this code
 * asks it to select or deselect the owner, and OnSelect and OnDeselect record the outcome in
 * has_selection_.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace engine {

// target_graphic_ still refers to the source's graphic after the copy; RemapReferences then lets
// the clone map redirect it.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      interactable_(other.interactable_),
      transition_(other.transition_),
      colors_(other.colors_),
      target_graphic_(other.target_graphic_) {}

EventSystem& Selectable::Events() const {
  return Owner().GetWorld().Service<EventSystem>();
}

void Selectable::RemapReferences(const CloneMap& map) {
  map.Remap(target_graphic_);
}

void Selectable::Awake() {
  // Fills only an empty reference, so a graphic that was assigned or copied earlier is kept.
  if (!target_graphic_) target_graphic_ = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
  // The owner can already be the selected object at this point, and OnDisable cleared the flag, so
  // it is read back from the event system.
  if (Events().CurrentSelectedObject() == &Owner()) has_selection_ = true;
  is_pointer_down_ = false;
  DoStateTransition(CurrentSelectionState(), true);
}

void Selectable::OnDisable() {
  InstantClearState();
}

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  // interactable_ is already false here, so an OnDeselect raised by this call evaluates to
  // Disabled and does not start a fade to Normal.
  if (!interactable_ && Events().CurrentSelectedObject() == &Owner()) {
    Events().SetSelectedObject(nullptr);
  }
  EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(Owner());
}

void Selectable::SetTransition(Transition transition) {
  transition_ = transition;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  target_graphic_ = Ref<Graphic>(graphic);
  EvaluateAndTransitionToSelectionState();
}

// The order of the tests is the priority. A held press stays Pressed after the pointer leaves, and
// a selected widget under the pointer shows Selected, not Highlighted.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (is_pointer_down_) return SelectionState::Pressed;
  if (has_selection_) return SelectionState::Selected;
  if (is_pointer_inside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  EventSystem& events = Events();
  // While the event system reports a selection in progress, the request is dropped, not queued.
  if (events.AlreadySelecting()) return;
  events.SetSelectedObject(&Owner());
}

void Selectable::EvaluateAndTransitionToSelectionState() {
  // The callers' flags and settings are stored even when this returns early; OnEnable shows the
  // resulting state later.
  if (!IsActiveAndEnabled()) return;
  DoStateTransition(CurrentSelectionState(), false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  Graphic* graphic = target_graphic_.Get();
  if (transition_ != Transition::ColorTint || graphic == nullptr) return;
  Color tint = colors_.normal;
  switch (state) {
    case SelectionState::Normal:
      tint = colors_.normal;
      break;
    case SelectionState::Highlighted:
      tint = colors_.highlighted;
      break;
    case SelectionState::Pressed:
      tint = colors_.pressed;
      break;
    case SelectionState::Selected:
      tint = colors_.selected;
      break;
    case SelectionState::Disabled:
      tint = colors_.disabled;
      break;
  }
  graphic->CrossFadeColor(tint * colors_.color_multiplier, instant ? 0.0f : colors_.fade_duration_s);
}

void Selectable::InstantClearState() {
  is_pointer_inside_ = false;
  is_pointer_down_ = false;
  has_selection_ = false;
  // Calls DoStateTransition directly, since the evaluating method does nothing for a component
  // that is no longer active and enabled.
  DoStateTransition(IsInteractable() ? SelectionState::Normal : SelectionState::Disabled, true);
}

void Selectable::OnPointerDown(PointerEventData& event) {
  (void)event;
  if (IsInteractable()) Events().SetSelectedObject(&Owner());
  // Set even when the widget is not interactable. CurrentSelectionState tests Disabled first, so
  // the press stays hidden unless interaction is allowed again before release.
  is_pointer_down_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& event) {
  (void)event;
  is_pointer_down_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData& event) {
  (void)event;
  is_pointer_inside_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData& event) {
  (void)event;
  is_pointer_inside_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData& event) {
  (void)event;
  has_selection_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData& event) {
  (void)event;
  has_selection_ = false;
  EvaluateAndTransitionToSelectionState();
}

}  // namespace engine
