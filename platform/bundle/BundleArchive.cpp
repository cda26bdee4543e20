/*
 * Reads a ZIP archive into a map from member path to bytes and writes such a map back out as one.
 * Reading hands the archive to BundleMembers and copies out its members one by one, while writing
 * drives libzip directly. The two sides share the member path rule, which Write applies itself
 * before adding an entry. Failures come back as an empty result or false, with the cause in reason
 * when the caller passed one.
 */
#include "platform/bundle/BundleArchive.h"

#include <zip.h>

#include <fstream>
#include <memory>
#include <system_error>

#include "platform/bundle/BundleLimits.h"
#include "platform/bundle/BundleMembers.h"

namespace engine {
namespace {

// Discards instead of closing, so an early return from Write drops the pending entries without
// committing them to disk.
struct ArchiveDiscarder {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveDiscarder>;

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
  // The bound includes path.size() so that a trailing slash is noticed: for "a/" start becomes 2,
  // equal to the size, and the empty last segment is refused.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  for (const char c : path) {
    // Without the cast, a signed char would make the bytes of non-ASCII UTF-8 names negative,
    // hence below 0x20, and such names would be refused.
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
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > BundleLimits::kMaxFileBytes) {
    Fail(reason, path.string() + " is " + std::to_string(size) + " bytes, over the limit of " +
                     std::to_string(BundleLimits::kMaxFileBytes));
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that shrank since its size was taken fails here instead of coming back with a tail of
  // zeros. An empty file gives an empty vector.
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
  // BundleMembers gets its own copy, so the caller's span has to live only as long as this call.
  const auto archive = BundleMembers::Open(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), reason);
  if (!archive) return std::nullopt;
  Members members;
  for (const std::string& path : archive->Paths()) {
    auto data = archive->Read(path, reason);
    if (!data) return std::nullopt;
    members.emplace(path, std::move(*data));
  }
  return members;
}

bool BundleArchive::Write(const std::filesystem::path& path, const Members& members, std::string* reason) {
  int code = 0;
  ArchiveHandle archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!archive) return Fail(reason, "cannot create " + path.string() + ": " + ErrorText(code));
  for (const auto& [name, bytes] : members) {
    if (!IsSafeMemberPath(name)) return Fail(reason, "unsafe member path '" + name + "'");
    // The final 0 leaves the buffer with the caller: libzip reads it as late as zip_close, so
    // members must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
    if (source == nullptr)
      return Fail(reason, std::string("cannot add '") + name + "': " + zip_strerror(archive.get()));
    const zip_int64_t index =
        zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    // A successful add hands the source to the archive; after a failed one it is still ours to
    // free.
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
    // The text is copied first because it belongs to the handle that zip_discard frees.
    const std::string text = zip_strerror(raw);
    zip_discard(raw);
    return Fail(reason, "cannot write " + path.string() + ": " + text);
  }
  return true;
}

}  // namespace engine
