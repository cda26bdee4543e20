/*
 * Implements the handle callers use for one web request; the state itself lives in a
 * heap-allocated WebTransfer. A factory fills the transfer, Send hands it to a pump by reference,
 * and the accessors read back what has been stored in it. Because the transfer keeps its address
 * when the handle moves, the pump's reference stays good. Destruction and assignment take a
 * transfer off its pump before freeing it. A moved-from request holds no transfer and may just be
 * destroyed or assigned to.
 */
#include "platform/web/WebRequest.h"

#include <charconv>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/web/WebRequests.h"
#include "platform/web/WebTransfer.h"

namespace engine {
namespace {

// 512 * 1048576 = 536870912 bytes.
constexpr std::uint64_t kDefaultMaxBodyBytes = 512ull << 20;

std::uint64_t DefaultMaxBodyBytes() {
  const std::string text = Settings::GetString("web.max_body_bytes");
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number: "12MB" stops early at 'M', "-5" doesn't parse as unsigned,
  // and zero or an overflowing value is turned down too.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0) {
    if (!text.empty())
      Log::Warning("web.max_body_bytes is not a positive number: \"" + text + "\"; using 512 MiB");
    return kDefaultMaxBodyBytes;
  }
  return value;
}

std::unique_ptr<WebTransfer> MakeTransfer(WebRequest::Method method, std::string url, BodySink sink) {
  auto transfer = std::make_unique<WebTransfer>();
  transfer->method = method;
  transfer->url = std::move(url);
  transfer->sink = sink;
  // Read for each new request, so a changed setting affects requests made afterwards.
  transfer->max_body_bytes = DefaultMaxBodyBytes();
  return transfer;
}

}  // namespace

WebRequest::WebRequest(std::unique_ptr<WebTransfer> transfer) : transfer_(std::move(transfer)) {}

WebRequest::WebRequest(WebRequest&& other) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    // The old transfer is freed by the next assignment, so its pump must let go of it first.
    if (transfer_ && transfer_->pump) transfer_->pump->Remove(*transfer_);
    transfer_ = std::move(other.transfer_);
  }
  return *this;
}

WebRequest::~WebRequest() {
  // transfer_ is null after a move; pump is null while no pump holds the transfer.
  if (transfer_ && transfer_->pump) transfer_->pump->Remove(*transfer_);
}

WebRequest WebRequest::Get(std::string url) {
  return WebRequest(MakeTransfer(Method::kGet, std::move(url), BodySink::kMemory));
}

WebRequest WebRequest::Post(std::string url, const WebForm& form) {
  auto transfer = MakeTransfer(Method::kPost, std::move(url), BodySink::kMemory);
  // Encoded here, so later changes to the form don't reach this request.
  transfer->post_body = form.Encode();
  return WebRequest(std::move(transfer));
}

WebRequest WebRequest::Head(std::string url) {
  return WebRequest(MakeTransfer(Method::kHead, std::move(url), BodySink::kNone));
}

WebRequest WebRequest::GetFile(std::string url, FileDownloadOptions options) {
  auto transfer = MakeTransfer(Method::kGet, std::move(url), BodySink::kFile);
  transfer->file_options = std::move(options);
  return WebRequest(std::move(transfer));
}

WebRequest WebRequest::GetTexture(std::string url, Decoder decoder) {
  auto transfer = MakeTransfer(Method::kGet, std::move(url), BodySink::kMemory);
  transfer->decoder = std::move(decoder);
  return WebRequest(std::move(transfer));
}

WebRequest WebRequest::GetAudioClip(std::string url, Decoder decoder) {
  auto transfer = MakeTransfer(Method::kGet, std::move(url), BodySink::kMemory);
  transfer->decoder = std::move(decoder);
  return WebRequest(std::move(transfer));
}

bool WebRequest::SetRequestHeader(std::string name, std::string value) {
  if (transfer_->sent) {
    Log::Error("SetRequestHeader(\"" + name + "\") after Send(): set headers before sending");
    return false;
  }
  if (!WebHeaders::IsValidField(name, value)) {
    Log::Error("Refused malformed request header \"" + name + "\"");
    return false;
  }
  // Adds without replacing: setting the same name twice sends both fields.
  transfer_->request_headers.Add(std::move(name), std::move(value));
  return true;
}

void WebRequest::SetTimeout(double seconds) {
  // Negative values and NaN fail the comparison and become 0, meaning no limit.
  transfer_->timeout_s = seconds > 0 ? seconds : 0;
}

void WebRequest::SetMaxBodyBytes(std::uint64_t bytes) {
  transfer_->max_body_bytes = bytes;
}

void WebRequest::SetDecoder(Decoder decoder) {
  transfer_->decoder = std::move(decoder);
}

void WebRequest::Send() {
  WebRequests* pump = WebRequests::Current();
  if (!pump) {
    // Checked before the error so that a repeated Send doesn't log a second failure.
    if (transfer_->sent) return;
    Log::Error("WebRequest::Send() without a web request pump: create an engine::WebRequests first");
    transfer_->FailAtStart(WebRequestResult::kConnectionError, "No web request pump");
    return;
  }
  Send(*pump);
}

void WebRequest::Send(WebRequests& pump) {
  if (transfer_->sent) {
    Log::Warning("WebRequest sent twice: " + transfer_->url);
    return;
  }
  pump.Start(*transfer_);
}

void WebRequest::Abort() {
  // Without a pump there is nothing in flight, so an unsent request stays unsent.
  if (!transfer_->pump) return;
  // Taken off the pump before the result is set, so the pump no longer advances a transfer that
  // has ended.
  transfer_->pump->Remove(*transfer_);
  transfer_->Finish(WebRequestResult::kConnectionError, "Request aborted");
}

const std::string& WebRequest::Url() const {
  return transfer_->url;
}
WebRequest::Method WebRequest::GetMethod() const {
  return transfer_->method;
}
bool WebRequest::IsSent() const {
  return transfer_->sent;
}
bool WebRequest::IsDone() const {
  return transfer_->done;
}
WebRequestResult WebRequest::Result() const {
  return transfer_->result;
}
bool WebRequest::Succeeded() const {
  return transfer_->result == WebRequestResult::kSuccess;
}
const std::string& WebRequest::Error() const {
  return transfer_->error;
}
long WebRequest::ResponseCode() const {
  return transfer_->status;
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  return transfer_->response_headers.Get(name);
}

const WebHeaders& WebRequest::ResponseHeaders() const {
  return transfer_->response_headers;
}
std::uint64_t WebRequest::DownloadedBytes() const {
  return transfer_->received;
}

float WebRequest::DownloadProgress() const {
  if (transfer_->done && Succeeded()) return 1.0f;
  // Covers both an unknown length and an empty body, and avoids dividing by zero.
  if (transfer_->expected_length <= 0) return 0.0f;
  const double ratio =
      static_cast<double>(transfer_->received) / static_cast<double>(transfer_->expected_length);
  // 250 of 1000 bytes give 0.25; the cap holds the value at 1 if more arrives than announced.
  return static_cast<float>(ratio < 1.0 ? ratio : 1.0);
}

std::string WebRequest::Text() const {
  return std::string(transfer_->body.begin(), transfer_->body.end());
}

std::span<const std::uint8_t> WebRequest::Bytes() const {
  // A view into the transfer's own buffer, so it must not outlive the request; Text makes a copy
  // instead.
  return transfer_->body;
}

}  // namespace engine
