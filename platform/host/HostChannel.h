#pragma once

#include <memory>
#include <string_view>

#include "platform/core/World.h"
#include "platform/host/HostBridge.h"

namespace engine {

/// The World's connection to the host application: owns the installed bridge and polls
/// it once per frame at the input stage, so incoming messages reach the handler between
/// frames, on the main thread. A World service: HostChannel::Current().
class HostChannel {
 public:
  /// Order of the polling hook in the input stage (after pointer sampling, before routing).
  static constexpr int kPollHookOrder = -50;

  explicit HostChannel(World& world);
  ~HostChannel();
  HostChannel(const HostChannel&) = delete;
  HostChannel& operator=(const HostChannel&) = delete;

  /// The current World's channel.
  [[nodiscard]] static HostChannel& Current();

  /// Installs the bridge (replacing any); it keeps the handler already set here.
  void Install(std::unique_ptr<HostBridge> bridge);
  /// The installed bridge; null before Install.
  [[nodiscard]] HostBridge* Bridge() const { return bridge_.get(); }
  /// Receiver of incoming messages, kept across bridge replacement.
  void SetHandler(HostBridge::Handler handler);
  /// Sends through the bridge; without one the message is dropped with a warning.
  void Send(std::string_view message);

 private:
  World& world_;
  HookId hook_;
  std::unique_ptr<HostBridge> bridge_;
  HostBridge::Handler handler_;
};

}  // namespace engine
