/*
 * Trims and parses pieces of a map line through views into the caller's text, which must outlive
 * the trimmed results.
 */
#include "persistence/resources/MappingText.h"

#include <charconv>

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

std::string_view MappingText::TrimEnd(std::string_view text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view MappingText::Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return TrimEnd(text);
}

std::optional<std::int32_t> MappingText::ParseInt32(std::string_view text) {
  // std::from_chars accepts a minus but no plus, so the plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "12x" gives none, not 12.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<MappingText::Range> MappingText::ParseRange(std::string_view text) {
  // The first character may be a sign, so the separator is searched after it.
  const std::size_t dash = text.find('-', 1);
  if (text.empty() || dash == std::string_view::npos) return std::nullopt;
  // For "-5--2" the dash found is the one at index 2, which leaves -5 and -2.
  const auto first = ParseInt32(Trim(text.substr(0, dash)));
  const auto last = ParseInt32(Trim(text.substr(dash + 1)));
  if (!first || !last || *first > *last) return std::nullopt;
  return Range{*first, *last};
}
