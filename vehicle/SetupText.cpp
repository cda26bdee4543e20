/*
 * Holds one parameter text and answers typed questions about it by section and key. Each lookup
 * searches the raw text anew through Value, which returns the untrimmed text after the equals
 * sign. The typed readers then parse it strictly: a blank value gives nothing silently, an
 * unreadable one gives nothing and logs a warning with the file label. Lookups don't change the
 * text, so their order doesn't matter.
 */
#include "vehicle/SetupText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/base/Log.h"

namespace {

// Non-ASCII bytes count as word characters: a key next to a letter of another script is
// not a whole word either.
bool IsWordChar(char c) {
  // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and fail
  // the first test.
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// First whole-word occurrence of key at or after from; npos when none.
std::size_t FindWholeWord(std::string_view text, std::string_view key, std::size_t from) {
  if (key.empty()) return std::string_view::npos;
  // A hit counts only if the kind of character changes at both ends. For maxPower, the hit inside
  // maxPowerRPM is refused because R follows, and the search resumes one character later.
  for (std::size_t at = text.find(key, from); at != std::string_view::npos; at = text.find(key, at + 1)) {
    const bool starts_word = IsWordChar(key.front());
    const bool ends_word = IsWordChar(key.back());
    const bool before_ok = at == 0 || IsWordChar(text[at - 1]) != starts_word;
    const std::size_t end = at + key.size();
    const bool after_ok = end == text.size() || IsWordChar(text[end]) != ends_word;
    if (before_ok && after_ok) return at;
  }
  return std::string_view::npos;
}

}  // namespace

SetupText::SetupText(std::string text, std::string file_label)
    : text_(std::move(text)), file_label_(std::move(file_label)) {}

bool SetupText::Contains(std::string_view needle) const {
  return text_.find(needle) != std::string::npos;
}

// The brackets are part of the search, so wing1 doesn't match the header of wing10. The result is
// empty when the header, the key or its equals sign is not found.
std::string SetupText::Value(std::string_view section, std::string_view key) const {
  std::string header;
  header.reserve(section.size() + 2);
  header.push_back('[');
  header.append(section);
  header.push_back(']');
  const std::size_t section_at = text_.find(header);
  if (section_at == std::string::npos) return {};
  const std::string_view text(text_);
  const std::size_t key_at = FindWholeWord(text, key, section_at + header.size());
  if (key_at == std::string_view::npos) return {};
  // A # one or two characters before the key marks the entry as commented out, as in "#mass" or "#
  // mass". The bound on key_at keeps the index from going below 0.
  for (std::size_t back = 1; back <= 2 && back <= key_at; ++back) {
    if (text[key_at - back] == '#') return {};
  }
  std::size_t line_end = text.find('\n', key_at);
  if (line_end == std::string_view::npos) line_end = text.size();
  std::string_view line = text.substr(key_at, line_end - key_at);
  // Cutting at # also removes a trailing carriage return, so only a line without a comment has to
  // drop it separately.
  if (const std::size_t comment = line.find('#'); comment != std::string_view::npos) {
    line = line.substr(0, comment);
  } else if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);  // a CRLF file ends its lines the same way
  }
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  std::string value(line.substr(equals + 1));
  // A * in the file stands for an equals sign: a*b is returned as a=b.
  std::replace(value.begin(), value.end(), '*', '=');
  return value;
}

// Returns a view into the caller's text, which must outlive it.
std::string_view SetupText::Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<float> SetupText::ParseFloat(std::string_view text) {
  text = Trim(text);
  // from_chars takes no leading plus sign, so it is dropped here. The whole text must be a number,
  // so 1.5f fails, and isfinite turns away inf and nan, which from_chars does read.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Text such as 3.0, or a number too large for int, gives nothing instead of being rounded or cut.
std::optional<int> SetupText::ParseInt(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> SetupText::ParseBool(std::string_view text) {
  text = Trim(text);
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

std::optional<engine::Vector3> SetupText::ParseVector(std::string_view text) {
  std::string cleaned;
  cleaned.reserve(text.size());
  for (const char c : text) {
    if (c != '(' && c != ')') cleaned.push_back(c);
  }
  std::string_view rest(cleaned);
  float parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = rest.find(',');
    // The first two parts need a comma after them and the third must not have one: (0, 0.5, -1)
    // passes, two or four numbers fail.
    if ((i < 2) == (comma == std::string_view::npos)) return std::nullopt;
    const auto number = ParseFloat(rest.substr(0, comma));
    if (!number) return std::nullopt;
    parts[i] = *number;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return engine::Vector3(parts[0], parts[1], parts[2]);
}

void SetupText::WarnUnparsable(std::string_view section, std::string_view key, std::string_view value) const {
  engine::Log::Warning("Car setup: entry \"" + std::string(key) + "\" of [" + std::string(section) +
                       "] in setup file \"" + file_label_ + "\" is not valid (\"" + std::string(Trim(value)) +
                       "\"); entry skipped");
}

std::optional<float> SetupText::Float(std::string_view section, std::string_view key) const {
  const std::string value = Value(section, key);
  if (Trim(value).empty()) return std::nullopt;
  auto parsed = ParseFloat(value);
  if (!parsed) WarnUnparsable(section, key, value);
  return parsed;
}

std::optional<int> SetupText::Int(std::string_view section, std::string_view key) const {
  const std::string value = Value(section, key);
  if (Trim(value).empty()) return std::nullopt;
  auto parsed = ParseInt(value);
  if (!parsed) WarnUnparsable(section, key, value);
  return parsed;
}

std::optional<bool> SetupText::Bool(std::string_view section, std::string_view key) const {
  const std::string value = Value(section, key);
  if (Trim(value).empty()) return std::nullopt;
  auto parsed = ParseBool(value);
  if (!parsed) WarnUnparsable(section, key, value);
  return parsed;
}

// One bad component discards the whole vector, so a caller doesn't get a half-read one.
std::optional<engine::Vector3> SetupText::Vector(std::string_view section, std::string_view key) const {
  const std::string value = Value(section, key);
  if (Trim(value).empty()) return std::nullopt;
  auto parsed = ParseVector(value);
  if (!parsed) WarnUnparsable(section, key, value);
  return parsed;
}
