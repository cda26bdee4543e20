#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The text channel between the embedding host application and this view. Messages are
/// short comma-separated texts, one per line in both directions. Incoming bytes are
/// outside input: lines are size-limited and framed here, so every transport shares the
/// same rules. Main thread only.
class HostBridge {
 public:
  /// Receives one complete incoming line, without its "\n" or "\r\n".
  using Handler = std::function<void(std::string_view message)>;

  /// Longest accepted incoming line, bytes; a longer line is dropped whole (logged).
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;
  /// Most bytes taken from the transport per Poll, so a flood cannot stall one frame.
  static constexpr std::size_t kMaxBytesPerPoll = 256 * 1024;

  HostBridge() = default;
  HostBridge(const HostBridge&) = delete;
  HostBridge& operator=(const HostBridge&) = delete;
  virtual ~HostBridge() = default;

  /// Replaces the receiver of incoming lines; an empty handler drops them.
  void SetHandler(Handler handler) { handler_ = std::move(handler); }

  /// Takes what has arrived without blocking and delivers each complete line to the
  /// handler, oldest first. A partial line waits for the rest, unless the incoming side has
  /// ended: then it is the last message and is delivered too. Returns the count delivered.
  int Poll();

  /// Sends one message as one line. Line breaks inside it become spaces (logged) so that
  /// one message never reads as two on the other side. A closed or failing channel logs a
  /// warning and drops the message.
  void Send(std::string_view message);

  /// False once the outgoing side is known to be closed.
  [[nodiscard]] virtual bool CanSend() const { return true; }

 protected:
  /// Appends at most max_bytes that are available now; never blocks.
  virtual void ReadAvailable(std::string& into, std::size_t max_bytes) = 0;
  /// Writes one framed line (ending in "\n"); false when it could not be written.
  [[nodiscard]] virtual bool WriteLine(std::string_view line) = 0;
  /// True once no more incoming bytes can arrive (end of file or a failed read).
  [[nodiscard]] virtual bool IncomingEnded() const { return false; }

 private:
  void TakeLines(std::string_view bytes, std::vector<std::string>& lines);

  Handler handler_;
  std::string partial_;
  /// Inside an overlong line: bytes are dropped until its end.
  bool discarding_ = false;
};

}  // namespace engine
