#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// Small text helpers of the resource map reader.
class MappingText {
 public:
  struct Range {
    std::int32_t first = 0;
    std::int32_t last = 0;
  };

  /// Without leading and trailing white space.
  [[nodiscard]] static std::string_view Trim(std::string_view text);
  [[nodiscard]] static std::string_view TrimEnd(std::string_view text);
  /// A whole signed decimal 32-bit number (a leading "+" allowed); none otherwise.
  [[nodiscard]] static std::optional<std::int32_t> ParseInt32(std::string_view text);
  /// "first-last" (each part trimmed, decimal, first at most last); none otherwise.
  [[nodiscard]] static std::optional<Range> ParseRange(std::string_view text);
};
