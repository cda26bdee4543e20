// The driving panel's tutorial hooks: each spotlights one control on the tutorial overlay.
#include "app/framework/UIPanelManager.h"
#include "app/services/StateController.h"
#include "hud/ActualCombatPanel.h"
#include "hud/SafetyButton.h"
#include "hud/StudyHelpPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/LightHandle.h"
#include "vehicle/controls/PedalControl.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/SteerControl.h"
#include "vehicle/controls/ToggleControl.h"
#include "vehicle/controls/UIButton.h"

namespace {

// Gives null both for a null part and for one whose transform is not a RectTransform, so callers
// can pass an unset control straight in; Spotlight then points at nothing.
engine::RectTransform* RectOf(const engine::Component* part) {
  return part != nullptr ? dynamic_cast<engine::RectTransform*>(&part->GetTransform()) : nullptr;
}

}  // namespace

// Reads the flag before touching the panel manager, because the call that returns the overlay also
// shows it. A hook that ignores the result therefore still brings the overlay up.
StudyHelpPanel* ActualCombatPanel::OpenTutorial() const {
  const StateController* state = StateController::Instance();
  if (state == nullptr || !state->CurrentStateStudyHelp()) return nullptr;
  return UIPanelManager::Instance().ShowActivateAnnularViewUI<StudyHelpPanel>();
}

void ActualCombatPanel::Spotlight(engine::RectTransform* target, engine::SceneObject* even,
                                  engine::RectTransform* frame, const std::string& text) const {
  // The overlay is fetched before the target is tested, so with a missing control the tutorial
  // still opens but EventOrientation is not called. The target must be non-null past this point
  // because it is passed by reference.
  StudyHelpPanel* overlay = OpenTutorial();
  if (overlay == nullptr || target == nullptr) return;
  overlay->EventOrientation(*target, even, frame, text);
}

void ActualCombatPanel::Study1() {
  SafetyButton* belt = safetyButton.Get();
  // The spot to highlight is the belt's own target rectangle, while the object handed over as even
  // is the button itself.
  Spotlight(belt != nullptr ? belt->target.Get() : nullptr, belt != nullptr ? &belt->Owner() : nullptr,
            s1.Get(), "系安全带");
}

void ActualCombatPanel::Study2() {
  Spotlight(engineTran0.Get(), engineTran0 ? &engineTran0->Owner() : nullptr, s2.Get(), kEngineKeyHint);
}

// Turns the gear into an index into the lever's button list. The automatic list has one entry
// ahead of reverse, so -1, 0, 1 become 1, 2, 3 there and 0, 1, 2 on either manual stick.
void ActualCombatPanel::Study3(int gt, const std::string& gtV) {
  GearsControl* lever = nullptr;
  int index = 0;
  switch (myGgearType) {
    case 0:
      lever = AT.Get();
      index = gt + 2;
      break;
    case 1:
      lever = MTx.Get();
      index = gt + 1;
      break;
    case 2:
      lever = MTw.Get();
      index = gt + 1;
      break;
    default:
      break;
  }
  UIButton* button = nullptr;
  // An unknown layout leaves lever null, and a gt outside the list fails the range test: -2 on a
  // manual stick gives -1. Both end with no button.
  if (lever != nullptr && index >= 0 && static_cast<std::size_t>(index) < lever->GetButton().size()) {
    button = lever->GetButton()[static_cast<std::size_t>(index)].Get();
  }
  if (button == nullptr) {
    // Another layout highlights nothing; the overlay still comes up as for every hook.
    static_cast<void>(OpenTutorial());
    return;
  }
  // The gear name goes in the middle of the text, so a gtV of "1" reads "挂1档".
  Spotlight(RectOf(button), &button->Owner(), s3.Get(), "挂" + gtV + "档");
}

void ActualCombatPanel::Study4() {
  Spotlight(RectOf(handbrake.Get()), handbrake ? &handbrake->Owner() : nullptr, s4.Get(), "手刹");
}

// Goes past Spotlight, since this step hands the overlay a frame and a flag instead of a control
// to point at. Without s5 the overlay is open but left as it was.
void ActualCombatPanel::Study5(bool isOn) {
  StudyHelpPanel* overlay = OpenTutorial();
  if (overlay == nullptr || !s5) return;
  overlay->Test20220509(*s5, 1, isOn);
  // The hint asks for the clutch: left on the control spotlit before, the touch filter would
  // block the slider and the step could never be done.
  if (clutch) overlay->myEven = &clutch->Owner();
}

void ActualCombatPanel::Study6() {
  Spotlight(RectOf(brake.Get()), brake ? &brake->Owner() : nullptr, S6.Get(), "刹车");
}

void ActualCombatPanel::Study7(bool isOn) {
  StudyHelpPanel* overlay = OpenTutorial();
  if (overlay == nullptr || !S7) return;
  overlay->Test20220509(*S7, 2, isOn);
  if (steerControl) overlay->myEven = &steerControl->Owner();  // as for the clutch hint
}

void ActualCombatPanel::Study8(char tab) {
  LightHandle* stalk = lightHandle.Get();
  UIButton* button = nullptr;
  const char* text = nullptr;
  if (stalk != nullptr) {
    switch (tab) {
      case 'l':
        button = stalk->m_LeftLightBtn.Get();
        text = "左转";
        break;
      case 'r':
        button = stalk->m_RightLightBtn.Get();
        text = "右转";
        break;
      case 'q':
        button = stalk->m_ResetLightBtn.Get();
        text = "关闭";
        break;
      default:
        break;
    }
  }
  // A button is found only in a case that also sets text, so returning here also keeps a null text
  // from reaching Spotlight's std::string parameter.
  if (button == nullptr) {
    static_cast<void>(OpenTutorial());
    return;
  }
  Spotlight(RectOf(button), &button->Owner(), S7.Get(), text);
}

void ActualCombatPanel::StudyOff(const std::string& txt) {
  if (StudyHelpPanel* overlay = OpenTutorial()) overlay->FinishStudy(txt);
}

void ActualCombatPanel::StubyEf() {
  if (StudyHelpPanel* overlay = OpenTutorial()) overlay->OffEf();
}
