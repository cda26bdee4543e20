/*
 * Opens a zip archive held in memory and hands out its members by path. Open checks each entry's
 * directory record against the limits before any content is decompressed, and records the index
 * and size of the accepted files in directory_. Size and Paths answer from that table alone, while
 * Read decompresses the member again on each call. A refusal gives an empty result plus a reason,
 * and one bad entry refuses the whole archive.
 */
#include "platform/bundle/BundleMembers.h"

#include <zip.h>

#include <algorithm>

#include "platform/bundle/BundleArchive.h"
#include "platform/bundle/BundleLimits.h"

namespace engine {
namespace {

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

// Callers may pass a null reason when they don't need the text.
void Fail(std::string* reason, std::string text) {
  if (reason != nullptr) *reason = std::move(text);
}

}  // namespace

// Discarding closes the archive without writing anything back, and releases the source it owns.
void BundleMembers::ArchiveCloser::operator()(zip* archive) const {
  zip_discard(archive);
}

BundleMembers::~BundleMembers() = default;

std::unique_ptr<BundleMembers> BundleMembers::Open(std::vector<std::uint8_t> bytes, std::string* reason) {
  if (bytes.size() > BundleLimits::kMaxFileBytes) {
    Fail(reason, "the archive is over the size limit");
    return nullptr;
  }
  std::unique_ptr<BundleMembers> members(new BundleMembers());
  // The bytes move to their final home before the source is made: libzip keeps a pointer into this
  // buffer rather than a copy, and the 0 passed below tells it not to free it. bytes_ must
  // therefore stay unchanged for as long as archive_ is open.
  members->bytes_ = std::move(bytes);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(members->bytes_.data(), members->bytes_.size(), 0, &error);
  if (source == nullptr) {
    Fail(reason, std::string("cannot read the archive: ") + zip_error_strerror(&error));
    zip_error_fini(&error);
    return nullptr;
  }
  zip_error_fini(&error);
  zip_error_init(&error);
  // ZIP_CHECKCONS: the local headers must agree with the directory.
  members->archive_.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!members->archive_) {
    // A failed open leaves the source with the caller, so it is freed here. After a successful
    // open the archive owns it, and freeing it again would be a double free.
    zip_source_free(source);
    Fail(reason, std::string("not a readable archive: ") + zip_error_strerror(&error));
    zip_error_fini(&error);
    return nullptr;
  }
  zip_error_fini(&error);
  zip_t* archive = members->archive_.get();

  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > BundleLimits::kMaxMembers) {
    Fail(reason, "the archive lists " + std::to_string(count) + " entries, over the limit of " +
                     std::to_string(BundleLimits::kMaxMembers));
    return nullptr;
  }
  std::uint64_t total = 0;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The checks below rely on the name and both sizes, so an entry lacking any of them is
    // refused.
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
      Fail(reason, "entry " + std::to_string(index) + " is unreadable: " + zip_strerror(archive));
      return nullptr;
    }
    const std::string name = stat.name;
    // Folder entries count towards the member limit above but get no record, so Size and Read
    // treat them as absent.
    if (!name.empty() && name.back() == '/') continue;  // a folder entry
    if (!BundleArchive::IsSafeMemberPath(name)) {
      Fail(reason, "entry " + std::to_string(index) + " has an unsafe path");
      return nullptr;
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
      Fail(reason, "entry '" + name + "' is encrypted");
      return nullptr;
    }
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0)) {
      Fail(reason, "entry '" + name + "' uses an unsupported compression method");
      return nullptr;
    }
    // Comparing with what is left avoids overflow in total + stat.size, and total never passes the
    // limit, so the subtraction cannot wrap. With 900 MiB already counted, a 200 MiB entry is
    // refused although it is under the 256 MiB limit for one member.
    if (stat.size > BundleLimits::kMaxMemberBytes || stat.size > BundleLimits::kMaxTotalBytes - total) {
      Fail(reason, "entry '" + name + "' is over the size limits (" + std::to_string(stat.size) + " bytes)");
      return nullptr;
    }
    // A stored size of 0 is raised to 1 to avoid dividing by zero. An entry of 2 MiB stored in
    // 10000 bytes gives 2097152 / 10000 = 209 and is refused, while one of 1 MiB or less skips the
    // test.
    if (stat.size > BundleLimits::kRatioExemptBytes &&
        stat.size / std::max<std::uint64_t>(stat.comp_size, 1) > BundleLimits::kMaxRatio) {
      Fail(reason, "entry '" + name + "' expands beyond the allowed ratio");
      return nullptr;
    }
    // emplace keeps the first record and reports the clash, so a path can never stand for two
    // different members.
    if (!members->directory_.emplace(name, Record{index, stat.size}).second) {
      Fail(reason, "the archive holds '" + name + "' twice");
      return nullptr;
    }
    total += stat.size;
  }
  return members;
}

std::optional<std::uint64_t> BundleMembers::Size(std::string_view path) const {
  const auto found = directory_.find(path);
  if (found == directory_.end()) return std::nullopt;
  return found->second.size;
}

std::vector<std::string> BundleMembers::Paths() const {
  std::vector<std::string> paths;
  paths.reserve(directory_.size());
  for (const auto& [path, record] : directory_) paths.push_back(path);
  return paths;
}

std::optional<std::vector<std::uint8_t>> BundleMembers::Read(std::string_view path,
                                                             std::string* reason) const {
  const auto found = directory_.find(path);
  const std::string name(path);
  if (found == directory_.end()) {
    Fail(reason, "the bundle holds no member '" + name + "'");
    return std::nullopt;
  }
  const Record& record = found->second;
  // The handle closes the entry on every return below, including the failures.
  EntryHandle file(zip_fopen_index(archive_.get(), record.index, 0));
  if (!file) {
    Fail(reason, "cannot open entry '" + name + "': " + zip_strerror(archive_.get()));
    return std::nullopt;
  }
  // One byte more than declared shows a member longer than its directory record.
  std::vector<std::uint8_t> data(static_cast<std::size_t>(record.size) + 1);
  std::size_t filled = 0;
  // zip_fread may give fewer bytes than asked, so reading goes on until the buffer is full or the
  // entry ends. For a declared size of 10 the buffer holds 11: filling 10 is right, 11 means too
  // long and 7 too short. Asking past the declared end also takes libzip to the end of the data,
  // where it verifies the checksum.
  while (filled < data.size()) {
    const zip_int64_t read = zip_fread(file.get(), data.data() + filled, data.size() - filled);
    if (read < 0) {
      Fail(reason, "entry '" + name + "' is damaged: " + zip_file_strerror(file.get()));
      return std::nullopt;
    }
    if (read == 0) break;
    filled += static_cast<std::size_t>(read);
  }
  if (filled != record.size) {
    Fail(reason, "entry '" + name + "' holds " + (filled > record.size ? "more" : "fewer") +
                     " bytes than its directory record");
    return std::nullopt;
  }
  // Drops the spare byte; an empty member gives an empty vector, not nullopt.
  data.resize(filled);
  return data;
}

}  // namespace engine
