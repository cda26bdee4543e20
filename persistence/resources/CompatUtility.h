#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "persistence/resources/AssetType.h"

/// The asset-id repair rules of the resource map: stored asset numbers replaced or withdrawn
/// since a scene file was saved. Rules are keyed by request key (number + 20000 for
/// templates, + 10000 for materials). Class-wide, main thread only.
class CompatUtility {
 public:
  /// Key -> replacement key.
  static std::unordered_map<std::int32_t, std::int32_t>& repair_map();
  /// Keys whose asset was removed.
  static std::unordered_set<std::int32_t>& removed_keys();

  /// The repaired id: -1 for a removed asset; a replaced one as the new number with the
  /// loader flag; otherwise `id` unchanged (high word included). Only the low word selects
  /// the rule.
  [[nodiscard]] static std::int64_t GetRealAssetId(std::int64_t id, AssetType type);
  /// Adds the rule of one "[Repairing]" line ("key => new key", "key =>" or
  /// "first-last => offset", "#" comments). A line without "=>" is ignored; a line whose
  /// numbers do not parse, a key that has a rule already, a range too large or a rule past the
  /// file's budget (MappingBudget) is skipped with a warning (the rule first given stays).
  /// Returns whether a rule was added.
  static bool ParseRepairLine(std::string_view line);
  /// Also renews the resource map read's budget (MappingBudget): every read starts here.
  static void ClearRepairs();

  /// Largest number of keys one range line may cover.
  static constexpr std::int64_t kMaxRangeKeys = 100000;
};
