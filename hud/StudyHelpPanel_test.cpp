/*
 * Runs the tutorial through the driving panel's Study hooks in a test scene and checks which
 * control is spotlit, which touches get past the overlay and what is left after leaving. The
 * tutorial flag in State() has to be on before a hook brings up an overlay, so the overlay tests
 * set it first and then look the panel up in UIPanelManager. Touch results are read from the
 * controls themselves, not from the filter's return value. The closing test covers the scrolling
 * guide arrow and needs no tutorial.
 */
#include "hud/StudyHelpPanel.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/services/FlowDataManager.h"
#include "hud/ActualCombatPanel.h"
#include "hud/GuideDirection.h"
#include "hud/HintAnimation.h"
#include "hud/HudTestScene.h"
#include "hud/SafetyButton.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/InputControl.h"
#include "vehicle/controls/LightHandle.h"
#include "vehicle/controls/PedalControl.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/SteerControl.h"
#include "vehicle/controls/ToggleControl.h"
#include "vehicle/controls/UIButton.h"

namespace {

using hudtest::HudScene;

// Null until a hook has created the overlay. A hidden overlay is still found, so tests can inspect
// it after a leave button.
StudyHelpPanel* Overlay() {
  return dynamic_cast<StudyHelpPanel*>(
      UIPanelManager::Instance().Find(ManagerTools::TypeFullName<StudyHelpPanel>()));
}

// The part must sit on an object with a RectTransform, because the cast result is dereferenced
// directly.
const engine::RectTransform& RectOf(const engine::Component& part) {
  return *dynamic_cast<const engine::RectTransform*>(&part.GetTransform());
}

// An empty reference counts as not shown. Only the object's own flag is read, so a button can be
// Shown inside a hidden panel, as the quit button is after lesson A or B.
template <class T>
bool Shown(const engine::Ref<T>& part) {
  return part && part->Owner().ActiveSelf();
}

TEST(StudyHelpPanel, HooksSpotlightTheirControlsOnlyDuringTheTutorial) {
  HudScene scene;
  ActualCombatPanel& panel = scene.Panel(1);
  panel.Study4();  // tutorial off: no overlay at all
  EXPECT_EQ(Overlay(), nullptr);
  scene.State().SettingStudyHelp(true);

  struct Case {
    const char* name;
    std::uint8_t layout;
    std::function<void()> hook;
    std::function<const engine::Component*()> control;
    const char* text;
  };
  // The layout number decides what Study3 highlights: gear 1 is first gear on MTx under layout 1,
  // but D on AT under layout 0. The text wraps the given name, so "一" becomes "挂一档".
  const Case cases[] = {
      {"belt", 1, [&] { panel.Study1(); }, [&] { return panel.safetyButton.Get(); }, "系安全带"},
      {"engine key", 1, [&] { panel.Study2(); }, [&] { return panel.engineTran0.Get(); }, "按住1秒后松开"},
      {"first gear x", 1, [&] { panel.Study3(1, "一"); },
       [&] { return panel.MTx->GetButton()[GearsControl::kManualFirst].Get(); }, "挂一档"},
      {"reverse w", 2, [&] { panel.Study3(-1, "倒"); },
       [&] { return panel.MTw->GetButton()[GearsControl::kManualR].Get(); }, "挂倒档"},
      {"D", 0, [&] { panel.Study3(1, "D"); },
       [&] { return panel.AT->GetButton()[GearsControl::kAutoD].Get(); }, "挂D档"},
      {"handbrake", 1, [&] { panel.Study4(); }, [&] { return panel.handbrake.Get(); }, "手刹"},
      {"brake", 1, [&] { panel.Study6(); }, [&] { return panel.brake.Get(); }, "刹车"},
      {"right", 1, [&] { panel.Study8('r'); }, [&] { return panel.lightHandle->m_RightLightBtn.Get(); },
       "右转"},
      {"off", 1, [&] { panel.Study8('q'); }, [&] { return panel.lightHandle->m_ResetLightBtn.Get(); },
       "关闭"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The layout must be set before the hook runs, since Study3 picks its lever by it; control()
    // is called later still, so it reads the panel as the hook left it.
    panel.SetGearType(c.layout);
    c.hook();
    StudyHelpPanel* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    const engine::Component* control = c.control();
    EXPECT_EQ(overlay->myEven.Get(), &control->Owner());
    EXPECT_EQ(overlay->myText->GetText(), c.text);
    EXPECT_TRUE(Shown(overlay->iVEf));
    // The spotlight sits on the control's centre, in canvas units from the canvas centre.
    // (The belt's spotlight marks its attention spot, where the button waits.)
    const engine::RectTransform& spot =
        control == panel.safetyButton.Get() ? *panel.safetyButton->target : RectOf(*control);
    // Half of 1920 x 1080 is subtracted to measure from the canvas centre: a control centred at
    // (1160, 440) expects the spotlight at (200, -100).
    const engine::Vector2 centre = HudScene::Centre(spot) - engine::Vector2(960.0f, 540.0f);
    EXPECT_LT((overlay->iVEf->AnchoredPosition() - centre).Magnitude(), 0.01f);
  }
  StudyHelpPanel& overlay = *Overlay();
  // The loop ended on the light reset button, so that is the object which must stay highlighted
  // when type 7 matches none of the layouts 0, 1 and 2.
  engine::SceneObject* last = overlay.myEven.Get();
  panel.SetGearType(7);
  panel.Study3(1, "一");  // no layout of that type: nothing highlighted
  EXPECT_EQ(overlay.myEven.Get(), last);
}

TEST(StudyHelpPanel, TouchesReachOnlyTheHighlightedControl) {
  HudScene scene;
  ActualCombatPanel& panel = scene.Panel(1);
  scene.State().SettingStudyHelp(true);
  scene.Seconds(0.6f);  // the belt button waits at its attention spot
  panel.Study1();
  scene.Tap(RectOf(*panel.handbrake));  // outside the belt button: the overlay takes it
  // The state is checked after each of two taps; if both got through and toggled it, the two
  // readings would differ and one check would fail.
  EXPECT_TRUE(panel.handbrake->GetIsState());
  panel.StubyEf();  // the spotlight goes, the touch filter stays
  EXPECT_FALSE(Shown(Overlay()->iVEf));
  scene.Tap(RectOf(*panel.handbrake));
  EXPECT_TRUE(panel.handbrake->GetIsState());
  // The spotlight is already hidden here, so this tap shows that the filter follows myEven and not
  // the visible spotlight.
  scene.Tap(RectOf(*panel.safetyButton));  // the belt button gets its touch
  EXPECT_FALSE(panel.safetyButton->isStrat);
}

TEST(StudyHelpPanel, HintAnimations) {
  HudScene scene;
  ActualCombatPanel& panel = scene.Panel(1);
  scene.State().SettingStudyHelp(true);
  panel.Study5(true);
  StudyHelpPanel& overlay = *Overlay();
  ASSERT_TRUE(Shown(overlay.ctc));
  // Compared without a tolerance: the hint takes over the anchored position of s5 unchanged.
  EXPECT_EQ(overlay.ctc->AnchoredPosition(), panel.s5->AnchoredPosition());
  // Pressing (true) plays with direction -1, releasing (false) with 1, as the Study7 call below
  // shows for the other hint.
  EXPECT_FLOAT_EQ(overlay.ctc->Owner().GetComponent<HintAnimation>()->GetFloat(HintAnimation::kDirection),
                  -1.0f);
  panel.Study7(false);
  EXPECT_FALSE(Shown(overlay.ctc));
  ASSERT_TRUE(Shown(overlay.ste));
  EXPECT_FLOAT_EQ(overlay.ste->Owner().GetComponent<HintAnimation>()->GetFloat(HintAnimation::kDirection),
                  1.0f);
  // Brings the spotlight back, so that the iVEf check below has something to see hidden.
  panel.Study1();
  overlay.Test20220509(*panel.s5, 3, true);  // another tab only hides
  EXPECT_FALSE(Shown(overlay.ctc));
  EXPECT_FALSE(Shown(overlay.ste));
  EXPECT_FALSE(Shown(overlay.iVEf));
}

TEST(StudyHelpPanel, AHintLetsTouchesThroughOnTheControlItAsksFor) {
  HudScene scene;
  ActualCombatPanel& panel = scene.Panel(1);
  scene.State().SettingStudyHelp(true);
  struct Case {
    const char* name;
    std::function<void()> hint;
    std::function<const engine::Component*()> control;
    // A finger pressed at from and moved to to: the control's value changes only if it got the touch.
    std::function<engine::Vector2()> from;
    engine::Vector2 move;
  };
  // The clutch drag pulls the slider handle 120 down. The steering drag starts 120 above the
  // wheel's centre and ends 120 to its right, a quarter turn clockwise.
  const Case cases[] = {
      {"clutch",
       [&] { panel.Study5(false); },
       [&] { return panel.clutch.Get(); },
       [&] { return HudScene::Centre(*panel.clutch->m_SliderHandle); },
       {0.0f, -120.0f}},
      {"steering",
       [&] { panel.Study7(true); },
       [&] { return panel.steerControl.Get(); },
       [&] { return HudScene::Centre(RectOf(*panel.steerControl)) + engine::Vector2(0.0f, 120.0f); },
       {120.0f, -120.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes the handbrake the highlighted control, so the myEven check proves that the hint itself
    // moved the highlight.
    panel.Study4();  // the handbrake spotlit first
    c.hint();
    EXPECT_EQ(Overlay()->myEven.Get(), &c.control()->Owner());
    const auto* control = dynamic_cast<const InputControl*>(c.control());
    const float before = control->Value();
    const engine::Vector2 from = c.from();
    // The world steps after each pointer event so that press, half move and full move are handled
    // separately. For steering the halfway point is (60, 60) from the centre, so the finger goes
    // round the centre and not through it.
    scene.input.PointerDown(2, from);
    scene.GetWorld().Step();
    scene.input.PointerMove(2, from + engine::Vector2(c.move.x / 2.0f, c.move.y / 2.0f));
    scene.GetWorld().Step();
    scene.input.PointerMove(2, from + c.move);
    scene.GetWorld().Step();
    // Read while the finger is still down, so whatever the control does on release cannot affect
    // the result.
    EXPECT_NE(control->Value(), before);
    scene.input.PointerUp(2, from + c.move);
    scene.GetWorld().Step();
    scene.Tap(RectOf(*panel.handbrake));  // and the handbrake is blocked again
    EXPECT_TRUE(panel.handbrake->GetIsState());
  }
}

TEST(StudyHelpPanel, FinishingLessonAKeepsTheTutorialForLessonB) {
  struct Case {
    char lesson;
    int study;
    bool tutorial_after;
  };
  // Lesson A stores progress 1 and leaves the tutorial on; lesson B stores 2 and ends it. A new
  // scene for each case keeps the first result out of the second.
  for (const Case& c : {Case{'A', 1, true}, Case{'B', 2, false}}) {
    SCOPED_TRACE(c.lesson);
    HudScene scene;
    ActualCombatPanel& panel = scene.Panel(1);
    scene.State().SettingStudyHelp(true);
    scene.State().SetBasedOnPracticeType(c.lesson);
    scene.State().SetCurrentStateSubjecType(1);
    panel.StudyOff("本次新手教学指导完成。");
    StudyHelpPanel& overlay = *Overlay();
    EXPECT_EQ(overlay.fTxt->GetText(), "本次新手教学指导完成。");
    EXPECT_TRUE(Shown(overlay.pat));
    EXPECT_FALSE(Shown(overlay.quit));
    EXPECT_EQ(FlowDataManager::Instance().GetCurrentPreference()->study, c.study);
    EXPECT_EQ(scene.State().StudyStep(), c.study);

    // Drops the calls made up to the closing page, so the exact, ordered list below belongs to the
    // leave button alone. Its final "1" is the subject type set above.
    scene.hook_calls.clear();
    scene.Tap(RectOf(*overlay.Tquit));
    EXPECT_EQ(scene.State().CurrentStateStudyHelp(), c.tutorial_after);
    EXPECT_EQ(scene.hook_calls,
              (std::vector<std::string>{"collect_garbage", "hide_load_async_scene ChannelMain",
                                        "unload_all_bundles", "show_subject_panel 1"}));
    EXPECT_FALSE(UIPanelManager::Instance().IsExistUIPanelPool<ActualCombatPanel>());
    EXPECT_FALSE(overlay.thisUIPanel->ActiveSelf());
    // The closing page hid this button; leaving restores it for the next lesson although the panel
    // itself is now hidden.
    EXPECT_TRUE(Shown(overlay.quit));
  }
}

TEST(StudyHelpPanel, LeavingAndDrivingAgain) {
  HudScene scene;
  ActualCombatPanel& panel = scene.Panel(1);
  scene.State().SettingStudyHelp(true);
  panel.SetButton(false);
  panel.StudyOff("done");
  scene.hook_calls.clear();
  Overlay()->DriveAgain();
  EXPECT_FALSE(scene.State().CurrentStateStudyHelp());
  EXPECT_FALSE(UIPanelManager::Instance().IsExistUIPanelPool<StudyHelpPanel>());
  // Driving again resumes the session with this single call: no bundles are unloaded and the
  // driving panel stays in use.
  EXPECT_EQ(scene.hook_calls, (std::vector<std::string>{"resume_basics_tab 0"}));
  EXPECT_TRUE(panel.PauseButton->Owner().ActiveSelf());
  EXPECT_TRUE(scene.State().isTest20220525);

  // DriveAgain switched the tutorial off, and without it Study2 would bring up no overlay to tap.
  scene.State().SettingStudyHelp(true);
  panel.Study2();
  scene.Tap(RectOf(*Overlay()->quit));
  EXPECT_FALSE(scene.State().CurrentStateStudyHelp());
  EXPECT_FALSE(UIPanelManager::Instance().IsExistUIPanelPool<ActualCombatPanel>());
  EXPECT_FALSE(Overlay()->thisUIPanel->ActiveSelf());
}

TEST(GuideDirection, ScrollsItsOwnCopyOfTheArrowTexture) {
  HudScene scene;
  auto shared = std::make_shared<engine::Material>("arrow");
  engine::SceneObject& arrow = engine::SceneObject::Create("Arrow");
  arrow.AddComponent<engine::MeshRenderer>().SetSharedMaterial(shared);
  GuideDirection& guide = arrow.AddComponent<GuideDirection>();
  scene.Seconds(3.0f);
  ASSERT_NE(guide.mat, nullptr);
  EXPECT_NE(guide.mat, shared);
  // Three seconds at 0.3333 widths give about -1.0; the offset is not wrapped back to 0.
  EXPECT_NEAR(guide.mat->MainTextureOffset().x, -1.0f, 0.01f);  // 0.3333 widths per second
  // The shared material must not move, or other objects drawn with it would scroll too.
  EXPECT_EQ(shared->MainTextureOffset().x, 0.0f);
}

}  // namespace
