#pragma once

#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "vehicle/controls/DropdownBase.h"

/// A pop-up menu that reports the tapped entry instead of keeping a selection: opening
/// starts with no selection, and onMenuItemClick gets the tapped entry's index once the list
/// has closed (nothing when the list closed by a tap outside it). Taps on the menu are
/// ignored while its list opens, is open or closes.
class UISimpleMenu : public DropdownBase {
 public:
  UISimpleMenu() = default;
  UISimpleMenu(const UISimpleMenu& other);

  void OnPointerClick(engine::PointerEventData& event) override;
  void OnDeselect(engine::BaseEventData& event) override;
  void OnPointerExit(engine::PointerEventData& event) override;
  /// Every highlighted entry back to its normal look.
  void OnLeavePopList();

  engine::Ref<engine::SceneObject> blocker;
  engine::Ref<engine::SceneObject> popup;
  std::vector<engine::Ref<MenuToggle>> menu_items;
  std::function<void(int)> onMenuItemClick;
  int select_index = -1;
  bool wait_show = false;
  bool wait_hide = false;

 protected:
  void Awake() override;
  engine::SceneObject* CreateDropdownList() override;
  void DestroyDropdownList(engine::SceneObject& list) override;
  engine::SceneObject* CreateBlocker() override;
  MenuToggle* CreateItem(engine::SceneObject& list, int index) override;
  void DestroyItem(MenuToggle& item) override;
  void OnBlockerPress(engine::BaseEventData& event) override;

 private:
  void OnItemSelect(const MenuToggle& item);
  void OnEndDragOutside(const engine::PointerEventData& event);
};
