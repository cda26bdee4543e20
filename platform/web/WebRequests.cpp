/*
 * Carries out HTTP and file requests on the calling thread, using libcurl's multi interface for
 * sockets and stdio for file URLs. Start opens the body's file if there is one, chooses the route
 * by URL scheme and lists the transfer; no body bytes move until Pump. Pump begins a new epoch and
 * deadline in the shared PumpBudget, drives the sockets, then reads the files, and both routes end
 * in WebTransfer::Finish. The lists hold plain pointers, so a listed transfer has to be removed
 * before it is destroyed.
 */
#include "platform/web/WebRequests.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/World.h"
#include "platform/web/FileUrl.h"
#include "platform/web/WebTransfer.h"

namespace engine {
namespace {

// Live standalone pumps, newest last: the ambient pump, like the current world.
std::vector<WebRequests*>& StandalonePumps() {
  static std::vector<WebRequests*> pumps;
  return pumps;
}

// Size of local_buffer_, which all local transfers of a pump share because they are read one after
// another.
constexpr std::size_t kLocalChunkBytes = 64 * 1024;
constexpr float kDefaultBudgetMs = 0.5f;
// Applies to one answer at a time, since OnHeaderLine clears the stored headers at every status
// line.
constexpr std::size_t kMaxResponseHeaderBytes = 256 * 1024;
// Typed long because curl_easy_setopt is variadic and reads numeric options as long.
constexpr long kMaxRedirects = 8;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && WebHeaders::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Returns a view into the caller's buffer, so the result lives only as long as that buffer. Line
// ends are stripped at the back only; an all-blank text becomes empty.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

std::size_t HeaderBytes(const WebHeaders& headers) {
  std::size_t total = 0;
  for (const auto& [name, value] : headers.Fields()) total += name.size() + value.size();
  return total;
}

// libcurl calls this for each header line, with no terminating null, hence the explicit length.
// Returning anything but that length aborts the transfer. The blank line that closes the headers
// has no colon and falls through as accepted.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<WebTransfer*>(user);
  const size_t length = size * count;
  const std::string_view line = Trim(std::string_view(data, length));
  if (StartsWithNoCase(line, "HTTP/")) {
    // Each answer of a redirect chain starts over; the last one is the one reported.
    transfer.response_headers.Clear();
    transfer.status_line = std::string(line);
    const std::size_t space = line.find(' ');
    long status = 0;
    if (space != std::string_view::npos) {
      // For "HTTP/1.1 404 Not Found" the first space is at 8, so the three characters from 9 give
      // 404. If they are not digits, status stays 0.
      const std::string_view code = line.substr(space + 1, 3);
      std::from_chars(code.data(), code.data() + code.size(), status);
    }
    transfer.status = status;
    transfer.expected_length = -1;
    return length;
  }
  const std::size_t colon = line.find(':');
  if (colon != std::string_view::npos && colon > 0) {
    // Checked before adding, so the stored headers never grow past the limit. The incoming line
    // counts with its colon and inner blanks.
    if (HeaderBytes(transfer.response_headers) + line.size() > kMaxResponseHeaderBytes) {
      transfer.Refuse(WebRequestResult::kDataProcessingError, "Response headers exceed the size limit");
      return 0;
    }
    transfer.response_headers.Add(std::string(Trim(line.substr(0, colon))),
                                  std::string(Trim(line.substr(colon + 1))));
  }
  return length;
}

// The first chunk of a transfer in each epoch passes whatever the clock says, so a slow frame or a
// busy neighbour cannot starve it. Later chunks in the same epoch pass only until the deadline.
bool OverBudget(WebTransfer& transfer) {
  if (!transfer.budget) return false;
  if (transfer.last_epoch != transfer.budget->epoch) {
    transfer.last_epoch = transfer.budget->epoch;
    return false;
  }
  return transfer.budget->Expired();
}

size_t OnBodyBytes(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<WebTransfer*>(user);
  const size_t length = size * count;
  if (OverBudget(transfer)) {
    // The chunk stays with the transport and comes again once the next pump resumes us.
    transfer.paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  // A refused body returns 0, which libcurl takes as a write error and ends the transfer.
  return transfer.AcceptBody(data, length) ? length : 0;
}

// Zero and negative settings give the fallback, because libcurl reads 0 as "use the default" or
// "switched off" for these options.
long SettingSeconds(std::string_view key, int fallback) {
  const int value = Settings::GetInt(key, fallback);
  return value > 0 ? value : fallback;
}

// Both constructors call this before curl_multi_init, so the global setup precedes any handle
// however many pumps are made.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// "bytes=<n>-" only: what resumable downloads send; other forms read the whole file.
std::optional<std::uint64_t> OpenRangeStart(const WebHeaders& headers) {
  const auto range = headers.Get("Range");
  if (!range) return std::nullopt;
  std::string_view text = Trim(*range);
  if (!text.starts_with("bytes=") || !text.ends_with("-")) return std::nullopt;
  // "bytes=500-" has 10 characters, so 3 are taken from position 6: "500". The two tests above
  // need at least the 7 characters of "bytes=-", so the subtraction cannot wrap.
  text = text.substr(6, text.size() - 7);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "bytes=0-99,200-" stops at the first dash and is
  // rejected, as are an empty start and a value too large for 64 bits.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

WebRequests::WebRequests() : budget_(std::make_unique<PumpBudget>()), standalone_(true) {
  // A steady clock counted from construction, so changes to the system time do not move the
  // deadline.
  budget_->now = [start = std::chrono::steady_clock::now()] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  SetPumpBudgetMs(Settings::GetFloat("web.pump_budget_ms", kDefaultBudgetMs));
  InitialiseCurlOnce();
  multi_ = curl_multi_init();
  local_buffer_.resize(kLocalChunkBytes);
  StandalonePumps().push_back(this);
}

WebRequests::WebRequests(World& world) : budget_(std::make_unique<PumpBudget>()) {
  // The world outlives its services, and its clock with it.
  budget_->now = [&clock = world.Times().GetClock()] { return clock.Elapsed(); };
  SetPumpBudgetMs(Settings::GetFloat("web.pump_budget_ms", kDefaultBudgetMs));
  InitialiseCurlOnce();
  multi_ = curl_multi_init();
  local_buffer_.resize(kLocalChunkBytes);
  (void)world.AddHook(Stage::EarlyUpdate, [this, alive = alive_] {
    // The flag is tested before this is touched; the hook's own shared_ptr copy keeps the flag
    // readable after the destructor has cleared it.
    if (*alive) Pump();
  });
}

WebRequests::~WebRequests() {
  for (WebTransfer* transfer : network_) {
    // libcurl wants every easy handle detached before curl_multi_cleanup, and detaching first
    // means no callback can reach the transfer while it finishes.
    curl_multi_remove_handle(multi_, transfer->easy);
    transfer->Finish(WebRequestResult::kConnectionError, "Request aborted");
  }
  for (WebTransfer* transfer : local_)
    transfer->Finish(WebRequestResult::kConnectionError, "Request aborted");
  network_.clear();
  local_.clear();
  curl_multi_cleanup(multi_);
  *alive_ = false;
  // Erased by value, so standalone pumps may be destroyed in any order.
  if (standalone_) std::erase(StandalonePumps(), this);
}

WebRequests* WebRequests::Current() {
  if (!StandalonePumps().empty()) return StandalonePumps().back();
  if (World* world = World::CurrentOrNull()) return &world->Service<WebRequests>();
  return nullptr;
}

void WebRequests::Start(WebTransfer& transfer) {
  transfer.sent = true;
  if (transfer.sink == BodySink::kFile) {
    // O_APPEND puts each write at the end of the file, so without kTruncate a download continues
    // what is already there. This runs before the scheme is examined: a request refused for its
    // URL has still created the file.
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC |
                      (transfer.file_options.mode == FileWriteMode::kTruncate ? O_TRUNC : 0);
    // Created on sending, as an empty file if need be, so callers can tell a started
    // download from one that never began.
    transfer.file_fd = ::open(transfer.file_options.path.c_str(), flags, 0644);
    if (transfer.file_fd < 0) {
      // Read at once, before building strings or logging can change errno.
      const std::string reason = std::strerror(errno);
      Log::Error("Cannot open " + transfer.file_options.path.string() + " for a download: " + reason);
      transfer.FailAtStart(WebRequestResult::kDataProcessingError,
                           "Cannot open " + transfer.file_options.path.string() + ": " + reason);
      return;
    }
  }
  if (FileUrl::IsFileUrl(transfer.url)) {
    StartLocal(transfer);
  } else if (StartsWithNoCase(transfer.url, "http://") || StartsWithNoCase(transfer.url, "https://")) {
    StartNetwork(transfer);
  } else {
    Log::Error("Unsupported URL scheme: " + transfer.url);
    transfer.FailAtStart(WebRequestResult::kConnectionError, "Unsupported URL scheme");
  }
}

// libcurl keeps the address of the transfer and of its error buffer, so the transfer must not move
// while its handle is attached. It joins network_ only after the multi handle has accepted it;
// earlier failures leave the list untouched.
void WebRequests::StartNetwork(WebTransfer& transfer) {
  CURL* easy = curl_easy_init();
  if (!easy) {
    transfer.FailAtStart(WebRequestResult::kConnectionError, "Cannot create a transfer");
    return;
  }
  transfer.easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error_buffer);
  // Keeps libcurl from using signals for timeouts, which would affect the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are held to the same schemes, so an answer cannot lead a web request to a file URL.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "DriveField/0.1");
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 32L * 1024L);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBodyBytes);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, SettingSeconds("web.connect_timeout_s", 30));
  // A transfer that stops moving is cut after the stall time instead of waiting forever.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, SettingSeconds("web.stall_timeout_s", 60));
  // A timeout of 2 becomes 2000 ms for the whole transfer. With 0 or less, only the connect and
  // stall limits apply.
  if (transfer.timeout_s > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.timeout_s * 1000.0));
  }
  switch (transfer.method) {
    case WebRequest::Method::kHead:
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
      break;
    case WebRequest::Method::kPost:
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // The explicit size lets a body contain null bytes. libcurl does not copy POSTFIELDS, so
      // post_body must stay unchanged until the transfer ends.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.post_body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.post_body.c_str());
      break;
    case WebRequest::Method::kGet:
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
      break;
  }
  for (const auto& [name, value] : transfer.request_headers.Fields()) {
    // libcurl reads "Name:" with nothing after it as an order to drop that header; "Name;" is its
    // form for sending one with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    transfer.header_list = curl_slist_append(transfer.header_list, line.c_str());
  }
  // Without this, large POST bodies wait for a "100 Continue" the server may never send.
  if (transfer.method == WebRequest::Method::kPost) {
    transfer.header_list = curl_slist_append(transfer.header_list, "Expect:");
  }
  // The list is not copied either, so it stays in the transfer for as long as the handle uses it.
  if (transfer.header_list) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.header_list);

  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    transfer.FailAtStart(WebRequestResult::kConnectionError, "Cannot start the transfer");
    return;
  }
  transfer.pump = this;
  transfer.budget = budget_.get();
  network_.push_back(&transfer);
}

// Answers a file URL in HTTP terms, with a status line, length and range headers, so callers can
// treat both routes alike. Only the preparation happens here; PumpLocal reads the bytes and
// completes the request.
void WebRequests::StartLocal(WebTransfer& transfer) {
  const auto path = FileUrl::Resolve(transfer.url);
  if (!path) {
    Log::Warning("Refused a file URL outside the application's folders: " + transfer.url);
    transfer.FailAtStart(WebRequestResult::kConnectionError, "File URL outside the application's folders");
    return;
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(*path, error)) {
    transfer.FailAtStart(WebRequestResult::kConnectionError, "Cannot read file " + path->string());
    return;
  }
  transfer.local_file = std::fopen(path->c_str(), "rbe");
  if (!transfer.local_file) {
    transfer.FailAtStart(WebRequestResult::kConnectionError, "Cannot read file " + path->string());
    return;
  }
  const std::uint64_t size = std::filesystem::file_size(*path, error);
  if (error) {
    transfer.FailAtStart(WebRequestResult::kConnectionError, "Cannot read file " + path->string());
    return;
  }
  std::uint64_t first = 0;
  transfer.status = 200;
  transfer.status_line = "HTTP/1.1 200 OK";
  if (const auto start = OpenRangeStart(transfer.request_headers);
      start && transfer.method != WebRequest::Method::kHead) {
    if (*start >= size && size > 0) {
      transfer.status = 416;
      transfer.status_line = "HTTP/1.1 416 Range Not Satisfiable";
      transfer.response_headers.Add("Content-Range", "bytes */" + std::to_string(size));
      transfer.pump = this;
      local_.push_back(&transfer);
      transfer.local_remaining = 0;
      return;
    }
    first = *start;
    if (size > 0) {
      transfer.status = 206;
      transfer.status_line = "HTTP/1.1 206 Partial Content";
      // Starting at 200 in a 1000-byte file gives "bytes 200-999/1000"; the end is inclusive,
      // hence size - 1. Content-Length is then 800.
      transfer.response_headers.Add(
          "Content-Range",
          "bytes " + std::to_string(first) + "-" + std::to_string(size - 1) + "/" + std::to_string(size));
    }
  }
  if (first > 0 && ::fseeko(transfer.local_file, static_cast<off_t>(first), SEEK_SET) != 0) {
    transfer.FailAtStart(WebRequestResult::kConnectionError, "Cannot read file " + path->string());
    return;
  }
  transfer.response_headers.Add("Content-Length", std::to_string(size - first));
  // HEAD reports the length but has nothing to read, so the next PumpLocal finishes it at once.
  transfer.local_remaining = transfer.method == WebRequest::Method::kHead ? 0 : size - first;
  transfer.pump = this;
  local_.push_back(&transfer);
}

// Erasing from both lists spares the caller knowing the route; the list without the transfer is
// unchanged. libcurl rejects removing a handle from inside its own callbacks, so this must not be
// reached from OnHeaderLine or OnBodyBytes.
void WebRequests::Remove(WebTransfer& transfer) {
  if (transfer.easy) curl_multi_remove_handle(multi_, transfer.easy);
  std::erase(network_, &transfer);
  std::erase(local_, &transfer);
  transfer.pump = nullptr;
}

void WebRequests::SetPumpBudgetMs(double milliseconds) {
  if (milliseconds > 0) budget_ms_ = milliseconds;
}

// The new epoch grants each network transfer its one free chunk, and the deadline is set before
// any work: 0.5 ms means now plus 0.0005 s. Both must be in place before PumpNetwork, whose
// callbacks read them.
void WebRequests::Pump() {
  ++budget_->epoch;
  budget_->deadline_s = budget_->now() + budget_ms_ / 1000.0;
  PumpNetwork();
  PumpLocal();
}

void WebRequests::PumpNetwork() {
  if (network_.empty()) return;
  for (WebTransfer* transfer : network_) {
    if (!transfer->paused) continue;
    // Cleared before resuming, because curl_easy_pause may deliver the held chunk before it
    // returns, and OnBodyBytes may then set the flag again.
    transfer->paused = false;
    curl_easy_pause(transfer->easy, CURLPAUSE_CONT);
  }
  int running = 0;
  curl_multi_perform(multi_, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The message is valid only until its handle is removed, so the handle and result are copied
    // out first.
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;
    WebTransfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
    curl_multi_remove_handle(multi_, easy);
    if (!transfer) continue;
    // Taken off the list before Finish, so code run by Finish no longer sees it in ActiveCount.
    // The loop keeps no position in network_, so new requests may be appended meanwhile.
    std::erase(network_, transfer);
    std::string failure;
    // The error buffer holds the more specific text when libcurl filled it. An HTTP error such as
    // 404 is still CURLE_OK here, so failure stays empty and the status carries the news.
    if (code != CURLE_OK)
      failure = transfer->error_buffer[0] ? transfer->error_buffer : curl_easy_strerror(code);
    transfer->Finish(WebRequestResult::kConnectionError, failure);
  }
}

void WebRequests::PumpLocal() {
  for (std::size_t i = 0; i < local_.size();) {
    WebTransfer& transfer = *local_[i];
    bool finished = transfer.local_remaining == 0;
    std::string failure;
    // A local file has nothing to wait for: read whole in one pump, not paced by the frame
    // budget, which only delayed whoever waits for it (the first start's package copy took
    // about a second of frames). Bodies kept in memory stay capped by their limit.
    while (!finished) {
      // The minimum is taken in 64 bits before narrowing. A 150000-byte file is read as 65536,
      // 65536 and 18928 bytes.
      const std::size_t want =
          static_cast<std::size_t>(std::min<std::uint64_t>(transfer.local_remaining, local_buffer_.size()));
      const std::size_t got = std::fread(local_buffer_.data(), 1, want, transfer.local_file);
      // Bytes were still expected, so reading none means the file shrank after it was measured or
      // the read failed; without this exit the loop would never end.
      if (got == 0) {
        failure = "File ended early";
        finished = true;
      } else if (!transfer.AcceptBody(local_buffer_.data(), got)) {
        finished = true;
      } else {
        transfer.local_remaining -= got;
        finished = transfer.local_remaining == 0;
      }
    }
    if (finished) {
      // Erasing moves the next transfer into slot i, so i is not advanced. The reference names the
      // transfer itself, not the slot, and remains valid for Finish. Indexing also tolerates
      // local_ growing during that call.
      local_.erase(local_.begin() + static_cast<std::ptrdiff_t>(i));
      transfer.Finish(WebRequestResult::kConnectionError, failure);
    } else {
      ++i;
    }
  }
}

}  // namespace engine
