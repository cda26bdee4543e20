#pragma once

#include <string_view>

namespace engine {

/// Outcome of an archive extraction. The numbers are stable: callers pass them on as result
/// codes (0 running, 1 done, anything else failed).
enum class ZipResult : int {
  kPending = 0,
  kSuccess = 1,
  kOpenFailed = 2,        ///< Missing, unreadable or not a ZIP archive.
  kPasswordRequired = 3,  ///< An entry is encrypted and no password was given.
  kWrongPassword = 4,
  kUnsafeEntry = 5,    ///< An entry would land outside the destination (absolute, "..", link, device).
  kLimitExceeded = 6,  ///< Too many entries or too many bytes (see ZipLimits).
  kCorrupt = 7,        ///< Damaged directory or data (bad checksum, truncated).
  kWriteFailed = 8,    ///< The destination could not be written.
  kCancelled = 9,
  kUnsupported = 10,  ///< Compression or encryption method this build cannot read.
};

[[nodiscard]] constexpr std::string_view ToString(ZipResult result) {
  switch (result) {
    case ZipResult::kPending:
      return "pending";
    case ZipResult::kSuccess:
      return "success";
    case ZipResult::kOpenFailed:
      return "cannot open the archive";
    case ZipResult::kPasswordRequired:
      return "password required";
    case ZipResult::kWrongPassword:
      return "wrong password";
    case ZipResult::kUnsafeEntry:
      return "unsafe entry path";
    case ZipResult::kLimitExceeded:
      return "size or entry limit exceeded";
    case ZipResult::kCorrupt:
      return "damaged archive";
    case ZipResult::kWriteFailed:
      return "cannot write the destination";
    case ZipResult::kCancelled:
      return "cancelled";
    case ZipResult::kUnsupported:
      return "unsupported method";
  }
  return "unknown";
}

}  // namespace engine
