#pragma once

#include "platform/core/Behaviour.h"

/// Start-up component of the home scene: each time the home scene starts it shows the
/// loading panel and starts the cold boot, whose hand-over opens the home panel.
class ChannelMain : public engine::Behaviour {
 public:
  /// Name the home scene is registered under.
  static constexpr const char* kSceneName = "ChannelMain";

 protected:
  void Start() override;
};
