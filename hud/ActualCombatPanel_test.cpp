/*
 * Drives the panel in a headless HudScene, through its methods and through taps on its controls,
 * and checks what the learner would see and what reaches the car. Slides, lever travel and the
 * belt button's flight run on scene time, so the tests step the scene for a little longer than
 * each movement before they check its end. The restart tests first put the cockpit in use and then
 * expect ResetControl to bring it back, also when it is called again on a cockpit already reset.
 */
#include "hud/ActualCombatPanel.h"

#include <gtest/gtest.h>

#include "app/media/VideoCenterPanel.h"
#include "hud/HudTestScene.h"
#include "hud/SafetyButton.h"
#include "hud/ScrollMessage.h"
#include "hud/SummaryPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicle/CarController.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/LightHandle.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/ToggleControl.h"
#include "vehicle/controls/UIButton.h"

namespace {

using hudtest::HudScene;

// Reads the object's own active flag, not that of its parents. An unset reference counts as not
// shown.
template <class T>
bool Shown(const engine::Ref<T>& part) {
  return part && part->Owner().ActiveSelf();
}

// The part must sit on a RectTransform, because the cast result is dereferenced unchecked.
const engine::RectTransform& RectOf(const engine::Component& part) {
  return *dynamic_cast<const engine::RectTransform*>(&part.GetTransform());
}

TEST(ActualCombatPanel, ScoreTextAndGearboxLayouts) {
  HudScene scene;
  ActualCombatPanel& panel = scene.Panel(0);
  panel.SetDynamicScoreView(-3);
  EXPECT_EQ(panel.dynamicScore->GetText(), "计分：0");
  panel.SetDynamicScoreView(100);
  EXPECT_EQ(panel.dynamicScore->GetText(), "计分：100");

  struct Case {
    std::uint8_t type;
    bool at, x, w, clutch;
  };
  // The order matters: 7 follows 1 because an unknown type leaves visibility as it was, so it must
  // still show the stick x and the clutch while myGgearType already reads 7. After 2 the same case
  // would show the stick w.
  for (const Case& c : {Case{0, true, false, false, false}, Case{2, false, false, true, true},
                        Case{1, false, true, false, true}, Case{7, false, true, false, true}}) {
    panel.SetGearType(c.type);
    EXPECT_EQ(panel.myGgearType, c.type);
    EXPECT_EQ(Shown(panel.AT), c.at) << int(c.type);
    EXPECT_EQ(Shown(panel.MTx), c.x) << int(c.type);
    EXPECT_EQ(Shown(panel.MTw), c.w) << int(c.type);
    EXPECT_EQ(Shown(panel.clutch), c.clutch) << int(c.type);
  }
}

TEST(ActualCombatPanel, IndicatorsAndButtons) {
  HudScene scene;
  ActualCombatPanel& panel = scene.Panel(1);
  EXPECT_EQ(panel.schoolName->GetText(), scene.State().CurrentStateSchoolName());
  EXPECT_FALSE(Shown(panel.engineOff));
  panel.IsEngine(true);
  // The second call must leave the indicator on; a version that flipped the state would hide it
  // here.
  panel.IsEngine(true);
  EXPECT_TRUE(Shown(panel.engineOff));
  panel.WarningHandbrake(false);
  EXPECT_FALSE(panel.warningHint->ActiveSelf());
  panel.WarningHandbrake(true);
  EXPECT_TRUE(panel.warningHint->ActiveSelf());

  scene.Tap(RectOf(*panel.CameraModeButton));
  EXPECT_TRUE(panel.isCameraMode);
  // The orbit view takes the engine key off the screen, and the driver view brings it back.
  EXPECT_FALSE(Shown(panel.engineTran0));
  scene.Tap(RectOf(*panel.CameraModeButton));
  EXPECT_FALSE(panel.isCameraMode);
  EXPECT_TRUE(Shown(panel.engineTran0));
  // One entry for each tap, in order: 1 on entering the orbit view, 0 on returning to the driver
  // view.
  EXPECT_EQ(scene.hook_calls, (std::vector<std::string>{"set_camera_angle 1", "set_camera_angle 0"}));

  // The templates are registered before the first tap, which has to leave videoCenterPanel set.
  // The ASSERT ends the test there if it is not, before the pointer is used.
  VideoCenterPanel::RegisterTemplates();
  scene.Tap(RectOf(*panel.VideoButton));
  ASSERT_TRUE(panel.videoCenterPanel);
  EXPECT_TRUE(panel.videoCenterPanel->ActiveSelf());
  scene.Tap(RectOf(*panel.VideoButton));
  EXPECT_FALSE(panel.isVideoView);
  EXPECT_FALSE(panel.videoCenterPanel->ActiveSelf());

  struct Case {
    bool tutorial, is_set, pause;
  };
  // The pause button is hidden only when the tutorial is on and is_set is false; the other three
  // buttons and texts are hidden in each case.
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
    scene.State().SettingStudyHelp(c.tutorial);
    panel.SetButton(c.is_set);
    EXPECT_EQ(Shown(panel.PauseButton), c.pause) << c.tutorial << c.is_set;
    EXPECT_FALSE(Shown(panel.schoolName));
    EXPECT_FALSE(Shown(panel.VideoButton));
    EXPECT_FALSE(Shown(panel.CameraModeButton));
  }
}

TEST(ActualCombatPanel, ConcealedScoreComesBack) {
  HudScene scene;
  ActualCombatPanel& panel = scene.Panel(1);
  // The slide moves the parent of the score text, so the positions compared are the parent's. Home
  // is read before the first slide because that is where the second must end.
  engine::Transform& group = *panel.dynamicScore->GetTransform().Parent();
  const engine::Vector3 home = group.Position();
  int done = 0;
  panel.SetDynamicScoreViewState(true, [&done] { ++done; });
  // 0.3 s outlasts the 0.2 s slide, so the callback must have run exactly once by now.
  scene.Seconds(0.3f);
  EXPECT_EQ(done, 1);
  EXPECT_LT((group.Position() - panel.dynamicScoreConceal->Position()).Magnitude(), 0.01f);
  panel.SetDynamicScoreViewState(false, [&done] { ++done; });
  scene.Seconds(0.3f);
  EXPECT_EQ(done, 2);
  EXPECT_LT((group.Position() - home).Magnitude(), 0.01f);
}

TEST(ActualCombatPanel, ClutchDownInTheTopTenthEngagesTheFirstPosition) {
  HudScene scene;
  ActualCombatPanel& panel = scene.Panel(1);
  SliderControl& clutch = *panel.clutch;
  // SetAdvanceGear is not called here: the slider's own movement has to trigger the change from
  // neutral to first gear.
  clutch.SetValueAI(clutch.m_MaxHeight - 5.0f);  // inside the top tenth, moving down
  scene.Seconds(0.5f);
  EXPECT_EQ(panel.MTx->GetGears(), GearsControl::kManualFirst);

  panel.SetGearType(0);
  // From R the call must change nothing, as the lever advances only out of neutral; from N it must
  // reach D.
  panel.AT->OnAutoGearClick(GearsControl::kAutoR);
  panel.SetAdvanceGear();  // only N moves on
  EXPECT_EQ(panel.AT->GetGears(), GearsControl::kAutoR);
  panel.AT->OnAutoGearClick(GearsControl::kAutoN);
  panel.SetAdvanceGear();
  EXPECT_EQ(panel.AT->GetGears(), GearsControl::kAutoD);
}

TEST(ActualCombatPanel, ResetControlPutsTheCockpitBack) {
  HudScene scene;
  scene.Car();
  ActualCombatPanel& panel = scene.Panel(1);
  ScrollMessage& scroll = scene.Scroll();
  scene.Seconds(0.6f);  // the belt button has flown to its attention spot
  CarStateInfo& facade = *scene.facade;
  LightsInput& lamps = facade.carController->lightsInput;

  // A cockpit in use: engine on, belt fastened, first gear, handbrake off, clutch up,
  // right indicator on, a prompt and a deduction.
  facade.SetStateEngine(true);
  panel.IsEngine(true);
  scene.Tap(RectOf(*panel.safetyButton));
  EXPECT_TRUE(lamps.beltSafeInput);
  scene.Tap(RectOf(*panel.MTx->GetButton()[GearsControl::kManualFirst]));
  scene.Tap(RectOf(*panel.handbrake));
  scene.Tap(RectOf(*panel.lightHandle->m_RightLightBtn));
  panel.clutch->SetValueAI(panel.clutch->m_MinHeight);
  scroll.Show("prompt", false);
  Common::SummaryPanel::Instance().countLocalError("车辆熄火", 10, "");
  scene.Seconds(0.6f);
  // These checks prove the cockpit really left its start state. Without them the expectations
  // after the reset could pass on controls that had never moved.
  ASSERT_EQ(panel.MTx->GetGears(), GearsControl::kManualFirst);
  ASSERT_FALSE(panel.handbrake->GetIsState());
  ASSERT_TRUE(lamps.turnRightLightsInput);

  panel.ResetControl();
  EXPECT_FALSE(facade.StateEngine());
  EXPECT_FALSE(Shown(panel.engineOff));
  EXPECT_FALSE(lamps.beltSafeInput);
  EXPECT_TRUE(panel.safetyButton->Owner().ActiveSelf());
  // The slider was put at its lower end above, so 1.0 shows that the reset moved it.
  EXPECT_FLOAT_EQ(panel.clutch->Value(), 1.0f);
  EXPECT_FALSE(Shown(scroll.main_msg));
  EXPECT_TRUE(Common::SummaryPanel::Instance().GetErrorScore().empty());
  EXPECT_FALSE(lamps.turnRightLightsInput);
  EXPECT_TRUE(panel.handbrake->GetIsState());
  EXPECT_EQ(panel.MTx->GetGears(), GearsControl::kManualNeutral);
  EXPECT_TRUE(Shown(panel.VideoButton));
  EXPECT_TRUE(Shown(panel.CameraModeButton));

  // The handbrake is a toggle, so a reset that pressed it without looking at its state would
  // release it on this second call. The half second lets any lever travel finish, so the check
  // after the third reset sees only travel which that reset started.
  panel.ResetControl();  // already pulled and in neutral: nothing flips or travels
  EXPECT_TRUE(panel.handbrake->GetIsState());
  scene.Seconds(0.5f);
  EXPECT_FALSE(panel.MTx->Travelling());
  panel.ResetControl();
  EXPECT_FALSE(panel.MTx->Travelling());

  // The belt reset by the restart fastens with one press.
  scene.Seconds(0.6f);
  scene.Tap(RectOf(*panel.safetyButton));
  EXPECT_TRUE(lamps.beltSafeInput);
  // Once fastened, the button needs time to leave the screen, so it is checked only after the
  // wait.
  scene.Seconds(0.6f);
  EXPECT_FALSE(panel.safetyButton->Owner().ActiveSelf());
}

TEST(ActualCombatPanel, ResetControlPutsTheAutomaticLeverToNeutral) {
  HudScene scene;
  scene.Car(true);
  ActualCombatPanel& panel = scene.Panel(0);
  panel.AT->OnAutoGearClick(GearsControl::kAutoD);
  // The manual test covers the stick x; here the reset has to pick the automatic lever and take it
  // from D to N.
  panel.ResetControl();
  EXPECT_EQ(panel.AT->GetGears(), GearsControl::kAutoN);
}

}  // namespace
