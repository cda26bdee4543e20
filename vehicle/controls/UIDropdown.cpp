/*
 * Opens and closes a dropdown list by tapping and keeps the control's look in step with it.
 * OnPointerClick flips isVisible and then calls Show or Hide; the overridden create and destroy
 * steps record the list, the blocker and the open dropdown. The remaining handlers choose between
 * the highlighted and normal looks.
 */
#include "vehicle/controls/UIDropdown.h"

#include "app/framework/EventTriggerListener.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerEventData.h"

void UIDropdown::Awake() {
  DropdownBase::Awake();
  EventTriggerListener::Get(Owner()).onEndDrag =
      [this](engine::SceneObject&, engine::PointerEventData& event) { OnEndDragOutside(event); };
}

void UIDropdown::OnPointerClick(engine::PointerEventData& event) {
  const engine::SceneObject* tapped = event.pointer_enter.Get();
  // Ignores a click whose entered object is gone or lies outside this dropdown's hierarchy.
  if (tapped == nullptr || !tapped->GetTransform().IsChildOf(GetTransform())) return;
  // The flag flips before the list changes, so closing sees it already down.
  const bool show = !isVisible;
  isVisible = show;
  if (show) {
    Show();
  } else {
    Hide();
  }
}

engine::SceneObject* UIDropdown::CreateDropdownList() {
  ShowLook(SelectionState::Highlighted);
  engine::SceneObject* list = DropdownBase::CreateDropdownList();
  popup = list;
  current_dropdown = this;
  return list;
}

void UIDropdown::DestroyDropdownList(engine::SceneObject& list) {
  DropdownBase::DestroyDropdownList(list);
  // Still set only when something other than a tap on the dropdown closed the list; the flag is
  // then lowered here and the look chosen by where the pointer is.
  if (isVisible) {
    isVisible = false;
    ShowLook(PointerOverSelf() ? SelectionState::Highlighted : SelectionState::Normal);
  }
  popup.Reset();
  current_dropdown.Reset();
}

engine::SceneObject* UIDropdown::CreateBlocker() {
  engine::SceneObject* created = DropdownBase::CreateBlocker();
  blocker = created;
  return created;
}

void UIDropdown::OnBlockerPress(engine::BaseEventData& event) {
  const auto* pointer = dynamic_cast<const engine::PointerEventData*>(&event);
  const bool primary = pointer != nullptr && pointer->pointer_id == engine::Input::kMousePointerId;
  // Presses carrying the mouse pointer id leave the list open, while an event that is not a
  // pointer event closes it.
  if (!IsInteractable() || primary) return;
  Hide();
  blocker.Reset();
}

void UIDropdown::OnDeselect(engine::BaseEventData& event) {
  if (!IsInteractable()) return;
  DropdownBase::OnDeselect(event);
  // While the list is open, losing the selection keeps the current look.
  if (!isVisible) ShowLook(SelectionState::Normal);
}

void UIDropdown::OnPointerExit(engine::PointerEventData& event) {
  if (!IsInteractable()) return;
  DropdownBase::OnPointerExit(event);
  ShowLook(SelectionState::Normal);
}

void UIDropdown::OnEndDragOutside(const engine::PointerEventData& event) {
  if (!IsInteractable()) return;
  const engine::SceneObject* over = event.pointer_current_raycast.object.Get();
  // A drag that ends over the dropdown or its children keeps the look; one ending elsewhere or
  // over nothing resets it.
  if (over != nullptr && over->GetTransform().IsChildOf(GetTransform())) return;
  ShowLook(SelectionState::Normal);
}
