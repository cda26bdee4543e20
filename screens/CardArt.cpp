/*
 * Maps a subject type or a card's object name to a picture name, with the field picture as the
 * fallback.
 */
#include "screens/CardArt.h"

#include <array>
#include <utility>

std::string_view CardArt::ForSubjectType(int st) {
  switch (st) {
    case 3:
      return "card_road";
    case 4:
      return "card_light";
    default:
      return "card_field";
  }
}

std::string_view CardArt::ForCard(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kByName{{
      {"Mnks2", "card_exam"},
      {"Mnks3", "card_exam"},
      {"Mndg", "card_light"},
      {"Jclx", "card_basics"},
      {"Ztlx", "card_road"},
      {"Basics", "card_basics"},
  }};
  // The match is exact and case-sensitive; "Cftc" is not in the table, so it falls through to
  // "card_field".
  for (const auto& [card, art] : kByName) {
    if (name == card) return art;
  }
  return "card_field";
}
