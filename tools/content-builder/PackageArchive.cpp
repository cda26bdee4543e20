/*
 * Packs folders into an encrypted zip and skips the work when nothing in them changed. Collect
 * lists the files in a fixed order, and Write reads them all, sums up names, sizes and contents in
 * an MD5 digest and compares it with the stored summary. When they differ, the zip is built under
 * a ".part" name, renamed into place, and then the summary is written. That order matters: the
 * summary must not describe an archive that is not there yet.
 */
#include "tools/content-builder/PackageArchive.h"

#include <zip.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

#include "app/services/Md5.h"
#include "platform/base/Log.h"
#include "tools/content-builder/OutputFile.h"

namespace fs = std::filesystem;

namespace {

// A fixed time for every entry, so the entries do not tell when the build ran.
constexpr time_t kEntryTime = 1640995200;  // 2022-01-01 00:00 UTC

// Frees an archive without writing it. This is what the early returns in Write rely on after the
// zip has been opened.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

/// Entry name -> file, sorted, so the archive's order does not follow the file system's.
std::optional<std::map<std::string, fs::path>> Collect(const std::vector<PackageArchive::Folder>& folders) {
  std::map<std::string, fs::path> files;
  for (const PackageArchive::Folder& folder : folders) {
    std::error_code error;
    if (!fs::is_directory(folder.path, error)) {
      engine::Log::Error("package: " + folder.path.string() + " is not a folder");
      return std::nullopt;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path, error)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      // Partial writes and stamps of the build are not part of the package.
      if (name.ends_with(".part") || name.ends_with(".stamp")) continue;
      // Relative to its folder and with forward slashes, as zip entry names need:
      // subject2/scene.txt, or voice/400001.wav with the prefix "voice".
      std::string inside = fs::relative(entry.path(), folder.path).generic_string();
      if (!folder.prefix.empty()) inside = folder.prefix + "/" + inside;
      // When two folders yield the same entry name, the later folder wins.
      files.insert_or_assign(inside, entry.path());
    }
    // A folder that cannot be opened gives an empty range instead of an exception, so the error
    // has to be looked at after the loop.
    if (error) {
      engine::Log::Error("package: cannot list " + folder.path.string() + ": " + error.message());
      return std::nullopt;
    }
  }
  return files;
}

std::optional<std::string> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

bool PackageArchive::Write(const fs::path& archive, const fs::path& summary_file,
                           const std::vector<Folder>& folders, const std::string& password) {
  const auto files = Collect(folders);
  if (!files) return false;
  // Keeps the bytes of all files in memory until the end of Write, because the zip entries point
  // into these strings.
  std::map<std::string, std::string> contents;
  Md5 digest;
  for (const auto& [inside, path] : *files) {
    std::optional<std::string> bytes = ReadAll(path);
    if (!bytes) {
      engine::Log::Error("package: cannot read " + path.string());
      return false;
    }
    // Name and size go ahead of the bytes, so content cannot pass from one file to the next
    // without changing the digest. For subjects.bs holding "config" the head is "subjects.bs", a
    // line break, "6" and a line break.
    const std::string head = inside + "\n" + std::to_string(bytes->size()) + "\n";
    digest.Update(std::span(reinterpret_cast<const std::uint8_t*>(head.data()), head.size()));
    digest.Update(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    contents.emplace(inside, std::move(*bytes));
  }
  const std::string summary = digest.FinishHex() + "\n";
  std::error_code error;
  // Both conditions are needed: a deleted archive is made again even if the summary matches. A
  // missing summary reads as no value and never equals the new one.
  if (fs::exists(archive, error) && ReadAll(summary_file) == summary) return true;

  fs::create_directories(archive.parent_path(), error);
  const fs::path partial = archive.string() + ".part";
  // A leftover from an interrupted run would make the exclusive open below fail.
  fs::remove(partial, error);
  int code = 0;
  std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open(partial.c_str(), ZIP_CREATE | ZIP_EXCL, &code));
  if (!zip) {
    engine::Log::Error("package: cannot create " + partial.string() + " (libzip error " +
                       std::to_string(code) + ")");
    return false;
  }
  for (const auto& [inside, bytes] : contents) {
    // The final 0 tells libzip not to free the buffer, which stays owned by contents.
    zip_source_t* source = zip_source_buffer(zip.get(), bytes.data(), bytes.size(), 0);
    const zip_int64_t index =
        source != nullptr ? zip_file_add(zip.get(), inside.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // Adding the file hands the source over to the archive, so it is freed here only when that
      // did not happen.
      if (source != nullptr) zip_source_free(source);
      engine::Log::Error("package: cannot add " + inside + ": " + zip_strerror(zip.get()));
      return false;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(zip.get(), at, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_encryption(zip.get(), at, ZIP_EM_AES_256, password.c_str()) != 0 ||
        zip_file_set_mtime(zip.get(), at, kEntryTime, 0) != 0) {
      engine::Log::Error("package: cannot set up " + inside + ": " + zip_strerror(zip.get()));
      return false;
    }
  }
  // The buffers are read while the archive is closed.
  if (zip_close(zip.get()) != 0) {
    engine::Log::Error("package: cannot write " + partial.string() + ": " + zip_strerror(zip.get()));
    return false;
  }
  // A successful close has already freed the archive, and discarding it again would free it twice.
  // After a failed close it is still owned here and gets discarded.
  static_cast<void>(zip.release());
  fs::rename(partial, archive, error);
  if (error) {
    engine::Log::Error("package: cannot replace " + archive.string() + ": " + error.message());
    return false;
  }
  // Written last: if the run stops before this, the old summary no longer matches and the next run
  // makes the archive again.
  return OutputFile::WriteIfChanged(summary_file, summary);
}
