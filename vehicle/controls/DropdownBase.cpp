/*
 * Opens and closes a pop-up list of options under the root canvas. A click leads to Show, which
 * builds the list, one toggle per option and then the blocker. A toggle switched on leads to
 * OnSelectItem and a press on the blocker to OnBlockerPress, and both end in Hide. The reference
 * list_ doubles as the open flag, so it is set once the list exists and cleared before the list is
 * destroyed.
 */
#include "vehicle/controls/DropdownBase.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "vehicle/controls/MenuToggle.h"

// Only the options and the value are copied. The pop-up references stay empty, so a copy of an
// open dropdown starts closed and can open a list of its own.
DropdownBase::DropdownBase(const DropdownBase& other)
    : engine::Selectable(other), options(other.options), value(other.value) {}

void DropdownBase::DoStateTransition(SelectionState state, bool instant) {
  // Recorded here because ShowLook also comes through this method, so Look() reports forced looks
  // too.
  look_ = state;
  engine::Selectable::DoStateTransition(state, instant);
}

void DropdownBase::OnPointerClick(engine::PointerEventData& event) {
  (void)event;
  Show();
}

namespace {

/// The canvas the pop-ups go under: the root canvas of the dropdown's tree.
engine::Transform* PopupParent(const engine::SceneObject& owner) {
  const engine::Canvas* canvas = engine::Canvas::Find(owner);
  // Outside a canvas there is no parent; CreateDropdownList then returns null and Show gives up
  // before changing any state.
  return canvas != nullptr ? &canvas->RootCanvas().GetTransform() : nullptr;
}

}  // namespace

void DropdownBase::Show() {
  if (list_ || !IsActiveAndEnabled() || !IsInteractable()) return;
  engine::SceneObject* list = CreateDropdownList();
  if (list == nullptr) return;
  list_ = list;
  items_.clear();
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    MenuToggle* item = CreateItem(*list, i);
    // An override of CreateItem may return null to leave an option out. The listener captures the
    // option's index, not the place in items_, so later entries still select the right option.
    if (item == nullptr) continue;
    items_.emplace_back(item);
    item->OnValueChanged().AddListener([this, i](bool on) {
      // The toggle also reports being switched off, which must not count as a choice.
      if (on) OnSelectItem(i);
    });
  }
  if (engine::SceneObject* blocker = CreateBlocker()) blocker_ = blocker;
  // The list lies over the blocker.
  list->GetTransform().SetAsLastSibling();
}

// On a closed dropdown the references are empty and each step is skipped.
void DropdownBase::Hide() {
  for (const auto& item : items_) {
    if (MenuToggle* live = item.Get()) DestroyItem(*live);
  }
  items_.clear();
  if (engine::SceneObject* list = list_.Get()) {
    // Cleared before the destroy step, so an override already sees IsExpanded() false and a nested
    // Hide cannot destroy the list twice.
    list_.Reset();
    DestroyDropdownList(*list);
  }
  if (engine::SceneObject* blocker = blocker_.Get()) {
    blocker_.Reset();
    DestroyBlocker(*blocker);
  }
}

engine::SceneObject* DropdownBase::CreateDropdownList() {
  engine::Transform* parent = PopupParent(Owner());
  if (parent == nullptr) return nullptr;
  engine::SceneObject& list = engine::SceneObject::Create("Dropdown List", *parent);
  engine::RectTransform& rect = engine::RectTransform::Ensure(list);
  const engine::RectTransform& own = engine::RectTransform::Ensure(Owner());
  // Three options give a height of 120; CreateItem later reads this size back to place its
  // entries.
  const float height = kItemHeight * static_cast<float>(options.size());
  rect.SetSizeDelta({own.SizeDelta().x, height});
  // Hangs below the dropdown: its top edge at the dropdown's bottom edge.
  const engine::Vector3 bottom = own.TransformPoint({0.0f, own.GetRect().y, 0.0f});
  rect.SetPosition(bottom - engine::Vector3(0.0f, height / 2.0f, 0.0f));
  return &list;
}

void DropdownBase::DestroyDropdownList(engine::SceneObject& list) {
  engine::Object::Destroy(list);
}

engine::SceneObject* DropdownBase::CreateBlocker() {
  engine::Transform* parent = PopupParent(Owner());
  if (parent == nullptr) return nullptr;
  engine::SceneObject& blocker = engine::SceneObject::Create("Blocker", *parent);
  engine::RectTransform& rect = engine::RectTransform::Ensure(blocker);
  // Anchors in opposite corners with no extra size make the blocker follow the parent's size.
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  rect.SetAnchoredPosition({0.0f, 0.0f});
  auto& image = blocker.AddComponent<engine::Image>();
  // Fully transparent: the image is there only to receive the pointer.
  image.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
  blocker.AddComponent<engine::EventTrigger>().AddListener(
      engine::EventTriggerType::PointerDown, [this](engine::BaseEventData& event) { OnBlockerPress(event); });
  return &blocker;
}

void DropdownBase::DestroyBlocker(engine::SceneObject& blocker) {
  engine::Object::Destroy(blocker);
}

MenuToggle* DropdownBase::CreateItem(engine::SceneObject& list, int index) {
  engine::SceneObject& item =
      engine::SceneObject::Create("Item " + std::to_string(index), list.GetTransform());
  engine::RectTransform& rect = engine::RectTransform::Ensure(item);
  const engine::RectTransform& list_rect = engine::RectTransform::Ensure(list);
  rect.SetSizeDelta({list_rect.SizeDelta().x, kItemHeight});
  // Offsets count from the list's centre, first option on top. With three options the list is 120
  // high, so the entries sit at 40, 0 and -40.
  rect.SetAnchoredPosition(
      {0.0f, list_rect.SizeDelta().y / 2.0f - kItemHeight * (static_cast<float>(index) + 0.5f)});
  item.AddComponent<engine::Image>();
  engine::SceneObject& label = engine::SceneObject::Create("Item Label", item.GetTransform());
  label.AddComponent<engine::Text>().SetText(options[static_cast<std::size_t>(index)]);
  // The label lies over the entry's image; without this it would take the taps meant for the
  // entry.
  label.GetComponent<engine::Text>()->SetRaycastTarget(false);
  return &item.AddComponent<MenuToggle>();
}

// Only the listeners go here, so a late change can no longer select anything. The entry's object
// is a child of the list and goes with it.
void DropdownBase::DestroyItem(MenuToggle& item) {
  item.OnValueChanged().RemoveAllListeners();
}

void DropdownBase::OnBlockerPress(engine::BaseEventData& event) {
  (void)event;
  Hide();
}

void DropdownBase::OnSelectItem(int index) {
  value = index;
  Hide();
}

bool DropdownBase::PointerOverSelf() const {
  const engine::Input& input = engine::Input::Current();
  // The first touch takes precedence over the mouse position.
  const engine::Vector2 at = input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
  const std::vector<engine::RaycastResult> hits = engine::EventSystem::Current().RaycastAll(at);
  // Only the front hit counts, so a dropdown covered by another UI object gives false.
  if (hits.empty() || !hits.front().object) return false;
  return hits.front().object->GetTransform().IsChildOf(GetTransform());
}
