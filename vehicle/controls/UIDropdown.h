#pragma once

#include "platform/core/Ref.h"
#include "vehicle/controls/DropdownBase.h"

/// A dropdown whose list opens and closes on a tap on the dropdown itself; the open one is
/// current_dropdown.
class UIDropdown : public DropdownBase {
 public:
  /// The dropdown whose list is open; none when no list is open.
  static inline engine::Ref<UIDropdown> current_dropdown;

  UIDropdown() = default;
  UIDropdown(const UIDropdown& other) : DropdownBase(other) {}

  void OnPointerClick(engine::PointerEventData& event) override;
  void OnDeselect(engine::BaseEventData& event) override;
  void OnPointerExit(engine::PointerEventData& event) override;

  bool isVisible = false;
  engine::Ref<engine::SceneObject> blocker;
  engine::Ref<engine::SceneObject> popup;

 protected:
  void Awake() override;
  engine::SceneObject* CreateDropdownList() override;
  void DestroyDropdownList(engine::SceneObject& list) override;
  engine::SceneObject* CreateBlocker() override;
  void OnBlockerPress(engine::BaseEventData& event) override;

 private:
  void OnEndDragOutside(const engine::PointerEventData& event);
};
