#pragma once

#include <filesystem>

namespace engine {

/// The application's folders. Each is a setting ("folders.persistent_data",
/// "folders.streaming_assets", "folders.resources"); the defaults are the user's data
/// directory for persistent data and the shipped data folder for the read-only two.
class Folders {
 public:
  /// Writable per-user data; created on first use.
  [[nodiscard]] static std::filesystem::path PersistentData();
  /// Read-only files shipped beside the application (packages, resource map, bundles).
  [[nodiscard]] static std::filesystem::path StreamingAssets();
  /// Read-only built-in resources addressed by path without extension.
  [[nodiscard]] static std::filesystem::path BuiltinResources();
  /// True when `path` lies inside one of the three folders after resolving "..", "." and links.
  [[nodiscard]] static bool IsInsideApplicationFolders(const std::filesystem::path& path);
  /// True when `path` resolves inside `root`.
  [[nodiscard]] static bool IsInside(const std::filesystem::path& path, const std::filesystem::path& root);
};

}  // namespace engine
