/*
 * Tracks the enabled toggles of a group and switches the others off when one goes on. A Toggle
 * registers itself and calls NotifyToggleOn after setting its own state; the group answers through
 * the other toggles' setters, so control passes back into Toggle::Set. That recursion ends because
 * the toggle going on already counts in AnyTogglesOn, which lets the others switch off.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle& toggle) {
  // Entries whose toggle is gone are purged here; the check below keeps a repeated join from
  // listing a toggle twice.
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  for (const Ref<Toggle>& existing : toggles_) {
    if (existing.Get() == &toggle) return;
  }
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  const bool member =
      std::any_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.Get() == &toggle; });
  if (!member) {
    Log::Error("ToggleGroup '" + Name() + "': toggle '" + toggle.Name() +
               "' is not in the group; set its group first");
    return;
  }
  // Iterates a copy because listeners run by SetIsOn may add or remove toggles, which would
  // invalidate iterators into toggles_.
  const std::vector<Ref<Toggle>> members = toggles_;
  for (const Ref<Toggle>& other : members) {
    if (!other || other.Get() == &toggle) continue;
    if (notify) {
      other->SetIsOn(false);
    } else {
      other->SetIsOnWithoutNotify(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& t : toggles_) {
    if (t && t->IsOn()) on.push_back(t.Get());
  }
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool previous = allow_switch_off_;
  // Switching off is allowed for the duration; otherwise the last toggle would turn itself back on
  // in Toggle::Set.
  allow_switch_off_ = true;
  const std::vector<Ref<Toggle>> members = toggles_;
  for (const Ref<Toggle>& t : members) {
    if (!t) continue;
    if (notify) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
  allow_switch_off_ = previous;
}

void ToggleGroup::EnsureValidState() {
  if (allow_switch_off_ || AnyTogglesOn()) return;
  for (const Ref<Toggle>& t : toggles_) {
    if (t && t->IsActiveAndEnabled()) {
      t->SetIsOn(true);
      NotifyToggleOn(*t.Get());
      return;
    }
  }
}

}  // namespace engine
