#pragma once

#include <string_view>

namespace engine {

/// Outcome of a web request. The names are what failure log lines print.
enum class WebRequestResult {
  kInProgress,           ///< Not sent yet or still running.
  kSuccess,              ///< Completed with a status below 400 and a usable body.
  kConnectionError,      ///< No answer: host unreachable, time-out, connection cut, aborted, refused URL.
  kProtocolError,        ///< The server answered with a status of 400 or above.
  kDataProcessingError,  ///< An answer arrived but could not be stored or decoded.
};

/// "InProgress", "Success", "ConnectionError", "ProtocolError" or "DataProcessingError".
[[nodiscard]] constexpr std::string_view ToString(WebRequestResult result) {
  switch (result) {
    case WebRequestResult::kInProgress:
      return "InProgress";
    case WebRequestResult::kSuccess:
      return "Success";
    case WebRequestResult::kConnectionError:
      return "ConnectionError";
    case WebRequestResult::kProtocolError:
      return "ProtocolError";
    case WebRequestResult::kDataProcessingError:
      return "DataProcessingError";
  }
  return "Unknown";
}

}  // namespace engine
