#pragma once

#include "platform/core/Behaviour.h"

/// Mutes the scene while the application is in the background: the audio listener on the
/// same object is enabled when the application gains focus and disabled when it loses it.
/// The window back end reports focus changes through World::NotifyApplicationFocus.
class ApplicationFocusDo final : public engine::Behaviour {
 public:
  /// focused: the application gained (true) or lost (false) the focus.
  void OnApplicationFocus(bool focused) override;
};
