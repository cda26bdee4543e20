// Debian ships cpp-httplib as a compiled library built with these options; the header must
// see the same ones or the shared structures disagree in layout.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT

#include "tests/support/TestHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

namespace engine {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kSlowChunkBytes = 1024;
// Ends inside an open array, so a JSON parser meets the end of input with three brackets unclosed.
constexpr const char* kMalformedJson = R"({"msg":{"code":0,"info":"ok"},"data":{"list":[)";

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Sizes are compared first because this std::equal reads as many characters of b as a
           // has. The casts keep bytes above 127 from reaching std::tolower as negative values,
           // which is undefined.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A percent sign without two hex digits after it is kept, so no input fails: "a+b%21" becomes "a
// b!" and "100%" stays "100%".
std::string FormDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Pairs are split before decoding, so an encoded "&" or "=" stays inside its value.
// "a=1&&b&c=x%3Dy" gives a with "1", b with an empty value and c with "x=y"; the empty pair is
// dropped.
std::vector<HttpField> ParseForm(std::string_view body) {
  std::vector<HttpField> fields;
  while (!body.empty()) {
    const std::size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    const std::size_t eq = pair.find('=');
    if (!pair.empty()) {
      fields.emplace_back(FormDecode(pair.substr(0, eq)),
                          eq == std::string_view::npos ? std::string() : FormDecode(pair.substr(eq + 1)));
    }
    if (amp == std::string_view::npos) break;
    body.remove_prefix(amp + 1);
  }
  return fields;
}

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;  // inclusive
};

// Single ranges only ("bytes=a-", "bytes=a-b", "bytes=-n"); none when absent or unusable.
std::optional<ByteRange> ParseRange(std::string_view header, std::uint64_t size) {
  constexpr std::string_view kPrefix = "bytes=";
  if (header.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  header.remove_prefix(kPrefix.size());
  const std::size_t dash = header.find('-');
  if (dash == std::string_view::npos || header.find(',') != std::string_view::npos) return std::nullopt;
  const std::string_view a = header.substr(0, dash);
  const std::string_view b = header.substr(dash + 1);
  // Succeeds only when from_chars consumes the whole text, so an empty string, a sign, trailing
  // characters or a number beyond 64 bits is refused.
  auto parse = [](std::string_view text, std::uint64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
  };
  ByteRange range;
  std::uint64_t value = 0;
  if (a.empty()) {
    if (!parse(b, value) || value == 0 || size == 0) return std::nullopt;
    // With size 100, "bytes=-30" gives 70 to 99, and "bytes=-500" gives everything instead of
    // wrapping below zero.
    range.first = value >= size ? 0 : size - value;
    range.last = size - 1;
    return range;
  }
  if (!parse(a, range.first)) return std::nullopt;
  // The test for zero keeps size - 1 from wrapping. A first beyond the end is not refused here, so
  // the caller must compare it with the size before computing a length.
  range.last = size == 0 ? 0 : size - 1;
  if (!b.empty()) {
    if (!parse(b, value) || value < range.first) return std::nullopt;
    range.last = std::min(range.last, value);
  }
  return range;
}

}  // namespace

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsNoCase(key, name)) return value;
  }
  return std::nullopt;
}

std::optional<std::string> RecordedRequest::FormValue(std::string_view name) const {
  for (const auto& [key, value] : form) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::optional<std::string> RecordedRequest::QueryValue(std::string_view name) const {
  // The vector from ParseForm is a temporary that lives until the loop ends, so the value can be
  // moved out of it.
  for (auto& [key, value] : ParseForm(query)) {
    if (key == name) return std::move(value);
  }
  return std::nullopt;
}

TestHttpServer::TestHttpServer() : server_(std::make_unique<httplib::Server>()) {
  // One catch-all handler serves every registered method, so routes are looked up in Dispatch and
  // can change while the server runs. cpp-httplib passes HEAD requests to the Get handlers.
  auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
    Dispatch(request, response);
  };
  server_->Get(".*", dispatch);
  server_->Post(".*", dispatch);
  server_->Put(".*", dispatch);
  server_->Delete(".*", dispatch);
  server_->set_keep_alive_max_count(100);
}

TestHttpServer::~TestHttpServer() {
  Stop();
}

bool TestHttpServer::Start() {
  if (thread_.joinable()) return true;
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  stopping_ = false;
  // listen_after_bind blocks until the server is stopped, hence the thread. The port is already
  // bound, so port_ is set before the thread starts.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // The listening thread may be slow to start on a loaded machine; a minute still ends a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return server_->is_running();
}

void TestHttpServer::Stop() {
  // Set before the join, so that a body provider that is asleep or between chunks gives up instead
  // of sending the rest while Stop waits.
  stopping_ = true;
  // Nothing to join before Start or after an earlier Stop, which lets the destructor call Stop
  // again.
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

std::string TestHttpServer::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string TestHttpServer::Url(std::string_view path) const {
  return BaseUrl() + std::string(path);
}

void TestHttpServer::Route(std::string method, std::string path, Handler handler) {
  const std::lock_guard lock(mutex_);
  // Registering the same method and path again replaces the handler.
  routes_[{std::move(method), std::move(path)}] = std::move(handler);
}

void TestHttpServer::ServeContent(std::string path, std::string content, std::string content_type) {
  const std::lock_guard lock(mutex_);
  // Read before the move: the braces below are evaluated left to right, so content has already
  // been moved from when the size is placed.
  const std::uint64_t size = content.size();
  Content served{
      std::make_shared<const std::string>(std::move(content)), size, std::move(content_type), {}, {}};
  Version(served);
  contents_[std::move(path)] = std::move(served);
}

void TestHttpServer::ServeGenerated(std::string path, std::uint64_t size) {
  const std::lock_guard lock(mutex_);
  // The null pointer marks generated content, whose bytes SetBody computes from their offsets.
  Content served{nullptr, size, "application/octet-stream", {}, {}};
  Version(served);
  contents_[std::move(path)] = std::move(served);
}

std::string TestHttpServer::ETagOf(const std::string& path) const {
  const std::lock_guard lock(mutex_);
  const auto found = contents_.find(path);
  return found == contents_.end() ? std::string() : found->second.etag;
}

void TestHttpServer::Version(Content& content) {
  // Callers hold mutex_, which guards the counter. The quotes belong to the tag, since If-Range is
  // compared with it character by character: a third version of 100 bytes gets "v3-100", quotes
  // included.
  const std::uint64_t version = ++versions_;
  content.etag = "\"v" + std::to_string(version) + "-" + std::to_string(content.size) + "\"";
  // One second apart, so that no two versions share a date.
  const std::time_t when = static_cast<std::time_t>(1704067200 + version);
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  content.last_modified = text;
}

// Byte 131072 is 50 (131072 % 251) ^ 2 (2 & 0x5a) = 48. SetBody computes the same pattern
// incrementally, so the two must change together.
std::uint8_t TestHttpServer::PatternByte(std::uint64_t offset) {
  // A period of 251 (prime) keeps misplaced ranges from lining up by accident.
  return static_cast<std::uint8_t>((offset % 251) ^ ((offset >> 16) & 0x5a));
}

void TestHttpServer::SetFault(const std::string& path, HttpFault fault) {
  const std::lock_guard lock(mutex_);
  if (fault == HttpFault::kNone) {
    faults_.erase(path);
  } else {
    faults_[path] = fault;
  }
}

std::vector<RecordedRequest> TestHttpServer::Requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<RecordedRequest> TestHttpServer::RequestsTo(std::string_view path) const {
  const std::lock_guard lock(mutex_);
  std::vector<RecordedRequest> matching;
  for (const auto& request : requests_) {
    if (request.path == path) matching.push_back(request);
  }
  return matching;
}

void TestHttpServer::ClearRequests() {
  const std::lock_guard lock(mutex_);
  requests_.clear();
}

// Reads faults_ without locking: the caller must hold mutex_, and locking it again here would
// deadlock, as std::mutex is not recursive.
HttpFault TestHttpServer::FaultFor(const std::string& path) const {
  const auto it = faults_.find(path);
  return it == faults_.end() ? HttpFault::kNone : it->second;
}

void TestHttpServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
  // The library slices any answer to the parsed Range on its own, which would hide the
  // faults injected here; this server handles ranges itself. The request object is not
  // const where the library owns it.
  const_cast<httplib::Request&>(request).ranges.clear();

  RecordedRequest recorded;
  recorded.method = request.method;
  recorded.path = request.path;
  if (const std::size_t mark = request.target.find('?'); mark != std::string::npos) {
    recorded.query = request.target.substr(mark + 1);
  }
  recorded.body = request.body;
  for (const auto& [key, value] : request.headers) recorded.headers.emplace_back(key, value);
  if (const auto type = recorded.Header("Content-Type");
      type && type->find("application/x-www-form-urlencoded") != std::string::npos) {
    recorded.form = ParseForm(recorded.body);
  }

  // Copied out under the lock and used after its release, so a handler may call Route or Requests
  // without deadlock and a slow one does not hold up other requests. A copied Content shares its
  // bytes, so a later ServeContent does not disturb an answer in progress.
  Handler handler;
  std::optional<Content> content;
  HttpFault fault = HttpFault::kNone;
  {
    const std::lock_guard lock(mutex_);
    requests_.push_back(recorded);
    fault = FaultFor(recorded.path);
    // HEAD is treated as GET unless the path has a HEAD route of its own. Routes win over served
    // content, which answers no other method.
    const std::string method = recorded.method == "HEAD" && !routes_.count({"HEAD", recorded.path})
                                   ? std::string("GET")
                                   : recorded.method;
    if (const auto it = routes_.find({method, recorded.path}); it != routes_.end()) {
      handler = it->second;
    } else if (const auto found = contents_.find(recorded.path);
               found != contents_.end() && (method == "GET")) {
      content = found->second;
    }
  }

  // Comes before the lookup results are used, so it also applies to a path where nothing is
  // registered.
  if (fault == HttpFault::kServerError) {
    response.status = 500;
    response.set_content("injected server error", "text/plain");
    return;
  }
  if (content) {
    ServeStatic(recorded, *content, fault, response);
    return;
  }
  if (!handler) {
    response.status = 404;
    response.set_content("not found", "text/plain");
    return;
  }
  TestHttpResponse answer = handler(recorded);
  // The handler has already run, so its side effects and extra headers remain.
  if (fault == HttpFault::kMalformedJson) {
    answer.status = 200;
    answer.body = kMalformedJson;
    answer.content_type = "application/json";
  }
  response.status = answer.status;
  for (const auto& [key, value] : answer.headers) response.set_header(key, value);
  auto shared = std::make_shared<const std::string>(std::move(answer.body));
  const Content body{shared, shared->size(), answer.content_type};
  SetBody(response, body, 0, body.size, fault);
}

void TestHttpServer::ServeStatic(const RecordedRequest& request, const Content& content, HttpFault fault,
                                 httplib::Response& response) {
  response.set_header("Accept-Ranges", "bytes");
  const bool validators = fault != HttpFault::kNoValidators;
  if (validators) {
    response.set_header("ETag", content.etag);
    response.set_header("Last-Modified", content.last_modified);
  }
  std::uint64_t first = 0;
  std::uint64_t length = content.size;
  auto range_header = request.Header("Range");
  // If content of 100 bytes is served a second time, a client still sending "v1-100" meets
  // "v2-100", so its Range is dropped and it gets everything. Under kNoValidators nothing can
  // match.
  if (const auto if_range = request.Header("If-Range"); if_range && fault != HttpFault::kIgnoresIfRange) {
    const bool matches = validators && (*if_range == content.etag || *if_range == content.last_modified);
    if (!matches) range_header.reset();
  }
  if (range_header && fault != HttpFault::kFullInsteadOfPartial) {
    const auto range = ParseRange(*range_header, content.size);
    // Covers a start past the end, empty content and headers ParseRange refuses. Returning here
    // also keeps the length below from wrapping.
    if (!range || range->first >= content.size) {
      response.status = 416;
      response.set_header("Content-Range", "bytes */" + std::to_string(content.size));
      return;
    }
    first = range->first;
    length = range->last - range->first + 1;
    // Only the header is shifted: for "bytes=50-" of 100 bytes it claims 57-106/100 while the body
    // still holds bytes 50 to 99.
    const std::uint64_t claimed = fault == HttpFault::kWrongContentRange ? first + 7 : first;
    response.status = 206;
    response.set_header("Content-Range", "bytes " + std::to_string(claimed) + "-" +
                                             std::to_string(claimed + length - 1) + "/" +
                                             std::to_string(content.size));
  } else if (fault == HttpFault::kWrongContentRange) {
    // With no Range in effect, 100 bytes go out from the start as "bytes 7-106/107". The claimed
    // span is as long as the body, so comparing lengths alone does not reveal the fault.
    response.status = 206;
    response.set_header("Content-Range", "bytes 7-" + std::to_string(content.size + 6) + "/" +
                                             std::to_string(content.size + 7));
  } else {
    response.status = 200;
  }
  if (fault == HttpFault::kMalformedJson) {
    auto shared = std::make_shared<const std::string>(kMalformedJson);
    SetBody(response, Content{shared, shared->size(), "application/json"}, 0, shared->size(), fault);
    return;
  }
  SetBody(response, content, first, length, fault);
}

void TestHttpServer::SetBody(httplib::Response& response, const Content& content, std::uint64_t offset,
                             std::uint64_t length, HttpFault fault) {
  if (length == 0) {
    response.set_content("", content.content_type);
    return;
  }
  // The full length is still announced below; only the provider stops early. Of 5 bytes it sends
  // 2, of 1 byte none.
  const std::uint64_t cut_at = fault == HttpFault::kCutMidBody ? length / 2 : length;
  const std::size_t chunk = fault == HttpFault::kSlowBody ? kSlowChunkBytes : kChunkBytes;
  const bool slow = fault == HttpFault::kSlowBody;
  // The provider runs after this function has returned; its copy of the pointer keeps the bytes
  // alive even if the path gets new content.
  auto bytes = content.bytes;
  response.set_content_provider(
      static_cast<std::size_t>(length), content.content_type,
      [this, bytes, offset, cut_at, chunk, slow](std::size_t at, std::size_t remaining,
                                                 httplib::DataSink& sink) {
        if (stopping_ || at >= cut_at) return false;  // closes the connection mid-body
        if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(slow_delay_ms_.load()));
        // Stop may have been called during the pause.
        if (stopping_) return false;
        // The check above keeps cut_at - at from wrapping. A cut body of 200000 bytes goes out as
        // 65536, then 34464, and the call at 100000 returns false.
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>({remaining, chunk, cut_at - at}));
        if (bytes) return sink.write(bytes->data() + offset + at, count);
        // Incremental form of PatternByte: the server must outpace the client being measured.
        std::string generated(count, '\0');
        // Counted from the start of the content, not of the range, so a partial answer matches the
        // same part of a full one.
        std::uint64_t position = offset + at;
        std::uint64_t cycle = position % 251;
        for (std::size_t i = 0; i < count; ++i, ++position) {
          generated[i] = static_cast<char>(cycle ^ ((position >> 16) & 0x5a));
          // Keeps cycle equal to position % 251 without a division per byte.
          if (++cycle == 251) cycle = 0;
        }
        return sink.write(generated.data(), count);
      });
}

}  // namespace engine
