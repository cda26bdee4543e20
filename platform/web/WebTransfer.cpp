/*
 * Takes the answer to one request from its first body bytes to a final result. AcceptBody runs
 * StartBody once, before the first chunk, and then drops the bytes, writes them to file_fd or
 * appends them to body. A failed check records its reason through Refuse, and the false it returns
 * travels up to the transport. Finish then picks the result, with a recorded refusal winning over
 * the transport's own error, and lets go of the handles. The status and response headers must be
 * filled in before the first body bytes, because StartBody decides from them.
 */
#include "platform/web/WebTransfer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Spaces around the digits are dropped, then from_chars must succeed and stop exactly at the end:
// " 120 " gives 120, while "12x", "-1", an empty text and a number beyond 64 bits give none.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// First byte position of "bytes <first>-<last>/<total or *>"; none when malformed.
std::optional<std::uint64_t> ContentRangeStart(std::string_view value) {
  constexpr std::string_view kUnit = "bytes ";
  if (value.substr(0, kUnit.size()) != kUnit) return std::nullopt;
  value.remove_prefix(kUnit.size());
  const std::size_t dash = value.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  return ParseUnsigned(value.substr(0, dash));
}

// Total length of "bytes <first>-<last>/<total>"; none when malformed or "*".
std::optional<std::uint64_t> ContentRangeTotal(std::string_view value) {
  const std::size_t slash = value.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  return ParseUnsigned(value.substr(slash + 1));
}

}  // namespace

// Covers a transfer dropped before Finish; after Finish both calls find nothing left to free.
WebTransfer::~WebTransfer() {
  ReleaseTransport();
  CloseFile();
}

// Each handle is cleared once freed, so Finish and the destructor can both call this. The easy
// handle goes before the header list because libcurl does not copy a list set on a handle.
void WebTransfer::ReleaseTransport() {
  if (easy) {
    curl_easy_cleanup(easy);
    easy = nullptr;
  }
  if (header_list) {
    curl_slist_free_all(header_list);
    header_list = nullptr;
  }
  if (local_file) {
    std::fclose(local_file);
    local_file = nullptr;
  }
}

void WebTransfer::CloseFile() {
  if (file_fd >= 0) {
    ::close(file_fd);
    file_fd = -1;
  }
}

// Keeps only the first refusal, so a later failure, such as the close in Finish, cannot hide the
// cause. kInProgress stands for "nothing refused yet" and must not be passed as kind.
bool WebTransfer::Refuse(WebRequestResult kind, std::string message) {
  if (refusal == WebRequestResult::kInProgress) {
    refusal = kind;
    refusal_error = std::move(message);
  }
  return false;
}

bool WebTransfer::StartBody() {
  body_started = true;
  if (const auto length = response_headers.Get("Content-Length")) {
    // A length that does not parse or does not fit the signed field leaves expected_length as it
    // was.
    if (const auto parsed = ParseUnsigned(*length); parsed && *parsed <= INT64_MAX) {
      expected_length = static_cast<std::int64_t>(*parsed);
    }
  }
  const bool error_status = status >= 400;
  if (sink == BodySink::kFile) {
    if (error_status && !file_options.write_error_bodies) {
      // Keeps an error page out of the file. The transfer still runs to its end, so Finish can
      // report the status.
      discard_body = true;
      return true;
    }
    if (file_options.require_matching_range && !error_status) return CheckResume();
    return true;
  }
  // Refuses before anything is buffered. AcceptBody also checks the running count, since the
  // length can be absent or wrong.
  if (sink == BodySink::kMemory && expected_length > 0 &&
      static_cast<std::uint64_t>(expected_length) > max_body_bytes) {
    return Refuse(WebRequestResult::kDataProcessingError, "Body of " + std::to_string(expected_length) +
                                                              " bytes exceeds the limit of " +
                                                              std::to_string(max_body_bytes) + " bytes");
  }
  if (sink == BodySink::kMemory && expected_length > 0) {
    // Reserving the announced length (already checked against the cap) avoids copying a large
    // body on every growth; untouched reserved pages cost no memory if the server lied.
    body.reserve(static_cast<std::size_t>(expected_length));
  }
  return true;
}

// Takes the file's present size as the resume offset. With 500 bytes on disk, a 206 for "bytes
// 500-999/1000" goes on to CheckVersion and one for "bytes 400-999/1000" is refused. A 200 carries
// the whole file, so it passes only if the file is empty or may be restarted.
bool WebTransfer::CheckResume() {
  struct stat info {};
  if (::fstat(file_fd, &info) != 0) {
    return Refuse(WebRequestResult::kDataProcessingError,
                  "Cannot read the size of " + file_options.path.string());
  }
  const auto existing = static_cast<std::uint64_t>(info.st_size);
  if (status == 206) {
    const auto range = response_headers.Get("Content-Range");
    const auto start = range ? ContentRangeStart(*range) : std::nullopt;
    if (!start || *start != existing) {
      return Refuse(WebRequestResult::kDataProcessingError, "Content-Range \"" + range.value_or("") +
                                                                "\" does not continue the file at byte " +
                                                                std::to_string(existing));
    }
    return CheckVersion(*range);
  }
  if (status == 200) {
    if (existing == 0) return true;
    if (file_options.restart_on_full_body) {
      // ftruncate does not move the file offset, so the new body starts at byte 0 only if the
      // descriptor appends or still stands at 0.
      if (::ftruncate(file_fd, 0) != 0) {
        return Refuse(WebRequestResult::kDataProcessingError,
                      "Cannot truncate " + file_options.path.string() + ": " + std::strerror(errno));
      }
      return true;
    }
    return Refuse(
        WebRequestResult::kDataProcessingError,
        "The server sent the whole file instead of the range from byte " + std::to_string(existing));
  }
  return Refuse(WebRequestResult::kDataProcessingError,
                "Unexpected status " + std::to_string(status) + " for a ranged download");
}

// An expectation left empty or zero is not checked, and a header missing from the answer does not
// count as a difference, so a server that sends no version headers can still resume a download.
bool WebTransfer::CheckVersion(const std::string& content_range) {
  const auto differs = [this](std::string_view header, const std::string& expected) {
    if (expected.empty()) return false;
    const auto value = response_headers.Get(header);
    return value && *value != expected;
  };
  if (differs("ETag", file_options.expected_etag) ||
      differs("Last-Modified", file_options.expected_last_modified)) {
    return Refuse(WebRequestResult::kDataProcessingError,
                  "The range sent belongs to another version of the file (ETag \"" +
                      response_headers.Get("ETag").value_or("") + "\", Last-Modified \"" +
                      response_headers.Get("Last-Modified").value_or("") + "\")");
  }
  if (file_options.expected_total != 0) {
    const auto total = ContentRangeTotal(content_range);
    if (total && *total != file_options.expected_total) {
      return Refuse(WebRequestResult::kDataProcessingError, "The range sent belongs to a file of " +
                                                                std::to_string(*total) + " bytes, not " +
                                                                std::to_string(file_options.expected_total));
    }
  }
  return true;
}

// write may take fewer bytes than asked: if 600 of 1000 are taken, the next round offers the other
// 400. An interrupted call repeats the same bytes. A size of zero never touches data, which lets
// Finish pass null.
bool WebTransfer::WriteToFile(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(file_fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Refuse(WebRequestResult::kDataProcessingError,
                    "Cannot write " + file_options.path.string() + ": " + std::strerror(errno));
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool WebTransfer::AcceptBody(const char* data, std::size_t size) {
  if (!body_started && !StartBody()) return false;
  if (discard_body || sink == BodySink::kNone) return true;
  if (sink == BodySink::kFile) {
    if (!WriteToFile(data, size)) return false;
    // Counts the bytes stored by this transfer, not those already in a resumed file.
    received += size;
    return true;
  }
  // The limit itself is allowed: with a limit of 100 and 90 received, 10 more bytes pass, while a
  // chunk of 11 is refused whole.
  if (received + size > max_body_bytes) {
    return Refuse(WebRequestResult::kDataProcessingError,
                  "Body exceeds the limit of " + std::to_string(max_body_bytes) + " bytes");
  }
  body.insert(body.end(), reinterpret_cast<const std::uint8_t*>(data),
              reinterpret_cast<const std::uint8_t*>(data) + size);
  received += size;
  return true;
}

// The first call settles the result; later calls return at once.
void WebTransfer::Finish(WebRequestResult transport_kind, const std::string& transport_error) {
  if (done) return;
  // An empty body still needs the answer's checks (error status, range decision).
  if (transport_error.empty() && !body_started && method != WebRequest::Method::kHead &&
      refusal == WebRequestResult::kInProgress) {
    // The return value can be ignored because a failed check has already recorded its refusal.
    // HEAD is left out: its Content-Length describes a body that never comes, which StartBody
    // could refuse as too large.
    AcceptBody(nullptr, 0);
  }
  ReleaseTransport();
  // close can report a write error the system held back, so a failure here turns a good download
  // into a refusal. The descriptor is forgotten either way, so the destructor does not close it
  // again.
  if (file_fd >= 0 && ::close(file_fd) != 0) {
    Refuse(WebRequestResult::kDataProcessingError,
           "Cannot finish writing " + file_options.path.string() + ": " + std::strerror(errno));
  }
  file_fd = -1;
  // The order matters: the status is tested before the decoder runs, so the decoder sees neither a
  // cut-off body nor an error answer.
  if (refusal != WebRequestResult::kInProgress) {
    result = refusal;
    error = refusal_error;
  } else if (!transport_error.empty()) {
    result = transport_kind;
    error = transport_error;
  } else if (status >= 400) {
    result = WebRequestResult::kProtocolError;
    error = status_line.empty() ? "HTTP status " + std::to_string(status) : status_line;
  } else if (decoder && !decoder(std::span<const std::uint8_t>(body))) {
    result = WebRequestResult::kDataProcessingError;
    error = "Cannot decode the received data";
  } else {
    result = WebRequestResult::kSuccess;
  }
  done = true;
  pump = nullptr;
}

// Recording the refusal first makes Finish skip the body checks and take its result and message
// from the refusal, even when the message is empty.
void WebTransfer::FailAtStart(WebRequestResult kind, std::string message) {
  sent = true;
  Refuse(kind, std::move(message));
  Finish(kind, refusal_error);
}

}  // namespace engine
