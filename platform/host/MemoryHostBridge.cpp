/*
 * Replaces the transport with a byte string that polls consume from the front and a list to which
 * sends append.
 */
#include "platform/host/MemoryHostBridge.h"

#include <algorithm>

namespace engine {

void MemoryHostBridge::InjectLine(std::string_view message) {
  incoming_.append(message);
  incoming_.push_back('\n');
}

std::vector<std::string> MemoryHostBridge::TakeSent() {
  std::vector<std::string> taken;
  taken.swap(sent_);
  return taken;
}

void MemoryHostBridge::ReadAvailable(std::string& into, std::size_t max_bytes) {
  // Bytes beyond the limit stay queued for a later poll.
  const std::size_t count = std::min(max_bytes, incoming_.size());
  into.append(incoming_, 0, count);
  incoming_.erase(0, count);
}

bool MemoryHostBridge::WriteLine(std::string_view line) {
  // Send added this line end; records hold the bare message.
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  sent_.emplace_back(line);
  return true;
}

}  // namespace engine
