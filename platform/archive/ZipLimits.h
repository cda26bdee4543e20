#pragma once

#include <cstdint>

namespace engine {

/// Bounds that make a hostile archive (zip bomb, millions of entries) fail cleanly.
struct ZipLimits {
  std::uint64_t max_total_bytes = 16ull << 30;  ///< Sum of the entries' uncompressed sizes.
  std::uint64_t max_entries = 200000;

  /// From the settings "archive.max_total_bytes" and "archive.max_entries"; the defaults above
  /// for values that are missing or not positive numbers.
  [[nodiscard]] static ZipLimits FromSettings();
};

}  // namespace engine
