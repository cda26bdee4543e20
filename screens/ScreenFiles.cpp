#include "screens/ScreenFiles.h"

#include <filesystem>
#include <system_error>

#include "app/services/FileDisposeManager.h"
#include "platform/base/Log.h"

namespace fs = std::filesystem;

std::optional<std::string> ScreenFiles::CachePath(const std::string& folder, std::string_view url) {
  const std::string name = FileDisposeManager::UrlFileName(url);
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) {
    engine::Log::Warning("the address \"" + std::string(url) + "\" names no file to keep; skipped");
    return std::nullopt;
  }
  return folder + "/" + name;
}

bool ScreenFiles::ClearFolder(const std::string& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    fs::create_directories(folder, error);
    return !error;
  }
  bool cleared = true;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::error_code remove_error;
    fs::remove_all(entry.path(), remove_error);
    if (remove_error) {
      engine::Log::Error("cannot remove " + entry.path().string() + ": " + remove_error.message());
      cleared = false;
    }
  }
  if (error) {
    engine::Log::Error("cannot list " + folder + ": " + error.message());
    return false;
  }
  return cleared;
}

bool ScreenFiles::SwapInStaged(const std::string& staged, const std::string& target) {
  std::error_code error;
  if (!fs::is_directory(staged, error) || fs::is_empty(staged, error)) {
    engine::Log::Error("the staged package " + staged + " is missing or empty; the installed one is kept");
    return false;
  }
  if (!ClearFolder(target)) return false;
  bool moved = true;
  for (const fs::directory_entry& entry : fs::directory_iterator(staged, error)) {
    std::error_code move_error;
    fs::rename(entry.path(), fs::path(target) / entry.path().filename(), move_error);
    if (move_error) {
      engine::Log::Error("cannot move " + entry.path().string() + " into " + target + ": " +
                         move_error.message());
      moved = false;
    }
  }
  if (error) moved = false;
  if (moved) fs::remove_all(staged, error);
  return moved;
}
