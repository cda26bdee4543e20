/*
 * Turns repair lines into two key tables and answers id lookups from them. ParseRepairLine fills
 * the tables and charges the keys to the shared MappingBudget; GetRealAssetId rebuilds the request
 * key from an id's low word and its type. The parser puts a key in at most one table, because the
 * first rule wins. ClearRepairs has to come before a new read, as it empties both tables and
 * renews the budget.
 */
#include "persistence/resources/CompatUtility.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "persistence/resources/AssetId.h"
#include "persistence/resources/MappingBudget.h"
#include "persistence/resources/MappingText.h"
#include "platform/base/Log.h"

namespace {

void Skip(std::string_view line, std::string_view why) {
  engine::Log::Warning("ResourceMapping.txt: [Repairing] line '" + std::string(line) +
                       "' skipped: " + std::string(why));
}

std::string BudgetSpent() {
  return "the file expands more than " + std::to_string(MappingBudget::kMaxFileWork) +
         " keys; the rest of its rules are not read";
}

bool HasRule(std::int32_t key) {
  return CompatUtility::repair_map().contains(key) || CompatUtility::removed_keys().contains(key);
}

}  // namespace

std::unordered_map<std::int32_t, std::int32_t>& CompatUtility::repair_map() {
  static std::unordered_map<std::int32_t, std::int32_t> map;
  return map;
}

std::unordered_set<std::int32_t>& CompatUtility::removed_keys() {
  static std::unordered_set<std::int32_t> keys;
  return keys;
}

void CompatUtility::ClearRepairs() {
  repair_map().clear();
  removed_keys().clear();
  MappingBudget::Current().Renew();
}

std::int64_t CompatUtility::GetRealAssetId(std::int64_t id, AssetType type) {
  const std::int64_t offset =
      type == AssetType::Prefab ? AssetId::kPrefabKeyOffset : AssetId::kMaterialKeyOffset;
  // Added in 64 bits, since a number near the 32-bit maximum would overflow. Such an id can have
  // no key and is returned unchanged.
  const std::int64_t wide_key = std::int64_t{AssetId::Number(id)} + offset;
  if (wide_key > std::numeric_limits<std::int32_t>::max()) return id;
  const auto key = static_cast<std::int32_t>(wide_key);
  if (removed_keys().contains(key)) return -1;
  const auto found = repair_map().find(key);
  if (found == repair_map().end()) return id;
  // Takes the offset off again: under 20501 => 20601, template 501 has key 20501, and 20601 -
  // 20000 gives 601.
  const std::int64_t number = std::int64_t{found->second} - offset;
  return AssetId::WithLoaderFlag(static_cast<std::int32_t>(static_cast<std::uint32_t>(number)));
}

bool CompatUtility::ParseRepairLine(std::string_view line) {
  const std::size_t arrow = line.find("=>");
  if (arrow == std::string_view::npos) return false;
  const std::string_view left = MappingText::Trim(line.substr(0, arrow));
  std::string_view right = line.substr(arrow + 2);
  // Cut before trimming, so "20502 =>   # withdrawn" leaves an empty right side, which means
  // removal.
  if (const std::size_t hash = right.find('#'); hash != std::string_view::npos) right = right.substr(0, hash);
  right = MappingText::Trim(right);

  const std::optional<std::int32_t> single = MappingText::ParseInt32(left);
  // A minus after the first character marks a range, while a leading one is a sign. A number of
  // seven or more characters goes on to the range branch and is skipped there.
  if (single && left.find('-', 1) == std::string_view::npos && left.size() < 7) {
    // Charged before the duplicate check, so repeated keys use up the budget too.
    if (!MappingBudget::Current().Take(1)) {
      if (MappingBudget::Current().FirstRefusal()) Skip(line, BudgetSpent());
      return false;
    }
    if (HasRule(*single)) {
      Skip(line, "the key has a rule already");
      return false;
    }
    if (right.empty()) {
      removed_keys().insert(*single);
      return true;
    }
    const std::optional<std::int32_t> target = MappingText::ParseInt32(right);
    if (!target) {
      Skip(line, "the new key is not a number");
      return false;
    }
    repair_map()[*single] = *target;
    return true;
  }
  const std::optional<MappingText::Range> range = MappingText::ParseRange(left);
  const std::optional<std::int32_t> offset = MappingText::ParseInt32(right);
  if (!range || !offset) {
    Skip(line, "expected 'key => key' or 'first-last => offset'");
    return false;
  }
  // Counted in 64 bits because the widest 32-bit range would overflow. A line refused here takes
  // nothing from the budget.
  if (std::int64_t{range->last} - range->first + 1 > kMaxRangeKeys) {
    Skip(line, "the range covers more than " + std::to_string(kMaxRangeKeys) + " keys");
    return false;
  }
  if (!MappingBudget::Current().Take(std::int64_t{range->last} - range->first + 1)) {
    if (MappingBudget::Current().FirstRefusal()) Skip(line, BudgetSpent());
    return false;
  }
  bool repeated = false;
  // The counter is 64-bit so that a range ending at the 32-bit maximum can still leave the loop.
  for (std::int64_t k = range->first; k <= range->last; ++k) {
    const auto key = static_cast<std::int32_t>(k);
    const std::int64_t target = k + *offset;
    if (HasRule(key) || target < std::numeric_limits<std::int32_t>::min() ||
        target > std::numeric_limits<std::int32_t>::max()) {
      repeated = true;
      continue;
    }
    repair_map()[key] = static_cast<std::int32_t>(target);
  }
  if (repeated)
    Skip(line, "some keys of the range have a rule already or repair out of range; those keep it");
  return true;
}
