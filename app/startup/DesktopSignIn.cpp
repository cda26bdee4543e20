/*
 * Signs one learner in without blocking the frame loop. Start checks the name, server and
 * password, then the constructor hooks Poll into the input stage. Poll first waits for the
 * service's answer, then keeps the resulting message until a StateController exists to take it.
 * The destructor removes the hook, whose callback holds a pointer to this object.
 */
#include "app/startup/DesktopSignIn.h"

#include "app/services/StateController.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/Stage.h"
#include "platform/web/ServerAddress.h"

std::unique_ptr<DesktopSignIn> DesktopSignIn::Start(engine::World& world, std::string user) {
  const std::optional<std::string> base = engine::ServerAddress::BaseUrl();
  const std::optional<std::string> password = engine::Settings::Find(kPasswordSetting);
  if (!engine::SchoolLogin::UsableName(user)) {
    engine::Log::Error("--user: \"" + user + "\" cannot name a learner");
    return nullptr;
  }
  if (!base) {
    engine::Log::Error("--user " + user + ": no school service to sign in to (set server.base_url)");
    return nullptr;
  }
  // An empty password counts as none, so no request is made with it.
  if (!password || password->empty()) {
    engine::Log::Error("--user " + user + ": no password (set " + kPasswordSetting +
                       ", e.g. DRIVEFIELD_USER_PASSWORD)");
    return nullptr;
  }
  engine::SchoolLogin login(*base, std::move(user), *password);
  return std::unique_ptr<DesktopSignIn>(new DesktopSignIn(world, std::move(login)));
}

DesktopSignIn::DesktopSignIn(engine::World& world, engine::SchoolLogin login)
    : world_(world), login_(std::move(login)) {
  // Before the host channel's own poll, so the message is taken in the same frame.
  hook_ = world_.AddHook(
      engine::Stage::Input, [this] { Poll(); }, -110);
}

DesktopSignIn::~DesktopSignIn() {
  world_.RemoveHook(hook_);
}

void DesktopSignIn::Poll() {
  if (login_) {
    const std::optional<engine::SchoolLogin::Outcome> outcome = login_->Poll();
    if (!outcome) return;
    const std::string user = login_->User();
    // Cleared before the outcome is judged, so a refusal is logged once and later frames pass
    // straight through.
    login_.reset();
    if (!outcome->token) {
      engine::Log::Error("--user " + user + ": sign-in refused: " + outcome->reason);
      return;
    }
    message_ = "2," + user + "," + *outcome->token + ",0";
    user_ = user;
  }
  StateController* state = StateController::Instance();
  // With the answer in but no StateController yet, message_ stays set and the next frame tries
  // again.
  if (!message_ || delivered_ || state == nullptr) return;
  state->TakeFlutterMessage(*message_);
  delivered_ = true;
  message_.reset();
  engine::Log::Info("signed in as " + user_);
}
