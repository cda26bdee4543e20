/*
 * Creates folders, finds the configuration file, empties folders over several frames and replaces
 * files through a rename. Failures reported through an error_code become a log line, an empty
 * result or false. ErasurePackageData starts the ErasurePackage routine, which calls DeleteDir on
 * each folder in turn; WriteFileAtomically stands apart and needs its target folder to exist
 * already.
 */
#include "app/services/ResourceTools.h"

#include <fstream>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/core/Wait.h"

namespace fs = std::filesystem;

void ResourceTools::IsCheckEstablish(const std::string& path, std::string& out) {
  out = path;
  std::error_code error;
  if (fs::is_directory(path, error)) return;
  fs::create_directories(path, error);
  if (error) engine::Log::Error("cannot create the folder " + path + ": " + error.message());
}

std::optional<std::string> ResourceTools::IsDirectoryBsFile(const std::string& folder) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return std::nullopt;
  std::optional<std::string> last;
  for (const fs::directory_entry& entry : it) {
    if (!entry.is_regular_file(error)) continue;
    if (entry.path().extension() == ".bs") last = entry.path().string();
  }
  return last;
}

void ResourceTools::ErasurePackageData(std::optional<FolderList> folders, std::function<void()> callback) {
  StartRoutine(ErasurePackage(std::move(folders), std::move(callback)));
}

// Both parameters are taken by value so that the suspended routine owns them after the caller has
// returned.
engine::Routine ResourceTools::ErasurePackage(std::optional<FolderList> folders,
                                              std::function<void()> callback) {
  // No list ends the routine before the callback, while an empty list still waits out the frame
  // and then calls it.
  if (!folders) co_return;
  co_await engine::Wait::EndOfFrame();
  for (const std::string& folder : *folders) {
    // A folder that cannot be emptied fully does not stop the others.
    static_cast<void>(DeleteDir(folder));
    co_await engine::Wait::Seconds(0.2f);
  }
  if (callback) callback();
}

bool ResourceTools::DeleteDir(const std::string& folder) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return false;
  // The listing is taken in full before deletion, because whether an open iterator shows later
  // changes is unspecified.
  std::vector<fs::directory_entry> entries;
  for (const fs::directory_entry& entry : it) entries.push_back(entry);
  // Files first, then subfolders, so a failure leaves the folder structure readable.
  for (const fs::directory_entry& entry : entries) {
    // is_directory follows links, so a link to a folder must be ruled out first; it is then
    // removed as a plain entry, leaving its target alone.
    const bool is_folder = !entry.is_symlink(error) && entry.is_directory(error);
    if (is_folder) continue;
    if (!fs::remove(entry.path(), error) || error) return false;
  }
  for (const fs::directory_entry& entry : entries) {
    const bool is_folder = !entry.is_symlink(error) && entry.is_directory(error);
    if (!is_folder) continue;
    if (!DeleteDir(entry.path().string())) return false;
    if (!fs::remove(entry.path(), error) || error) return false;
  }
  return true;
}

bool ResourceTools::WriteFileAtomically(const std::string& save_path, std::string_view text) {
  const auto fail = [&save_path](const std::string& reason) {
    engine::Log::Error("Save File = " + save_path + " Failed。Error = " + reason);
    return false;
  };
  // Staying in the same folder keeps the rename on one file system, where it can replace the
  // target in one step.
  const std::string temporary = save_path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return fail("cannot open " + temporary + " for writing");
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return fail("writing " + temporary + " failed");
    }
  }
  std::error_code error;
  fs::rename(temporary, save_path, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return fail(error.message());
  }
  return true;
}
