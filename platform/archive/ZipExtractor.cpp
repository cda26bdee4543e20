#include "platform/archive/ZipExtractor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/archive/FolderSwap.h"
#include "platform/archive/ZipAesAuthenticator.h"
#include "platform/archive/ZipCentralDirectory.h"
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
  bool aes_without_crc = false;         // WinZip AE-2: authenticated by HMAC, CRC field 0
  int aes_key_bits = 0;                 // 0: not AES
  std::uint16_t method = ZIP_CM_STORE;  // the real compression method, also under AES
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
};

// libzip before 1.8 checks the CRC field of AE-2 entries too (it is 0 by design), so every
// such entry ends in a CRC error after all its data was delivered.
constexpr bool kLibraryMisreadsAe2 = LIBZIP_VERSION_MAJOR == 1 && LIBZIP_VERSION_MINOR < 8;

int AesKeyBits(zip_uint16_t method) {
  switch (method) {
    case ZIP_EM_AES_128:
      return 128;
    case ZIP_EM_AES_192:
      return 192;
    case ZIP_EM_AES_256:
      return 256;
    default:
      return 0;
  }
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

// A file may not share its path with another file or with a folder another entry needs.
std::optional<Failure> CheckUnique(const Entry& entry, const std::string& name,
                                   std::unordered_set<std::string>& files,
                                   std::unordered_set<std::string>& folders) {
  const auto clash = [&name] {
    return Failure{ZipResult::kUnsafeEntry,
                   "entry \"" + name + "\" clashes with another entry of the same path"};
  };
  const std::string path = entry.relative.generic_string();
  if (entry.directory) {
    if (files.count(path)) return clash();
    folders.insert(path);
  } else if (folders.count(path) || !files.insert(path).second) {
    return clash();
  }
  for (fs::path parent = entry.relative.parent_path(); !parent.empty(); parent = parent.parent_path()) {
    const std::string folder = parent.generic_string();
    if (files.count(folder)) return clash();
    if (!folders.insert(folder).second) break;  // its own parents are known already
  }
  return std::nullopt;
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
  // Two entries for one path would leave it to the order of extraction which one is kept.
  std::unordered_set<std::string> names;
  std::unordered_set<std::string> files;
  std::unordered_set<std::string> folders;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
      return Failure{ZipResult::kCorrupt, "unreadable entry " + std::to_string(index)};
    }
    const std::string name = stat.name;
    if (!names.insert(name).second)
      return Failure{ZipResult::kUnsafeEntry, "entry \"" + name + "\" appears twice"};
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
    if (auto clash = CheckUnique(entry, name, files, folders)) return clash;
    entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    entry.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    entry.aes_key_bits = entry.encrypted ? AesKeyBits(stat.encryption_method) : 0;
    // libzip writes entries under 20 bytes as AE-2 and then reports no CRC at all.
    entry.aes_without_crc = entry.aes_key_bits != 0 && (!(stat.valid & ZIP_STAT_CRC) || stat.crc == 0);
    entry.crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
    if (stat.valid & ZIP_STAT_COMP_METHOD) entry.method = stat.comp_method;
    if (!entry.directory && entry.size > limits.ratio_exempt_bytes) {
      const std::uint64_t stored = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
      if (stored == 0 || entry.size / stored >= limits.max_ratio) {
        return Failure{ZipResult::kLimitExceeded,
                       "entry \"" + name + "\" expands " + std::to_string(entry.size) + " bytes from " +
                           std::to_string(stored) + ", more than the ratio limit of " +
                           std::to_string(limits.max_ratio) + " : 1"};
      }
    }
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

// A checksum failure is damage: the password was checked before any data was read (by the
// verifier bytes, and for AES by the authentication code as well).
ZipResult ReadFailure(zip_file_t* file) {
  const int code = zip_error_code_zip(zip_file_get_error(file));
  return code == ZIP_ER_WRONGPASSWD ? ZipResult::kWrongPassword : ZipResult::kCorrupt;
}

Failure WriteFailure(const fs::path& target) {
  return Failure{ZipResult::kWriteFailed, "cannot write " + target.string() + ": " + std::strerror(errno)};
}

bool WriteAll(int fd, const char* data, std::size_t left) {
  while (left > 0) {
    const ssize_t done = ::write(fd, data, left);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return false;
    data += done;
    left -= static_cast<std::size_t>(done);
  }
  return true;
}

// O_EXCL in the fresh staging folder: nothing else may already sit under this name.
int CreateTarget(const fs::path& target) {
  return ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// A complete file starts its way to the disk while the next ones are written (see FlushToDisk).
void StartWriteBack(int fd, const std::optional<Failure>& failure) {
  if (!failure) static_cast<void>(::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE));
}

// `authenticated`: an AES entry whose stored bytes passed ZipAesAuthenticator.
std::optional<Failure> ExtractEntry(zip_t* archive, const Entry& entry, const fs::path& target,
                                    const std::string& password, bool authenticated,
                                    ZipExtractor::Progress& progress, std::vector<char>& buffer) {
  EntryHandle file(entry.encrypted ? zip_fopen_index_encrypted(archive, entry.index, 0, password.c_str())
                                   : zip_fopen_index(archive, entry.index, 0));
  if (!file) {
    const int code = zip_error_code_zip(zip_get_error(archive));
    const ZipResult result = code == ZIP_ER_WRONGPASSWD ? ZipResult::kWrongPassword
                             : code == ZIP_ER_NOPASSWD  ? ZipResult::kPasswordRequired
                                                        : ZipResult::kCorrupt;
    return Failure{result, "cannot read entry " + entry.relative.string() + ": " + zip_strerror(archive)};
  }
  const int fd = CreateTarget(target);
  if (fd < 0) return WriteFailure(target);
  std::optional<Failure> failure;
  std::uint64_t written = 0;
  while (!failure) {
    if (progress.cancel) {
      failure = Failure{ZipResult::kCancelled, "cancelled"};
      break;
    }
    const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size());
    if (count < 0 && kLibraryMisreadsAe2 && authenticated && entry.aes_without_crc && written == entry.size &&
        zip_error_code_zip(zip_file_get_error(file.get())) == ZIP_ER_CRC) {
      // The library's spurious CRC failure of AE-2; the data's own code was checked before.
      break;
    }
    if (count < 0) {
      failure = Failure{ReadFailure(file.get()), "cannot read entry " + entry.relative.string() + ": " +
                                                     zip_file_strerror(file.get())};
      break;
    }
    if (count == 0) break;
    written += static_cast<std::uint64_t>(count);
    if (written > entry.size) {
      failure =
          Failure{ZipResult::kLimitExceeded, "entry " + entry.relative.string() + " is larger than declared"};
      break;
    }
    if (!WriteAll(fd, buffer.data(), static_cast<std::size_t>(count))) {
      failure = WriteFailure(target);
      break;
    }
    progress.bytes_done += static_cast<std::uint64_t>(count);
  }
  StartWriteBack(fd, failure);
  if (::close(fd) != 0 && !failure) failure = WriteFailure(target);
  if (!failure && written != entry.size) {
    failure = Failure{ZipResult::kCorrupt, "entry " + entry.relative.string() + " is shorter than declared"};
  }
  return failure;
}

// Our own reader's record of an AES entry, which must agree with the library's.
std::optional<Failure> FindAesRecord(zip_t* archive, const fs::path& archive_path, const Entry& entry,
                                     const ZipLimits& limits, std::unique_ptr<ZipCentralDirectory>& directory,
                                     const ZipCentralDirectory::Record*& record) {
  std::string reason;
  if (!directory) {
    directory = ZipCentralDirectory::Open(archive_path, limits.max_entries, &reason);
    if (!directory) return Failure{ZipResult::kCorrupt, "damaged archive directory: " + reason};
  }
  const auto& records = directory->Records();
  const char* name = zip_get_name(archive, entry.index, ZIP_FL_ENC_RAW);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (entry.index >= records.size() || name == nullptr || records[entry.index].name != name ||
      zip_stat_index(archive, entry.index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_COMP_SIZE) ||
      records[entry.index].compressed_size != stat.comp_size) {
    return Failure{ZipResult::kCorrupt,
                   "the directory entry of " + entry.relative.string() + " is inconsistent"};
  }
  record = &records[entry.index];
  return std::nullopt;
}

// An AES entry in a method the library decodes for us: its stored bytes checked against their
// authentication code before the library reads them (deriving the keys a second time).
std::optional<Failure> AuthenticateAes(const ZipCentralDirectory& directory,
                                       const ZipCentralDirectory::Record& record, const Entry& entry,
                                       const std::string& password, const ZipExtractor::Progress& progress) {
  std::string reason;
  const ZipResult result =
      ZipAesAuthenticator::Verify(directory, record, entry.aes_key_bits, password, progress.cancel, &reason);
  if (result != ZipResult::kSuccess) return Failure{result, reason};
  return std::nullopt;
}

bool DecodedByUs(const Entry& entry) {
  return entry.aes_key_bits != 0 && (entry.method == ZIP_CM_STORE || entry.method == ZIP_CM_DEFLATE);
}

// The decrypted bytes of an AES entry, inflated when deflated, written to the entry's file.
class AesEntryWriter {
 public:
  AesEntryWriter(const Entry& entry, const fs::path& target, int fd, ZipExtractor::Progress& progress,
                 std::vector<char>& buffer)
      : entry_(entry), target_(target), fd_(fd), progress_(progress), buffer_(buffer) {}
  ~AesEntryWriter() {
    if (inflating_) inflateEnd(&stream_);
  }
  AesEntryWriter(const AesEntryWriter&) = delete;
  AesEntryWriter& operator=(const AesEntryWriter&) = delete;

  [[nodiscard]] bool Init() {
    if (entry_.method != ZIP_CM_DEFLATE) return true;
    inflating_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
    return inflating_;
  }

  ZipResult Take(std::span<const std::uint8_t> plain, std::string* reason) {
    if (entry_.method != ZIP_CM_DEFLATE)
      return Write(reinterpret_cast<const char*>(plain.data()), plain.size(), reason);
    if (ended_) return ZipResult::kSuccess;  // what follows the end of the stream is not the file's
    stream_.next_in = const_cast<Bytef*>(plain.data());
    stream_.avail_in = static_cast<uInt>(plain.size());
    while (stream_.avail_in > 0 && !ended_) {
      stream_.next_out = reinterpret_cast<Bytef*>(buffer_.data());
      stream_.avail_out = static_cast<uInt>(buffer_.size());
      const int code = inflate(&stream_, Z_NO_FLUSH);
      if (code == Z_STREAM_END)
        ended_ = true;
      else if (code != Z_OK && code != Z_BUF_ERROR)
        return Corrupt("damaged compressed data", reason);
      const std::size_t produced = buffer_.size() - stream_.avail_out;
      if (const ZipResult written = Write(buffer_.data(), produced, reason); written != ZipResult::kSuccess)
        return written;
      if (code == Z_BUF_ERROR && produced == 0) break;
    }
    return ZipResult::kSuccess;
  }

  // After the whole entry passed its code: was it complete and, for AE-1, its checksum right?
  [[nodiscard]] std::optional<Failure> Finish() const {
    if (entry_.method == ZIP_CM_DEFLATE && !ended_)
      return Failure{ZipResult::kCorrupt,
                     "entry " + entry_.relative.string() + " ends inside its compressed data"};
    if (written_ != entry_.size)
      return Failure{ZipResult::kCorrupt, "entry " + entry_.relative.string() + " is shorter than declared"};
    if (!entry_.aes_without_crc && crc_ != entry_.crc)
      return Failure{ZipResult::kCorrupt, "entry " + entry_.relative.string() + " fails its CRC check"};
    return std::nullopt;
  }

 private:
  ZipResult Write(const char* data, std::size_t size, std::string* reason) {
    if (size > entry_.size - written_) {
      if (reason) *reason = "entry " + entry_.relative.string() + " is larger than declared";
      return ZipResult::kLimitExceeded;
    }
    if (!WriteAll(fd_, data, size)) {
      if (reason) *reason = WriteFailure(target_).reason;
      return ZipResult::kWriteFailed;
    }
    if (!entry_.aes_without_crc)
      crc_ = static_cast<std::uint32_t>(crc32_z(crc_, reinterpret_cast<const Bytef*>(data), size));
    written_ += size;
    progress_.bytes_done += size;
    return ZipResult::kSuccess;
  }

  ZipResult Corrupt(const std::string& what, std::string* reason) const {
    if (reason) *reason = "entry " + entry_.relative.string() + ": " + what;
    return ZipResult::kCorrupt;
  }

  const Entry& entry_;
  const fs::path& target_;
  int fd_;
  ZipExtractor::Progress& progress_;
  std::vector<char>& buffer_;
  z_stream stream_{};
  bool inflating_ = false;
  bool ended_ = false;
  std::uint64_t written_ = 0;
  std::uint32_t crc_ = 0;
};

// Decrypts, authenticates and decodes in one pass with keys derived once. The file lands in
// the staging folder before its code was compared, but a mismatch fails the whole extraction
// and the staging folder goes with it: nothing unchecked reaches the destination.
std::optional<Failure> ExtractAesEntry(const ZipCentralDirectory& directory,
                                       const ZipCentralDirectory::Record& record, const Entry& entry,
                                       const fs::path& target, const std::string& password,
                                       ZipExtractor::Progress& progress, std::vector<char>& buffer) {
  const int fd = CreateTarget(target);
  if (fd < 0) return WriteFailure(target);
  std::optional<Failure> failure;
  {
    AesEntryWriter writer(entry, target, fd, progress, buffer);
    if (!writer.Init()) {
      failure = Failure{ZipResult::kUnsupported, "cannot inflate " + entry.relative.string()};
    } else {
      std::string reason;
      const ZipResult result = ZipAesAuthenticator::Decrypt(
          directory, record, entry.aes_key_bits, password,
          [&writer](std::span<const std::uint8_t> plain, std::string* why) {
            return writer.Take(plain, why);
          },
          progress.cancel, &reason);
      if (result != ZipResult::kSuccess) failure = Failure{result, reason};
      if (!failure) failure = writer.Finish();
    }
  }
  StartWriteBack(fd, failure);
  if (::close(fd) != 0 && !failure) failure = WriteFailure(target);
  return failure;
}

std::optional<Failure> FlushFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 || ::fdatasync(fd) != 0) {
    const Failure failure = WriteFailure(file);
    if (fd >= 0) ::close(fd);
    return failure;
  }
  ::close(fd);
  return std::nullopt;
}

// Every entry on disk before the swap, so that a crash cannot leave an empty file under its
// final name. Each file's write-back starts when it is complete and the flush waits for all
// at the end (a flush of the whole file system would wait for everyone's writes). The flushes
// run on a few threads at once: the file system commits its journal once for the flushes that
// wait together, where one after the other each waited for a commit of its own (over a second
// for the built-in package's 290 files).
std::optional<Failure> FlushToDisk(const std::vector<fs::path>& files) {
  constexpr std::size_t kFlushThreads = 8;
  const std::size_t slices = std::min(kFlushThreads, files.size());
  std::vector<std::optional<Failure>> failures(slices);
  const auto flush_slice = [&files, &failures, slices](std::size_t slice) {
    for (std::size_t i = slice; i < files.size() && !failures[slice]; i += slices)
      failures[slice] = FlushFile(files[i]);
  };
  {
    std::vector<std::jthread> flushers;
    std::size_t started = 0;
    try {
      for (; started < slices; ++started) flushers.emplace_back(flush_slice, started);
    } catch (const std::system_error&) {
      // No thread to spare: the slices left are flushed here.
    }
    for (std::size_t slice = started; slice < slices; ++slice) flush_slice(slice);
  }
  for (std::optional<Failure>& failure : failures) {
    if (failure) return std::move(failure);
  }
  return std::nullopt;
}

// Removes the staging folder whatever the outcome.
class StagingFolder {
 public:
  explicit StagingFolder(fs::path path) : path_(std::move(path)) {}
  ~StagingFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  [[nodiscard]] const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The archive as a whole against what came in: its file's size.
std::optional<Failure> CheckTotalRatio(const fs::path& archive_path, std::uint64_t total,
                                       const ZipLimits& limits) {
  if (total <= limits.total_ratio_exempt_bytes) return std::nullopt;
  std::error_code error;
  const std::uint64_t stored = fs::file_size(archive_path, error);
  if (!error && stored != 0 && total / stored < limits.max_total_ratio) return std::nullopt;
  return Failure{ZipResult::kLimitExceeded,
                 "the archive expands to " + std::to_string(total) + " bytes from " +
                     std::to_string(error ? 0 : stored) + ", more than the ratio limit of " +
                     std::to_string(limits.max_total_ratio) + " : 1 for a whole archive"};
}

// The destination as it will be named once canonical, also while it does not exist yet.
fs::path DestinationRoot(const fs::path& destination) {
  std::error_code error;
  fs::path root = fs::weakly_canonical(destination, error);
  if (error) root = fs::absolute(destination, error).lexically_normal();
  if (root.filename().empty()) root = root.parent_path();
  return root;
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
  if (auto failure = CheckTotalRatio(archive_path, total, limits))
    return fail(failure->code, failure->reason);
  progress.bytes_total = total;
  progress.entries_total = entries.size();

  // A replacement that an earlier process did not live to finish is settled first, so that a
  // destination it left missing gets its old contents back rather than an empty folder.
  FolderSwap::Repair(DestinationRoot(destination));
  std::error_code error;
  fs::create_directories(destination, error);
  const fs::path root = fs::canonical(destination, error);
  if (error)
    return fail(ZipResult::kWriteFailed, "cannot create " + destination.string() + ": " + error.message());
  if (root.filename().empty()) return fail(ZipResult::kWriteFailed, "cannot extract into " + root.string());
  const fs::space_info space = fs::space(root.parent_path(), error);
  if (!error &&
      (space.available < limits.min_free_bytes || total > space.available - limits.min_free_bytes)) {
    return fail(ZipResult::kLimitExceeded, "the archive needs " + std::to_string(total) + " bytes; " +
                                               std::to_string(space.available) + " are free on the disk of " +
                                               root.string());
  }

  // Until every entry is whole, the destination is not touched: a failure, a cancel or the
  // end of the process leaves the old contents as they were.
  std::string staging_reason;
  const auto staging_path = FolderSwap::MakeStaging(root, staging_reason);
  if (!staging_path) return fail(ZipResult::kWriteFailed, staging_reason);
  const StagingFolder staging(*staging_path);
  const fs::path staged = fs::canonical(staging.Path(), error);
  if (error)
    return fail(ZipResult::kWriteFailed, "cannot use " + staging.Path().string() + ": " + error.message());

  std::vector<char> buffer(kChunkBytes);
  std::unique_ptr<ZipCentralDirectory> raw_directory;
  std::vector<fs::path> written;
  written.reserve(entries.size());
  for (const Entry& entry : entries) {
    if (progress.cancel) return fail(ZipResult::kCancelled, "cancelled");
    const fs::path target = staged / entry.relative;
    const fs::path folder = entry.directory ? target : target.parent_path();
    if (auto failure = PrepareFolder(folder, staged)) return fail(failure->code, failure->reason);
    if (!entry.directory) {
      const bool aes = entry.aes_key_bits != 0;
      const ZipCentralDirectory::Record* record = nullptr;
      if (aes) {
        if (auto failure = FindAesRecord(archive.get(), archive_path, entry, limits, raw_directory, record))
          return fail(failure->code, failure->reason);
      }
      std::optional<Failure> failure;
      if (DecodedByUs(entry)) {
        failure = ExtractAesEntry(*raw_directory, *record, entry, target, password, progress, buffer);
      } else {
        if (aes) failure = AuthenticateAes(*raw_directory, *record, entry, password, progress);
        if (!failure) failure = ExtractEntry(archive.get(), entry, target, password, aes, progress, buffer);
      }
      if (failure) return fail(failure->code, failure->reason);
      written.push_back(target);
    }
    ++progress.entries_done;
  }
  if (progress.cancel) return fail(ZipResult::kCancelled, "cancelled");
  if (auto failure = FlushToDisk(written)) return fail(failure->code, failure->reason);
  // The whole folder changes at once: a kill at any moment leaves the old package or the new.
  if (auto failure = FolderSwap::Replace(staged, root)) return fail(failure->code, failure->reason);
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
