#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

/// JSON values keep their key order, so replies and maps read back as they were written.
using Json = nlohmann::ordered_json;

/// Deepest nesting of arrays and objects accepted from outside input. Writing a value back
/// out as text and reading it into records recurse once per level, so an unbounded depth is
/// a stack overflow waiting for a hostile reply.
inline constexpr std::size_t kMaxJsonDepth = 64;

/// Whether no array or object in `text` is nested deeper than `max_depth` levels (the
/// outermost value is level 1). Brackets inside strings do not count; the text need not be
/// valid JSON.
[[nodiscard]] inline bool JsonNestingWithin(std::string_view text, std::size_t max_depth) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

/// Why ParseJsonBounded gave no value.
enum class JsonParseFailure { kNone, kTooDeep, kMalformed };

/// Parses outside input without exceptions: a discarded value when the text is not JSON or
/// nests deeper than `max_depth`; `failure`, when given, tells which.
[[nodiscard]] inline Json ParseJsonBounded(std::string_view text, std::size_t max_depth = kMaxJsonDepth,
                                           JsonParseFailure* failure = nullptr) {
  if (failure != nullptr) *failure = JsonParseFailure::kNone;
  if (!JsonNestingWithin(text, max_depth)) {
    if (failure != nullptr) *failure = JsonParseFailure::kTooDeep;
    return Json(Json::value_t::discarded);
  }
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded() && failure != nullptr) *failure = JsonParseFailure::kMalformed;
  return value;
}

}  // namespace engine
