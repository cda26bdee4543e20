/*
 * Keeps a toggle's on/off state in step with its group and its check graphic. Clicks and the
 * SetIsOn calls meet in Set, where the group can switch other members off or refuse the change
 * before the graphic and the listeners are updated. OnEnable registers with the group and
 * OnDisable unregisters, while group_ itself is kept for the next enable.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/CloneMap.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace engine {

// The copied references still name the source's group and graphic until RemapReferences runs;
// on_value_changed_ is left out, so the copy starts without listeners.
Toggle::Toggle(const Toggle& other)
    : Selectable(other), is_on_(other.is_on_), group_(other.group_), graphic_(other.graphic_) {}

void Toggle::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(group_);
  map.Remap(graphic_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  JoinGroup(group_.Get());
  ShowState();
}

void Toggle::OnDisable() {
  if (ToggleGroup* group = group_.Get()) group->Unregister(*this);
  Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* group) {
  JoinGroup(group);
}

void Toggle::JoinGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get(); old != nullptr && old != group) old->Unregister(*this);
  group_ = Ref<ToggleGroup>(group);
  if (group == nullptr || !IsActiveAndEnabled()) return;
  group->Register(*this);
  if (is_on_) group->NotifyToggleOn(*this);
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
  graphic_ = Ref<Graphic>(graphic);
  ShowState();
}

void Toggle::Set(bool on, bool notify) {
  if (is_on_ == on) return;
  // Stored before the group is asked, so AnyTogglesOn no longer counts this toggle while it is
  // being switched off.
  is_on_ = on;
  ToggleGroup* group = group_.Get();
  if (group != nullptr && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // The last toggle on stays on when the group forbids switching off.
    if (is_on_ || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
      is_on_ = true;
      group->NotifyToggleOn(*this, notify);
    }
  }
  ShowState();
  if (notify) on_value_changed_.Invoke(is_on_);
}

void Toggle::ShowState() {
  if (Graphic* graphic = graphic_.Get()) graphic->CrossFadeAlpha(is_on_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& event) {
  (void)event;
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!is_on_);
}

}  // namespace engine
