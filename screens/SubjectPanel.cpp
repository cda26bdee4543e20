/*
 * Shows the menu of one subject at a time under a common title and back button. Show hides every
 * view, stores the subject type in StateController, then switches on the views for that type.
 * Subjects 2 and 3 refill their cards at each visit, while type 1 puts the lesson menu into guided
 * or free mode. The stored type is what lets the group list return to the same subject.
 */
#include "screens/SubjectPanel.h"

#include <string>
#include <type_traits>

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/StateController.h"
#include "hud/HudWidgets.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/HomePanel.h"
#include "screens/Subject2.h"
#include "screens/Subject3.h"
#include "screens/SubjectL.h"

namespace {

// A SceneObject is switched directly and a component through its owner. The constexpr test drops
// the other branch at compile time, so T needs to support only the calls of its own branch.
template <class T>
void SetShown(const engine::Ref<T>& view, bool shown) {
  if (!view) return;
  if constexpr (std::is_same_v<T, engine::SceneObject>) {
    view->SetActive(shown);
  } else {
    view->Owner().SetActive(shown);
  }
}

}  // namespace

void SubjectPanel::Started() {
  if (StateController* state = StateController::Instance()) state->RefreshingUserDetails();
  if (back) {
    back->OnClick().AddListener(
        [] { static_cast<void>(UIPanelManager::Instance().ShowActivateAnnularViewUI<HomePanel>()); });
  }
  // Starts guided mode on request, even if the menu was opened in free mode.
  if (noviceStud) {
    noviceStud->OnClick().AddListener([this] {
      if (subjectL) subjectL->SettingStudy();
    });
  }
}

// Everything is hidden first, so each case only has to switch on what it needs. An unlisted type
// such as 0 leaves all views hidden and the previous title in place, yet is still stored as the
// current type.
void SubjectPanel::Show(std::uint8_t st) {
  SetShown(subject2, false);
  SetShown(subject3, false);
  SetShown(subjectL, false);
  SetShown(auxiliaryMenu, false);
  SetShown(noviceStud, false);
  static_cast<void>(FlowDataManager::Instance().GetCurrentPreference());
  StateController* state = StateController::Instance();
  if (state != nullptr) state->SetCurrentStateSubjecType(st);
  switch (st) {
    case 1: {
      if (titleText) titleText->SetText(kBasicsTitle);
      SetShown(subjectL, true);
      SetShown(auxiliaryMenu, true);
      SetShown(noviceStud, true);
      // The title and the other views are already set by now; only the choice of mode needs the
      // lesson menu.
      if (!subjectL) break;
      const bool tutorial = state != nullptr && state->CurrentStateStudyHelp();
      const bool once = state != nullptr && state->isTest20220525;
      // Guided mode opens if the tutorial is on or the one-time flag is set. With the tutorial off
      // and the flag set, this visit is guided and the flag is cleared, so the flag alone cannot
      // cause it a second time.
      if (!tutorial && !once) {
        subjectL->CancelStudy();
      } else {
        subjectL->SettingStudy();
        if (state != nullptr) state->isTest20220525 = false;
      }
      break;
    }
    case 2:
      if (titleText) titleText->SetText(kSubject2Title);
      SetShown(subject2, true);
      // Runs at every visit, so visibility and entries follow the current package and gear type.
      if (subject2) subject2->FlushInstallCard();
      break;
    case 3:
      if (titleText) titleText->SetText(kSubject3Title);
      SetShown(subject3, true);
      if (subject3) subject3->FlushInstallCard();
      break;
    case 4:
      if (titleText) titleText->SetText(kSafeDrivingTitle);
      SetShown(subjectL, true);
      break;
    default:
      break;
  }
}

// Covers only the panel's own references; the subject views remap theirs themselves.
void SubjectPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(titleText);
  map.Remap(back);
  map.Remap(noviceStud);
  map.Remap(subject2);
  map.Remap(subject3);
  map.Remap(subjectL);
  map.Remap(auxiliaryMenu);
}

void SubjectPanel::RegisterTemplate() {
  engine::Templates::Register(
      std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<SubjectPanel>(),
      BuildTemplate);
}

// The two card lists and the lesson menu share the same position and size, which works because
// Show switches on only one of them. Each gets its own object, and its Build puts the component on
// that object, so hiding the component's owner hides the whole view.
void SubjectPanel::BuildTemplate(engine::SceneObject& root) {
  engine::RectTransform& rect = HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  auto& panel = root.AddComponent<SubjectPanel>();
  panel.titleText = &HudWidgets::Label(rect, "TitleText", "", {0.0f, 470.0f}, {900.0f, 80.0f}, 44);
  panel.back = &HudWidgets::PushButton(rect, "Back", {-860.0f, 480.0f}, {120.0f, 80.0f}, "返回");
  panel.noviceStud =
      &HudWidgets::PushButton(rect, "NoviceStud", {860.0f, 480.0f}, {160.0f, 80.0f}, "新手引导");
  engine::RectTransform& aux = HudWidgets::Rect(rect, "AuxiliaryMenu", {0.0f, -440.0f}, {900.0f, 100.0f});
  panel.auxiliaryMenu = &aux.Owner();
  engine::RectTransform& s2 = HudWidgets::Rect(rect, "Subject2", {0.0f, -40.0f}, {1600.0f, 700.0f});
  panel.subject2 = &Subject2::Build(s2);
  engine::RectTransform& s3 = HudWidgets::Rect(rect, "Subject3", {0.0f, -40.0f}, {1600.0f, 700.0f});
  panel.subject3 = &Subject3::Build(s3);
  engine::RectTransform& lessons = HudWidgets::Rect(rect, "SubjectL", {0.0f, -40.0f}, {1600.0f, 700.0f});
  panel.subjectL = &SubjectL::Build(lessons);
}
