#pragma once

// Internal to platform/web: the state of one request shared by WebRequest (the owner) and
// WebRequests (the pump that advances it).

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/web/WebRequest.h"

typedef void CURL;
struct curl_slist;

namespace engine {

enum class BodySink { kNone, kMemory, kFile };

/// Main-thread time one Pump() may spend moving network body bytes, shared by its transfers
/// (local files are read whole).
struct PumpBudget {
  /// Real seconds read at the moment of the call: the world's clock for a world's pump (a
  /// manual clock stands still within a frame, so the budget never runs out there).
  std::function<double()> now;
  double deadline_s = 0.0;
  [[nodiscard]] bool Expired() const { return now() >= deadline_s; }
  std::uint64_t epoch = 0;  ///< Counts pumps; a transfer's first chunk of each pump always goes through.
};

struct WebTransfer {
  ~WebTransfer();

  // What to send.
  WebRequest::Method method = WebRequest::Method::kGet;
  std::string url;
  WebHeaders request_headers;
  std::string post_body;
  BodySink sink = BodySink::kMemory;
  FileDownloadOptions file_options;
  WebRequest::Decoder decoder;
  double timeout_s = 0;
  std::uint64_t max_body_bytes = 0;

  // Progress.
  WebRequests* pump = nullptr;
  bool sent = false;
  bool done = false;
  bool body_started = false;
  bool discard_body = false;
  WebRequestResult result = WebRequestResult::kInProgress;
  std::string error;
  // Set when our own check refused the answer, so the transport's abort code is not reported.
  WebRequestResult refusal = WebRequestResult::kInProgress;
  std::string refusal_error;

  // Answer.
  long status = 0;
  std::string status_line;
  WebHeaders response_headers;
  std::vector<std::uint8_t> body;
  std::uint64_t received = 0;
  std::int64_t expected_length = -1;

  // Transport.
  const PumpBudget* budget = nullptr;
  std::uint64_t last_epoch = 0;
  bool paused = false;  // held back by the budget until the next pump
  CURL* easy = nullptr;
  curl_slist* header_list = nullptr;
  char error_buffer[256] = {};
  int file_fd = -1;
  std::FILE* local_file = nullptr;  // source of a file:// transfer
  std::uint64_t local_remaining = 0;

  /// Records that our own check refused the answer; returns false for the transport.
  bool Refuse(WebRequestResult kind, std::string message);
  /// Feeds body bytes from either transport; false aborts the transfer.
  bool AcceptBody(const char* data, std::size_t size);
  /// Ends the transfer: `transport_error` is empty on a clean end of the answer.
  void Finish(WebRequestResult transport_kind, const std::string& transport_error);
  /// Ends a request that never reached the network.
  void FailAtStart(WebRequestResult kind, std::string message);
  void ReleaseTransport();

 private:
  bool StartBody();
  bool CheckResume();
  /// A 206 being appended: refuses one of another version than file_options expects.
  bool CheckVersion(const std::string& content_range);
  bool WriteToFile(const char* data, std::size_t size);
  void CloseFile();
};

}  // namespace engine
