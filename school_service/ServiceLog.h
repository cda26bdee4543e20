#pragma once

#include <string_view>

namespace school {

/// The service's notes on standard error. The service answers on threads of its own, and the
/// engine's log is the main thread's (its sink may be a test's capture), so notes bypass it;
/// each note is one stdio write, whole even when threads write at once.
class ServiceLog {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);
};

}  // namespace school
