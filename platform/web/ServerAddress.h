#pragma once

#include <optional>
#include <string>

namespace engine {

/// The school server's base address, a deployment setting without a built-in default.
class ServerAddress {
 public:
  /// The setting "server.base_url" (scheme and host, e.g. "https://example.org") without a
  /// trailing '/'; none, with an error line naming the setting, when it is not set or is not
  /// an http(s) address.
  [[nodiscard]] static std::optional<std::string> BaseUrl();
};

}  // namespace engine
