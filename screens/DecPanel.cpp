/*
 * Slides a text window between a hidden height and the resting position read in Awake. ShowText is
 * the way in from outside: it has the panel manager show the panel, then hands the text to Show.
 * Back, wired to the button in Started, runs the slide the other way and deactivates the panel's
 * object once the slide has ended. Each direction kills the window's running tween first, so the
 * latest request wins.
 */
#include "screens/DecPanel.h"

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "hud/HudWidgets.h"
#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void DecPanel::Awake() {
  if (engine::RectTransform* window = win.Get()) oldPos = window->LocalPosition();
}

void DecPanel::Started() {
  if (engine::Button* button = back.Get()) button->OnClick().AddListener([this] { Back(); });
}

void DecPanel::Show(const std::string& description) {
  if (engine::RectTransform* window = win.Get()) {
    // An unfinished closing slide would otherwise go on to clear the new text and deactivate the
    // panel.
    engine::Tweens::Kill(*window);
    // Only y is forced, to -800; the tween then brings the whole position to oldPos. Showing an
    // already open panel therefore replays the slide.
    engine::Vector3 start = window->LocalPosition();
    start.y = kHiddenY;
    window->SetLocalPosition(start);
    engine::Tweens::LocalMove(*window, oldPos, kSlideSeconds);
  }
  if (engine::Text* label = text.Get()) label->SetText(description);
  if (thisUIPanel) thisUIPanel->GetTransform().SetAsLastSibling();
}

void DecPanel::Back() {
  engine::RectTransform* window = win.Get();
  // With no window there is nothing to slide, so the panel closes at once.
  if (window == nullptr) {
    if (engine::Text* label = text.Get()) label->SetText("");
    Owner().SetActive(false);
    return;
  }
  engine::Tweens::Kill(*window);
  // Clearing and hiding wait for the end of the slide; done earlier, the window would vanish
  // instead of moving out.
  engine::Tweens::LocalMoveY(*window, kHiddenY, kSlideSeconds).OnComplete([this] {
    if (engine::Text* label = text.Get()) label->SetText("");
    Owner().SetActive(false);
  });
}

void DecPanel::ShowText(const std::string& description) {
  DecPanel* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<DecPanel>();
  if (panel == nullptr) {
    engine::Log::Warning("description popup unavailable");
    return;
  }
  panel->Show(description);
}

void DecPanel::RegisterTemplate() {
  engine::Templates::Register(
      std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<DecPanel>(),
      BuildTemplate);
}

void DecPanel::BuildTemplate(engine::SceneObject& root) {
  engine::RectTransform& rect = HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  root.AddComponent<engine::Image>().SetColor(HudWidgets::kDialogShade);
  auto& panel = root.AddComponent<DecPanel>();
  engine::RectTransform& window =
      HudWidgets::Picture(rect, "Win", {0.0f, 0.0f}, {900.0f, 600.0f}, HudWidgets::kDialogFace)
          .GetRectTransform();
  panel.win = &window;
  panel.text = &HudWidgets::Label(window, "Text", "", {0.0f, 40.0f}, {820.0f, 440.0f}, 26);
  panel.back = &HudWidgets::PushButton(window, "Back", {0.0f, -240.0f}, {240.0f, 70.0f}, "返回");
}

void DecPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(text);
  map.Remap(back);
  map.Remap(win);
}
