#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/framework/SingletonMono.h"
#include "app/services/BatchRequest.h"
#include "app/services/DecompressZIP.h"
#include "app/services/DownloadInfo.h"
#include "app/services/ServerChecksumFetch.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"
#include "platform/web/WebRequest.h"

/// The download service, with three kinds of transfer run as routines on its scene object:
/// - a resumable download of one file into a folder (DownloadFile): HEAD for the size, then a
///   ranged GET appended to "<URL file stem>.temp", which then takes its final name (with
///   "(n)" added when the name is taken) and may be extracted; screens poll the shared state
///   below every frame. Beside the ".temp" file a PartialDownloadRecord names the URL, size
///   and version (ETag, else Last-Modified) its bytes belong to: a resume sends If-Range and
///   happens only when all of them still hold, otherwise the download starts over. A file is
///   saved only at exactly the announced length and, when a checksum is asked for, only when
///   the server's checksum could be read and matches (anything else is a failed download);
/// - a plain download whose whole body is written to a path (BatchDownloads);
/// - a size query that hands back the Content-Length as a size text (GetServerFileSizes).
/// The routines end with the scene; the shared state is process-wide and keeps its values
/// until the next DownloadFile. Main thread only.
///
/// How a poller reads the shared state, in this order: isResult false: waiting for the
/// server; isResult true and isDownload false: transferring (viewProgress, currentSpeed);
/// isDownload and isSave: saved, extraction running or done (GetProgressResults); isDownload
/// without isSave: failed (isFailed is then set too). Every failure, including a failed size
/// request, a missing size, a refused or cut transfer and a routine cut off by the end of its
/// scene, ends in that failed state; the ".temp" file keeps what arrived for a later resume.
class FileDisposeManager : public ManagerTools::SingletonMono<FileDisposeManager> {
 public:
  using SavedCallback = std::function<void()>;
  using SizeCallback = std::function<void(const std::string& size_text)>;

  // Shared state of the most recent resumable download.
  /// Full path of the last saved file.
  static inline std::string rootPaths;
  /// The most recent resumable download routine.
  static inline engine::RoutineHandle download;
  /// Called when a file has been saved, before isSave is set and before extraction starts.
  static inline SavedCallback loadCallBack;
  /// The extraction started after the last save.
  static inline std::unique_ptr<DecompressZIP> _decompressZip;
  /// Last measured transfer speed (ToSizeStr); empty until the first measurement.
  static inline std::string currentSpeed;
  /// Bytes of the file present at the last measurement, resumed part included.
  static inline std::uint64_t currentSize = 0;
  /// Total size of the file as CountSize text.
  static inline std::string fileZize;
  /// Bytes present at the last measurement as CountSize text.
  static inline std::string fileATZize;
  /// Progress in percent; 100 once the transfer ended without error.
  static inline double viewProgress = 0;
  /// The transfer has ended (with a ".temp" file, or failed).
  static inline bool isDownload = false;
  /// The ".temp" file has been given its final name.
  static inline bool isSave = false;
  /// Reset with the others; nothing sets it.
  static inline bool isResultMD5 = false;
  /// The server answered the size request (also set when the download failed, so that a
  /// poller moves on to the failed state).
  static inline bool isResult = false;
  /// The current download asked for extraction.
  static inline bool isDecompress = false;
  /// The current download failed.
  static inline bool isFailed = false;

  /// Checksum URL handed to the checksum worker.
  std::string tempUrl;
  /// The most recently started size query routine.
  engine::RoutineHandle serverFileSize;
  /// Never used.
  std::function<void()> errorCallBack;

  /// Starts a resumable download (see the class comment); `on_saved` replaces loadCallBack
  /// (none clears it). Two transfers never write one file: the same download asked again
  /// while it runs joins it (only the callback is replaced, progress goes on); any other
  /// stops the running one first (its ".temp" file stays for a later resume).
  void DownloadFile(const DownloadInfo& info, SavedCallback on_saved = {});
  /// Starts a plain download: on success with a non-empty body the body replaces the file at
  /// request.save and `callback` runs; failures are logged ("ERROR : " + error) and never
  /// call back.
  void BatchDownloads(BatchRequest request, std::function<void()> callback = {});
  /// HEAD of `url`; on success calls back with CountSize(Content-Length). Failures are logged
  /// and call nothing back.
  void GetServerFileSizes(std::string url, SizeCallback callback);

  /// viewProgress.
  [[nodiscard]] static float GetDownloadProgress() { return static_cast<float>(viewProgress); }
  /// Without extraction: result 1 and 0 at once. Otherwise the extraction's percentage and
  /// code (0 until it has started, 1 done, other values failed).
  [[nodiscard]] static float GetProgressResults(int& result);
  [[nodiscard]] static const std::string& GetCurrentSpeed() { return currentSpeed; }
  [[nodiscard]] static const std::string& GetDownloadFileZize() { return fileZize; }
  [[nodiscard]] static const std::string& GetDownloadFileATZize() { return fileATZize; }
  [[nodiscard]] static bool GetisDownload() { return isDownload; }
  [[nodiscard]] static bool GetisSave() { return isSave; }
  [[nodiscard]] static bool GetisResultMD5() { return isResultMD5; }
  [[nodiscard]] static bool GetResult() { return isResult; }
  [[nodiscard]] static const std::string& GetSavePath() { return rootPaths; }
  /// What the checksum worker read; none before it finished or after it failed.
  [[nodiscard]] std::optional<std::string> verifyMD5Info() const;

  /// Runs a caller's routine on this object.
  engine::RoutineHandle StartIE(engine::Routine routine) { return StartRoutine(std::move(routine)); }
  void StopIE(engine::RoutineHandle routine) { StopRoutine(routine); }

  /// Bytes as "512.00 B", "1.50 KB", "5.00 MB" (two decimals); empty from 1 GiB on.
  [[nodiscard]] static std::string CountSize(std::uint64_t bytes);
  /// Bytes per second as "--", "512B /s", "1.5KB /s", "3MB /s", "1.25GB /s".
  [[nodiscard]] static std::string ToSizeStr(std::uint64_t bytes_per_second);
  /// Moves the temp file to its folder as stem + suffix, or stem + "(n)" + suffix with the
  /// first n from 1 whose name is free; sets rootPaths and calls loadCallBack. False (the
  /// temp file stays) when the move fails or the suffix would leave the folder.
  [[nodiscard]] static bool SaveFile(const std::string& suffix, const std::filesystem::path& temp_path);
  /// Starts extracting rootPaths into `target` with the package password (DecompressZIP).
  static void Decompressions(const std::filesystem::path& target);
  /// Lower-case hexadecimal MD5 of the file's content; none when it cannot be read.
  [[nodiscard]] static std::optional<std::string> GetFileMD5(const std::filesystem::path& path);
  /// When either path exists, extracts the archive with the package password in a routine
  /// on the main thread. `flag` is ignored.
  void DecompressFile(std::filesystem::path zip_path, std::filesystem::path out_path, bool flag);

  /// The file name of a URL: the last segment of its path, without query or fragment, not
  /// decoded ("https://h/a/lesson.mp4?x=1" gives "lesson.mp4").
  [[nodiscard]] static std::string UrlFileName(std::string_view url);
  /// savePath/<URL file name without extension>.temp; none (logged) when that name is empty
  /// or could name anything but a file of that folder.
  [[nodiscard]] static std::optional<std::filesystem::path> TempPathFor(const std::string& save_path,
                                                                        std::string_view url);

 protected:
  void Awaken() override {}

 private:
  engine::Routine ResumableDownload(DownloadInfo info, std::uint64_t serial);
  [[nodiscard]] static bool SameDownload(const DownloadInfo& a, const DownloadInfo& b);
  engine::Routine PlainDownload(BatchRequest request, std::function<void()> callback);
  engine::Routine SizeQuery(std::string url, SizeCallback callback);
  engine::Routine ExtractOnMainThread(std::filesystem::path zip_path, std::filesystem::path out_path);
  static void ResetSharedState();
  /// Records one measurement of a running transfer whose file had `base` bytes before it.
  static void Measure(const engine::WebRequest& transfer, std::uint64_t base, std::uint64_t total);
  static void MarkFailed();
  void StartChecksumWorker(const std::string& url);
  /// Whether `temp` matches the checksum the worker fetched; logs why not. A mismatching file
  /// is discarded; one that could not be checked stays for a retry.
  [[nodiscard]] bool MatchesServerChecksum(const std::filesystem::path& temp, const std::string& name) const;

  /// The extraction in _decompressZip belongs to the current download.
  static inline bool extraction_started_ = false;
  /// Counts resumable downloads started; a routine whose number is not the latest no longer
  /// owns the shared state.
  static inline std::uint64_t download_serial_ = 0;
  /// What the running resumable download fetches.
  DownloadInfo running_info_;
  std::unique_ptr<ServerChecksumFetch> checksum_worker_;
};
