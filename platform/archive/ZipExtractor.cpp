#include "platform/archive/ZipExtractor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunkBytes = 256 * 1024;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

struct Entry {
  zip_uint64_t index = 0;
  fs::path relative;
  bool directory = false;
  bool encrypted = false;
  bool aes_without_crc = false;  // WinZip AE-2: authenticated by HMAC, CRC field 0
  std::uint64_t size = 0;
};

// libzip before 1.8 checks the CRC field of AE-2 entries too (it is 0 by design), so every
// such entry ends in a CRC error after all its data was delivered.
constexpr bool kLibraryMisreadsAe2 = LIBZIP_VERSION_MAJOR == 1 && LIBZIP_VERSION_MINOR < 8;

bool IsAes(zip_uint16_t method) {
  return method == ZIP_EM_AES_128 || method == ZIP_EM_AES_192 || method == ZIP_EM_AES_256;
}

struct Failure {
  ZipResult code;
  std::string reason;
};

ArchiveHandle OpenArchive(const fs::path& path, std::string* reason) {
  int error_code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error_code);
  if (!archive && reason) {
    zip_error_t error;
    zip_error_init_with_code(&error, error_code);
    *reason = "cannot open " + path.string() + ": " + zip_error_strerror(&error);
    zip_error_fini(&error);
  }
  return ArchiveHandle(archive);
}

// The entry's place below the destination, or none when its name leaves it. Backslashes
// count as separators because some archivers write them, and "..\\x" must not slip through.
std::optional<fs::path> SafeRelativePath(std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (name.empty() || name.front() == '/') return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;  // drive letter
  fs::path relative;
  std::string_view rest = name;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") relative /= std::string(part);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return relative;
}

// Unix file type bits from the entry's external attributes; 0 when the archive did not
// record them (archives made elsewhere than Unix hosts).
unsigned UnixFileType(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return 0;
  if (system != ZIP_OPSYS_UNIX) return 0;
  return (attributes >> 16) & S_IFMT;
}

bool IsInside(const fs::path& path, const fs::path& root) {
  auto [root_it, path_it] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return root_it == root.end();
}

std::optional<Failure> ReadDirectory(zip_t* archive, const ZipLimits& limits, bool have_password,
                                     std::vector<Entry>& entries, std::uint64_t& total) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) return Failure{ZipResult::kCorrupt, "unreadable directory"};
  if (static_cast<std::uint64_t>(count) > limits.max_entries) {
    return Failure{ZipResult::kLimitExceeded, std::to_string(count) + " entries exceed the limit of " +
                                                  std::to_string(limits.max_entries)};
  }
  entries.reserve(static_cast<std::size_t>(count));
  total = 0;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
      return Failure{ZipResult::kCorrupt, "unreadable entry " + std::to_string(index)};
    }
    const std::string name = stat.name;
    const auto relative = SafeRelativePath(name);
    if (!relative)
      return Failure{ZipResult::kUnsafeEntry, "entry \"" + name + "\" would land outside the destination"};
    const unsigned type = UnixFileType(archive, index);
    Entry entry;
    entry.index = index;
    entry.relative = *relative;
    entry.directory = name.back() == '/' || name.back() == '\\' || type == S_IFDIR || relative->empty();
    if (type != 0 && type != S_IFREG && type != S_IFDIR) {
      return Failure{ZipResult::kUnsafeEntry, "entry \"" + name + "\" is a link or a special file"};
    }
    entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    entry.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    entry.aes_without_crc =
        entry.encrypted && IsAes(stat.encryption_method) && (stat.valid & ZIP_STAT_CRC) && stat.crc == 0;
    if (entry.encrypted && !have_password) {
      return Failure{ZipResult::kPasswordRequired,
                     "entry \"" + name + "\" is encrypted and no password was given"};
    }
    if (entry.encrypted && !zip_encryption_method_supported(stat.encryption_method, 0)) {
      return Failure{ZipResult::kUnsupported, "entry \"" + name + "\" uses an unsupported encryption method"};
    }
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0)) {
      return Failure{ZipResult::kUnsupported,
                     "entry \"" + name + "\" uses an unsupported compression method"};
    }
    if (entry.size > limits.max_total_bytes - total) {
      return Failure{ZipResult::kLimitExceeded, "uncompressed size exceeds the limit of " +
                                                    std::to_string(limits.max_total_bytes) + " bytes"};
    }
    total += entry.size;
    entries.push_back(std::move(entry));
  }
  return std::nullopt;
}

// Makes the entry's folder and checks that, after following whatever links already exist in
// the destination, it still lies inside it.
std::optional<Failure> PrepareFolder(const fs::path& folder, const fs::path& root) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    return Failure{ZipResult::kWriteFailed, "cannot create " + folder.string() + ": " + error.message()};
  const fs::path resolved = fs::canonical(folder, error);
  if (error || !IsInside(resolved, root)) {
    return Failure{ZipResult::kUnsafeEntry, folder.string() + " resolves outside the destination"};
  }
  return std::nullopt;
}

ZipResult ReadFailure(zip_file_t* file, bool encrypted) {
  const int code = zip_error_code_zip(zip_file_get_error(file));
  if (code == ZIP_ER_WRONGPASSWD || (encrypted && code == ZIP_ER_CRC)) return ZipResult::kWrongPassword;
  return ZipResult::kCorrupt;
}

std::optional<Failure> ExtractEntry(zip_t* archive, const Entry& entry, const fs::path& target,
                                    const std::string& password, ZipExtractor::Progress& progress,
                                    std::vector<char>& buffer) {
  EntryHandle file(entry.encrypted ? zip_fopen_index_encrypted(archive, entry.index, 0, password.c_str())
                                   : zip_fopen_index(archive, entry.index, 0));
  if (!file) {
    const int code = zip_error_code_zip(zip_get_error(archive));
    const ZipResult result = code == ZIP_ER_WRONGPASSWD ? ZipResult::kWrongPassword
                             : code == ZIP_ER_NOPASSWD  ? ZipResult::kPasswordRequired
                                                        : ZipResult::kCorrupt;
    return Failure{result, "cannot read entry " + entry.relative.string() + ": " + zip_strerror(archive)};
  }
  // O_NOFOLLOW: a link left in the destination by an earlier run must not redirect the write.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0)
    return Failure{ZipResult::kWriteFailed, "cannot write " + target.string() + ": " + std::strerror(errno)};
  std::optional<Failure> failure;
  std::uint64_t written = 0;
  while (!failure) {
    if (progress.cancel) {
      failure = Failure{ZipResult::kCancelled, "cancelled"};
      break;
    }
    const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size());
    if (count < 0 && kLibraryMisreadsAe2 && entry.aes_without_crc && written == entry.size &&
        zip_error_code_zip(zip_file_get_error(file.get())) == ZIP_ER_CRC) {
      // The library cannot tell this spurious CRC failure from a failed HMAC here; the size
      // matched and the password verifier passed, which is all this version lets us check.
      break;
    }
    if (count < 0) {
      failure =
          Failure{ReadFailure(file.get(), entry.encrypted),
                  "cannot read entry " + entry.relative.string() + ": " + zip_file_strerror(file.get())};
      break;
    }
    if (count == 0) break;
    written += static_cast<std::uint64_t>(count);
    if (written > entry.size) {
      failure =
          Failure{ZipResult::kLimitExceeded, "entry " + entry.relative.string() + " is larger than declared"};
      break;
    }
    const char* data = buffer.data();
    std::size_t left = static_cast<std::size_t>(count);
    while (left > 0) {
      const ssize_t done = ::write(fd, data, left);
      if (done < 0 && errno == EINTR) continue;
      if (done < 0) {
        failure =
            Failure{ZipResult::kWriteFailed, "cannot write " + target.string() + ": " + std::strerror(errno)};
        break;
      }
      data += done;
      left -= static_cast<std::size_t>(done);
    }
    progress.bytes_done += static_cast<std::uint64_t>(count);
  }
  if (::close(fd) != 0 && !failure) {
    failure =
        Failure{ZipResult::kWriteFailed, "cannot write " + target.string() + ": " + std::strerror(errno)};
  }
  if (!failure && written != entry.size) {
    failure = Failure{ZipResult::kCorrupt, "entry " + entry.relative.string() + " is shorter than declared"};
  }
  // A half-written file would pass for a complete one later; remove it.
  if (failure) ::unlink(target.c_str());
  return failure;
}

}  // namespace

ZipExtractor::~ZipExtractor() {
  Cancel();
  Join();
}

std::uint64_t ZipExtractor::TotalUncompressedSize(const fs::path& archive_path) {
  const ArchiveHandle archive = OpenArchive(archive_path, nullptr);
  if (!archive) return 0;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  std::uint64_t total = 0;
  for (zip_int64_t index = 0; index < count; ++index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE)) {
      total += stat.size;
    }
  }
  return total;
}

ZipResult ZipExtractor::ExtractAll(const fs::path& archive_path, const fs::path& destination,
                                   const std::string& password, Progress& progress, const ZipLimits& limits,
                                   std::string* reason) {
  auto fail = [reason](ZipResult code, std::string text) {
    if (reason) *reason = std::move(text);
    return code;
  };
  std::string open_reason;
  const ArchiveHandle archive = OpenArchive(archive_path, &open_reason);
  if (!archive) return fail(ZipResult::kOpenFailed, open_reason);

  std::vector<Entry> entries;
  std::uint64_t total = 0;
  if (auto failure = ReadDirectory(archive.get(), limits, !password.empty(), entries, total)) {
    return fail(failure->code, failure->reason);
  }
  progress.bytes_total = total;
  progress.entries_total = entries.size();

  std::error_code error;
  fs::create_directories(destination, error);
  const fs::path root = fs::canonical(destination, error);
  if (error)
    return fail(ZipResult::kWriteFailed, "cannot create " + destination.string() + ": " + error.message());

  std::vector<char> buffer(kChunkBytes);
  for (const Entry& entry : entries) {
    if (progress.cancel) return fail(ZipResult::kCancelled, "cancelled");
    const fs::path target = root / entry.relative;
    const fs::path folder = entry.directory ? target : target.parent_path();
    if (auto failure = PrepareFolder(folder, root)) return fail(failure->code, failure->reason);
    if (!entry.directory) {
      if (auto failure = ExtractEntry(archive.get(), entry, target, password, progress, buffer)) {
        return fail(failure->code, failure->reason);
      }
    }
    ++progress.entries_done;
  }
  return ZipResult::kSuccess;
}

bool ZipExtractor::Start(fs::path archive, fs::path destination, std::string password, ZipLimits limits) {
  if (worker_.joinable()) {
    if (Result() == ZipResult::kPending) return false;
    worker_.join();
  }
  progress_.bytes_done = 0;
  progress_.bytes_total = 0;
  progress_.entries_done = 0;
  progress_.entries_total = 0;
  progress_.cancel = false;
  {
    const std::lock_guard lock(reason_mutex_);
    reason_.clear();
  }
  failure_logged_ = false;
  result_.store(static_cast<int>(ZipResult::kPending));
  worker_ = std::thread([this, archive = std::move(archive), destination = std::move(destination),
                         password = std::move(password), limits] {
    std::string reason;
    const ZipResult result = ExtractAll(archive, destination, password, progress_, limits, &reason);
    {
      const std::lock_guard lock(reason_mutex_);
      reason_ = result == ZipResult::kSuccess ? std::string() : std::move(reason);
    }
    result_.store(static_cast<int>(result), std::memory_order_release);
  });
  return true;
}

ZipResult ZipExtractor::Result() const {
  const auto result = static_cast<ZipResult>(result_.load(std::memory_order_acquire));
  if (result != ZipResult::kPending && result != ZipResult::kSuccess && !failure_logged_) {
    failure_logged_ = true;
    Log::Warning("Archive extraction failed (" + std::string(ToString(result)) + "): " + FailureReason());
  }
  return result;
}

std::string ZipExtractor::FailureReason() const {
  const std::lock_guard lock(reason_mutex_);
  return reason_;
}

void ZipExtractor::Join() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace engine
