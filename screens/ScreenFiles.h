#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Local files the screens derive from server data: cache paths named after a URL's file,
/// and the swap of a staged package folder into place.
class ScreenFiles {
 public:
  ScreenFiles() = delete;

  /// folder + "/" + the file name of url; none (logged) when the URL names no plain file
  /// (empty, ".", "..", or a name with a separator), so a server text never picks a path
  /// outside folder.
  [[nodiscard]] static std::optional<std::string> CachePath(const std::string& folder, std::string_view url);
  /// Empties folder (the folder itself stays); false (logged) when something stayed.
  static bool ClearFolder(const std::string& folder);
  /// Replaces the content of target with the content of staged, then removes staged. false
  /// (logged) when staged is missing or empty, or a move failed; target is then untouched
  /// when staged was missing or empty.
  static bool SwapInStaged(const std::string& staged, const std::string& target);
};
