/*
 * Builds the HUD's rectangles, pictures, labels, buttons and scroll lists under a given parent.
 * Rect creates the object, and the other builders add their components to what it returns; a
 * button is a picture with an optional label on top. A scroll list takes two stages: ScrollList
 * makes the clipped view and its row container, then FitRows sizes the container once the number
 * of rows is known, while PlaceRow positions the single rows.
 */
#include "hud/HudWidgets.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

engine::RectTransform& HudWidgets::Rect(engine::RectTransform& parent, const std::string& name,
                                        const engine::Vector2& at, const engine::Vector2& size) {
  engine::RectTransform& rect = engine::RectTransform::Ensure(engine::SceneObject::Create(name, parent));
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

engine::RectTransform& HudWidgets::Stretch(engine::RectTransform& rect) {
  // With the anchors on the parent's corners the size delta is the difference from the parent's
  // size, so zero makes the two match.
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  rect.SetAnchoredPosition({0.0f, 0.0f});
  return rect;
}

engine::Image& HudWidgets::Picture(engine::RectTransform& parent, const std::string& name,
                                   const engine::Vector2& at, const engine::Vector2& size,
                                   const engine::Color& color) {
  engine::Image& image = Rect(parent, name, at, size).Owner().AddComponent<engine::Image>();
  image.SetColor(color);
  return image;
}

engine::Text& HudWidgets::Label(engine::RectTransform& parent, const std::string& name,
                                const std::string& text, const engine::Vector2& at,
                                const engine::Vector2& size, int font_size) {
  engine::Text& label = Rect(parent, name, at, size).Owner().AddComponent<engine::Text>();
  label.SetText(text);
  label.SetFontSize(font_size);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  label.SetRaycastTarget(false);
  return label;
}

engine::Button& HudWidgets::PushButton(engine::RectTransform& parent, const std::string& name,
                                       const engine::Vector2& at, const engine::Vector2& size,
                                       const std::string& label) {
  engine::Image& image = Picture(parent, name, at, size);
  // Dark ink on the button's light face, so the label reads.
  if (!label.empty()) Label(image.GetRectTransform(), "Text", label, {}, size).SetColor(kButtonInk);
  return image.Owner().AddComponent<engine::Button>();
}

// Anchor and pivot are both the top centre, so a 40 px row at index 2 gets y = -80. The offset is
// read from the row's own height, which must therefore be set before this call.
void HudWidgets::PlaceRow(engine::RectTransform& row, int index) {
  row.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  row.SetPivot({0.5f, 1.0f});
  row.SetAnchoredPosition({0.0f, -static_cast<float>(index) * row.SizeDelta().y});
}

engine::RectTransform& HudWidgets::ScrollList(engine::RectTransform& parent, const std::string& name,
                                              const engine::Vector2& at, const engine::Vector2& size) {
  // The view is a clear picture so that a drag or the wheel anywhere over it scrolls.
  engine::Image& view = Picture(parent, name, at, size, engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
  view.Owner().AddComponent<engine::Mask>();
  auto& scroll = view.Owner().AddComponent<engine::ScrollRect>();
  engine::RectTransform& content = Rect(view.GetRectTransform(), "Content", {}, {0.0f, size.y});
  // Anchored along the view's top edge, the container takes the view's width, and its size delta x
  // of 0 adds nothing. The top pivot makes it grow downwards when FitRows raises its height.
  content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  content.SetPivot({0.5f, 1.0f});
  content.SetAnchoredPosition({0.0f, 0.0f});
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  scroll.SetMovement(engine::ScrollRect::MovementType::Clamped);
  return content;
}

void HudWidgets::FitRows(engine::RectTransform& content, int rows, float row_height) {
  const auto* view = dynamic_cast<const engine::RectTransform*>(content.Parent());
  const float view_height = view != nullptr ? view->GetRect().height : 0.0f;
  const float rows_height = static_cast<float>(rows) * row_height;
  // In a 300 px view, eight rows of 50 px give 400, while three rows give 150 and the view's 300
  // is used.
  content.SetSizeDelta({content.SizeDelta().x, rows_height > view_height ? rows_height : view_height});
  content.SetAnchoredPosition({content.AnchoredPosition().x, 0.0f});
}
