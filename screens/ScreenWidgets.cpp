#include "screens/ScreenWidgets.h"

#include "hud/HudWidgets.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

engine::Toggle& ScreenWidgets::Switch(engine::RectTransform& parent, const std::string& name,
                                      const engine::Vector2& at, const engine::Vector2& size,
                                      const std::string& label, engine::ToggleGroup* group, bool on) {
  engine::Image& background = HudWidgets::Picture(parent, name, at, size, {0.25f, 0.27f, 0.32f, 1.0f});
  engine::RectTransform& rect = background.GetRectTransform();
  engine::Image& check = HudWidgets::Picture(rect, "Checkmark", {}, size, {0.2f, 0.55f, 0.95f, 1.0f});
  check.SetType(engine::Image::Type::Filled);
  check.SetRaycastTarget(false);
  if (!label.empty()) HudWidgets::Label(rect, "Label", label, {}, size, 26);
  auto& toggle = background.Owner().AddComponent<engine::Toggle>();
  toggle.SetCheckGraphic(&check);
  toggle.SetIsOnWithoutNotify(on);
  if (group != nullptr) toggle.SetGroup(group);
  return toggle;
}

engine::ToggleGroup& ScreenWidgets::Group(engine::RectTransform& parent, const std::string& name) {
  engine::RectTransform& rect = HudWidgets::Rect(parent, name, {}, {0.0f, 0.0f});
  auto& group = rect.Owner().AddComponent<engine::ToggleGroup>();
  group.SetAllowSwitchOff(false);
  return group;
}
