#pragma once

#include <cstdint>
#include <string>

/// The signed-in user, as the application state keeps it.
struct UserData {
  /// User id exactly as the host sent it.
  std::string ID;
  /// Access token exactly as the host sent it; never written to the log.
  std::string Token;
  /// The user's current school; 0 until known.
  std::int32_t SchoolID = 0;
  /// Not used.
  std::int32_t Purview = 0;
};
