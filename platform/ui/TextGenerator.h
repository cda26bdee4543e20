#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

class Font;

/// Lays display text (markup already removed) out in lines with a font's metrics.
/// Latin text breaks at spaces, CJK text between any two characters, except that closing
/// punctuation never starts a line; a word wider than the line breaks between characters.
class TextGenerator {
 public:
  struct Settings {
    const Font* font = nullptr;
    float font_size = 14.0f;
    /// Multiplies the font's line height.
    float line_spacing = 1.0f;
    /// Lines wrap at max_width when true; otherwise only "\n" breaks.
    bool wrap = true;
    float max_width = 0.0f;
  };

  /// One laid-out line: byte range [begin, end) of the text, without the break itself.
  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;
  };

  struct Layout {
    std::vector<Line> lines;
    /// Widest line.
    float width = 0.0f;
    /// Line count times the line height; one line for empty text.
    float height = 0.0f;
  };

  /// Precondition: settings.font is set.
  [[nodiscard]] static Layout Generate(std::string_view text, const Settings& settings);
};

}  // namespace engine
