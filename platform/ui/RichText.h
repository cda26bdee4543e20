#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

/// The simple rich-text markup of UI texts: "<color=#RRGGBB>..</color>" (any form
/// Color::ParseHtml reads, quoted or not), nestable, plus "<b>", "<i>" and their closing
/// tags. Anything that is not a well-formed known tag stays in the text as written, and an
/// unclosed colour runs to the end.
class RichText {
 public:
  /// A stretch of the display text drawn in one colour; byte offsets into the display text.
  struct ColorRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    Color color;
  };

  struct Parsed {
    /// The text as shown: markup removed.
    std::string display;
    /// Coloured stretches in order; text outside them takes the widget's colour.
    std::vector<ColorRun> runs;
  };

  [[nodiscard]] static Parsed Parse(std::string_view text);
  /// Parse(text).display.
  [[nodiscard]] static std::string Strip(std::string_view text);
};

}  // namespace engine
