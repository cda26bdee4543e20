/*
 * Posts a name and password as a web form and turns the reply into a token or a text to show. The
 * constructor sends at once; Poll gives nothing until the request is done and then reads the reply
 * anew at each call.
 */
#include "platform/desktop/SchoolLogin.h"

#include "platform/base/Json.h"
#include "platform/web/WebForm.h"

namespace engine {
namespace {

/// The text member key of object; empty when absent or not a text (outside input).
std::string TextMember(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

WebRequest LoginRequest(std::string_view base_url, const std::string& user, std::string_view password) {
  WebForm form;
  form.AddField("user_id", user);
  form.AddField("password", std::string(password));
  return WebRequest::Post(std::string(base_url) + "/index/user/login", form);
}

}  // namespace

// The sign-in message separates its fields with commas, as in "2,learner,t0k,0", so a comma in the
// name would shift the fields after it.
bool SchoolLogin::UsableName(std::string_view user) {
  return !user.empty() && user.find_first_of(",\r\n") == std::string_view::npos;
}

// user_ is declared before request_, so it already holds the name when the request is built; the
// parameter has been moved from by then.
SchoolLogin::SchoolLogin(std::string_view base_url, std::string user, std::string_view password)
    : user_(std::move(user)), request_(LoginRequest(base_url, user_, password)) {
  request_.Send();
}

std::optional<SchoolLogin::Outcome> SchoolLogin::Poll() {
  if (!request_.IsDone()) return std::nullopt;
  return Read();
}

SchoolLogin::Outcome SchoolLogin::Read() const {
  // Parsing without exceptions turns broken text into a value that is not an object, so msg and
  // data end up null.
  const Json reply = request_.Succeeded() ? Json::parse(request_.Text(), nullptr, false) : Json();
  const Json msg = reply.is_object() ? reply.value("msg", Json()) : Json();
  const Json data = reply.is_object() ? reply.value("data", Json()) : Json();
  const auto code = msg.is_object() ? msg.find("code") : msg.end();
  const bool ok = msg.is_object() && code != msg.end() && code->is_number_integer() && *code == 0;
  const std::string token = TextMember(data, "token");
  // A token with a comma would split the host's message into other fields.
  if (ok && TextMember(data, "user_id") == user_ && !token.empty() &&
      token.find_first_of(",\r\n") == std::string::npos)
    return {token, {}};
  const std::string info = TextMember(msg, "info");
  return {std::nullopt, info.empty() || ok ? std::string(kNoAnswer) : info};
}

}  // namespace engine
