#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

/// Where a file download starts writing.
enum class FileWriteMode {
  kAppend,    ///< After the file's current content (the file is created when missing).
  kTruncate,  ///< From an empty file.
};

/// How a file download stores what the server sends. The status and headers of the answer
/// are known before the first body byte is written, so these checks never touch the file
/// when they refuse an answer.
struct FileDownloadOptions {
  std::filesystem::path path;
  FileWriteMode mode = FileWriteMode::kAppend;
  /// Also write the bodies of answers with a status of 400 or above. Off: such a body is
  /// dropped and the file keeps its content.
  bool write_error_bodies = false;
  /// Append only a 206 whose Content-Range starts at the file's current size, or a 200 to an
  /// empty file; any other answer fails as a data processing error with the file untouched.
  bool require_matching_range = false;
  /// With require_matching_range: a 200 carrying the whole body replaces the file's content
  /// instead of failing.
  bool restart_on_full_body = false;
  /// With require_matching_range: the version the appended range must belong to. A 206 whose
  /// ETag or Last-Modified differs from a non-empty value here, or whose Content-Range names
  /// a total other than a non-zero expected_total, is of another version of the file and
  /// fails as a data processing error with the file untouched.
  std::string expected_etag;
  std::string expected_last_modified;
  std::uint64_t expected_total = 0;
};

}  // namespace engine
