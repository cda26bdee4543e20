#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// The package archive: folders zipped into one archive, every entry deflated and encrypted
/// with AES-256 under the package password. The archive is made again only when the files
/// it would hold changed (their names and contents are summed up in a file beside it), since
/// the encryption's random salt makes no two archives alike. The summary lives outside the
/// archive's folder, so that the folder holds only what the application reads.
class PackageArchive {
 public:
  struct Folder {
    std::filesystem::path path;
    /// Where its files go inside the archive ("" the root, else e.g. "voice").
    std::string prefix;
  };

  /// False (logged) when a folder is missing, a file cannot be read or the archive not
  /// written; a half-written archive never takes the name.
  [[nodiscard]] static bool Write(const std::filesystem::path& archive, const std::filesystem::path& summary,
                                  const std::vector<Folder>& folders, const std::string& password);
};
