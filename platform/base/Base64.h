#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Standard-alphabet Base64 with "=" padding.
class Base64 {
 public:
  /// Encodes without line breaks.
  [[nodiscard]] static std::string Encode(std::span<const std::uint8_t> bytes);
  [[nodiscard]] static std::string Encode(std::string_view bytes);
  /// Decodes, ignoring white space. None for a character outside the alphabet, a bad
  /// length, or padding anywhere but at the end.
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
