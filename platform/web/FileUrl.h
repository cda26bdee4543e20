#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

/// file:// URLs, confined to the application's own folders.
class FileUrl {
 public:
  /// True when `url` starts with "file://" (scheme in any case).
  [[nodiscard]] static bool IsFileUrl(std::string_view url);
  /// The local path a file URL names ("file:///a/b", "file://localhost/a/b", or "file://" +
  /// a path as callers build it); none for another host or a relative path.
  [[nodiscard]] static std::optional<std::filesystem::path> ToPath(std::string_view url);
  /// Folders file URLs may read: the setting "web.file_roots" (folders separated by ';'),
  /// or when it is empty the persistent data, streaming assets and built-in resources folders.
  [[nodiscard]] static std::vector<std::filesystem::path> AllowedRoots();
  /// The resolved path ("..", "." and links followed) when it lies inside an allowed root;
  /// none otherwise.
  [[nodiscard]] static std::optional<std::filesystem::path> Resolve(std::string_view url);
};

}  // namespace engine
