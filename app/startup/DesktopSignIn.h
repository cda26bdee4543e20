#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/World.h"
#include "platform/desktop/SchoolLogin.h"

/// The desktop's stand-in for the phone host's own sign-in: posts a learner's name and
/// password to the school service ("user/login" below the API root of server.base_url) and,
/// when the service accepts them, hands the application the host's sign-in message
/// "2,<user id>,<token>,0" once the application state exists, as a phone host would. The
/// password and the token never reach the log. Main thread; lives as long as the caller
/// keeps it.
class DesktopSignIn {
 public:
  /// Setting holding the password of `--user` (environment DRIVEFIELD_USER_PASSWORD).
  static constexpr const char* kPasswordSetting = "user.password";

  /// Starts signing user in; null (logged) when no server or no password is configured.
  [[nodiscard]] static std::unique_ptr<DesktopSignIn> Start(engine::World& world, std::string user);
  ~DesktopSignIn();
  DesktopSignIn(const DesktopSignIn&) = delete;
  DesktopSignIn& operator=(const DesktopSignIn&) = delete;

  /// The sign-in message once the service has answered it, until it is delivered.
  [[nodiscard]] bool Delivered() const { return delivered_; }

 private:
  DesktopSignIn(engine::World& world, engine::SchoolLogin login);
  void Poll();

  engine::World& world_;
  std::optional<engine::SchoolLogin> login_;
  std::string user_;
  std::optional<std::string> message_;
  bool delivered_ = false;
  engine::HookId hook_;
};
