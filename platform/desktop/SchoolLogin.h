#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/web/WebRequest.h"

namespace engine {

/// One sign-in at the school service, as the phone host does it: posts the learner's name
/// and password to "index/user/login" below the service's API root and reads the token it
/// hands out. Neither the password nor the token is logged here. Main thread.
class SchoolLogin {
 public:
  /// The service's answer: a token on success, else the reason to show the learner.
  struct Outcome {
    std::optional<std::string> token;
    std::string reason;
  };

  /// Shown when the service cannot be reached or answers nothing usable.
  static constexpr const char* kNoAnswer = "连接服务器失败，请检查网络";

  /// Whether user can stand in the host's sign-in message (no comma or line break).
  [[nodiscard]] static bool UsableName(std::string_view user);

  /// Sends the sign-in; precondition: UsableName(user).
  SchoolLogin(std::string_view base_url, std::string user, std::string_view password);

  [[nodiscard]] const std::string& User() const { return user_; }
  /// The outcome once the service answered (or failed); none while it is pending.
  [[nodiscard]] std::optional<Outcome> Poll();

 private:
  [[nodiscard]] Outcome Read() const;

  std::string user_;
  WebRequest request_;
};

}  // namespace engine
