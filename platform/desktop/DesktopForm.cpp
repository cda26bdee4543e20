#include "platform/desktop/DesktopForm.h"

#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kPanel{0.85f, 0.86f, 0.89f, 1.0f};
constexpr Color kFieldFace{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kButtonFace{0.2f, 0.5f, 0.95f, 1.0f};
constexpr Color kInk{0.13f, 0.13f, 0.15f, 1.0f};
constexpr Color kRefusal{0.85f, 0.15f, 0.15f, 1.0f};
constexpr float kWidth = 720.0f;
constexpr float kRow = 110.0f;
constexpr int kFontSize = 36;

RectTransform& Rect(RectTransform& parent, const std::string& name, const Vector2& at, const Vector2& size) {
  RectTransform& rect = RectTransform::Ensure(SceneObject::Create(name, parent));
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

Text& Label(RectTransform& parent, const std::string& name, const std::string& text, const Vector2& at,
            const Vector2& size, TextAnchor alignment = TextAnchor::MiddleCenter) {
  Text& label = Rect(parent, name, at, size).Owner().AddComponent<Text>();
  label.SetText(text);
  label.SetFontSize(kFontSize);
  label.SetAlignment(alignment);
  label.SetColor(kInk);
  label.SetRaycastTarget(false);
  return label;
}

Image& Face(RectTransform& parent, const std::string& name, const Vector2& at, const Vector2& size,
            const Color& color) {
  Image& image = Rect(parent, name, at, size).Owner().AddComponent<Image>();
  image.SetColor(color);
  return image;
}

Button& PushButton(RectTransform& parent, const std::string& name, const std::string& label,
                   const Vector2& at) {
  const Vector2 size{300.0f, 90.0f};
  Image& face = Face(parent, name, at, size, kButtonFace);
  Label(face.GetRectTransform(), "Text", label, {}, size).SetColor(Color::kWhite);
  return face.Owner().AddComponent<Button>();
}

}  // namespace

DesktopForm::DesktopForm(const std::string& title, const std::vector<Field>& fields,
                         const std::string& confirm_label, std::function<void()> on_confirm,
                         std::function<void()> on_cancel)
    : on_confirm_(std::move(on_confirm)), on_cancel_(std::move(on_cancel)) {
  Build(title, fields, confirm_label);
}

DesktopForm::~DesktopForm() {
  if (SceneObject* root = root_.Get()) Object::Destroy(*root);
}

void DesktopForm::Build(const std::string& title, const std::vector<Field>& fields,
                        const std::string& confirm_label) {
  SceneObject& root = SceneObject::Create("DesktopForm");
  root.MarkPersistent();
  root_ = Ref<SceneObject>(&root);
  RectTransform::Ensure(root);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.SetSortingOrder(kSortingOrder);
  // Laid out as the application's panels are, so it scales with the window alike.
  auto& scaler = root.AddComponent<CanvasScaler>();
  scaler.SetMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1920.0f, 1080.0f});
  scaler.SetMatchWidthOrHeight(0.5f);
  RectTransform& backdrop =
      Face(RectTransform::Ensure(root), "Backdrop", {}, {}, kBackdrop).GetRectTransform();
  backdrop.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});

  const float height = kRow * static_cast<float>(fields.size() + 3);
  RectTransform& panel = Face(backdrop, "Panel", {}, {kWidth, height}, kPanel).GetRectTransform();
  float y = height / 2.0f - kRow / 2.0f;
  Label(panel, "Title", title, {0.0f, y}, {kWidth, kRow});
  for (const Field& field : fields) {
    y -= kRow;
    Label(panel, "Label", field.label, {-250.0f, y}, {180.0f, kRow}, TextAnchor::MiddleRight);
    Image& face =
        Face(panel, "Field" + std::to_string(fields_.size()), {110.0f, y}, {460.0f, 80.0f}, kFieldFace);
    Text& shown = Label(face.GetRectTransform(), "Text", "", {}, {440.0f, 80.0f}, TextAnchor::MiddleLeft);
    auto& input = face.Owner().AddComponent<InputField>();
    input.SetTextComponent(&shown);
    input.SetPassword(field.password);
    // The field that takes the typing stands out.
    Selectable::ColorBlock tints;
    tints.selected = Color{1.0f, 0.95f, 0.75f, 1.0f};
    input.SetColors(tints);
    // Return moves to the next field, and on the last one confirms.
    const bool last = fields_.size() + 1 == fields.size();
    const std::size_t next = fields_.size() + 1;
    input.OnSubmit().AddListener([this, last, next] {
      if (last && on_confirm_) on_confirm_();
      if (!last) Focus(next);
    });
    fields_.emplace_back(&input);
  }
  y -= kRow;
  reason_ = Ref<Text>(&Label(panel, "Reason", "", {0.0f, y}, {kWidth - 40.0f, kRow}));
  reason_.Get()->SetColor(kRefusal);
  y -= kRow;
  Button& confirm = PushButton(panel, "Confirm", confirm_label, {-170.0f, y});
  confirm.OnClick().AddListener([this] {
    if (on_confirm_) on_confirm_();
  });
  confirm_ = Ref<Button>(&confirm);
  PushButton(panel, "Cancel", kCancelLabel, {170.0f, y}).OnClick().AddListener([this] {
    if (on_cancel_) on_cancel_();
  });
  // The first field takes the typing without a click first.
  Focus(0);
}

void DesktopForm::Focus(std::size_t index) {
  if (InputField* field = index < fields_.size() ? fields_[index].Get() : nullptr)
    EventSystem::Current().SetSelectedObject(&field->Owner());
}

std::string DesktopForm::Value(std::size_t index) const {
  const InputField* field = index < fields_.size() ? fields_[index].Get() : nullptr;
  return field != nullptr ? field->GetText() : std::string();
}

void DesktopForm::ShowReason(const std::string& reason) {
  if (Text* text = reason_.Get()) text->SetText(reason);
}

void DesktopForm::SetBusy(bool busy) {
  if (Button* confirm = confirm_.Get()) confirm->SetInteractable(!busy);
}

}  // namespace engine
