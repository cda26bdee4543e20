#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/framework/SingletonMono.h"
#include "platform/core/Routine.h"
#include "platform/web/WebForm.h"
#include "platform/web/WebRequest.h"

/// Performs the server's GET and form POST requests as routines on its own scene object and
/// reports each outcome once as (success, text). Requests in flight end with the scene, and
/// their callbacks then never run. Main thread only.
class NetworkTools : public ManagerTools::SingletonMono<NetworkTools> {
 public:
  /// (true, body as text) on success; (false, kLinkFailure) on any failure.
  using ReplyCallback = std::function<void(bool success, const std::string& text)>;

  /// The text of every failed request.
  static constexpr const char* kLinkFailure = "Link Failure";

  /// Sends a GET of `url` once and calls back when it has finished.
  void Get(std::string url, ReplyCallback callback);
  /// Sends `form` as application/x-www-form-urlencoded (fields in order) once and calls back.
  void Post(std::string url, const engine::WebForm& form, ReplyCallback callback);
  /// 0 without network, 1 through carrier data, 2 through a local area network.
  [[nodiscard]] int CheckingNetworkMode() const;

  /// Largest reply body accepted, from the setting "server.max_reply_bytes_mib" (default 16);
  /// larger replies fail like a lost connection.
  [[nodiscard]] static std::uint64_t MaxReplyBytes();

 protected:
  void Awaken() override {}

 private:
  engine::Routine Send(engine::WebRequest request, ReplyCallback callback);
};
