#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextGenerator.h"

namespace engine {

class Font;

/// Where text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// A text label. The content may carry colour tags (see RichText); the display text and
/// the measured layout are derived from it on demand and cached until something that
/// changes them does. Metrics come from the font (Font::Default() unless set).
class Text final : public Graphic {
 public:
  enum class HorizontalWrap { Wrap, Overflow };
  enum class VerticalWrap { Truncate, Overflow };

  Text() = default;
  Text(const Text& other);

  /// The content as set, markup included.
  [[nodiscard]] const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  /// The content as shown: markup removed when rich text is on.
  [[nodiscard]] const std::string& DisplayText() const;
  /// Coloured stretches of DisplayText() (empty without rich text).
  [[nodiscard]] const std::vector<RichText::ColorRun>& ColorRuns() const;

  [[nodiscard]] const std::shared_ptr<Font>& GetFont() const;
  void SetFont(std::shared_ptr<Font> font);
  [[nodiscard]] int FontSize() const { return font_size_; }
  /// Pixels per em; values below 1 read as 1.
  void SetFontSize(int size);
  [[nodiscard]] float LineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float spacing);
  [[nodiscard]] TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  [[nodiscard]] bool SupportRichText() const { return rich_text_; }
  void SetSupportRichText(bool rich);
  [[nodiscard]] HorizontalWrap HorizontalOverflow() const { return horizontal_; }
  void SetHorizontalOverflow(HorizontalWrap wrap);
  [[nodiscard]] VerticalWrap VerticalOverflow() const { return vertical_; }
  void SetVerticalOverflow(VerticalWrap wrap) { vertical_ = wrap; }

  /// Width of the widest line without wrapping.
  [[nodiscard]] float PreferredWidth() const;
  /// Height of the text wrapped to the rectangle's current width (when wrapping is on).
  [[nodiscard]] float PreferredHeight() const;
  /// The lines as laid out in the current rectangle.
  [[nodiscard]] const TextGenerator::Layout& Layout() const;
  /// Hands the glyph corners of a mesh being built (local space) to the active mesh effects on
  /// this object, in component order.
  void ApplyMeshEffects(std::vector<Vector2>& positions) const;

 private:
  void Invalidate();
  [[nodiscard]] const TextGenerator::Layout& LayoutFor(bool wrap, float width) const;

  std::string text_;
  mutable std::shared_ptr<Font> font_;
  int font_size_ = 14;
  float line_spacing_ = 1.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrap horizontal_ = HorizontalWrap::Wrap;
  VerticalWrap vertical_ = VerticalWrap::Truncate;
  bool rich_text_ = true;

  mutable bool parsed_valid_ = false;
  mutable RichText::Parsed parsed_;
  /// The layout for the last (wrap, width) asked for.
  mutable bool layout_valid_ = false;
  mutable bool layout_wrap_ = false;
  mutable float layout_width_ = 0.0f;
  mutable TextGenerator::Layout layout_;
};

}  // namespace engine
