#include "persistence/serialization/VersionHeader.h"

#include <charconv>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

/// Signed 64-bit decimal with an optional sign; -1 for anything else.
std::int64_t ParseVersion(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

/// Byte offset `units` UTF-16 characters after byte offset `from`; npos when the text ends
/// first. Malformed bytes count as one character each, as a decoder's replacement would.
std::size_t AdvanceCharacters(std::string_view text, std::size_t from, std::size_t units) {
  std::size_t at = from;
  while (units > 0) {
    if (at >= text.size()) return std::string_view::npos;
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    std::size_t width = 1;
    if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      width = 2;  // a surrogate pair
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3;
    } else if (lead >= 0xC0 && lead < 0xE0) {
      length = 2;
    }
    if (width > units) return std::string_view::npos;
    at += length;
    units -= width;
  }
  return at <= text.size() ? at : std::string_view::npos;
}

}  // namespace

DataResult<VersionHeader::Parts> VersionHeader::Split(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Parts parts;
  if (!text.starts_with("Version")) {
    parts.body = text;
    return DataResult<Parts>::Ok(parts);
  }
  parts.has_header = true;
  const std::size_t equals = text.find('=');
  const std::size_t semicolon = text.find(';');
  if (semicolon == std::string_view::npos) return DataResult<Parts>::Error("version header without ';'");
  const std::size_t start = equals == std::string_view::npos ? 0 : equals + 1;
  if (semicolon < start) return DataResult<Parts>::Error("version header without ';' after its first '='");
  parts.version = ParseVersion(Trim(text.substr(start, semicolon - start)));

  // The word's "=" is looked for from 8 characters after the ";" on.
  const std::size_t search_from = AdvanceCharacters(text, semicolon, 8);
  if (search_from == std::string_view::npos) {
    return DataResult<Parts>::Error("version header ends within 7 characters after its ';'");
  }
  const std::size_t body_equals = text.find('=', search_from);
  std::size_t body = body_equals == std::string_view::npos ? 0 : body_equals + 1;
  while (body < text.size() && text[body] == ' ') ++body;
  if (body >= text.size()) return DataResult<Parts>::Error("version header is followed by no body");
  parts.body = text.substr(body);
  return DataResult<Parts>::Ok(parts);
}
