#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Selectable.h"

namespace engine {
class BaseEventData;
class RectTransform;
}  // namespace engine

class MenuToggle;

/// A dropdown: a tap opens a list of its options below it, over a full-screen blocker that
/// catches taps outside; choosing an entry sets the value and closes the list. The steps
/// of opening and closing are virtual so that menus can change them. Lists close at once
/// (no fade).
class DropdownBase : public engine::Selectable, public engine::IPointerClickHandler {
 public:
  /// Height of one entry, in the canvas's units.
  static constexpr float kItemHeight = 40.0f;

  DropdownBase() = default;
  DropdownBase(const DropdownBase& other);

  /// Opens the list (nothing when it is open, or the dropdown inactive or not interactable).
  void Show();
  /// Closes the list and removes the blocker.
  void Hide();
  [[nodiscard]] bool IsExpanded() const { return static_cast<bool>(list_); }
  [[nodiscard]] engine::SceneObject* List() const { return list_.Get(); }
  [[nodiscard]] engine::SceneObject* Blocker() const { return blocker_.Get(); }
  /// The look last shown.
  [[nodiscard]] SelectionState Look() const { return look_; }

  void OnPointerClick(engine::PointerEventData& event) override;

  std::vector<std::string> options;
  int value = 0;

 protected:
  virtual engine::SceneObject* CreateDropdownList();
  virtual void DestroyDropdownList(engine::SceneObject& list);
  virtual engine::SceneObject* CreateBlocker();
  virtual void DestroyBlocker(engine::SceneObject& blocker);
  virtual MenuToggle* CreateItem(engine::SceneObject& list, int index);
  virtual void DestroyItem(MenuToggle& item);
  /// A press on the blocker; the base closes the list.
  virtual void OnBlockerPress(engine::BaseEventData& event);
  /// An entry was chosen: the value takes it and the list closes.
  virtual void OnSelectItem(int index);

  void DoStateTransition(SelectionState state, bool instant) override;
  /// Shows the highlighted or normal look at once.
  void ShowLook(SelectionState state) { DoStateTransition(state, true); }
  /// True when the UI object under the last pointer is this dropdown or a descendant.
  [[nodiscard]] bool PointerOverSelf() const;

 private:
  engine::Ref<engine::SceneObject> list_;
  engine::Ref<engine::SceneObject> blocker_;
  std::vector<engine::Ref<MenuToggle>> items_;
  SelectionState look_ = SelectionState::Normal;
};
