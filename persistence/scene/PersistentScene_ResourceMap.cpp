// Reading of "ResourceMapping.txt": the names table (skipped), the asset-id repair rules and
// the bundle locations and dependencies of assets.

#include <algorithm>
#include <fstream>
#include <string>

#include "persistence/context/RuntimeContext.h"
#include "persistence/resources/CompatUtility.h"
#include "persistence/resources/MappingBudget.h"
#include "persistence/resources/MappingText.h"
#include "persistence/scene/PersistentScene.h"
#include "platform/base/Folders.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace {

// The name is looked up directly in the persistent data folder and also heads the warnings below.
constexpr std::string_view kFileName = "ResourceMapping.txt";

void Warn(std::string_view line, std::string_view why) {
  engine::Log::Warning("ResourceMapping.txt: line '" + std::string(line) + "' skipped: " + std::string(why));
}

/// False when the file's budget is spent (the caller stops the line).
bool AddDependency(const std::string& name, const std::string& bundle) {
  auto& map = RuntimeContext::depends_map();
  const auto found = map.find(name);
  // The price of an entry grows with its list: a new name costs 1, a name that already has three
  // bundles costs 4, even if the bundle turns out to be a duplicate.
  const std::size_t listed = found == map.end() ? 0 : found->second.size();
  // Comparing with the bundles listed already is work too: repeated lines stay bounded.
  if (!MappingBudget::Current().Take(1 + static_cast<std::int64_t>(listed))) return false;
  // The map entry is created only after the budget has granted the work, so a refused name leaves
  // no empty list behind.
  auto& bundles = found == map.end() ? map[name] : found->second;
  if (std::find(bundles.begin(), bundles.end(), bundle) == bundles.end()) bundles.push_back(bundle);
  return true;
}

void WarnBudget(std::string_view line) {
  // Silent unless FirstRefusal() returns true, which keeps later refusals from logging the same
  // message.
  if (!MappingBudget::Current().FirstRefusal()) return;
  Warn(line, "the file expands more than " + std::to_string(MappingBudget::kMaxFileWork) +
                 " keys and dependencies; the rest of the file's dependencies are not read");
}

void Locate(const std::string& name, const std::string& bundle) {
  // The first bundle named for an asset stays its location. If "a => 12" is followed by "b => 12",
  // asset 12 is located in a but depends on both. Entries from earlier scenes also win, as this
  // map is not cleared with the others.
  RuntimeContext::location_map().try_emplace(name, bundle);
}

/// Calls visit(number text) for each number of a range line item, within the range cap.
template <class Visit>
bool ForEachInRange(std::string_view line, const MappingText::Range& range, Visit&& visit) {
  // The width is computed in 64 bits and includes both ends: 5-9 covers 9 - 5 + 1 = 5 assets. A
  // range above the cap is refused as a whole, before its first number is visited.
  if (std::int64_t{range.last} - range.first + 1 > CompatUtility::kMaxRangeKeys) {
    Warn(line, "the range covers more than " + std::to_string(CompatUtility::kMaxRangeKeys) + " assets");
    return false;
  }
  for (std::int64_t i = range.first; i <= range.last; ++i) {
    // Visitors return false only when the budget refuses. As a range over the cap gives false too,
    // callers ask Spent() to tell the two apart.
    if (!visit(std::to_string(i))) {
      WarnBudget(line);
      return false;
    }
  }
  return true;
}

/// "bundle => item, first-last, ... # comment"
void ParseBundleLine(std::string_view line, std::size_t arrow) {
  // Only the end is trimmed, since LoadResourceMapping hands over lines already trimmed at both
  // sides.
  const std::string bundle(MappingText::TrimEnd(line.substr(0, arrow)));
  std::string_view rest = line.substr(arrow + 2);
  // The comment ends the last item; a single item may carry one too.
  if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
    // A '#' starts a comment only after the last comma: "10, 12 # trees" is cut to "10, 12",
    // whereas in "a#1, b" it remains part of the first item.
    const std::size_t last_comma = rest.rfind(',');
    if (last_comma == std::string_view::npos || hash > last_comma) rest = rest.substr(0, hash);
  }
  std::size_t start = 0;
  // A trailing comma leaves start equal to the size and gives one last empty item, which is
  // skipped; the value size + 1 set after the last item ends the loop.
  while (start <= rest.size()) {
    const std::size_t comma = rest.find(',', start);
    const std::string_view item = MappingText::Trim(
        rest.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    start = comma == std::string_view::npos ? rest.size() + 1 : comma + 1;
    if (item.empty()) continue;
    // The search begins at the second character, so a leading '-' does not make an item a range.
    // "100-103" goes on to the range branch and yields the names 100, 101, 102 and 103.
    if (item.find('-', 1) == std::string_view::npos) {
      const std::string name(item);
      if (!AddDependency(name, bundle)) {
        WarnBudget(line);
        return;
      }
      // Names that begin with 'x' get their dependency recorded but no location.
      if (name.front() != 'x') Locate(name, bundle);
      continue;
    }
    const auto range = MappingText::ParseRange(item);
    if (!range) {
      Warn(line, "item '" + std::string(item) + "' is no range of asset numbers");
      continue;
    }
    const bool read = ForEachInRange(line, *range, [&](const std::string& name) {
      if (!AddDependency(name, bundle)) return false;
      Locate(name, bundle);
      return true;
    });
    // A range that was merely too wide does not stop the line, and its next item is still read; a
    // spent budget does.
    if (!read && MappingBudget::Current().Spent()) return;
  }
}

/// "%first-last%,%first-last% # comment": each asset number is its own bundle.
void ParseSelfLine(std::string_view line) {
  std::string_view rest = line;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view token = rest.substr(0, comma);
    // Only the last token can carry the comment, so a '#' is looked for when no comma follows.
    if (comma == std::string_view::npos) {
      if (const std::size_t hash = token.find('#'); hash != std::string_view::npos)
        token = token.substr(0, hash);
    }
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    token = MappingText::Trim(token);
    // A token without both percent signs ends the line without a warning. The size check keeps a
    // lone '%' from counting as its own closing sign.
    if (token.size() < 2 || token.front() != '%' || token.back() != '%') return;
    const auto range = MappingText::ParseRange(token.substr(1, token.size() - 2));
    if (!range) {
      Warn(line, "token '" + std::string(token) + "' is no range of asset numbers");
      return;
    }
    // "%20-22%" enters 20, 21 and 22, each with itself as bundle and location.
    const bool read = ForEachInRange(line, *range, [](const std::string& name) {
      if (!AddDependency(name, name)) return false;
      Locate(name, name);
      return true;
    });
    if (!read && MappingBudget::Current().Spent()) return;
  }
}

std::filesystem::path MappingPath() {
  return engine::Folders::PersistentData() / kFileName;
}

}  // namespace

void PersistentScene::ParseMappingLine(MappingSection section, std::string_view line, bool mobile_compat) {
  switch (section) {
    case MappingSection::NamesTable:
      return;
    case MappingSection::Repairing:
      // With mobile_compat the rules stay empty, because LoadResourceMapping cleared them before
      // reading.
      if (!mobile_compat) static_cast<void>(CompatUtility::ParseRepairLine(line));
      return;
    case MappingSection::Depending:
      // Needs a line that is not empty; LoadResourceMapping filters empty ones out.
      if (line.front() == '%') {
        ParseSelfLine(line);
      } else if (const std::size_t arrow = line.find("=>"); arrow != std::string_view::npos) {
        ParseBundleLine(line, arrow);
      } else {
        Warn(line, "a [Depending] line needs '=>' or '%first-last%' tokens");
      }
      return;
  }
}

void PersistentScene::LoadResourceMapping(bool mobile_compat) {
  // Cleared before the file is looked at, so a missing or refused file does not leave the previous
  // scene's rules and dependencies in force.
  CompatUtility::ClearRepairs();
  RuntimeContext::depends_map().clear();
  RuntimeContext::resource_names().clear();
  const std::filesystem::path path = MappingPath();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return;
  const auto limit_mb =
      static_cast<std::uintmax_t>(engine::Settings::GetInt("persistence.max_resource_map_mb", 16));
  // The size call comes first and sets the error code that the second operand tests. The default
  // of 16 allows files up to 16777216 bytes.
  if (std::filesystem::file_size(path, error) > limit_mb * 1024 * 1024 || error) {
    engine::Log::Warning("ResourceMapping.txt is unreadable or larger than " + std::to_string(limit_mb) +
                         " MB (setting persistence.max_resource_map_mb); not read");
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::string raw;
  // Lines ahead of the first section header count as names table and are thus skipped.
  MappingSection section = MappingSection::NamesTable;
  bool first = true;
  while (std::getline(in, raw)) {
    std::string_view line = raw;
    // Removes a UTF-8 byte order mark, which would otherwise keep a header or comment on the first
    // line from being recognised.
    if (first && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    first = false;
    line = MappingText::Trim(line);
    if (line.empty() || line.front() == '#') continue;
    // A bracketed line with another name is no header; it falls through and is handled as an
    // ordinary line of the current section.
    if (line.front() == '[' && line.back() == ']') {
      if (line == "[NamesTable]") {
        section = MappingSection::NamesTable;
        continue;
      }
      if (line == "[Repairing]") {
        section = MappingSection::Repairing;
        continue;
      }
      if (line == "[Depending]") {
        section = MappingSection::Depending;
        continue;
      }
    }
    ParseMappingLine(section, line, mobile_compat);
  }
}
