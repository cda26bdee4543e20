#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace school {

/// One school the service offers: its id (the id in its binding code), its name and the
/// package archive handed out to learners bound to it.
struct SchoolEntry {
  std::int32_t id = 0;
  std::string name;
  std::filesystem::path package;
};

/// How the service runs; every field has a usable default except the schools.
struct SchoolServiceConfig {
  /// Address to listen on. Loopback unless a school means to serve its network.
  std::string host = "127.0.0.1";
  /// Port to listen on; 0 takes a free one (see SchoolService::Port).
  int port = 0;
  /// Base address put into package addresses; empty: "http://<host>:<port>".
  std::string public_url;
  std::vector<SchoolEntry> schools;
  /// How long a sign-in stays valid.
  std::int64_t token_lifetime_s = 12 * 3600;
  /// Unix seconds now; empty: the system clock.
  std::function<std::int64_t()> clock;
};

}  // namespace school
