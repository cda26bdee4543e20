#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/FileDownloadOptions.h"
#include "platform/web/WebForm.h"
#include "platform/web/WebHeaders.h"
#include "platform/web/WebRequestResult.h"

namespace engine {

class WebRequests;
struct WebTransfer;

/// One HTTP(S) or file:// request, advanced without blocking by the WebRequests pump. Create it
/// with a factory, optionally set headers and limits, Send() it, then poll IsDone(). Destroying
/// a request in flight aborts it. Main thread only.
class WebRequest {
 public:
  /// Checks or converts a completed body (texture, audio); false makes the request fail as a
  /// data processing error. Runs once, on the main thread, when the body is complete.
  using Decoder = std::function<bool(std::span<const std::uint8_t> body)>;
  enum class Method { kGet, kPost, kHead };

  /// GET with the body kept in memory.
  [[nodiscard]] static WebRequest Get(std::string url);
  /// POST of `form` as application/x-www-form-urlencoded, fields in the order added.
  [[nodiscard]] static WebRequest Post(std::string url, const WebForm& form);
  /// HEAD: status and response headers only.
  [[nodiscard]] static WebRequest Head(std::string url);
  /// GET whose body is streamed into a file as it arrives (never held in memory).
  [[nodiscard]] static WebRequest GetFile(std::string url, FileDownloadOptions options);
  /// GET of a picture: the body stays in memory and goes through `decoder` when complete.
  [[nodiscard]] static WebRequest GetTexture(std::string url, Decoder decoder = {});
  /// GET of a sound file: the body stays in memory and goes through `decoder` when complete.
  [[nodiscard]] static WebRequest GetAudioClip(std::string url, Decoder decoder = {});

  WebRequest(WebRequest&& other) noexcept;
  WebRequest& operator=(WebRequest&& other) noexcept;
  ~WebRequest();

  /// Adds a request header (e.g. "Range"). False, with a log line, for a malformed field or
  /// after Send().
  [[nodiscard]] bool SetRequestHeader(std::string name, std::string value);
  /// Whole-request time limit in seconds; 0 (default) waits as long as the transfer makes
  /// progress (the connect and stall limits of the settings still apply).
  void SetTimeout(double seconds);
  /// Largest in-memory body accepted; larger ones fail as data processing errors. Defaults to
  /// the setting "web.max_body_bytes" (512 MiB).
  void SetMaxBodyBytes(std::uint64_t bytes);
  /// Replaces the body check run at completion.
  void SetDecoder(Decoder decoder);

  /// Starts the transfer on WebRequests::Current(). A request that cannot start (no pump,
  /// unsupported or refused URL, file not openable) is done at once with its error.
  void Send();
  /// Starts the transfer on `pump`.
  void Send(WebRequests& pump);
  /// Cancels a transfer in flight; it ends as a connection error "Request aborted".
  void Abort();

  [[nodiscard]] const std::string& Url() const;
  [[nodiscard]] Method GetMethod() const;
  [[nodiscard]] bool IsSent() const;
  [[nodiscard]] bool IsDone() const;
  [[nodiscard]] WebRequestResult Result() const;
  /// Done with WebRequestResult::kSuccess.
  [[nodiscard]] bool Succeeded() const;
  /// Empty unless the request failed; a protocol error reads like "HTTP/1.1 404 Not Found".
  [[nodiscard]] const std::string& Error() const;
  /// HTTP status of the final answer, 0 before one arrived; file URLs answer 200 (206 for a range).
  [[nodiscard]] long ResponseCode() const;
  /// Value of a header of the final answer (name in any case), none when absent.
  [[nodiscard]] std::optional<std::string> GetResponseHeader(std::string_view name) const;
  [[nodiscard]] const WebHeaders& ResponseHeaders() const;
  /// Body bytes received so far by this request (for a file download: bytes written by it).
  [[nodiscard]] std::uint64_t DownloadedBytes() const;
  /// 0..1 from the answer's Content-Length; 0 while unknown, 1 once done successfully.
  [[nodiscard]] float DownloadProgress() const;
  /// The in-memory body as text (UTF-8 as received).
  [[nodiscard]] std::string Text() const;
  /// The in-memory body.
  [[nodiscard]] std::span<const std::uint8_t> Bytes() const;

 private:
  explicit WebRequest(std::unique_ptr<WebTransfer> transfer);

  std::unique_ptr<WebTransfer> transfer_;
};

}  // namespace engine
