#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Makes a bundle file from a source folder (README.md, "Source folders"): the folder's
/// manifest.json names every asset and its file; text glTF meshes are converted to binary
/// glTF, every other file is packed as it is. The result is read back with the bundle
/// reader and every asset loaded before the file is put in place, so a bundle the writer
/// made is one the reader takes. Main thread only (templates are checked in a World).
class BundleWriter {
 public:
  struct Result {
    bool ok = false;
    /// Why it failed, or what was worth noting (files left out).
    std::vector<std::string> messages;
  };

  /// Builds output from folder. Nothing is left at output when it fails.
  [[nodiscard]] static Result Build(const std::filesystem::path& folder, const std::filesystem::path& output);
};

}  // namespace engine
