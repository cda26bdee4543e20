/*
 * Handles what a mode card does when pressed, based on how many entries it holds. Several entries
 * open the group list, none shows a notice, and a single one goes through a permission check and a
 * server check before its guide opens. The entries come from outside through Show and stay until
 * DeleteCardInformationList is called.
 */
#include "screens/SubjectCard.h"

#include "app/framework/UIPanelManager.h"
#include "app/services/StateController.h"
#include "app/services/SubjectReportData.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/GuidePanel.h"
#include "screens/HelpPanel.h"
#include "screens/SubjectAssistant.h"

void SubjectCard::Awake() {
  if (enterPanelBit) enterPanelBit->OnClick().AddListener([this] { SiftThroughPlaces2Arrive(); });
}

// Restores full scale and stops tweens on the button's object, so a card hidden in mid-animation
// does not come back at a leftover scale.
void SubjectCard::OnDisable() {
  GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  if (enterPanelBit) engine::Tweens::Kill(enterPanelBit->Owner());
}

void SubjectCard::AddShow(const std::string& name, const std::shared_ptr<engine::Texture>& picture) {
  (void)picture;
  if (CardName) CardName->SetText(name);
}

void SubjectCard::DeleteCardInformationList() {
  cardInformationList.clear();
}

// The size tests come first so that front() is only reached with exactly one entry.
void SubjectCard::SiftThroughPlaces2Arrive() {
  if (cardInformationList.size() > 1) {
    EnteSelectBit(CardName ? CardName->GetText() : std::string(), cardInformationList);
    return;
  }
  if (cardInformationList.empty()) {
    HelpPanel::ShowText(kComingSoonText);
    return;
  }
  const Entry entry = cardInformationList.front();
  if (!entry) return;
  const StateController* state = StateController::Instance();
  const bool signed_in = state != nullptr && state->CurrentUserLoginStatus();
  const bool school_package = state != nullptr && !state->CurrentFileDefaultLocal();
  const bool has_right = state != nullptr && state->CurrentAdministratorPermissionStatus();
  // The refusal needs all four conditions. An entry with st 1 passes for everyone, and so does any
  // entry when the user is signed out, the default local file is in use or there is no
  // StateController.
  if (entry->st != 1 && signed_in && school_package && !has_right) {
    HelpPanel::ShowText(kNoRightText);
    return;
  }
  EnterGuideBit(entry);
}

// The callback holds its own shared pointer to the entry and does not use the card, so the card
// may be cleared or refilled before the check answers. The second callback does nothing.
void SubjectCard::EnterGuideBit(const Entry& entry) {
  SubjectReportData::Instance().CheckingServerConnections(
      [entry] {
        if (GuidePanel* guide = UIPanelManager::Instance().ShowActivateAnnularViewUI<GuidePanel>())
          guide->Show(entry);
      },
      [] {});
}

void SubjectCard::EnteSelectBit(const std::string& name, const std::vector<Entry>& entries) {
  if (SubjectAssistant* list = UIPanelManager::Instance().ShowActivateAnnularViewUI<SubjectAssistant>()) {
    list->Show(name, entries);
  }
}

void SubjectCard::RemapReferences(const engine::CloneMap& map) {
  map.Remap(enterPanelBit);
  map.Remap(cardBackground);
  map.Remap(CardName);
  map.Remap(myTransform);
}
