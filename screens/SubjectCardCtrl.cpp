/*
 * Fills the cards of one subject with the entries that suit the current gear type. A subclass
 * first calls DeleteCardInfo, then sets visibility, then calls Refill, which starts a routine that
 * adds the entries at the end of the frame. The routine asks the subclass for the card of each id
 * and records it in mySubjectCard, which is what the next clearing walks through.
 */
#include "screens/SubjectCardCtrl.h"

#include "app/services/StateController.h"
#include "hud/HudWidgets.h"
#include "hud/UiArt.h"
#include "platform/core/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/CardArt.h"
#include "screens/SubjectCard.h"

// For gear type 2, an entry with gt 1 or 2 is accepted and one with gt 0 is refused; for gear type
// 0, gt 0 and 2 are accepted.
bool SubjectCardCtrl::SuitsGearbox(std::uint8_t gt, std::uint8_t gear_type) {
  if (gt == 2) return true;
  return gear_type == 0 ? gt == 0 : gt == 1;
}

// Falls back to 0, the automatic gearbox, when there is no StateController.
std::uint8_t SubjectCardCtrl::GearType() {
  const StateController* state = StateController::Instance();
  return state != nullptr ? state->CurrentStateGearType() : 0;
}

bool SubjectCardCtrl::SchoolPackagePresent() {
  const StateController* state = StateController::Instance();
  return state != nullptr && !state->CurrentFileDefaultLocal();
}

engine::RectTransform& SubjectCardCtrl::CardRect(engine::RectTransform& parent, const char* name,
                                                 const engine::Vector2& at) {
  return HudWidgets::Rect(parent, name, at, {420.0f, 240.0f});
}

void SubjectCardCtrl::FillCard(SubjectCard& card, engine::RectTransform& rect, const char* label) {
  card.myTransform = &rect;
  card.enterPanelBit = &HudWidgets::PushButton(rect, "EnterPanelBit", {}, {420.0f, 240.0f});
  engine::Image& picture = HudWidgets::Picture(rect, "Picture", {0.0f, 30.0f}, {250.0f, 150.0f});
  // Keeps the picture from taking presses meant for the button.
  picture.SetRaycastTarget(false);
  picture.SetPreserveAspect(true);
  // The art is looked up by the object's name, so the name given to MakeCard also selects the
  // picture. Without art the picture object is switched off and the card shows its label alone.
  if (!UiArt::Apply(picture, CardArt::ForCard(rect.Owner().Name()))) picture.Owner().SetActive(false);
  card.CardName = &HudWidgets::Label(rect, "CardName", label, {0.0f, -80.0f}, {400.0f, 60.0f}, 32);
  // The card's face is light: its name in the buttons' dark ink.
  card.CardName->SetColor(HudWidgets::kButtonInk);
}

// Resizes the card and its button together so that the pressable area matches the card; heights,
// picture and label keep their sizes.
void SubjectCardCtrl::SetCardWidth(SubjectCard& card, float width) {
  for (engine::RectTransform* rect :
       {card.myTransform.Get(),
        card.enterPanelBit ? dynamic_cast<engine::RectTransform*>(&card.enterPanelBit->GetTransform())
                           : nullptr}) {
    if (rect != nullptr) rect->SetSizeDelta({width, rect->SizeDelta().y});
  }
}

void SubjectCardCtrl::SetShown(const engine::Ref<SubjectCard>& card, bool shown) {
  if (card) card->Owner().SetActive(shown);
}

void SubjectCardCtrl::DeleteCardInfo() {
  // A card that took three entries is listed three times; clearing it again has no further effect.
  for (const engine::Ref<SubjectCard>& card : mySubjectCard) {
    if (card) card->DeleteCardInformationList();
  }
  // The list would otherwise grow by every entry at every visit of the menu.
  mySubjectCard.clear();
}

void SubjectCardCtrl::Refill(const FlowDataManager::CardList& list) {
  // A fill still waiting for its frame would add its entries a second time.
  if (!_installCard.IsNone()) StopRoutine(_installCard);
  _installCard = StartRoutine(InstallCards(list));
}

// The list is taken by value because the routine outlives the call that started it; a reference
// could dangle after the wait.
engine::Routine SubjectCardCtrl::InstallCards(FlowDataManager::CardList list) {
  co_await engine::Wait::EndOfFrame();
  // Read after the wait, so the filter uses the gear type at the time of filling.
  const std::uint8_t gear_type = GearType();
  for (const std::shared_ptr<SubjectInformation>& entry : list) {
    if (!entry || !SuitsGearbox(entry->gt, gear_type)) continue;
    SubjectCard* card = CardFor(entry->id);
    if (card == nullptr) continue;
    card->Show(entry);
    mySubjectCard.emplace_back(card);
  }
}
