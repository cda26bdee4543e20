/*
 * Shows a message in a box that opens and closes independently of its panel. ShowText has the
 * panel manager bring up the panel and passes the text to Show, which activates the box; the close
 * button, wired in Awake, deactivates the box alone.
 */
#include "screens/HelpPanel.h"

#include <string>

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "hud/HudWidgets.h"
#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void HelpPanel::Show(std::string_view text) {
  // Needed on each call: the template starts with the box off, and the close button switches it
  // off again while the panel stays active.
  if (engine::RectTransform* box = sysMessages.Get()) box->Owner().SetActive(true);
  if (engine::Text* label = sysMessagesTxt.Get()) label->SetText(std::string(text));
  if (thisUIPanel) thisUIPanel->GetTransform().SetAsLastSibling();
}

void HelpPanel::ShowText(std::string_view text) {
  HelpPanel* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<HelpPanel>();
  if (panel == nullptr) {
    // The text goes into the log, so a message that cannot be displayed still leaves a trace.
    engine::Log::Warning("help panel unavailable; message not shown: " + std::string(text));
    return;
  }
  panel->Show(text);
}

void HelpPanel::RegisterTemplate() {
  engine::Templates::Register(
      std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<HelpPanel>(),
      BuildTemplate);
}

void HelpPanel::BuildTemplate(engine::SceneObject& root) {
  engine::RectTransform& rect = HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  auto& panel = root.AddComponent<HelpPanel>();
  // The message box is the shade over the screen; the box proper is its child.
  engine::RectTransform& shade = HudWidgets::Stretch(
      HudWidgets::Picture(rect, "SysMessages", {}, {}, HudWidgets::kDialogShade).GetRectTransform());
  // Keeps a freshly made panel blank until Show supplies a text.
  shade.Owner().SetActive(false);
  panel.sysMessages = &shade;
  engine::RectTransform& box =
      HudWidgets::Picture(shade, "Box", {}, {760.0f, 400.0f}, HudWidgets::kDialogFace).GetRectTransform();
  panel.sysMessagesTxt = &HudWidgets::Label(box, "SysMessagesTxt", "", {0.0f, 50.0f}, {680.0f, 220.0f}, 30);
  panel.closeButton = &HudWidgets::PushButton(box, "Close", {0.0f, -130.0f}, {260.0f, 80.0f}, "确定");
}

void HelpPanel::Awake() {
  // A copy starts without listeners, so the layout's binding is made by each live panel.
  if (engine::Button* close = closeButton.Get()) {
    // The box is looked up at the press rather than captured, so a missing one is simply skipped.
    close->OnClick().AddListener([this] {
      if (engine::RectTransform* box = sysMessages.Get()) box->Owner().SetActive(false);
    });
  }
}

// Awake's handler and Show work through these Refs; left unmapped in a clone, they would act on
// the source's box.
void HelpPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(sysMessages);
  map.Remap(sysMessagesTxt);
  map.Remap(closeButton);
}
