/*
 * Shows the entries of one mode card as a list in which each row is itself a card holding a single
 * entry. Show recycles the old rows, then installs, fills and places new ones. Pressing a row
 * therefore takes the single-entry path of SubjectCard, including its permission check.
 */
#include "screens/SubjectAssistant.h"

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/StateController.h"
#include "hud/HudWidgets.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/SubjectCardTypeB.h"
#include "screens/SubjectPanel.h"

// Going back reopens the subject menu with the subject type kept in StateController, which
// SubjectPanel::Show stored earlier. Without a StateController it passes 0, for which the menu
// shows none of its subject views.
void SubjectAssistant::Started() {
  if (backBit) {
    backBit->OnClick().AddListener([] {
      const StateController* state = StateController::Instance();
      if (SubjectPanel* menu = UIPanelManager::Instance().ShowActivateAnnularViewUI<SubjectPanel>()) {
        menu->Show(state != nullptr ? state->CurrentStateSubjectType() : 0);
      }
    });
  }
}

void SubjectAssistant::Show(const std::string& cardName,
                            const std::vector<std::shared_ptr<SubjectInformation>>& entries) {
  if (titleText) titleText->SetText(cardName);
  if (!subjectsTab) return;
  // Old rows go first, otherwise a second call would add its rows to those of the previous card.
  RecycleElement(subjectsTab->GetTransform());
  int index = 0;
  for (const std::shared_ptr<SubjectInformation>& entry : entries) {
    if (!entry) continue;
    engine::SceneObject* row = InstallElement(subjectsTab->GetTransform(), SubjectCardTypeB::kRowName);
    auto* card = row != nullptr ? row->GetComponent<SubjectCardTypeB>() : nullptr;
    if (card == nullptr) continue;
    // The row must hold exactly one entry: a leftover one would make its press open a group list
    // again instead of the guide.
    card->DeleteCardInformationList();
    card->AddShow(entry->sc, nullptr);
    card->Show(entry);
    if (auto* rect = row->GetComponent<engine::RectTransform>()) HudWidgets::PlaceRow(*rect, index);
    // Counts placed rows, not entries, so skipped entries leave no gap: with a null second entry
    // of three, the others get positions 0 and 1.
    ++index;
  }
}

void SubjectAssistant::RemapReferences(const engine::CloneMap& map) {
  map.Remap(backBit);
  map.Remap(titleText);
  map.Remap(subjectsTab);
}

void SubjectAssistant::RegisterTemplate() {
  engine::Templates::Register(
      std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<SubjectAssistant>(),
      BuildTemplate);
}

void SubjectAssistant::BuildTemplate(engine::SceneObject& root) {
  engine::RectTransform& rect = HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  auto& panel = root.AddComponent<SubjectAssistant>();
  panel.titleText = &HudWidgets::Label(rect, "TitleText", "", {0.0f, 470.0f}, {900.0f, 80.0f}, 44);
  panel.backBit = &HudWidgets::PushButton(rect, "BackBit", {-860.0f, 480.0f}, {120.0f, 80.0f}, "返回");
  panel.subjectsTab = &HudWidgets::Rect(rect, "SubjectsTab", {0.0f, -40.0f}, {900.0f, 800.0f});
}
