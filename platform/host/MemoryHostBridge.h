#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/HostBridge.h"

namespace engine {

/// An in-memory host channel for tests: incoming bytes are injected, sent lines recorded.
class MemoryHostBridge final : public HostBridge {
 public:
  /// Queues one incoming message; its line end is added.
  void InjectLine(std::string_view message);
  /// Queues raw incoming bytes as a transport would deliver them (partial lines allowed).
  void InjectBytes(std::string_view bytes) { incoming_.append(bytes); }

  /// Messages sent so far, oldest first, without their line ends.
  [[nodiscard]] const std::vector<std::string>& Sent() const { return sent_; }
  /// Returns the sent messages and forgets them.
  [[nodiscard]] std::vector<std::string> TakeSent();

  /// Simulates a host that stopped listening: later sends are dropped.
  void CloseOutput() { output_closed_ = true; }
  [[nodiscard]] bool CanSend() const override { return !output_closed_; }

 protected:
  void ReadAvailable(std::string& into, std::size_t max_bytes) override;
  [[nodiscard]] bool WriteLine(std::string_view line) override;

 private:
  std::string incoming_;
  std::vector<std::string> sent_;
  bool output_closed_ = false;
};

}  // namespace engine
