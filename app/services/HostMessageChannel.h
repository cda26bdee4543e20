#pragma once

#include <memory>
#include <string_view>

#include "platform/core/World.h"
#include "platform/host/HostBridge.h"

/// The text channel to the host application, one per World: incoming lines are taken at
/// the start of every frame and handed to the application state's TakeFlutterMessage;
/// Send() carries this system's messages to the host ("0,<title>", "2", "3," ...).
class HostMessageChannel {
 public:
  explicit HostMessageChannel(engine::World& world);
  ~HostMessageChannel();
  HostMessageChannel(const HostMessageChannel&) = delete;
  HostMessageChannel& operator=(const HostMessageChannel&) = delete;

  /// The current World's channel (created on first use, without a bridge).
  [[nodiscard]] static HostMessageChannel& Current();

  /// Replaces the bridge; incoming lines are read from the next frame on.
  void Install(std::unique_ptr<engine::HostBridge> bridge);
  [[nodiscard]] engine::HostBridge* Bridge() const { return bridge_.get(); }
  /// Hands the bridge over (to a bridge that wraps it); none is installed afterwards.
  [[nodiscard]] std::unique_ptr<engine::HostBridge> ReleaseBridge() { return std::move(bridge_); }

  /// Sends one message to the host; dropped with a warning when no bridge is installed.
  static void Send(std::string_view message);

  /// Takes what has arrived and delivers it; runs in the input stage of every frame.
  void Poll();

 private:
  static void Deliver(std::string_view message);

  engine::World& world_;
  std::unique_ptr<engine::HostBridge> bridge_;
  engine::HookId poll_hook_;
};
