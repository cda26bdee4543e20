#pragma once

#include <cstdint>

/// Asset ids are signed 64-bit: the low word is the asset number, the high word carries flags.
/// An asset request names the asset number with a 32-bit key (number + 20000 for a template,
/// + 10000 for a material).
class AssetId {
 public:
  static constexpr std::int32_t kPrefabKeyOffset = 20000;
  static constexpr std::int32_t kMaterialKeyOffset = 10000;
  /// High-word flag of ids made by the scene loader (repaired ids, received materials).
  static constexpr std::int64_t kLoaderFlag = std::int64_t{2} << 32;
  /// High-word flag of built-in car objects.
  static constexpr std::int64_t kCarFlag = std::int64_t{4} << 32;

  /// The asset number: the low word, signed.
  [[nodiscard]] static constexpr std::int32_t Number(std::int64_t id) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(id) & 0xFFFFFFFFu));
  }
  /// The id of asset number `number` with the loader flag; a negative number is widened with
  /// its sign, so the flag disappears in the all-ones high word.
  [[nodiscard]] static constexpr std::int64_t WithLoaderFlag(std::int32_t number) {
    return static_cast<std::int64_t>(number) | kLoaderFlag;
  }
};
