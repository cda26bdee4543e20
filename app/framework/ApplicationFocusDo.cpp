/*
 * Switches the audio listener on the same object; without one, nothing happens.
 */
#include "app/framework/ApplicationFocusDo.h"

#include "platform//audio/AudioListener.h"
#include "platform/core/SceneObject.h"

void ApplicationFocusDo::OnApplicationFocus(bool focused) {
  if (auto* listener = GetComponent<engine::AudioListener>()) listener->SetEnabled(focused);
}
