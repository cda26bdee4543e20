#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/host/HostBridge.h"

namespace engine {

/// The desktop host channel: a line protocol on standard input (read without blocking)
/// and standard output. Logs go to standard error, so standard output carries messages
/// only. The descriptors are borrowed, never closed.
class StdioHostBridge final : public HostBridge {
 public:
  /// in_fd and out_fd default to standard input and output; tests pass a pipe.
  explicit StdioHostBridge(int in_fd = 0, int out_fd = 1);

  [[nodiscard]] bool CanSend() const override { return !output_closed_; }
  /// True once the incoming side reached end of file or failed.
  [[nodiscard]] bool InputClosed() const { return input_closed_; }

 protected:
  void ReadAvailable(std::string& into, std::size_t max_bytes) override;
  [[nodiscard]] bool WriteLine(std::string_view line) override;
  [[nodiscard]] bool IncomingEnded() const override { return input_closed_; }

 private:
  [[nodiscard]] bool WaitWritable() const;

  int in_fd_;
  int out_fd_;
  bool input_closed_ = false;
  bool output_closed_ = false;
};

}  // namespace engine
