#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/EventInterfaces.h"

namespace engine {

class EventSystem;
class Graphic;

/// Base of the interactive widgets (buttons, toggles, sliders): an interactable flag, a
/// visual state (normal, highlighted, pressed, selected, disabled) driven by the pointer
/// and the selection, and an optional colour tint of a target graphic per state. A press
/// makes the widget the event system's selected object.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  /// Tints per state for Transition::ColorTint.
  struct ColorBlock {
    Color normal = Color::kWhite;
    Color highlighted{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressed{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selected{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabled{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float color_multiplier = 1.0f;
    float fade_duration_s = 0.1f;
  };

  [[nodiscard]] bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  /// Interactable, and no canvas group above forbids interaction.
  [[nodiscard]] bool IsInteractable() const;

  [[nodiscard]] Transition GetTransition() const { return transition_; }
  void SetTransition(Transition transition);
  [[nodiscard]] const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);
  /// The graphic tinted per state; the object's own graphic unless set.
  [[nodiscard]] Graphic* TargetGraphic() const { return target_graphic_.Get(); }
  void SetTargetGraphic(Graphic* graphic);

  [[nodiscard]] SelectionState CurrentSelectionState() const;
  /// A press on this widget is held.
  [[nodiscard]] bool IsPressed() const { return IsActiveAndEnabled() && is_pointer_down_; }
  [[nodiscard]] bool IsPointerInside() const { return is_pointer_inside_; }
  /// Makes this widget the selected object.
  void Select();

  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;
  void OnPointerEnter(PointerEventData& event) override;
  void OnPointerExit(PointerEventData& event) override;
  void OnSelect(BaseEventData& event) override;
  void OnDeselect(BaseEventData& event) override;

 protected:
  Selectable() = default;
  /// Copies the settings; the pointer and selection state start clear.
  Selectable(const Selectable& other);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

  /// Shows state (instant or over the fade duration); the default applies the tint.
  virtual void DoStateTransition(SelectionState state, bool instant);
  /// Forgets pointer and selection state and shows Normal (or Disabled) at once.
  virtual void InstantClearState();
  void EvaluateAndTransitionToSelectionState();

 private:
  [[nodiscard]] EventSystem& Events() const;

  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  Ref<Graphic> target_graphic_;
  bool is_pointer_inside_ = false;
  bool is_pointer_down_ = false;
  bool has_selection_ = false;
};

}  // namespace engine
