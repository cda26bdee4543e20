#pragma once

#include <filesystem>
#include <string>

#include "platform/archive/ZipExtractor.h"

/// Extracts one password-protected ZIP archive into a folder on a worker thread; the main
/// thread polls a percentage and a result code (0 running, 1 done, any other value failed,
/// see engine::ZipResult). Entries that would land outside the destination fail the whole
/// extraction before anything is written, and the destination's files are replaced only once
/// every entry has been extracted whole (engine::ZipExtractor). While an extraction has not
/// succeeded, a marker file (kPendingMarker) in the destination records that the folder may
/// still hold the previous package, so an extraction that failed or was cut off by the end of
/// the process can be recognised and done again.
/// Destroying the object cancels a running extraction and waits for its worker.
class DecompressZIP {
 public:
  static constexpr const char* kPendingMarker = ".extracting";
  static constexpr const char* kPasswordSetting = "archive.package_password";

  DecompressZIP() = default;
  DecompressZIP(const DecompressZIP&) = delete;
  DecompressZIP& operator=(const DecompressZIP&) = delete;

  /// Reads the archive's total size on this thread, then starts the worker and returns.
  /// One extraction per object: a second call is refused with a log line.
  void DecompressFile(const std::filesystem::path& archive, const std::filesystem::path& destination,
                      const std::string& password);
  /// Percent of the archive's bytes written (0 when its size is unknown, 100 once done) and
  /// the result code in `result`. Joins the worker and clears the marker once done.
  [[nodiscard]] float GetProgressResult(int& result);

  /// The archive password of the built-in and the downloaded packages: the setting
  /// kPasswordSetting, by default the deployment's shared package password. Never logged.
  [[nodiscard]] static std::string PackagePassword();
  /// True when an extraction into `destination` started and has not succeeded.
  [[nodiscard]] static bool IsExtractionPending(const std::filesystem::path& destination);

 private:
  engine::ZipExtractor threadDF;
  /// Total uncompressed size in bytes, the base of the percentage.
  double sum = 0;
  std::filesystem::path destination_;
  bool started_ = false;
  bool finished_ = false;
};
