#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Our own reading of a ZIP archive's central directory (ZIP64 included), for what the
/// archive library does not expose: where an entry's stored bytes lie, so that they can be
/// checked as they are in the file. Every offset and length is checked against the file.
class ZipCentralDirectory {
 public:
  struct Record {
    std::string name;  ///< As stored, undecoded.
    std::uint64_t compressed_size = 0;
    std::uint64_t local_header_offset = 0;
  };

  /// Only Open makes one.
  class Token {
    friend class ZipCentralDirectory;
    Token() = default;
  };
  ZipCentralDirectory(Token, int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~ZipCentralDirectory();
  ZipCentralDirectory(const ZipCentralDirectory&) = delete;
  ZipCentralDirectory& operator=(const ZipCentralDirectory&) = delete;

  /// Reads the directory; none (with `reason`) when the file is unreadable, damaged, or
  /// lists more than `max_entries` entries.
  [[nodiscard]] static std::unique_ptr<ZipCentralDirectory> Open(const std::filesystem::path& archive,
                                                                 std::uint64_t max_entries,
                                                                 std::string* reason);

  /// In directory order, which is the archive library's index order.
  [[nodiscard]] const std::vector<Record>& Records() const { return records_; }
  /// Offset of the entry's stored bytes, after its local header; none when that header is
  /// damaged or the bytes would run past the end of the file.
  [[nodiscard]] std::optional<std::uint64_t> DataOffset(const Record& record) const;
  /// Reads exactly `out.size()` bytes at `offset`; false when the file is shorter or unreadable.
  [[nodiscard]] bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;

 private:
  [[nodiscard]] bool ReadRecords(std::uint64_t max_entries, std::string* reason);

  int fd_;
  std::uint64_t size_;
  std::vector<Record> records_;
};

}  // namespace engine
