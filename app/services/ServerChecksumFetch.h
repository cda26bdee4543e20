#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

/// Fetches the start of a server checksum text on a worker thread: after 500 ms it requests
/// the URL (http or https only), keeps at most the first 256 bytes of the reply and writes
/// them to `output` as a cache. The text read stands whether or not the cache could be
/// written. Destroying the object cancels the request and waits for the worker.
class ServerChecksumFetch {
 public:
  static constexpr std::size_t kMaxBytes = 256;

  /// Starts the worker at once.
  ServerChecksumFetch(std::string url, std::filesystem::path output);
  ~ServerChecksumFetch();
  ServerChecksumFetch(const ServerChecksumFetch&) = delete;
  ServerChecksumFetch& operator=(const ServerChecksumFetch&) = delete;

  /// The text read; none while running and after a failure.
  [[nodiscard]] std::optional<std::string> Result() const;
  [[nodiscard]] bool Finished() const { return finished_.load(); }
  /// Whether the text read was also written to `output` (false while running).
  [[nodiscard]] bool CacheKept() const { return cache_kept_.load(); }
  /// Why no text was read (the HTTP status or the transfer's error); empty otherwise.
  [[nodiscard]] std::string FailureReason() const;

 private:
  void Run();
  [[nodiscard]] std::optional<std::string> Fetch(std::string& failure);

  const std::string url_;
  const std::filesystem::path output_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::string> result_;
  std::string failure_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> cache_kept_{false};
  std::thread worker_;
};
