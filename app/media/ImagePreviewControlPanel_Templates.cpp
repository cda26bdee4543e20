// The layouts of the lesson-picture viewer and of a picture row, built in code.

#include <string>

#include "app/framework/UIPanelManager.h"
#include "app/media/ImagePreview.h"
#include "app/media/ImagePreviewControlPanel.h"
#include "app/media/MouseEventPovt.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

RectTransform& AddRect(RectTransform& parent, const std::string& name, const Vector2& size,
                       const Vector2& at = {}) {
  RectTransform& rect = RectTransform::Ensure(SceneObject::Create(name, parent));
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

RectTransform& Stretch(RectTransform& rect) {
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  rect.SetAnchoredPosition({0.0f, 0.0f});
  return rect;
}

void BuildViewer(SceneObject& root) {
  RectTransform& rect = Stretch(RectTransform::Ensure(root));
  ImagePreviewControlPanel& viewer = root.AddComponent<ImagePreviewControlPanel>();
  Stretch(AddRect(rect, "Background", {})).Owner().AddComponent<engine::Image>().SetColor(Color::kBlack);
  RectTransform& picture_rect = AddRect(rect, "ImagePreview", {800, 600});
  viewer.imagePreview = &picture_rect.Owner().AddComponent<engine::RawImage>();
  picture_rect.Owner().AddComponent<MouseEventPovt>();
  viewer.myimagePreview = &picture_rect;
  RectTransform& close = AddRect(rect, "CloseBit", {80, 80});
  close.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  close.SetAnchoredPosition({-60.0f, -60.0f});
  close.Owner().AddComponent<engine::Image>();
  viewer.closeBit = &close.Owner().AddComponent<engine::Button>();
  RectTransform& label_rect = AddRect(rect, "Multiple", {200, 60});
  label_rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  label_rect.SetAnchoredPosition({0.0f, 60.0f});
  engine::Text& label = label_rect.Owner().AddComponent<engine::Text>();
  label.SetFontSize(32);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  label.SetRaycastTarget(false);
  label.SetText("100 %");
  viewer.multiple = &label;
}

void BuildRow(SceneObject& root) {
  RectTransform& rect = RectTransform::Ensure(root);
  rect.SetSizeDelta({300, 200});
  root.AddComponent<engine::Image>();
  ImagePreview& row = root.AddComponent<ImagePreview>();
  row._enterHImageBit = &root.AddComponent<engine::Button>();
  engine::RawImage& thumbnail = Stretch(AddRect(rect, "Image", {})).Owner().AddComponent<engine::RawImage>();
  thumbnail.SetRaycastTarget(false);
  row._imageView = &thumbnail;
  engine::Image& loading = AddRect(rect, "Buffer", {60, 60}).Owner().AddComponent<engine::Image>();
  loading.SetRaycastTarget(false);
  row._bufferEF = &loading.Owner();
}

}  // namespace

void ImagePreviewControlPanel::RegisterTemplates() {
  const std::string folder = std::string(UIPanelManager::kTemplateFolder) + "/";
  engine::Templates::Register(folder + ManagerTools::TypeFullName<ImagePreviewControlPanel>(), BuildViewer);
  engine::Templates::Register(folder + "ImagePreview", BuildRow);
}
