/*
 * Open checks the file and hands its descriptor to a new object, whose ReadRecords searches the
 * tail for the end record, follows the ZIP64 records where needed and parses the directory into
 * records_. DataOffset later resolves one record to the place of its stored bytes. File contents
 * come in through ReadAt, which checks ranges against the size taken at opening, and are decoded
 * by Fields. ReadAt uses pread, so calls share no file position.
 */
#include "platform/archive/ZipCentralDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Values as read in little-endian order: this one lies in the file as the bytes 50 4b 05 06.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kLocalSize = 30;
// The largest value of the two-byte comment length, so the end record starts within the last 22 +
// 65,535 = 65,557 bytes.
constexpr std::size_t kMaxComment = 0xFFFF;
// A directory beyond this is not a package (200,000 entries with long names fit easily).
constexpr std::uint64_t kMaxDirectoryBytes = 256ull << 20;

// Little-endian fields of a byte range; reading past its end marks it failed, never reads.
class Fields {
 public:
  explicit Fields(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // The bytes 34 12 read with width 2 give 0x1234; width may be at most 8. A failure sticks and
  // yields 0 from then on, so a caller can take many fields and ask Ok once.
  std::uint64_t Take(std::size_t width) {
    if (!ok_ || bytes_.size() - at_ < width) {
      ok_ = false;
      return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{bytes_[at_ + i]} << (8 * i);
    at_ += width;
    return value;
  }
  // Returns a view into the underlying buffer, not a copy, so that buffer must outlive the result.
  std::span<const std::uint8_t> TakeBytes(std::size_t count) {
    if (!ok_ || bytes_.size() - at_ < count) {
      ok_ = false;
      return {};
    }
    const auto part = bytes_.subspan(at_, count);
    at_ += count;
    return part;
  }
  void Skip(std::size_t count) { static_cast<void>(TakeBytes(count)); }
  [[nodiscard]] bool Ok() const { return ok_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

bool Fail(std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
  return false;
}

}  // namespace

ZipCentralDirectory::~ZipCentralDirectory() {
  ::close(fd_);
}

std::unique_ptr<ZipCentralDirectory> ZipCentralDirectory::Open(const std::filesystem::path& archive,
                                                               std::uint64_t max_entries,
                                                               std::string* reason) {
  const int fd = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(reason, "cannot open " + archive.string() + ": " + std::strerror(errno));
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Fail(reason, archive.string() + " is not a regular file");
    return nullptr;
  }
  // From here the object owns the descriptor and its destructor closes it, also when ReadRecords
  // fails. The branch above still had to close it by hand.
  auto directory =
      std::make_unique<ZipCentralDirectory>(Token(), fd, static_cast<std::uint64_t>(info.st_size));
  if (!directory->ReadRecords(max_entries, reason)) return nullptr;
  return directory;
}

bool ZipCentralDirectory::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
  // Compares by subtraction because offset + size could overflow on values taken from the archive.
  // In a file of 100 bytes, 10 bytes at offset 90 pass and 11 do not.
  if (offset > size_ || out.size() > size_ - offset) return false;
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t count =
        ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (count < 0 && errno == EINTR) continue;
    // Zero means the file ends here after all, as when it shrank since it was opened. A short read
    // is no failure; the loop asks for the rest.
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

bool ZipCentralDirectory::ReadRecords(std::uint64_t max_entries, std::string* reason) {
  if (size_ < kEndSize) return Fail(reason, "too short for an archive");
  const std::uint64_t tail_size = std::min<std::uint64_t>(size_, kEndSize + kMaxComment);
  std::vector<std::uint8_t> tail(static_cast<std::size_t>(tail_size));
  if (!ReadAt(size_ - tail_size, tail)) return Fail(reason, "cannot read the end of the archive");

  // The last end record whose comment fits in the file.
  std::optional<std::size_t> end_at;
  // Runs backwards from the last place where 22 bytes still fit down to 0. The test comes before
  // the decrement, so a tail of just 22 bytes is tried once, at 0.
  for (std::size_t i = tail.size() - kEndSize + 1; i-- > 0;) {
    Fields probe(std::span<const std::uint8_t>(tail).subspan(i));
    if (probe.Take(4) != kEndSignature) continue;
    probe.Skip(16);
    // The signature may also turn up by chance inside a comment, hence the length check. Bytes
    // left over after the comment are accepted.
    if (i + kEndSize + probe.Take(2) <= tail.size()) {
      end_at = i;
      break;
    }
  }
  if (!end_at) return Fail(reason, "no end of central directory");
  Fields end(std::span<const std::uint8_t>(tail).subspan(*end_at));
  end.Skip(4 + 2 + 2 + 2);
  std::uint64_t count = end.Take(2);
  std::uint64_t directory_size = end.Take(4);
  std::uint64_t directory_offset = end.Take(4);
  const std::uint64_t end_offset = size_ - tail_size + *end_at;

  // A field at its maximum means that the real value did not fit. One such field is enough to take
  // all three values from the ZIP64 record.
  if (count == 0xFFFF || directory_size == 0xFFFFFFFF || directory_offset == 0xFFFFFFFF) {
    std::uint8_t locator_bytes[kLocatorSize];
    // The locator lies directly before the end record; the first test keeps the subtraction from
    // wrapping.
    if (end_offset < kLocatorSize || !ReadAt(end_offset - kLocatorSize, locator_bytes))
      return Fail(reason, "no ZIP64 locator");
    Fields locator(locator_bytes);
    if (locator.Take(4) != kZip64LocatorSignature) return Fail(reason, "no ZIP64 locator");
    locator.Skip(4);
    const std::uint64_t zip64_end_offset = locator.Take(8);
    std::uint8_t zip64_bytes[kZip64EndSize];
    if (!ReadAt(zip64_end_offset, zip64_bytes)) return Fail(reason, "unreadable ZIP64 end record");
    Fields zip64(zip64_bytes);
    if (zip64.Take(4) != kZip64EndSignature) return Fail(reason, "damaged ZIP64 end record");
    // With the signature this passes 32 bytes, up to the total entry count.
    zip64.Skip(8 + 2 + 2 + 4 + 4 + 8);
    count = zip64.Take(8);
    directory_size = zip64.Take(8);
    directory_offset = zip64.Take(8);
  }
  // Both numbers come from the file, so they are limited before they decide how much memory is
  // allocated below.
  if (count > max_entries) return Fail(reason, std::to_string(count) + " entries exceed the limit");
  if (directory_size > kMaxDirectoryBytes) return Fail(reason, "central directory too large");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(directory_size));
  if (!ReadAt(directory_offset, bytes)) return Fail(reason, "central directory past the end of the file");

  Fields fields(bytes);
  records_.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t index = 0; index < count; ++index) {
    // When the count promises more entries than the bytes hold, Take returns 0 here, which is no
    // signature, and the loop ends with a failure.
    if (fields.Take(4) != kCentralSignature) return Fail(reason, "damaged central directory");
    fields.Skip(2 + 2 + 2 + 2 + 2 + 2 + 4);
    Record record;
    record.compressed_size = fields.Take(4);
    const std::uint64_t uncompressed = fields.Take(4);
    const std::size_t name_length = fields.Take(2);
    const std::size_t extra_length = fields.Take(2);
    const std::size_t comment_length = fields.Take(2);
    const std::uint64_t disk = fields.Take(2);
    fields.Skip(2 + 4);
    record.local_header_offset = fields.Take(4);
    const auto name = fields.TakeBytes(name_length);
    record.name.assign(name.begin(), name.end());
    Fields extra(fields.TakeBytes(extra_length));
    fields.Skip(comment_length);
    // Covers all the fields taken since the signature, before any of them is relied on.
    if (!fields.Ok()) return Fail(reason, "damaged central directory");
    // ZIP64 sizes and offset, in this order, for each field that overflowed above.
    while (extra.Ok()) {
      const std::uint64_t id = extra.Take(2);
      const std::size_t length = extra.Take(2);
      // Confined to this field's own length, so a short ZIP64 field cannot borrow bytes from the
      // next one.
      Fields data(extra.TakeBytes(length));
      if (!extra.Ok() || id != 0x0001) continue;
      // Only values that overflowed are present. If just the offset did, it is the first eight
      // bytes; if all three did, it starts at byte 16.
      if (uncompressed == 0xFFFFFFFF) data.Skip(8);
      if (record.compressed_size == 0xFFFFFFFF) record.compressed_size = data.Take(8);
      if (record.local_header_offset == 0xFFFFFFFF) record.local_header_offset = data.Take(8);
      if (!data.Ok()) return Fail(reason, "damaged ZIP64 field of \"" + record.name + "\"");
      break;
    }
    // 0xFFFF marks a disk number moved to the ZIP64 field and is accepted without looking it up.
    if (disk != 0 && disk != 0xFFFF) return Fail(reason, "split archives are not supported");
    records_.push_back(std::move(record));
  }
  return true;
}

// The local header has its own name and extra lengths, which may differ from the directory's, so
// it must be read. A header at 100 with an 8-byte name and 11 extra bytes puts the data at 100 +
// 30 + 8 + 11 = 149.
std::optional<std::uint64_t> ZipCentralDirectory::DataOffset(const Record& record) const {
  std::uint8_t header[kLocalSize];
  if (!ReadAt(record.local_header_offset, header)) return std::nullopt;
  Fields fields(header);
  if (fields.Take(4) != kLocalSignature) return std::nullopt;
  fields.Skip(22);
  const std::uint64_t name_length = fields.Take(2);
  const std::uint64_t extra_length = fields.Take(2);
  // Cannot overflow: ReadAt has shown that the header lies inside the file, and the two lengths
  // are at most 65,535 each.
  const std::uint64_t data = record.local_header_offset + kLocalSize + name_length + extra_length;
  if (data > size_ || record.compressed_size > size_ - data) return std::nullopt;
  return data;
}

}  // namespace engine
