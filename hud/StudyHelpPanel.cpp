/*
 * Runs the tutorial overlay above the driving screen. EventOrientation places the text box and
 * spotlight on a target and stores the sizes that AccordingToLocate then animates, as well as the
 * object that IsRaycastLocationValid leaves open to touches. FinishStudy saves the progress and
 * swaps in the closing buttons. Those either leave for the menu through ReturnToMenu or start the
 * lesson again, and each exit also sets the study-help flag in StateController.
 */
#include "hud/StudyHelpPanel.h"

#include "app/framework/UIPanelManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/StateController.h"
#include "hud/ActualCombatPanel.h"
#include "hud/HintAnimation.h"
#include "hud/NeighbourPanels.h"
#include "hud/SessionFlow.h"
#include "hud/SessionHooks.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Wait.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

namespace {

// Switches the part's whole object, not just the component. An unset reference is skipped, so a
// panel with some parts missing still works.
template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
  if (part) part->Owner().SetActive(shown);
}

}  // namespace

// Copies the wired parts only. The target object, corners, sizes and zoom progress are not carried
// over, so a clone has no target until EventOrientation runs. A new wired field has to be added
// here, and to RemapReferences if it points into the cloned hierarchy.
StudyHelpPanel::StudyHelpPanel(const StudyHelpPanel& other)
    : UIPanelBaseView(other),
      quit(other.quit),
      _image(other._image),
      myText(other.myText),
      myMaterial(other.myMaterial),
      pat(other.pat),
      fTxt(other.fTxt),
      res(other.res),
      Tquit(other.Tquit),
      ViewImage(other.ViewImage),
      iVEf(other.iVEf),
      ctc(other.ctc),
      ste(other.ste) {}

void StudyHelpPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(quit);
  map.Remap(_image);
  map.Remap(myText);
  map.Remap(pat);
  map.Remap(fTxt);
  map.Remap(res);
  map.Remap(Tquit);
  map.Remap(ViewImage);
  map.Remap(iVEf);
  map.Remap(ctc);
  map.Remap(ste);
}

void StudyHelpPanel::Started() {
  if (quit) quit->OnClick().AddListener([this] { QuitTutorial(); });
  if (Tquit) Tquit->OnClick().AddListener([this] { FinishAndQuit(); });
  if (res) res->OnClick().AddListener([this] { DriveAgain(); });
}

// Goes from world to screen and then to the canvas's local space. The success flag is dropped, and
// without a RectTransform on the canvas the default vector is returned.
engine::Vector2 StudyHelpPanel::WorldToScreenPoint(const engine::Canvas& canvas,
                                                   const engine::Vector3& world_point) {
  const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(world_point);
  engine::Vector2 local;
  if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&canvas.GetTransform())) {
    static_cast<void>(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, local));
  }
  return local;
}

// Adds both local positions, then shifts by half the grid's size to the left and up. With the grid
// at (0, 0) sized 200 by 100 and the child at (50, -20), the result is (-50, 30).
engine::Vector2 StudyHelpPanel::GetChildLocalPosition(const engine::RectTransform& grid,
                                                      const engine::RectTransform& child) {
  const engine::Vector3 grid_position = grid.LocalPosition();
  const engine::Vector3 child_position = child.LocalPosition();
  const engine::Rect grid_rect = grid.GetRect();
  return {grid_position.x + child_position.x - grid_rect.width / 2.0f,
          grid_position.y + child_position.y + grid_rect.height / 2.0f};
}

void StudyHelpPanel::EventOrientation(engine::RectTransform& target, engine::SceneObject* even,
                                      engine::RectTransform* mg, const std::string& txt) {
  // Replaces the touch target of the previous step; null makes the overlay take touches
  // everywhere.
  myEven = even;
  SetShown(ctc, false);
  SetShown(ste, false);
  SetShown(ViewImage, false);
  SetShown(_image, false);
  if (_image && mg != nullptr) {
    engine::RectTransform& box = _image->GetRectTransform();
    box.SetSizeDelta(mg->SizeDelta());
    box.SetAnchoredPosition(mg->AnchoredPosition());
  }
  if (myText) myText->SetText(txt);
  if (ViewImage) ViewImage->GetRectTransform().SetSizeDelta(target.SizeDelta());
  GetTransform().SetAsLastSibling();
  const engine::Canvas* canvas = GetThisUICanvas();
  const std::array<engine::Vector3, 4> corners = target.GetWorldCorners();
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const engine::Vector2 point = canvas != nullptr ? WorldToScreenPoint(*canvas, corners[i])
                                                    : engine::Vector2(corners[i].x, corners[i].y);
    targetCorners[i] = engine::Vector3(point.x, point.y, 0.0f);
  }
  // Corners run from bottom left through top left and top right to bottom right, so 3 minus 0 is
  // the width and 1 minus 0 the height. With corners 0, 1 and 3 at (100, 50), (100, 130) and (300,
  // 50), width is 100, height is 40, the zoom starts from 200 and 80, and the spotlight's position
  // is (200, 90).
  width = (targetCorners[3].x - targetCorners[0].x) / 2.0f;
  height = (targetCorners[1].y - targetCorners[0].y) / 2.0f;
  scaleW = 2.0f * width;
  scaleH = 2.0f * height;
  if (iVEf) {
    // Switched off for the move and on again, so it becomes active afresh at the new place even
    // when it was already showing.
    SetShown(iVEf, false);
    iVEf->SetAnchoredPosition({targetCorners[0].x + width, targetCorners[0].y + height});
    SetShown(iVEf, true);
  }
}

void StudyHelpPanel::HideHintsAndSpotlight() {
  SetShown(ctc, false);
  SetShown(ste, false);
  SetShown(iVEf, false);
}

void StudyHelpPanel::Test20220509(engine::RectTransform& target, int tab, bool isOn) {
  HideHintsAndSpotlight();
  // The last branch is a temporary, so the whole expression yields a copy, which the const
  // reference keeps alive to the end of the method. Tabs other than 1 and 2 give an empty one, and
  // the call then only hides.
  const engine::Ref<engine::RectTransform>& hint = tab == 1   ? ctc
                                                   : tab == 2 ? ste
                                                              : engine::Ref<engine::RectTransform>();
  if (!hint) return;
  hint->SetSizeDelta(target.SizeDelta());
  hint->SetAnchoredPosition(target.AnchoredPosition());
  SetShown(hint, true);
  if (auto* animation = hint->Owner().GetComponent<HintAnimation>()) {
    animation->SetFloat(HintAnimation::kDirection, isOn ? -1.0f : 1.0f);
  }
}

void StudyHelpPanel::OffEf() {
  HideHintsAndSpotlight();
}

void StudyHelpPanel::FinishStudy(const std::string& txts) {
  StateController* state = StateController::Instance();
  // Type 'B' stores 2; other types, or no state controller, store 1. FinishAndQuit reads this
  // number back to decide whether the tutorial continues.
  const int progress = state != nullptr && state->CurrentBasedOnPracticeType() == 'B' ? 2 : 1;
  FlowDataManager& data = FlowDataManager::Instance();
  if (const auto preference = data.GetCurrentPreference()) {
    preference->study = progress;
    if (state != nullptr) state->SetStudyStep(progress);
    data.SaveCurrentPreference(preference);
  }
  HideHintsAndSpotlight();
  SetShown(_image, false);
  SetShown(myText, false);
  SetShown(pat, true);
  // The ordinary quit button gives way to Tquit, so leaving from here runs FinishAndQuit instead
  // of QuitTutorial.
  SetShown(quit, false);
  SetShown(Tquit, true);
  if (fTxt) fTxt->SetText(txts);
  SetShown(res, true);
}

// Answers false inside the target's rectangle, so the overlay does not take that touch and the
// control beneath can get it. Elsewhere, or without a usable target, it answers true and blocks.
bool StudyHelpPanel::IsRaycastLocationValid(const engine::Vector2& screen_point) const {
  const engine::SceneObject* even = myEven.Get();
  if (even == nullptr) return true;
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&even->GetTransform());
  if (rect == nullptr) return true;
  return !engine::RectTransformUtility::RectangleContainsScreenPoint(*rect, screen_point);
}

// The timer counts the fraction of the zoom done, not seconds: if the zoom lasted 0.5 s, a frame
// of 0.1 s would add 0.2. The material's sliders go from the full size to the half size, and the
// sizes are read anew each frame, so a new target during the zoom takes effect at once.
engine::Routine StudyHelpPanel::AccordingToLocate() {
  timer = 0.0f;
  time = kZoomSeconds;
  isScaling = true;
  co_await engine::Wait::EndOfFrame();
  while (isScaling) {
    timer += engine::Time::DeltaTime() / time;
    if (myMaterial) {
      myMaterial->SetFloat("_SliderX", engine::Mathf::Lerp(scaleW, width, timer));
      myMaterial->SetFloat("_SliderY", engine::Mathf::Lerp(scaleH, height, timer));
    }
    if (timer >= 1.0f) {
      isScaling = false;
      timer = 0.0f;
      SetShown(iVEf, true);
      break;
    }
    co_await engine::Wait::NextFrame();
  }
}

// The voice maps are emptied before the bundles are unloaded, the same order as in
// SettlementViews::LeaveSession. The subject menu comes last, after the driving panel is gone.
void StudyHelpPanel::ReturnToMenu() {
  SessionFlow::ReclaimMemory();
  SessionFlow::LoadMenuScene();
  SessionFlow::ClearVoiceMaps();
  SessionFlow::UnloadSessionBundles();
  UIPanelManager& panels = UIPanelManager::Instance();
  panels.HideViewUI<TaskListS3>();
  panels.HideViewUI<CLPanel>();
  panels.DestoryAnnularViewUI<ActualCombatPanel>();
  panels.DestoryAnnularViewUI<CLPanel>();
  SessionFlow::ShowSubjectMenu();
}

void StudyHelpPanel::QuitTutorial() {
  if (StateController* state = StateController::Instance()) state->SettingStudyHelp(false);
  UIPanelManager::Instance().HideViewUI<StudyHelpPanel>();
  ReturnToMenu();
  Owner().SetActive(false);
}

// Puts back the quit button and hides the closing view, both changed by FinishStudy, so the panel
// is ready for another lesson. A stored progress of 1 keeps study help on; 2, or no preference,
// turns it off.
void StudyHelpPanel::FinishAndQuit() {
  SetShown(quit, true);
  StateController* state = StateController::Instance();
  const auto preference = FlowDataManager::Instance().GetCurrentPreference();
  // After lesson A the tutorial goes on with lesson B; after lesson B it is over.
  if (state != nullptr) state->SettingStudyHelp(preference && preference->study == 1);
  ReturnToMenu();
  SetShown(pat, false);
  Owner().SetActive(false);
}

void StudyHelpPanel::DriveAgain() {
  StateController* state = StateController::Instance();
  if (state != nullptr) state->SettingStudyHelp(false);
  UIPanelManager& panels = UIPanelManager::Instance();
  // Gives up this very panel, so the lines after it use only locals and singletons; members should
  // not be touched from here on.
  panels.DestoryAnnularViewUI<StudyHelpPanel>();
  SessionHooks::Current().ResumeBasicsTab(false);
  if (ActualCombatPanel* panel = panels.ShowActivateAnnularViewUI<ActualCombatPanel>())
    panel->SetButton(true);
  if (state != nullptr) state->isTest20220525 = true;
}
