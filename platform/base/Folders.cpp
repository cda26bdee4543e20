/*
 * Works out the application's data folders, each from a setting with a built-in default, and tests
 * whether a path lies within them.
 */
#include "platform/base/Folders.h"

#include <cstdlib>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"

#ifndef DF_DEFAULT_DATA_DIR
// Must be a string literal, since the defaults below join it to a suffix at compile time.
#define DF_DEFAULT_DATA_DIR "data"
#endif

namespace engine {
namespace {

// A variable that is set but empty counts as unset, and the temporary folder is the last resort.
std::filesystem::path UserDataHome() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share";
  return std::filesystem::temp_directory_path();
}

}  // namespace

std::filesystem::path Folders::PersistentData() {
  std::filesystem::path path =
      Settings::GetString("folders.persistent_data", (UserDataHome() / "drivefield").string());
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // A folder that already exists is no error. On failure the path is still returned, so callers
  // can get one that does not exist.
  if (error) Log::Error("cannot create the persistent data folder " + path.string() + ": " + error.message());
  return path;
}

std::filesystem::path Folders::StreamingAssets() {
  return Settings::GetString("folders.streaming_assets", DF_DEFAULT_DATA_DIR "/StreamingAssets");
}

std::filesystem::path Folders::BuiltinResources() {
  return Settings::GetString("folders.resources", DF_DEFAULT_DATA_DIR "/Resources");
}

bool Folders::IsInside(const std::filesystem::path& path, const std::filesystem::path& root) {
  std::error_code error;
  // Resolves ".." and symbolic links first, so "/data/../etc" is not taken to be inside "/data".
  const auto resolved = std::filesystem::weakly_canonical(path, error);
  if (error) return false;
  const auto base = std::filesystem::weakly_canonical(root, error);
  if (error) return false;
  // Compares whole path elements: "/database" is not inside "/data", though the text begins alike.
  // The root itself counts as inside.
  auto [root_end, path_it] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
  // A trailing separator leaves an empty last element on the root; treat it as matched.
  if (root_end != base.end() && !(std::next(root_end) == base.end() && root_end->empty())) return false;
  return true;
}

// Asking has a side effect, as PersistentData() creates its folder when absent.
bool Folders::IsInsideApplicationFolders(const std::filesystem::path& path) {
  return IsInside(path, PersistentData()) || IsInside(path, StreamingAssets()) ||
         IsInside(path, BuiltinResources());
}

}  // namespace engine
