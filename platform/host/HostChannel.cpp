/*
 * Keeps the handler beside the bridge it owns, so the two can be set in either order, and lets a
 * World hook poll whichever bridge is installed at that moment.
 */
#include "platform/host/HostChannel.h"

#include <string>

#include "platform/base/Log.h"

namespace engine {

HostChannel::HostChannel(World& world) : world_(world) {
  hook_ = world_.AddHook(
      Stage::Input,
      [this] {
        if (bridge_ != nullptr) bridge_->Poll();
      },
      kPollHookOrder);
}

HostChannel::~HostChannel() {
  // The hook captures this, so it must not outlive the channel.
  world_.RemoveHook(hook_);
}

HostChannel& HostChannel::Current() {
  return World::Current().Service<HostChannel>();
}

void HostChannel::Install(std::unique_ptr<HostBridge> bridge) {
  // Destroys the previous bridge together with any partial line it held.
  bridge_ = std::move(bridge);
  if (bridge_ != nullptr) bridge_->SetHandler(handler_);
}

void HostChannel::SetHandler(HostBridge::Handler handler) {
  handler_ = std::move(handler);
  if (bridge_ != nullptr) bridge_->SetHandler(handler_);
}

void HostChannel::Send(std::string_view message) {
  if (bridge_ == nullptr) {
    Log::Warning("HostChannel: no host bridge is installed; dropped the message \"" + std::string(message) +
                 "\"");
    return;
  }
  bridge_->Send(message);
}

}  // namespace engine
