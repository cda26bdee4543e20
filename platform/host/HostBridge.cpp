#include "platform/host/HostBridge.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"

namespace engine {

int HostBridge::Poll() {
  std::string bytes;
  ReadAvailable(bytes, kMaxBytesPerPoll);
  std::vector<std::string> lines;
  TakeLines(bytes, lines);
  if (IncomingEnded() && !partial_.empty() && !discarding_) {
    // A host may end its last message with the end of input instead of a line break.
    if (partial_.back() == '\r') partial_.pop_back();
    lines.push_back(std::move(partial_));
    partial_.clear();
  }
  if (lines.empty()) return 0;
  // Delivered after framing so a handler that sends or replaces itself sees a stable state.
  const Handler handler = handler_;
  for (const std::string& line : lines) {
    if (handler) handler(line);
  }
  return static_cast<int>(lines.size());
}

void HostBridge::TakeLines(std::string_view bytes, std::vector<std::string>& lines) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    if (discarding_) {
      // The remainder of an overlong line: drop it up to its end.
    } else if (partial_.size() + piece.size() > kMaxLineBytes) {
      Log::Warning("HostBridge: dropped an incoming line longer than " + std::to_string(kMaxLineBytes) +
                   " bytes; the host must send one short message per line");
      partial_.clear();
      discarding_ = true;
    } else {
      partial_.append(piece);
    }
    if (end == std::string_view::npos) return;
    if (!discarding_) {
      if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
      lines.push_back(std::move(partial_));
    }
    partial_.clear();
    discarding_ = false;
    bytes.remove_prefix(end + 1);
  }
}

void HostBridge::Send(std::string_view message) {
  std::string line(message);
  if (line.find_first_of("\r\n") != std::string::npos) {
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    Log::Warning("HostBridge: a message to the host held line breaks; they were sent as spaces");
  }
  line.push_back('\n');
  if (!CanSend() || !WriteLine(line)) {
    Log::Warning("HostBridge: the host channel is closed; dropped the message \"" + std::string(message) +
                 "\"");
  }
}

}  // namespace engine
