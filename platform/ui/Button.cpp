/*
 * Passes a click on to the listeners only while the button is active, enabled and interactable.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& event) {
  (void)event;
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  on_click_.Invoke();
}

}  // namespace engine
