/*
 * Reports popup hides to the help guard, except HideSelf's own.
 */
#include "hud/SessionPopup.h"

#include "hud/HelpOverlayGuard.h"

void SessionPopup::HideView() {
  if (!hiding_on_purpose_) HelpOverlayGuard::Current().Watch(*this);
}
