#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

/// A pressable widget: a release over the button that took the press invokes OnClick's
/// listeners, when the button is active and interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Button() = default;
  Button(const Button& other) = default;

  [[nodiscard]] UiEvent<>& OnClick() { return on_click_; }

  void OnPointerClick(PointerEventData& event) override;

 private:
  UiEvent<> on_click_;
};

}  // namespace engine
