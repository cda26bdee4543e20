#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace engine {

/// Header or form field as received, in arrival order.
using HttpField = std::pair<std::string, std::string>;

/// One request as the test server received it.
struct RecordedRequest {
  std::string method;
  std::string path;   ///< Decoded path without the query.
  std::string query;  ///< Raw text after '?', empty when none.
  std::string body;   ///< Raw body.
  std::vector<HttpField> headers;
  std::vector<HttpField> form;  ///< Decoded x-www-form-urlencoded body fields, in order.

  /// Value of the first header named `name` (case-insensitive), none when absent.
  [[nodiscard]] std::optional<std::string> Header(std::string_view name) const;
  /// Decoded value of the first body form field named `name`, none when absent.
  [[nodiscard]] std::optional<std::string> FormValue(std::string_view name) const;
  /// Decoded value of the first query field named `name`, none when absent.
  [[nodiscard]] std::optional<std::string> QueryValue(std::string_view name) const;
};

/// What a registered route answers.
struct TestHttpResponse {
  int status = 200;
  std::string body;
  std::string content_type = "text/plain";
  std::vector<HttpField> headers = {};

  /// 200 with body as "application/json".
  [[nodiscard]] static TestHttpResponse Json(std::string body) {
    return TestHttpResponse{200, std::move(body), "application/json"};
  }
};

/// Misbehaviour injected on one path, for both routes and served content.
enum class HttpFault {
  kNone,
  kCutMidBody,            ///< Announces the full length, sends half, closes the connection.
  kFullInsteadOfPartial,  ///< Ignores Range: 200 with the whole body.
  kWrongContentRange,     ///< 206 whose Content-Range does not start where the Range asked.
  kServerError,           ///< 500 with a short text body.
  kSlowBody,              ///< Body in 1 KiB chunks with a pause before each.
  kMalformedJson,         ///< 200 with a truncated JSON object.
  kNoValidators,          ///< Served content without ETag and Last-Modified.
  kIgnoresIfRange,        ///< Served content answers Range even when If-Range does not match.
};

/// HTTP server on a loopback port chosen by the OS, for tests and benchmarks. Serves routes
/// registered as lambdas and static content (GET and HEAD, single byte ranges), injects
/// faults per path and records every request. Handlers run on the server's threads.
class TestHttpServer {
 public:
  using Handler = std::function<TestHttpResponse(const RecordedRequest&)>;

  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  /// Binds 127.0.0.1 on a free port and starts serving. False when binding failed.
  [[nodiscard]] bool Start();
  /// Stops serving and joins the server thread; slow bodies in progress are cut. Idempotent.
  void Stop();

  [[nodiscard]] int Port() const { return port_; }
  /// "http://127.0.0.1:<port>".
  [[nodiscard]] std::string BaseUrl() const;
  /// BaseUrl() + path (path starts with '/').
  [[nodiscard]] std::string Url(std::string_view path) const;

  /// Answers `method` ("GET", "POST", "HEAD", ...) on exactly `path` with `handler`.
  void Route(std::string method, std::string path, Handler handler);
  /// Serves `content` on GET and HEAD of `path`, honouring "Range: bytes=a-" and "bytes=a-b".
  /// Each call is a new version of the file with its own ETag and Last-Modified; a Range
  /// with an If-Range that names neither gets the whole file (200).
  void ServeContent(std::string path, std::string content,
                    std::string content_type = "application/octet-stream");
  /// Like ServeContent with `size` bytes of PatternByte, streamed without holding them.
  void ServeGenerated(std::string path, std::uint64_t size);
  /// The ETag of the content served on `path`; empty when none is served there.
  [[nodiscard]] std::string ETagOf(const std::string& path) const;
  /// The byte at `offset` of generated content.
  [[nodiscard]] static std::uint8_t PatternByte(std::uint64_t offset);

  /// Injects `fault` on `path` (kNone clears it).
  void SetFault(const std::string& path, HttpFault fault);
  /// Pause before each chunk of a kSlowBody answer. Default 50 ms.
  void SetSlowBodyDelay(std::chrono::milliseconds delay) { slow_delay_ms_ = delay.count(); }

  /// Copy of every request received so far, in arrival order.
  [[nodiscard]] std::vector<RecordedRequest> Requests() const;
  /// The requests received for `path`.
  [[nodiscard]] std::vector<RecordedRequest> RequestsTo(std::string_view path) const;
  void ClearRequests();

 private:
  struct Content {
    std::shared_ptr<const std::string> bytes;  // null for generated content
    std::uint64_t size = 0;
    std::string content_type;
    std::string etag = {};
    std::string last_modified = {};
  };
  /// Gives `content` the validators of a new version.
  void Version(Content& content);

  void Dispatch(const httplib::Request& request, httplib::Response& response);
  void ServeStatic(const RecordedRequest& request, const Content& content, HttpFault fault,
                   httplib::Response& response);
  void SetBody(httplib::Response& response, const Content& content, std::uint64_t offset,
               std::uint64_t length, HttpFault fault);
  [[nodiscard]] HttpFault FaultFor(const std::string& path) const;

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<long long> slow_delay_ms_{50};

  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, Handler> routes_;
  std::map<std::string, Content> contents_;
  std::map<std::string, HttpFault> faults_;
  std::vector<RecordedRequest> requests_;
  std::uint64_t versions_ = 0;
};

}  // namespace engine
