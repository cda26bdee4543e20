#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace engine {

/// The member files of a bundle archive, read one at a time when asked for. Opening checks the
/// whole directory under BundleLimits (paths, sizes, ratios, methods, duplicates) but
/// decompresses nothing; a member's data (and its checksum) is read by Read. Holds the
/// archive's bytes for as long as it lives.
class BundleMembers {
 public:
  /// None, with reason, when the bytes are not a ZIP archive, are damaged, encrypted, hold a
  /// member path twice or an unsafe path, or exceed BundleLimits.
  [[nodiscard]] static std::unique_ptr<BundleMembers> Open(std::vector<std::uint8_t> bytes,
                                                           std::string* reason);

  ~BundleMembers();
  BundleMembers(const BundleMembers&) = delete;
  BundleMembers& operator=(const BundleMembers&) = delete;

  [[nodiscard]] bool Contains(std::string_view path) const { return directory_.contains(path); }
  /// Uncompressed size of the member in bytes as its directory record says; none when absent.
  [[nodiscard]] std::optional<std::uint64_t> Size(std::string_view path) const;
  /// Member paths in path order.
  [[nodiscard]] std::vector<std::string> Paths() const;
  /// The member's bytes, decompressed now; none, with reason, when it is absent, damaged or
  /// not of the length its record says.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> Read(std::string_view path,
                                                              std::string* reason) const;

 private:
  struct Record {
    std::uint64_t index = 0;
    std::uint64_t size = 0;
  };
  struct ArchiveCloser {
    void operator()(zip* archive) const;
  };

  BundleMembers() = default;

  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<zip, ArchiveCloser> archive_;
  std::map<std::string, Record, std::less<>> directory_;
};

}  // namespace engine
