#include "app/services/FileDisposeManager.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <system_error>
#include <vector>

#include "app/services/Md5.h"
#include "app/services/PartialDownloadRecord.h"
#include "platform/archive/ZipExtractor.h"
#include "platform/base/Folders.h"
#include "platform/base/Log.h"
#include "platform/core/Wait.h"

namespace fs = std::filesystem;

namespace {

/// Seconds between two measurements of a running transfer (scaled time).
constexpr float kMeasureInterval = 1.0f;

std::optional<std::uint64_t> ContentLength(const engine::WebRequest& request) {
  const std::optional<std::string> header = request.GetResponseHeader("Content-Length");
  if (!header) return std::nullopt;
  std::string_view text = *header;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::uint64_t FileLength(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

/// The URL without its query, for log lines: queries may carry credentials.
std::string LoggableUrl(std::string_view url) {
  return std::string(url.substr(0, url.find_first_of("?#")));
}

/// Replaces the file at `path` with `bytes` through a sibling temporary file, so that an
/// interrupted write never leaves a truncated file under the final name.
bool WriteWholeFile(const fs::path& path, std::span<const std::uint8_t> bytes, std::string& reason) {
  fs::path partial = path;
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      reason = "cannot write " + partial.string();
      std::error_code ignored;
      fs::remove(partial, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(partial, path, error);
  if (error) {
    reason = "cannot replace " + path.string() + ": " + error.message();
    fs::remove(partial, error);
    return false;
  }
  return true;
}

}  // namespace

// ---- resumable download ------------------------------------------------------------------

void FileDisposeManager::ResetSharedState() {
  isDecompress = isResult = isDownload = isSave = isResultMD5 = isFailed = false;
  viewProgress = 0;
  currentSize = 0;
  fileATZize.clear();
  fileZize.clear();
  extraction_started_ = false;
}

void FileDisposeManager::MarkFailed() {
  // A poller reads isDownload without isSave as failed; isResult lets it get that far.
  isResult = true;
  isDownload = true;
  isSave = false;
  isFailed = true;
}

bool FileDisposeManager::SameDownload(const DownloadInfo& a, const DownloadInfo& b) {
  return a.getUrlPath == b.getUrlPath && a.savePath == b.savePath && a.suffix == b.suffix &&
         a.isDecompressions == b.isDecompressions && a.targetZip == b.targetZip &&
         a.isVerifyMD5 == b.isVerifyMD5 && a.getUrlMD5 == b.getUrlMD5;
}

void FileDisposeManager::DownloadFile(const DownloadInfo& info, SavedCallback on_saved) {
  if (IsRoutineRunning(download)) {
    if (SameDownload(info, running_info_)) {
      // The same file again (a second tap): join the transfer under way rather than cut it
      // and resume; the newest callback is the one kept, as for any new download.
      engine::Log::Info("download of " + UrlFileName(info.getUrlPath) + " is already running; joined it");
      loadCallBack = std::move(on_saved);
      return;
    }
    // The shared state can describe one download only: the newest wins. The older transfer
    // is aborted here, before the new one opens any file, so two never write one file.
    engine::Log::Info("download of " + UrlFileName(running_info_.getUrlPath) + " stopped for " +
                      UrlFileName(info.getUrlPath));
    StopRoutine(download);
  }
  ++download_serial_;
  if (info.isVerifyMD5) StartChecksumWorker(info.getUrlMD5);
  std::error_code error;
  fs::create_directories(info.savePath, error);
  if (error)
    engine::Log::Error("cannot create the download folder " + info.savePath + ": " + error.message());
  loadCallBack = std::move(on_saved);
  ResetSharedState();
  running_info_ = info;
  download = StartRoutine(ResumableDownload(info, download_serial_));
}

void FileDisposeManager::Measure(const engine::WebRequest& transfer, std::uint64_t base,
                                 std::uint64_t total) {
  const std::uint64_t now = transfer.DownloadedBytes() + base;
  viewProgress = 0.01 + 100.0 * static_cast<double>(now) / static_cast<double>(total);
  // A transfer that restarted from byte 0 has fewer bytes than last time: no speed to show.
  const std::uint64_t delta = now >= currentSize ? now - currentSize : 0;
  currentSize = now;
  fileATZize = CountSize(now);
  if (delta != 0) currentSpeed = ToSizeStr(delta);
}

namespace {

/// The version of the file a reply describes; `size` is left to the caller.
PartialDownloadRecord DescribedBy(const engine::WebRequest& reply, const std::string& url) {
  PartialDownloadRecord record;
  record.url = url;
  record.etag = reply.GetResponseHeader("ETag").value_or("");
  record.last_modified = reply.GetResponseHeader("Last-Modified").value_or("");
  return record;
}

/// The first word of a checksum text when it is an MD5 in hexadecimal, in lower case.
std::optional<std::string> Md5Named(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return std::nullopt;
  text.remove_prefix(begin);
  const std::string_view word = text.substr(0, text.find_first_of(" \t\r\n"));
  if (word.size() != 32) return std::nullopt;
  std::string digest;
  for (const char c : word) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    digest += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return digest;
}

}  // namespace

engine::Routine FileDisposeManager::ResumableDownload(DownloadInfo info, std::uint64_t serial) {
  // A routine cut off (scene change) must not look as if it still runs; one superseded by a
  // newer download leaves the shared state to it.
  struct CutOffGuard {
    std::uint64_t serial;
    bool ended = false;
    ~CutOffGuard() {
      if (!ended && serial == download_serial_) MarkFailed();
    }
  } guard{serial};
  const std::string name = UrlFileName(info.getUrlPath);

  engine::WebRequest head = engine::WebRequest::Head(info.getUrlPath);
  head.Send();
  co_await engine::Wait::Until([&head] { return head.IsDone(); });
  if (!head.Succeeded()) {
    engine::Log::Warning("download of " + LoggableUrl(info.getUrlPath) + ": the size request failed (" +
                         head.Error() + ")");
    co_return;
  }
  isResult = true;
  isDecompress = info.isDecompressions;
  const std::optional<std::uint64_t> total = ContentLength(head);
  if (!total || *total == 0) {
    engine::Log::Error("download of " + name + ": the server sent no usable Content-Length");
    co_return;
  }
  fileZize = CountSize(*total);
  const std::optional<fs::path> temp = TempPathFor(info.savePath, info.getUrlPath);
  if (!temp) co_return;

  PartialDownloadRecord remote = DescribedBy(head, info.getUrlPath);
  remote.size = *total;
  std::uint64_t existing = FileLength(*temp);
  if (existing > 0) {
    // Only bytes of this very version of this very file may be continued.
    const std::optional<PartialDownloadRecord> kept = PartialDownloadRecord::Load(*temp);
    std::string reason = "nothing records what it belongs to";
    if (!kept || !kept->Continues(remote, reason) || existing > *total) {
      if (existing > *total) reason = "it is longer than the file";
      engine::Log::Info("download of " + name + ": the temporary file cannot be continued (" + reason +
                        "); starting over");
      PartialDownloadRecord::Discard(*temp);
      existing = 0;
    }
  }
  // Written before the first byte, so whatever the transfer leaves behind is described.
  (void)remote.Save(*temp);

  bool transferred = true;
  if (existing < *total) {
    engine::FileDownloadOptions options{.path = *temp,
                                        .mode = engine::FileWriteMode::kAppend,
                                        .write_error_bodies = false,
                                        .require_matching_range = true,
                                        .restart_on_full_body = true};
    options.expected_etag = remote.etag;
    options.expected_last_modified = remote.last_modified;
    options.expected_total = *total;
    engine::WebRequest transfer = engine::WebRequest::GetFile(info.getUrlPath, std::move(options));
    (void)transfer.SetRequestHeader("Range", "bytes=" + std::to_string(existing) + "-");
    // A server whose file changed since answers with all of it instead of the range.
    if (existing > 0) (void)transfer.SetRequestHeader("If-Range", remote.IfRangeValidator());
    transfer.Send();
    while (!transfer.IsDone()) {
      // A whole-file answer rewrote the file from its start.
      const std::uint64_t base = transfer.ResponseCode() == 200 ? 0 : existing;
      Measure(transfer, base, *total);
      co_await engine::Wait::Seconds(kMeasureInterval);
    }
    if (transfer.ResponseCode() == 200) {
      // The file now holds (the start of) whatever version this answer carried.
      PartialDownloadRecord sent = DescribedBy(transfer, info.getUrlPath);
      sent.size = ContentLength(transfer).value_or(0);
      (void)sent.Save(*temp);
    }
    transferred = transfer.Succeeded();
    if (!transferred) {
      engine::Log::Warning("download of " + name + " failed: " + transfer.Error());
    }
  }
  if (transferred && FileLength(*temp) != *total) {
    engine::Log::Error("download of " + name + ": the file has " + std::to_string(FileLength(*temp)) +
                       " bytes, the server announced " + std::to_string(*total));
    // Too long can never become right; too short is the start of a later resume.
    if (FileLength(*temp) > *total) PartialDownloadRecord::Discard(*temp);
    transferred = false;
  }
  if (!transferred) co_return;
  if (info.isVerifyMD5) {
    co_await engine::Wait::Until(
        [this] { return checksum_worker_ == nullptr || checksum_worker_->Finished(); });
    // The file stays a ".temp" unless it matched, so a retry checks it again.
    if (!MatchesServerChecksum(*temp, name)) co_return;
  }
  viewProgress = 100;
  isDownload = true;
  isSave = SaveFile(info.suffix, *temp);
  if (!isSave) co_return;
  std::error_code ignored;
  fs::remove(PartialDownloadRecord::PathFor(*temp), ignored);
  // The callback may have started another download, which now owns the shared state.
  if (serial != download_serial_) co_return;
  guard.ended = true;
  if (info.isDecompressions) Decompressions(info.targetZip);
}

bool FileDisposeManager::MatchesServerChecksum(const fs::path& temp, const std::string& name) const {
  if (checksum_worker_ == nullptr) {
    engine::Log::Error("download of " + name + ": no checksum was fetched; not saved");
    return false;
  }
  if (!checksum_worker_->CacheKept() && checksum_worker_->Result()) {
    engine::Log::Warning("download of " + name + ": the server checksum could not be cached in PKG_N");
  }
  const std::optional<std::string> checksum = checksum_worker_->Result();
  if (!checksum) {
    engine::Log::Error("download of " + name + ": the server checksum could not be fetched (" +
                       checksum_worker_->FailureReason() + "); not saved, try again");
    return false;
  }
  const std::optional<std::string> expected = Md5Named(*checksum);
  if (!expected) {
    engine::Log::Error("download of " + name +
                       ": the server's checksum reply is not a checksum; not saved, try again");
    return false;
  }
  if (GetFileMD5(temp) != expected) {
    engine::Log::Error("download of " + name + ": the file does not match the server's checksum; discarded");
    PartialDownloadRecord::Discard(temp);
    return false;
  }
  return true;
}

bool FileDisposeManager::SaveFile(const std::string& suffix, const fs::path& temp_path) {
  if (suffix.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
    engine::Log::Error("refused the file suffix \"" + suffix + "\"");
    return false;
  }
  const fs::path folder = temp_path.parent_path();
  const std::string stem = temp_path.stem().string();
  constexpr int kMaxNumberedNames = 100000;
  fs::path target = folder / (stem + suffix);
  std::error_code error;
  for (int n = 1; fs::exists(target, error) || error; ++n) {
    if (n > kMaxNumberedNames) {
      engine::Log::Error("no free name for " + stem + suffix + " in " + folder.string());
      return false;
    }
    target = folder / (stem + "(" + std::to_string(n) + ")" + suffix);
  }
  fs::rename(temp_path, target, error);
  if (error) {
    engine::Log::Error("cannot move " + temp_path.string() + " to " + target.string() + ": " +
                       error.message());
    return false;
  }
  rootPaths = target.string();
  // A copy: the callback may start another download, which replaces loadCallBack.
  if (const SavedCallback callback = loadCallBack) callback();
  return true;
}

void FileDisposeManager::Decompressions(const fs::path& target) {
  std::error_code error;
  if (!fs::exists(rootPaths, error)) {
    // Still started: the extraction then reports its failure to the poller.
    engine::Log::Error("nothing to extract at " + rootPaths);
  }
  _decompressZip = std::make_unique<DecompressZIP>();
  extraction_started_ = true;
  _decompressZip->DecompressFile(rootPaths, target, DecompressZIP::PackagePassword());
}

float FileDisposeManager::GetProgressResults(int& result) {
  if (!isDecompress) {
    result = 1;
    return 0.0f;
  }
  if (!extraction_started_ || !_decompressZip) {
    result = 0;
    return 0.0f;
  }
  return _decompressZip->GetProgressResult(result);
}

// ---- plain download and size query -------------------------------------------------------

void FileDisposeManager::BatchDownloads(BatchRequest request, std::function<void()> callback) {
  StartRoutine(PlainDownload(std::move(request), std::move(callback)));
}

engine::Routine FileDisposeManager::PlainDownload(BatchRequest batch, std::function<void()> callback) {
  batch.request.Send();
  co_await engine::Wait::Until([&batch] { return batch.request.IsDone(); });
  if (!batch.request.Succeeded()) {
    engine::Log::Error("ERROR : " + batch.request.Error());
    co_return;
  }
  if (batch.request.Bytes().empty()) {
    engine::Log::Error("Error");
    co_return;
  }
  std::string reason;
  if (!WriteWholeFile(batch.save, batch.request.Bytes(), reason)) {
    engine::Log::Error("ERROR : " + reason);
    co_return;
  }
  if (callback) callback();
}

void FileDisposeManager::GetServerFileSizes(std::string url, SizeCallback callback) {
  serverFileSize = StartRoutine(SizeQuery(std::move(url), std::move(callback)));
}

engine::Routine FileDisposeManager::SizeQuery(std::string url, SizeCallback callback) {
  engine::WebRequest head = engine::WebRequest::Head(url);
  head.Send();
  co_await engine::Wait::Until([&head] { return head.IsDone(); });
  if (!head.Succeeded()) {
    engine::Log::Warning("size request for " + LoggableUrl(url) + " failed: " + head.Error());
    co_return;
  }
  const std::optional<std::uint64_t> total = ContentLength(head);
  if (!total) {
    engine::Log::Error("size request for " + LoggableUrl(url) + ": no usable Content-Length");
    co_return;
  }
  if (callback) callback(CountSize(*total));
}

// ---- checksums and main-thread extraction ------------------------------------------------

void FileDisposeManager::StartChecksumWorker(const std::string& url) {
  tempUrl = url;
  checksum_worker_.reset();
  checksum_worker_ = std::make_unique<ServerChecksumFetch>(
      tempUrl, engine::Folders::PersistentData() / "PKG_N" / "OutsideTransmitInformation");
}

std::optional<std::string> FileDisposeManager::verifyMD5Info() const {
  return checksum_worker_ ? checksum_worker_->Result() : std::nullopt;
}

std::optional<std::string> FileDisposeManager::GetFileMD5(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Md5 digest;
  std::vector<char> chunk(1 << 16);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto count = static_cast<std::size_t>(in.gcount());
    digest.Update(std::span(reinterpret_cast<const std::uint8_t*>(chunk.data()), count));
  }
  if (in.bad()) return std::nullopt;
  return digest.FinishHex();
}

void FileDisposeManager::DecompressFile(fs::path zip_path, fs::path out_path, bool flag) {
  (void)flag;
  std::error_code error;
  if (!fs::exists(zip_path, error) && !fs::exists(out_path, error)) return;
  StartRoutine(ExtractOnMainThread(std::move(zip_path), std::move(out_path)));
}

engine::Routine FileDisposeManager::ExtractOnMainThread(fs::path zip_path, fs::path out_path) {
  engine::ZipExtractor::Progress progress;
  std::string reason;
  const engine::ZipResult result =
      engine::ZipExtractor::ExtractAll(zip_path, out_path, DecompressZIP::PackagePassword(), progress,
                                       engine::ZipLimits::FromSettings(), &reason);
  if (result != engine::ZipResult::kSuccess) {
    engine::Log::Error("cannot extract " + zip_path.filename().string() + ": " + reason);
  }
  co_return;
}
