/*
 * Passes text between the host bridge and the application state. A frame hook polls the bridge,
 * whose handler Deliver looks up the state anew for each message, while Send takes the opposite
 * way through the current World. Without a bridge polling does nothing.
 */
#include "app/services/HostMessageChannel.h"

#include <string>

#include "app/services/StateController.h"
#include "platform/base/Log.h"
#include "platform/core/Stage.h"

HostMessageChannel::HostMessageChannel(engine::World& world) : world_(world) {
  // Messages arrive between frames; taking them first in the frame lets every behaviour of
  // the frame see their effects.
  poll_hook_ = world_.AddHook(
      engine::Stage::Input, [this] { Poll(); }, -100);
}

// The hook captures this, so it must not outlive the channel.
HostMessageChannel::~HostMessageChannel() {
  world_.RemoveHook(poll_hook_);
}

HostMessageChannel& HostMessageChannel::Current() {
  return engine::World::Current().Service<HostMessageChannel>();
}

// A null bridge is accepted and leaves the channel without one; otherwise the handler is set
// before the first poll.
void HostMessageChannel::Install(std::unique_ptr<engine::HostBridge> bridge) {
  bridge_ = std::move(bridge);
  if (bridge_) bridge_->SetHandler(&HostMessageChannel::Deliver);
}

void HostMessageChannel::Send(std::string_view message) {
  engine::HostBridge* bridge = Current().Bridge();
  if (bridge == nullptr) {
    engine::Log::Warning("no host channel is installed; the message to the host was dropped");
    return;
  }
  bridge->Send(message);
}

void HostMessageChannel::Poll() {
  if (bridge_) bridge_->Poll();
}

void HostMessageChannel::Deliver(std::string_view message) {
  StateController* state = StateController::Instance();
  if (state == nullptr) {
    engine::Log::Warning("a host message arrived before the application state exists; dropped");
    return;
  }
  state->TakeFlutterMessage(message);
}
