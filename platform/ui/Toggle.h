#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

/// An on/off widget; a click flips it. In a group, switching one on switches the others
/// off, and the group may forbid switching the last one off.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Toggle() = default;
  Toggle(const Toggle& other);

  [[nodiscard]] bool IsOn() const { return is_on_; }
  /// Sets the state and notifies OnValueChanged when it changed.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  [[nodiscard]] UiEvent<bool>& OnValueChanged() { return on_value_changed_; }

  [[nodiscard]] ToggleGroup* Group() const { return group_.Get(); }
  /// Joins group (null leaves any group); a toggle that is on switches the group's others off.
  void SetGroup(ToggleGroup* group);
  /// The check mark, shown while on.
  [[nodiscard]] Graphic* CheckGraphic() const { return graphic_.Get(); }
  void SetCheckGraphic(Graphic* graphic);

  void OnPointerClick(PointerEventData& event) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void JoinGroup(ToggleGroup* group);
  void ShowState();

  bool is_on_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  UiEvent<bool> on_value_changed_;
};

}  // namespace engine
