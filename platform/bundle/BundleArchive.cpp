#include "platform/bundle/BundleArchive.h"

#include <zip.h>

#include <fstream>
#include <memory>
#include <system_error>

#include "platform/bundle/BundleLimits.h"

namespace engine {
namespace {

struct ArchiveDiscarder {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveDiscarder>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

std::string ErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

bool Fail(std::string* reason, std::string text) {
  if (reason != nullptr) *reason = std::move(text);
  return false;
}

}  // namespace

bool BundleArchive::IsSafeMemberPath(std::string_view path) {
  if (path.empty() || path.size() > BundleLimits::kMaxNameLength || path.front() == '/') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  for (const char c : path) {
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> BundleArchive::ReadFile(const std::filesystem::path& path,
                                                                 std::string* reason) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    Fail(reason, "cannot read " + path.string() + ": " + error.message());
    return std::nullopt;
  }
  if (size > BundleLimits::kMaxFileBytes) {
    Fail(reason, path.string() + " is " + std::to_string(size) + " bytes, over the limit of " +
                     std::to_string(BundleLimits::kMaxFileBytes));
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    Fail(reason, "cannot read " + path.string());
    return std::nullopt;
  }
  return bytes;
}

std::optional<BundleArchive::Members> BundleArchive::Read(std::span<const std::uint8_t> bytes,
                                                          std::string* reason) {
  if (bytes.size() > BundleLimits::kMaxFileBytes) {
    Fail(reason, "the archive is over the size limit");
    return std::nullopt;
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    Fail(reason, std::string("cannot read the archive: ") + zip_error_strerror(&error));
    zip_error_fini(&error);
    return std::nullopt;
  }
  zip_error_fini(&error);
  zip_error_init(&error);
  // ZIP_CHECKCONS: the local headers must agree with the directory.
  ArchiveHandle archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    zip_source_free(source);
    Fail(reason, std::string("not a readable archive: ") + zip_error_strerror(&error));
    zip_error_fini(&error);
    return std::nullopt;
  }
  zip_error_fini(&error);

  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > BundleLimits::kMaxMembers) {
    Fail(reason, "the archive lists " + std::to_string(count) + " entries, over the limit of " +
                     std::to_string(BundleLimits::kMaxMembers));
    return std::nullopt;
  }
  Members members;
  std::uint64_t total = 0;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
      Fail(reason, "entry " + std::to_string(index) + " is unreadable: " + zip_strerror(archive.get()));
      return std::nullopt;
    }
    const std::string name = stat.name;
    if (!name.empty() && name.back() == '/') continue;  // a folder entry
    if (!IsSafeMemberPath(name)) {
      Fail(reason, "entry " + std::to_string(index) + " has an unsafe path");
      return std::nullopt;
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
      Fail(reason, "entry '" + name + "' is encrypted");
      return std::nullopt;
    }
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0)) {
      Fail(reason, "entry '" + name + "' uses an unsupported compression method");
      return std::nullopt;
    }
    if (stat.size > BundleLimits::kMaxMemberBytes || stat.size > BundleLimits::kMaxTotalBytes - total) {
      Fail(reason, "entry '" + name + "' is over the size limits (" + std::to_string(stat.size) + " bytes)");
      return std::nullopt;
    }
    if (stat.size > BundleLimits::kRatioExemptBytes &&
        stat.size / std::max<std::uint64_t>(stat.comp_size, 1) > BundleLimits::kMaxRatio) {
      Fail(reason, "entry '" + name + "' expands beyond the allowed ratio");
      return std::nullopt;
    }
    if (members.contains(name)) {
      Fail(reason, "the archive holds '" + name + "' twice");
      return std::nullopt;
    }
    total += stat.size;

    EntryHandle file(zip_fopen_index(archive.get(), index, 0));
    if (!file) {
      Fail(reason, "cannot open entry '" + name + "': " + zip_strerror(archive.get()));
      return std::nullopt;
    }
    // One byte more than declared shows a member longer than its directory record.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(stat.size) + 1);
    std::size_t filled = 0;
    while (filled < data.size()) {
      const zip_int64_t read = zip_fread(file.get(), data.data() + filled, data.size() - filled);
      if (read < 0) {
        Fail(reason, "entry '" + name + "' is damaged: " + zip_file_strerror(file.get()));
        return std::nullopt;
      }
      if (read == 0) break;
      filled += static_cast<std::size_t>(read);
    }
    if (filled != stat.size) {
      Fail(reason, "entry '" + name + "' holds " + (filled > stat.size ? "more" : "fewer") +
                       " bytes than its directory record");
      return std::nullopt;
    }
    data.resize(filled);
    members.emplace(name, std::move(data));
  }
  return members;
}

bool BundleArchive::Write(const std::filesystem::path& path, const Members& members, std::string* reason) {
  int code = 0;
  ArchiveHandle archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!archive) return Fail(reason, "cannot create " + path.string() + ": " + ErrorText(code));
  for (const auto& [name, bytes] : members) {
    if (!IsSafeMemberPath(name)) return Fail(reason, "unsafe member path '" + name + "'");
    zip_source_t* source = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
    if (source == nullptr)
      return Fail(reason, std::string("cannot add '") + name + "': " + zip_strerror(archive.get()));
    const zip_int64_t index =
        zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      return Fail(reason, std::string("cannot add '") + name + "': " + zip_strerror(archive.get()));
    }
    // A fixed date keeps builds of the same folder byte for byte the same.
    zip_file_set_mtime(archive.get(), static_cast<zip_uint64_t>(index), 315532800, 0);
  }
  // zip_close writes the file; on success it frees the handle itself.
  zip_t* raw = archive.release();
  if (zip_close(raw) != 0) {
    const std::string text = zip_strerror(raw);
    zip_discard(raw);
    return Fail(reason, "cannot write " + path.string() + ": " + text);
  }
  return true;
}

}  // namespace engine
