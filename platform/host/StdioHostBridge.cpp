#include "platform/host/StdioHostBridge.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/base/Log.h"

namespace engine {
namespace {

/// How long a write waits for a full pipe to drain before the message is given up, ms.
constexpr int kWriteWaitMs = 200;

/// Blocks SIGPIPE for the calling thread while alive and swallows one raised meanwhile,
/// so a host that closed its end turns into EPIPE instead of ending the process. The
/// process-wide disposition is left alone: other code may rely on it.
class ScopedSigpipeBlock {
 public:
  ScopedSigpipeBlock() {
    sigemptyset(&pipe_set_);
    sigaddset(&pipe_set_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_set_, &old_set_);
  }
  ~ScopedSigpipeBlock() {
    if (!was_pending_) {
      const timespec no_wait{0, 0};
      while (sigtimedwait(&pipe_set_, nullptr, &no_wait) > 0) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_set_, nullptr);
  }
  ScopedSigpipeBlock(const ScopedSigpipeBlock&) = delete;
  ScopedSigpipeBlock& operator=(const ScopedSigpipeBlock&) = delete;

 private:
  sigset_t pipe_set_{};
  sigset_t old_set_{};
  bool was_pending_ = false;
};

}  // namespace

StdioHostBridge::StdioHostBridge(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}

void StdioHostBridge::ReadAvailable(std::string& into, std::size_t max_bytes) {
  std::array<char, 16 * 1024> chunk{};
  while (!input_closed_ && into.size() < max_bytes) {
    // poll before read keeps the descriptor in blocking mode: O_NONBLOCK on standard
    // input would leak into the shared terminal or the parent's pipe.
    pollfd request{in_fd_, POLLIN, 0};
    const int ready = ::poll(&request, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    const std::size_t want = std::min(chunk.size(), max_bytes - into.size());
    const ssize_t got = ::read(in_fd_, chunk.data(), want);
    if (got > 0) {
      into.append(chunk.data(), static_cast<std::size_t>(got));
    } else if (got == 0) {
      input_closed_ = true;
      Log::Info("HostBridge: the host closed standard input; no more messages will arrive");
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      return;
    } else {
      input_closed_ = true;
      Log::Warning(std::string("HostBridge: reading standard input failed: ") + std::strerror(errno));
    }
  }
}

bool StdioHostBridge::WaitWritable() const {
  pollfd request{out_fd_, POLLOUT, 0};
  return ::poll(&request, 1, kWriteWaitMs) > 0 && (request.revents & POLLOUT) != 0;
}

bool StdioHostBridge::WriteLine(std::string_view line) {
  const ScopedSigpipeBlock no_sigpipe;
  while (!line.empty()) {
    const ssize_t written = ::write(out_fd_, line.data(), line.size());
    if (written > 0) {
      line.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitWritable()) continue;
    if (written < 0 && errno == EPIPE) {
      output_closed_ = true;
      Log::Warning("HostBridge: the host closed standard output");
    } else {
      Log::Warning(std::string("HostBridge: writing standard output failed: ") + std::strerror(errno));
    }
    return false;
  }
  return true;
}

}  // namespace engine
