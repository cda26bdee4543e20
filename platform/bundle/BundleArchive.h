#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// The archive layer of a bundle: a ZIP file (stored or deflated entries, no encryption)
/// read whole into memory under BundleLimits, and written by the builder.
class BundleArchive {
 public:
  /// Member path -> bytes, in path order.
  using Members = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

  /// The members of the archive in bytes; none, with reason, when it is not a ZIP archive,
  /// is damaged (CRC, truncated), encrypted, holds a member path twice or an unsafe path
  /// (absolute, "..", backslash, NUL), or exceeds BundleLimits.
  [[nodiscard]] static std::optional<Members> Read(std::span<const std::uint8_t> bytes, std::string* reason);
  /// The bytes of a file of at most BundleLimits::kMaxFileBytes; none, with reason, otherwise.
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                                         std::string* reason);
  /// Writes members as a new archive at path (replacing it); false with reason on failure.
  [[nodiscard]] static bool Write(const std::filesystem::path& path, const Members& members,
                                  std::string* reason);

  /// True for a relative member path of non-empty segments other than "." and "..", without
  /// backslashes or control characters, at most BundleLimits::kMaxNameLength long.
  [[nodiscard]] static bool IsSafeMemberPath(std::string_view path);
};

}  // namespace engine
