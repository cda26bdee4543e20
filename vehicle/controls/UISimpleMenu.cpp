/*
 * Runs the pop-up menu from a tap through opening, choosing an entry and closing to the final
 * callback. An opening rebuilds menu_items; a toggled entry only stores its position in
 * select_index, and DestroyDropdownList reports that position once the list is torn down.
 * wait_show and wait_hide gate taps on the menu in between, and DestroyDropdownList lowers both.
 * The remaining handlers keep the normal and highlighted looks in step with the pointer.
 */
#include "vehicle/controls/UISimpleMenu.h"

#include <algorithm>

#include "app/framework/EventTriggerListener.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerEventData.h"
#include "vehicle/controls/MenuToggle.h"

namespace {

/// The mouse's (primary) button; a touch is never it.
bool IsPrimaryButton(const engine::BaseEventData& event) {
  // An event that is not a pointer event gives null here and counts as not primary, so
  // OnBlockerPress closes the list for it.
  const auto* pointer = dynamic_cast<const engine::PointerEventData*>(&event);
  return pointer != nullptr && pointer->pointer_id == engine::Input::kMousePointerId;
}

}  // namespace

// Callbacks and the open list belong to the original.
UISimpleMenu::UISimpleMenu(const UISimpleMenu& other) : DropdownBase(other) {}

void UISimpleMenu::Awake() {
  DropdownBase::Awake();
  EventTriggerListener::Get(Owner()).onEndDrag =
      [this](engine::SceneObject&, engine::PointerEventData& event) { OnEndDragOutside(event); };
}

void UISimpleMenu::OnPointerClick(engine::PointerEventData& event) {
  if (event.pointer_enter != &Owner() || wait_show || wait_hide) return;
  if (!IsExpanded()) {
    Show();
    // Raised after Show because CreateDropdownList and CreateBlocker lower it; raised earlier, it
    // would be lost. It then stays up while the list is open.
    wait_show = true;
  } else {
    // The flag goes up first: closing clears it once the list is gone.
    wait_hide = true;
    Hide();
  }
}

engine::SceneObject* UISimpleMenu::CreateDropdownList() {
  select_index = -1;
  value = 0;
  // Entries of the previous opening must go before CreateItem appends new ones, or the positions
  // that OnItemSelect finds would be shifted.
  menu_items.clear();
  menu_items.reserve(options.size());
  ShowLook(SelectionState::Highlighted);
  engine::SceneObject* list = DropdownBase::CreateDropdownList();
  popup = list;
  wait_show = false;
  if (list != nullptr) {
    list->AddComponent<engine::EventTrigger>().AddListener(
        engine::EventTriggerType::PointerExit, [this](engine::BaseEventData&) { OnLeavePopList(); });
  }
  return list;
}

MenuToggle* UISimpleMenu::CreateItem(engine::SceneObject& list, int index) {
  MenuToggle* item = DropdownBase::CreateItem(list, index);
  if (item == nullptr) return nullptr;
  // The position in this vector is what gets reported, so it matches the option index only while
  // entries are created in option order without gaps.
  menu_items.emplace_back(item);
  // The new toggle state is ignored: switching an entry on or off selects it either way.
  item->OnValueChanged().AddListener([this, item](bool) { OnItemSelect(*item); });
  return item;
}

void UISimpleMenu::OnItemSelect(const MenuToggle& item) {
  const auto found =
      std::find_if(menu_items.begin(), menu_items.end(),
                   [&item](const engine::Ref<MenuToggle>& entry) { return entry.Get() == &item; });
  if (found != menu_items.end()) select_index = static_cast<int>(found - menu_items.begin());
}

void UISimpleMenu::DestroyItem(MenuToggle& item) {
  // The listener from CreateItem holds raw pointers to the menu and the entry, so it must not
  // outlast them.
  item.OnValueChanged().RemoveAllListeners();
}

engine::SceneObject* UISimpleMenu::CreateBlocker() {
  // value is 0 since the opening, so this takes the selected look off the first entry; the range
  // check covers a menu without options.
  if (value >= 0 && value < static_cast<int>(menu_items.size())) {
    if (MenuToggle* current = menu_items[static_cast<std::size_t>(value)].Get()) current->StateToNormal();
  }
  engine::SceneObject* created = DropdownBase::CreateBlocker();
  blocker = created;
  wait_show = false;
  return created;
}

void UISimpleMenu::OnBlockerPress(engine::BaseEventData& event) {
  if (IsInteractable() && !IsPrimaryButton(event)) Hide();
}

void UISimpleMenu::DestroyDropdownList(engine::SceneObject& list) {
  // Read before the base call, which may leave popup empty.
  const bool was_open = static_cast<bool>(popup);
  DropdownBase::DestroyDropdownList(list);
  if (was_open) ShowLook(PointerOverSelf() ? SelectionState::Highlighted : SelectionState::Normal);
  popup.Reset();
  // The choice is copied and all state reset before the callback, which therefore finds the menu
  // ready to open again. Tapping the third of three entries gives chosen 2; without a tap it is -1
  // and nothing is reported.
  const int chosen = select_index;
  wait_show = false;
  wait_hide = false;
  select_index = -1;
  if (onMenuItemClick && chosen >= 0) onMenuItemClick(chosen);
}

void UISimpleMenu::OnLeavePopList() {
  for (const auto& entry : menu_items) {
    if (MenuToggle* item = entry.Get(); item != nullptr && item->IsHighlight()) item->StateToNormal();
  }
}

void UISimpleMenu::OnDeselect(engine::BaseEventData& event) {
  if (!IsInteractable()) return;
  DropdownBase::OnDeselect(event);
  // An open list keeps the menu highlighted even though the selection has moved away from it.
  if (!IsExpanded()) ShowLook(SelectionState::Normal);
}

void UISimpleMenu::OnPointerExit(engine::PointerEventData& event) {
  if (!IsInteractable()) return;
  DropdownBase::OnPointerExit(event);
  ShowLook(SelectionState::Normal);
}

void UISimpleMenu::OnEndDragOutside(const engine::PointerEventData& event) {
  if (!IsInteractable()) return;
  const engine::SceneObject* over = event.pointer_current_raycast.object.Get();
  // A drag that ends over the menu's own hierarchy keeps the current look; one that ends over
  // nothing falls through to normal.
  if (over != nullptr && over->GetTransform().IsChildOf(GetTransform())) return;
  ShowLook(SelectionState::Normal);
}
