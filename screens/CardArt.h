#pragma once

#include <string_view>

/// Which of our pictures (UiArt) a mode card or a subject shows.
class CardArt {
 public:
  CardArt() = delete;

  /// By the entry's subject type: the field (1, 2), the road (3), the lights (4).
  [[nodiscard]] static std::string_view ForSubjectType(int st);
  /// By a card's object name in the menus ("Cftc", "Mnks3", ...); the field for others.
  [[nodiscard]] static std::string_view ForCard(std::string_view name);
};
