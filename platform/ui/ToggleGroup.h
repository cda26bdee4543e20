#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {

class Toggle;

/// Makes its toggles exclusive: at most one is on; unless switching off is allowed,
/// exactly one (the group switches its first toggle on when none is).
class ToggleGroup final : public Behaviour {
 public:
  ToggleGroup() = default;
  /// Copies the setting only; the copy's toggles join it as they are copied.
  ToggleGroup(const ToggleGroup& other) : Behaviour(other), allow_switch_off_(other.allow_switch_off_) {}

  [[nodiscard]] bool AllowSwitchOff() const { return allow_switch_off_; }
  void SetAllowSwitchOff(bool allow) { allow_switch_off_ = allow; }

  /// Switches every other toggle of the group off (notifying them when notify).
  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  [[nodiscard]] bool AnyTogglesOn() const;
  /// The toggles that are on, in joining order.
  [[nodiscard]] std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  /// With switching off forbidden and no toggle on, switches the first active one on.
  void EnsureValidState();

 protected:
  void Start() override { EnsureValidState(); }
  void OnEnable() override { EnsureValidState(); }

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);

  bool allow_switch_off_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
