#pragma once

#include <cstdint>

namespace engine {

/// Bounds that make a hostile archive (zip bomb, millions of entries, a full disk) fail
/// cleanly, before anything is written.
struct ZipLimits {
  std::uint64_t max_total_bytes = 16ull << 30;  ///< Sum of the entries' uncompressed sizes.
  std::uint64_t max_entries = 200000;
  /// Largest uncompressed : stored size of one entry. Deflate reaches about 1000 : 1 only on
  /// degenerate data; packages stay far below 100 : 1.
  std::uint64_t max_ratio = 200;
  /// Entries up to this size pass whatever their ratio (a small file of zeros is harmless).
  std::uint64_t ratio_exempt_bytes = 1ull << 20;
  /// Largest sum of the uncompressed sizes : size of the archive file. Many small entries
  /// pass the ratio of each entry and still add up to a bomb; packages of pictures, sounds and
  /// bundles stay near 1 : 1.
  std::uint64_t max_total_ratio = 100;
  /// Archives expanding to no more than this pass whatever their overall ratio.
  std::uint64_t total_ratio_exempt_bytes = 64ull << 20;
  /// Free space that must remain on the destination's disk after the extraction.
  std::uint64_t min_free_bytes = 64ull << 20;

  /// From the settings "archive.max_total_bytes", "archive.max_entries", "archive.max_ratio",
  /// "archive.max_total_ratio", "archive.total_ratio_exempt_bytes" and "archive.min_free_bytes";
  /// the defaults above for values that are missing or not positive numbers.
  [[nodiscard]] static ZipLimits FromSettings();
};

}  // namespace engine
