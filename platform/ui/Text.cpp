/*
 * Derives what a label shows in two cached steps: the content is parsed into display text and
 * colour runs, and the display text is laid out into lines. Changing the content or the rich text
 * switch drops both results, while font, size, spacing and horizontal wrap drop only the layout.
 * Work waits until a const getter needs it, which is why the caches are mutable.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/MeshEffect.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// The caches are left out; their valid flags start false, so the copy parses and measures for
// itself.
Text::Text(const Text& other)
    : Graphic(other),
      text_(other.text_),
      font_(other.font_),
      font_size_(other.font_size_),
      line_spacing_(other.line_spacing_),
      alignment_(other.alignment_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      rich_text_(other.rich_text_) {}

void Text::Invalidate() {
  parsed_valid_ = false;
  layout_valid_ = false;
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Invalidate();
}

void Text::SetFont(std::shared_ptr<Font> font) {
  font_ = std::move(font);
  layout_valid_ = false;
}

const std::shared_ptr<Font>& Text::GetFont() const {
  // The default is stored in the member because a reference to it is returned; after
  // SetFont(nullptr) the next call picks the default again.
  if (font_ == nullptr) font_ = Font::Default();
  return font_;
}

void Text::SetFontSize(int size) {
  font_size_ = std::max(1, size);
  layout_valid_ = false;
}

void Text::SetLineSpacing(float spacing) {
  line_spacing_ = spacing;
  layout_valid_ = false;
}

void Text::SetSupportRichText(bool rich) {
  rich_text_ = rich;
  Invalidate();
}

void Text::SetHorizontalOverflow(HorizontalWrap wrap) {
  horizontal_ = wrap;
  layout_valid_ = false;
}

const std::string& Text::DisplayText() const {
  if (!parsed_valid_) {
    parsed_ = rich_text_ ? RichText::Parse(text_) : RichText::Parsed{text_, {}};
    parsed_valid_ = true;
  }
  return parsed_.display;
}

// DisplayText is called for its side effect of bringing parsed_ up to date.
const std::vector<RichText::ColorRun>& Text::ColorRuns() const {
  (void)DisplayText();
  return parsed_.runs;
}

const TextGenerator::Layout& Text::LayoutFor(bool wrap, float width) const {
  // Nothing here is told when the rectangle is resized, so the width is part of the cache key and
  // a new width causes a new layout.
  if (layout_valid_ && layout_wrap_ == wrap && layout_width_ == width) return layout_;
  TextGenerator::Settings settings;
  settings.font = GetFont().get();
  settings.font_size = static_cast<float>(font_size_);
  settings.line_spacing = line_spacing_;
  settings.wrap = wrap;
  settings.max_width = width;
  layout_ = TextGenerator::Generate(DisplayText(), settings);
  layout_valid_ = true;
  layout_wrap_ = wrap;
  layout_width_ = width;
  return layout_;
}

const TextGenerator::Layout& Text::Layout() const {
  const bool wrap = horizontal_ == HorizontalWrap::Wrap;
  // Without wrapping the width is passed as 0, so resizing the rectangle does not discard the
  // layout.
  return LayoutFor(wrap, wrap ? GetRectTransform().GetRect().width : 0.0f);
}

float Text::PreferredWidth() const {
  // The unwrapped measure is cheap to redo and must not evict the wrapped layout.
  TextGenerator::Settings settings;
  settings.font = GetFont().get();
  settings.font_size = static_cast<float>(font_size_);
  settings.line_spacing = line_spacing_;
  settings.wrap = false;
  return TextGenerator::Generate(DisplayText(), settings).width;
}

float Text::PreferredHeight() const {
  return Layout().height;
}

void Text::ApplyMeshEffects(std::vector<Vector2>& positions) const {
  std::vector<MeshEffect*> effects = Owner().GetComponents<MeshEffect>();
  std::erase_if(effects, [](const MeshEffect* effect) { return !effect->IsActiveAndEnabled(); });
  if (effects.empty() || positions.empty()) return;
  std::vector<Vector3> points;
  points.reserve(positions.size());
  for (const Vector2& p : positions) points.emplace_back(p.x, p.y, 0.0f);
  // Effects run in sequence on the same points, each one seeing the result of the one before; z
  // starts at 0 and is dropped afterwards.
  for (const MeshEffect* effect : effects) effect->ModifyMesh(points);
  // An effect may only move vertices: one that adds or drops some is not believed.
  if (points.size() != positions.size()) return;
  for (std::size_t i = 0; i < points.size(); ++i) positions[i] = {points[i].x, points[i].y};
}

}  // namespace engine
