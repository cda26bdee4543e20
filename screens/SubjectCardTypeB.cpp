/*
 * Implements the card kind that serves both as a menu card and as a row of the group list, for
 * which it registers a template.
 */
#include "screens/SubjectCardTypeB.h"

#include <string>

#include "app/framework/UIPanelManager.h"
#include "hud/HudWidgets.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void SubjectCardTypeB::Show(const Entry& entry) {
  cardInformationList.push_back(entry);
}

// The key ends in kRowName, the same constant SubjectAssistant passes when it installs a row, so
// the two must stay in step.
void SubjectCardTypeB::RegisterTemplate() {
  engine::Templates::Register(std::string(UIPanelManager::kTemplateFolder) + "/" + kRowName, BuildTemplate);
}

// Rows are 120 high and have no picture. The label starts empty and gets its text from AddShow.
void SubjectCardTypeB::BuildTemplate(engine::SceneObject& root) {
  engine::RectTransform& rect = engine::RectTransform::Ensure(root);
  rect.SetSizeDelta({420.0f, 120.0f});
  auto& card = root.AddComponent<SubjectCardTypeB>();
  card.myTransform = &rect;
  card.enterPanelBit = &HudWidgets::PushButton(rect, "EnterPanelBit", {}, {420.0f, 120.0f});
  card.CardName = &HudWidgets::Label(rect, "CardName", "", {}, {400.0f, 60.0f}, 32);
  card.CardName->SetColor(HudWidgets::kButtonInk);
}
