#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "platform/archive/ZipLimits.h"
#include "platform/archive/ZipResult.h"

namespace engine {

/// Extracts a ZIP archive (stored or deflated entries, optionally encrypted with the
/// traditional PKWARE scheme or AES) into a folder on a worker thread. Every entry is written
/// below the destination under its path inside the archive; an entry that would land elsewhere,
/// two entries for one path, an entry or the whole archive expanding beyond its ratio limit or
/// an archive larger than the free disk space fail the whole extraction before anything is written. AES
/// entries are decrypted by us (keys derived once per entry) and checked against their
/// authentication code as they are written: one that does not match fails the whole extraction.
///
/// The entries are written into a staging folder beside the destination, which takes the
/// destination's place in one step once all of them are complete (FolderSwap): a failure, a
/// cancel or the end of the process at any moment leaves the old contents or the new ones,
/// never a mix. Files of the destination that the archive does not name are kept. The main thread polls the
/// atomic counters and the result. Destroying a running extractor cancels it and waits for the worker.
class ZipExtractor {
 public:
  /// Counters shared between the worker and the pollers.
  struct Progress {
    std::atomic<std::uint64_t> bytes_done{0};   ///< Uncompressed bytes written so far.
    std::atomic<std::uint64_t> bytes_total{0};  ///< Known once the directory has been read.
    std::atomic<std::uint64_t> entries_done{0};
    std::atomic<std::uint64_t> entries_total{0};
    std::atomic<bool> cancel{false};
  };

  ZipExtractor() = default;
  ~ZipExtractor();
  ZipExtractor(const ZipExtractor&) = delete;
  ZipExtractor& operator=(const ZipExtractor&) = delete;

  /// Sum of the uncompressed sizes of all entries in bytes, read from the directory on the
  /// calling thread; 0 when the archive cannot be read.
  [[nodiscard]] static std::uint64_t TotalUncompressedSize(const std::filesystem::path& archive);

  /// Extracts on the calling thread. `password` empty means none. `reason` (optional) receives
  /// a readable explanation of a failure.
  [[nodiscard]] static ZipResult ExtractAll(const std::filesystem::path& archive,
                                            const std::filesystem::path& destination,
                                            const std::string& password, Progress& progress,
                                            const ZipLimits& limits, std::string* reason = nullptr);

  /// Starts extracting on a worker thread and returns at once. False (and nothing started)
  /// while a previous extraction of this object is still running.
  [[nodiscard]] bool Start(std::filesystem::path archive, std::filesystem::path destination,
                           std::string password = {}, ZipLimits limits = ZipLimits::FromSettings());

  [[nodiscard]] std::uint64_t BytesDone() const { return progress_.bytes_done.load(); }
  [[nodiscard]] std::uint64_t BytesTotal() const { return progress_.bytes_total.load(); }
  [[nodiscard]] std::uint64_t EntriesDone() const { return progress_.entries_done.load(); }
  [[nodiscard]] std::uint64_t EntriesTotal() const { return progress_.entries_total.load(); }
  /// kPending while running (or before Start); the outcome afterwards. The first poll that sees
  /// a failure logs it once, on the polling thread.
  [[nodiscard]] ZipResult Result() const;
  /// Why the extraction failed; empty while pending or after success.
  [[nodiscard]] std::string FailureReason() const;
  /// Asks the worker to stop at the next chunk; the result becomes kCancelled.
  void Cancel() { progress_.cancel = true; }
  /// Waits for the worker (returns at once when it has ended or never started).
  void Join();

 private:
  Progress progress_;
  std::atomic<int> result_{static_cast<int>(ZipResult::kPending)};
  mutable std::mutex reason_mutex_;
  std::string reason_;
  mutable bool failure_logged_ = false;
  std::thread worker_;
};

}  // namespace engine
