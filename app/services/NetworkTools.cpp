/*
 * Runs each GET or POST as a coroutine that waits for the reply and then reports success with the
 * text, or failure with kLinkFailure. The size limit is set before the request is sent.
 */
#include "app/services/NetworkTools.h"

#include "platform/base/Settings.h"
#include "platform/core/Wait.h"
#include "platform/web/Reachability.h"

namespace {

constexpr int kDefaultMaxReplyMiB = 16;

}  // namespace

std::uint64_t NetworkTools::MaxReplyBytes() {
  const int mebibytes = engine::Settings::GetInt("server.max_reply_bytes_mib", kDefaultMaxReplyMiB);
  // Zero or negative settings fall back to the default: 16 MiB gives 16777216 bytes. Widening
  // before the shift keeps large settings from overflowing an int.
  return static_cast<std::uint64_t>(mebibytes > 0 ? mebibytes : kDefaultMaxReplyMiB) << 20;
}

void NetworkTools::Get(std::string url, ReplyCallback callback) {
  StartRoutine(Send(engine::WebRequest::Get(std::move(url)), std::move(callback)));
}

void NetworkTools::Post(std::string url, const engine::WebForm& form, ReplyCallback callback) {
  StartRoutine(Send(engine::WebRequest::Post(std::move(url), form), std::move(callback)));
}

int NetworkTools::CheckingNetworkMode() const {
  return static_cast<int>(engine::Reachability::Current());
}

// Both parameters are taken by value, so they live in the coroutine frame while it is suspended.
engine::Routine NetworkTools::Send(engine::WebRequest request, ReplyCallback callback) {
  request.SetMaxBodyBytes(MaxReplyBytes());
  request.Send();
  co_await engine::Wait::Until([&request] { return request.IsDone(); });
  // The request goes with this frame, after the callback has read what it needs.
  if (!callback) co_return;
  if (request.Succeeded()) {
    callback(true, request.Text());
  } else {
    callback(false, kLinkFailure);
  }
}
