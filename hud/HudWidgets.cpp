#include "hud/HudWidgets.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

engine::RectTransform& HudWidgets::Rect(engine::RectTransform& parent, const std::string& name,
                                        const engine::Vector2& at, const engine::Vector2& size) {
  engine::RectTransform& rect = engine::RectTransform::Ensure(engine::SceneObject::Create(name, parent));
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

engine::RectTransform& HudWidgets::Stretch(engine::RectTransform& rect) {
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

void HudWidgets::PlaceRow(engine::RectTransform& row, int index) {
  row.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  row.SetPivot({0.5f, 1.0f});
  row.SetAnchoredPosition({0.0f, -static_cast<float>(index) * row.SizeDelta().y});
}
