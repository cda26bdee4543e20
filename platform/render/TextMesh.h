#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace engine {

/// Text drawn as geometry in the scene (signs, text boards), in the object's XY plane.
class TextMesh : public Component {
 public:
  /// Which point of the text block sits at the object's position. Nested so it cannot
  /// collide with the UI toolkit's anchor of the same name.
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
  /// Horizontal alignment of the lines of a multi-line text.
  enum class TextAlignment { Left, Center, Right };

  TextMesh() = default;
  TextMesh(const TextMesh&) = default;

  /// UTF-8; '\n' breaks lines.
  [[nodiscard]] const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  [[nodiscard]] const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  /// Glyph size in points; 0 means the font's own size (default 0).
  [[nodiscard]] int FontSize() const { return font_size_; }
  void SetFontSize(int size) { font_size_ = size; }
  /// Scale of a glyph in metres per 10 points (default 1).
  [[nodiscard]] float CharacterSize() const { return character_size_; }
  void SetCharacterSize(float size) { character_size_ = size; }
  /// Distance between lines as a multiple of the font's line height (default 1).
  [[nodiscard]] float LineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float spacing) { line_spacing_ = spacing; }
  [[nodiscard]] TextAnchor Anchor() const { return anchor_; }
  void SetAnchor(TextAnchor anchor) { anchor_ = anchor; }
  [[nodiscard]] TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
  /// The font's material: its main texture holds the font's glyphs (the UI's glyph atlas).
  /// Null for a text mesh without a font, which draws nothing.
  [[nodiscard]] const std::shared_ptr<Material>& FontMaterial() const { return font_material_; }
  void SetFontMaterial(std::shared_ptr<Material> material) { font_material_ = std::move(material); }

 private:
  std::string text_;
  Color color_ = Color::kWhite;
  int font_size_ = 0;
  float character_size_ = 1.0f;
  float line_spacing_ = 1.0f;
  TextAnchor anchor_ = TextAnchor::UpperLeft;
  TextAlignment alignment_ = TextAlignment::Left;
  std::shared_ptr<Material> font_material_;
};

}  // namespace engine
