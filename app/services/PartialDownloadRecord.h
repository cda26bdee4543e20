#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

/// What the ".temp" file of a resumable download is a part of: kept beside it as
/// "<temp>.info", so that a resume only ever continues the same version of the same file.
/// Without it a cut download would be joined to a replaced file, or to another URL that
/// happens to share its file name.
struct PartialDownloadRecord {
  std::string url;
  /// Length of the whole file in bytes.
  std::uint64_t size = 0;
  /// The server's ETag as sent (quotes and a weak "W/" prefix included); empty when none.
  std::string etag;
  /// The server's Last-Modified as sent; empty when none.
  std::string last_modified;

  /// The record file kept beside `temp`.
  [[nodiscard]] static std::filesystem::path PathFor(const std::filesystem::path& temp);
  /// The record kept beside `temp`; none (logged when it exists but is unreadable) otherwise.
  [[nodiscard]] static std::optional<PartialDownloadRecord> Load(const std::filesystem::path& temp);
  /// Writes the record beside `temp`, replacing any; false (logged) when it cannot.
  [[nodiscard]] bool Save(const std::filesystem::path& temp) const;
  /// Removes `temp` and its record; missing files are fine.
  static void Discard(const std::filesystem::path& temp);

  /// What If-Range may carry: a strong ETag, else Last-Modified; empty when neither is known
  /// (a weak ETag cannot vouch for a byte range).
  [[nodiscard]] std::string IfRangeValidator() const;
  /// Whether bytes kept under this record are a prefix of `remote`: same URL, same size and
  /// the same validator. Without any validator nothing proves it, so the answer is no;
  /// `reason` then says why.
  [[nodiscard]] bool Continues(const PartialDownloadRecord& remote, std::string& reason) const;
};
