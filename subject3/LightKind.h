#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "subject3/LightTab.h"

/// The stored sub-lamp kinds of a light-exam question (m_SubLightType), shared by the reader
/// and the content builder. The kind is the index: 0 near, 1 distant, 2 left, 3 right,
/// 4 range, 5 swap, 6 fog, 7 warn, as the stored field is defined (older notes that swap the
/// last two describe no file we read).
class LightKind {
 public:
  struct Entry {
    LightTab tab;
    std::string_view name;  ///< the lamp's name in the school's sources
  };

  static constexpr std::array<Entry, 8> kKinds = {{{LightTab::near, "near"},
                                                   {LightTab::distant, "distant"},
                                                   {LightTab::left, "left"},
                                                   {LightTab::right, "right"},
                                                   {LightTab::range, "range"},
                                                   {LightTab::swap, "swap"},
                                                   {LightTab::fog, "fog"},
                                                   {LightTab::warn, "warn"}}};

  /// The judged lamp of a stored kind; none outside 0..7.
  static constexpr std::optional<LightTab> TabOf(std::int32_t kind) {
    if (kind < 0 || kind >= static_cast<std::int32_t>(kKinds.size())) return std::nullopt;
    return kKinds[static_cast<std::size_t>(kind)].tab;
  }

  /// The stored kind of a lamp named in a source; none for an unknown name.
  static constexpr std::optional<std::int32_t> KindOf(std::string_view name) {
    for (std::size_t k = 0; k < kKinds.size(); ++k)
      if (kKinds[k].name == name) return static_cast<std::int32_t>(k);
    return std::nullopt;
  }
};
