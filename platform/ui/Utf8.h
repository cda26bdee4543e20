#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// UTF-8 decoding for text layout. Invalid or truncated sequences decode as U+FFFD one
/// byte at a time, so damaged text still lays out and never reads out of bounds.
class Utf8 {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;

  /// Decodes the code point starting at text[offset] and advances offset past it.
  /// Precondition: offset < text.size().
  static char32_t Next(std::string_view text, std::size_t& offset);
  /// Appends the UTF-8 form of a code point (U+FFFD for surrogates and values past U+10FFFF).
  static void Append(std::string& out, char32_t code_point);
};

}  // namespace engine
