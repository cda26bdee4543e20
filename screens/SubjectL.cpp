/*
 * Runs the beginner-lesson menu and switches it between guided and free mode. SettingStudy and
 * CancelStudy each store the mode in StateController and then set the covers, message, quit button
 * and lesson buttons, so either can follow the other or be repeated. Both finish with
 * SetPracticeC, which lets the gearbox decide whether lesson C appears. A lesson button stores its
 * letter and loads the lesson scene through the loading panel.
 */
#include "screens/SubjectL.h"

#include "app/framework/ExtendManager.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/StateController.h"
#include "hud/HudWidgets.h"
#include "platform/core/CloneMap.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/LoadingPanel.h"

namespace {

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetUsable(const engine::Ref<engine::Button>& button, bool usable) {
  if (button) button->SetInteractable(usable);
}

// Returns null when the cover is unset or has no such descendant, so callers must test the result.
// Build creates the object inactive, so the search has to find inactive objects too.
engine::SceneObject* Image2(const engine::Ref<engine::SceneObject>& cover) {
  if (!cover) return nullptr;
  engine::Transform* found = ExtendManager::FindChindTransformByName(cover->GetTransform(), "Image2");
  return found != nullptr ? &found->Owner() : nullptr;
}

std::uint8_t GearType() {
  const StateController* state = StateController::Instance();
  return state != nullptr ? state->CurrentStateGearType() : 0;
}

}  // namespace

// The listeners keep a plain pointer to this menu, so it must live as long as its buttons can be
// pressed; Build puts it on the object that parents them.
void SubjectL::Start() {
  if (qut) qut->OnClick().AddListener([this] { CancelStudy(); });
  if (practiceA) practiceA->OnClick().AddListener([this] { EnterPracticeA(); });
  if (practiceB) practiceB->OnClick().AddListener([this] { EnterPracticeB(); });
  if (practiceC) practiceC->OnClick().AddListener([this] { EnterPracticeC(); });
}

// The letter is stored before loading starts, so it is already set when the scene comes up.
void SubjectL::EnterPractice(char type) {
  if (StateController* state = StateController::Instance()) state->SetBasedOnPracticeType(type);
  if (LoadingPanel* loading = UIPanelManager::Instance().ShowActivateAnnularViewUI<LoadingPanel>()) {
    loading->LoadAsyncScene(kBasicsScene, nullptr);
  }
}

// Gear type 0 hides the whole button, and with it the cover, which is its child. For other gear
// types the button is switched on again, since an earlier call may have hidden it.
void SubjectL::SetPracticeC(bool interactable) const {
  if (!practiceC) return;
  if (GearType() == 0) {
    practiceC->Owner().SetActive(false);
    return;
  }
  practiceC->Owner().SetActive(true);
  practiceC->SetInteractable(interactable);
}

// At step 0 lesson B is covered and locked, and Image2 stays hidden. At step 1 lesson B is open
// and Image2 shows on the cover of lesson C. Lesson C is locked in both cases.
void SubjectL::SettingStudy() {
  StateController* state = StateController::Instance();
  if (state != nullptr) state->SettingStudyHelp(true);
  SetShown(mes, true);
  if (qut) qut->Owner().SetActive(true);
  SetShown(practiceCM, true);
  SetShown(practiceBM, false);
  SetShown(practiceAM, false);
  engine::SceneObject* image2 = Image2(practiceCM);
  if (image2 != nullptr) image2->SetActive(false);
  SetUsable(practiceB, true);
  SetUsable(practiceC, true);
  // A missing StateController counts as step 0, the most restricted state.
  const int step = state != nullptr ? state->StudyStep() : 0;
  if (step != 0) {
    if (image2 != nullptr) image2->SetActive(true);
  } else {
    SetShown(practiceBM, true);
    SetUsable(practiceB, false);
  }
  // Must stay after the SetUsable calls above, which unlock lesson C; this call locks it again or
  // hides it.
  SetPracticeC(false);
}

void SubjectL::CancelStudy() {
  if (StateController* state = StateController::Instance()) state->SettingStudyHelp(false);
  SetShown(mes, false);
  if (qut) qut->Owner().SetActive(false);
  SetShown(practiceCM, false);
  SetShown(practiceBM, false);
  SetShown(practiceAM, false);
  SetUsable(practiceB, true);
  SetUsable(practiceC, true);
  // Unlocks lesson C for manual gearboxes and hides it for gear type 0.
  SetPracticeC(true);
}

void SubjectL::RemapReferences(const engine::CloneMap& map) {
  map.Remap(practiceA);
  map.Remap(practiceB);
  map.Remap(practiceC);
  map.Remap(mes);
  map.Remap(practiceAM);
  map.Remap(practiceBM);
  map.Remap(practiceCM);
  map.Remap(qut);
}

SubjectL& SubjectL::Build(engine::RectTransform& parent) {
  auto& menu = parent.Owner().AddComponent<SubjectL>();
  auto lesson = [&parent](const char* name, const char* label, float x) {
    return &HudWidgets::PushButton(parent, name, {x, 0.0f}, {400.0f, 300.0f}, label);
  };
  menu.practiceA = lesson("PracticeA", "基础练习A", -500.0f);
  menu.practiceB = lesson("PracticeB", "基础练习B", 0.0f);
  menu.practiceC = lesson("PracticeC", "基础练习C", 500.0f);
  // The return type is spelled out because a lambda would otherwise return a copy of the rect
  // instead of a reference. Each cover is a child of its button with the same 400 by 300 size.
  auto cover = [](engine::Button& button, const char* name) -> engine::RectTransform& {
    engine::RectTransform& rect =
        HudWidgets::Rect(engine::RectTransform::Ensure(button.Owner()), name, {}, {400.0f, 300.0f});
    rect.Owner().SetActive(false);
    return rect;
  };
  menu.practiceAM = &cover(*menu.practiceA, "PracticeAM").Owner();
  menu.practiceBM = &cover(*menu.practiceB, "PracticeBM").Owner();
  engine::RectTransform& c_cover = cover(*menu.practiceC, "PracticeCM");
  menu.practiceCM = &c_cover.Owner();
  HudWidgets::Rect(c_cover, "Image2", {}, {200.0f, 100.0f}).Owner().SetActive(false);
  engine::Text& message = HudWidgets::Label(parent, "Mes", "请先完成基础练习A，再进行基础练习B",
                                            {0.0f, 250.0f}, {1000.0f, 60.0f}, 32);
  message.Owner().SetActive(false);
  menu.mes = &message.Owner();
  menu.qut = &HudWidgets::PushButton(parent, "Qut", {0.0f, -260.0f}, {240.0f, 80.0f}, "退出引导");
  // With the covers, message and quit button off, the menu starts out looking like free mode.
  menu.qut->Owner().SetActive(false);
  return menu;
}
