#pragma once

#include "platform/ui/Toggle.h"

/// An entry toggle of the pop-up menus, with its look under its owner's control.
class MenuToggle : public engine::Toggle {
 public:
  MenuToggle() = default;
  MenuToggle(const MenuToggle& other) = default;

  /// The normal look at once.
  void StateToNormal() { InstantClearState(); }
  /// Active, interactable, the pointer inside, neither pressed nor selected.
  [[nodiscard]] bool IsHighlight() const {
    return IsActiveAndEnabled() && CurrentSelectionState() == SelectionState::Highlighted;
  }
};
