#include "app/startup/DesktopSignIn.h"

#include "app/services/StateController.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/Stage.h"
#include "platform/web/ServerAddress.h"
#include "platform/web/WebForm.h"

namespace {

/// The text member key of object; empty when absent or not a text (outside input).
std::string TextMember(const engine::Json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::unique_ptr<DesktopSignIn> DesktopSignIn::Start(engine::World& world, std::string user) {
  const std::optional<std::string> base = engine::ServerAddress::BaseUrl();
  const std::optional<std::string> password = engine::Settings::Find(kPasswordSetting);
  if (user.empty() || user.find_first_of(",\r\n") != std::string::npos) {
    engine::Log::Error("--user: \"" + user + "\" cannot name a learner");
    return nullptr;
  }
  if (!base) {
    engine::Log::Error("--user " + user + ": no school service to sign in to (set server.base_url)");
    return nullptr;
  }
  if (!password || password->empty()) {
    engine::Log::Error("--user " + user + ": no password (set " + kPasswordSetting +
                       ", e.g. DRIVEFIELD_USER_PASSWORD)");
    return nullptr;
  }
  engine::WebForm form;
  form.AddField("user_id", user);
  form.AddField("password", *password);
  engine::WebRequest request = engine::WebRequest::Post(*base + "/index/user/login", form);
  request.Send();
  return std::unique_ptr<DesktopSignIn>(new DesktopSignIn(world, std::move(user), std::move(request)));
}

DesktopSignIn::DesktopSignIn(engine::World& world, std::string user, engine::WebRequest request)
    : world_(world), user_(std::move(user)), request_(std::move(request)) {
  // Before the host channel's own poll, so the message is taken in the same frame.
  hook_ = world_.AddHook(
      engine::Stage::Input, [this] { Poll(); }, -110);
}

DesktopSignIn::~DesktopSignIn() {
  world_.RemoveHook(hook_);
}

void DesktopSignIn::Poll() {
  if (request_ && request_->IsDone()) {
    const engine::Json reply =
        request_->Succeeded() ? engine::Json::parse(request_->Text(), nullptr, false) : engine::Json();
    request_.reset();
    const engine::Json msg = reply.is_object() ? reply.value("msg", engine::Json()) : engine::Json();
    const engine::Json data = reply.is_object() ? reply.value("data", engine::Json()) : engine::Json();
    const auto code = msg.is_object() ? msg.find("code") : msg.end();
    const bool ok = msg.is_object() && code != msg.end() && code->is_number_integer() && *code == 0;
    const std::string token = TextMember(data, "token");
    // A token with a comma would split the message into other fields.
    if (!ok || TextMember(data, "user_id") != user_ || token.empty() ||
        token.find(',') != std::string::npos) {
      const std::string info = TextMember(msg, "info");
      engine::Log::Error("--user " + user_ +
                         ": sign-in refused: " + (info.empty() ? "no usable answer" : info));
      return;
    }
    message_ = "2," + user_ + "," + token + ",0";
  }
  StateController* state = StateController::Instance();
  if (!message_ || delivered_ || state == nullptr) return;
  state->TakeFlutterMessage(*message_);
  delivered_ = true;
  message_.reset();
  engine::Log::Info("signed in as " + user_);
}
