/*
 * Splits UTF-8 text into lines, each a byte range of the input with a measured width. Run decodes
 * one paragraph at a time into glyphs; at each newline, and once more at the end, FinishParagraph
 * passes them to BreakOne, which lays one line per call. A LineBreaker is good for a single Run,
 * because the result is moved out of it.
 */
#include "platform/ui/TextGenerator.h"

#include <algorithm>
#include <cassert>

#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

namespace engine {
namespace {

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

/// Characters between which a line may break without a space.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFD);
}

/// Punctuation that must not begin a line.
bool IsClosing(char32_t c) {
  switch (c) {
    case ',':
    case '.':
    case '!':
    case '?':
    case ';':
    case ':':
    case ')':
    case ']':
    case '}':
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF01:
    case 0xFF1F:
    case 0xFF1B:
    case 0xFF1A:
    case 0xFF09:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x3009:
    case 0x300B:
    case 0x201D:
    case 0x2019:
    case 0xFF3D:
    case 0x2026:
      return true;
    default:
      return false;
  }
}

// One decoded character; begin and end are byte offsets into the text, end exclusive, so they
// differ by more than 1 for a multi-byte character.
struct Glyph {
  std::size_t begin;
  std::size_t end;
  char32_t code;
  float advance;
};

class LineBreaker {
 public:
  LineBreaker(std::string_view text, const TextGenerator::Settings& settings)
      : text_(text),
        settings_(settings),
        line_height_(settings.font->LineHeight(settings.font_size) * settings.line_spacing) {}

  TextGenerator::Layout Run() {
    std::size_t offset = 0;
    std::size_t paragraph_begin = 0;
    while (offset < text_.size()) {
      const std::size_t begin = offset;
      const char32_t code = Utf8::Next(text_, offset);
      if (code == '\n') {
        FinishParagraph(paragraph_begin);
        paragraph_begin = offset;
        continue;
      }
      // Makes no glyph, so "\r\n" counts as one line break.
      if (code == '\r') continue;
      glyphs_.push_back({begin, offset, code, settings_.font->Advance(code, settings_.font_size)});
    }
    // Runs even when nothing follows the last newline: "a\n" yields two lines, the second empty,
    // and an empty text yields one empty line that still has height.
    FinishParagraph(paragraph_begin);
    layout_.height = static_cast<float>(layout_.lines.size()) * line_height_;
    return std::move(layout_);
  }

 private:
  void FinishParagraph(std::size_t paragraph_begin) {
    if (glyphs_.empty()) {
      AddLine(paragraph_begin, paragraph_begin, 0.0f);
      return;
    }
    std::size_t first = 0;
    while (first < glyphs_.size()) first = BreakOne(first);
    // Glyph indices restart at 0 for each paragraph.
    glyphs_.clear();
  }

  /// Lays one line from glyph `first`; returns the first glyph of the next line.
  std::size_t BreakOne(std::size_t first) {
    // A width of 0 or less turns wrapping off instead of putting each character on its own line.
    const bool wraps = settings_.wrap && settings_.max_width > 0.0f;
    float width = 0.0f;
    std::size_t break_at = 0;  // glyph index a break may happen before; 0 = none yet
    for (std::size_t i = first; i < glyphs_.size(); ++i) {
      const Glyph& glyph = glyphs_[i];
      if (i > first && BreakAllowedBefore(i)) break_at = i;
      // Spaces hang past the edge: they never push a line over.
      if (wraps && i > first && !IsSpace(glyph.code) && width + glyph.advance > settings_.max_width + 1e-3f) {
        // Falls back to breaking inside a word when no break was found. With advances of 1 and a
        // maximum of 5, "aaa bbb" overflows at the second b and breaks before the first, while
        // "abcdef" breaks before f. As i is beyond first, a line takes at least one glyph even if
        // that glyph is too wide, so the loop in FinishParagraph always advances.
        const std::size_t next = break_at > first ? break_at : i;
        EmitLine(first, next);
        return SkipSpaces(next);
      }
      width += glyph.advance;
    }
    EmitLine(first, glyphs_.size());
    return glyphs_.size();
  }

  // Needs i of at least 1. The order of the tests matters: a run of spaces stays with the line it
  // ends, so "a  b" can break only before b, and closing punctuation is held back from a CJK break
  // but not from one after a space.
  bool BreakAllowedBefore(std::size_t i) const {
    const char32_t previous = glyphs_[i - 1].code;
    const char32_t current = glyphs_[i].code;
    if (IsSpace(current)) return false;
    if (IsSpace(previous)) return true;
    if (IsClosing(current)) return false;
    return IsCjk(previous) || IsCjk(current);
  }

  std::size_t SkipSpaces(std::size_t i) const {
    while (i < glyphs_.size() && IsSpace(glyphs_[i].code)) ++i;
    return i;
  }

  /// Adds glyphs [first, last) as a line, measured without its trailing spaces.
  void EmitLine(std::size_t first, std::size_t last) {
    std::size_t visible_end = last;
    while (visible_end > first && IsSpace(glyphs_[visible_end - 1].code)) --visible_end;
    float width = 0.0f;
    for (std::size_t i = first; i < visible_end; ++i) width += glyphs_[i].advance;
    // A line of nothing but spaces becomes an empty range at its first glyph.
    const std::size_t end = visible_end > first ? glyphs_[visible_end - 1].end : glyphs_[first].begin;
    AddLine(glyphs_[first].begin, end, width);
  }

  void AddLine(std::size_t begin, std::size_t end, float width) {
    layout_.lines.push_back({begin, end, width});
    layout_.width = std::max(layout_.width, width);
  }

  std::string_view text_;
  // Held by reference, and text_ is only a view, so both must outlive the breaker; Generate builds
  // and runs it in one expression.
  const TextGenerator::Settings& settings_;
  float line_height_;
  std::vector<Glyph> glyphs_;
  TextGenerator::Layout layout_;
};

}  // namespace

TextGenerator::Layout TextGenerator::Generate(std::string_view text, const Settings& settings) {
  // The LineBreaker constructor already reads the font's line height, so the font must be set by
  // now.
  assert(settings.font != nullptr && "TextGenerator: set a font before generating");
  return LineBreaker(text, settings).Run();
}

}  // namespace engine
