/*
 * Drives the pause menu through real taps in a headless scene and checks what each button leaves
 * behind. OpenMenu taps the driving panel's pause button, the tests then tap a button of the menu,
 * and the recorded hook calls show which session actions followed and in what order. The static
 * maps in GameContext and RuntimeContext are shared between scenes, so a test that fills them must
 * also empty them.
 */
#include "hud/PopupPanel.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/framework/GameContext.h"
#include "hud/ActualCombatPanel.h"
#include "hud/HudTestScene.h"
#include "hud/SettlementPanel.h"
#include "hud/StudyHelpPanel.h"
#include "hud/SummaryPanel.h"
#include "persistence/context/RuntimeContext.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicle/CarController.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/ToggleControl.h"

/// Stands in for the menu screens' help panel (the panel that server error hints open).
class HelpPanel : public UIPanelBaseView {
 public:
  // Uses the same layer as the pause menu and the result screen, which is what makes the help hint
  // test meaningful.
  HelpPanel() { UILayer = UIPanelLayerRelevs::PopupLayer; }
  HelpPanel(const HelpPanel& other) = default;

 protected:
  void Started() override {}
};

namespace {

using hudtest::HudScene;

// The part must sit on a RectTransform, as UI parts do; the cast result is used without a check.
const engine::RectTransform& RectOf(const engine::Component& part) {
  return *dynamic_cast<const engine::RectTransform*>(&part.GetTransform());
}

std::string RepeatLabel(const PopupPanel& menu) {
  return menu.repeat->GetTransform().Find("Text")->Owner().GetComponent<engine::Text>()->GetText();
}

// Opens the menu as a driver would, by a tap, so the panel's button wiring is covered too. The
// driving panel must already be shown.
PopupPanel& OpenMenu(HudScene& scene, ActualCombatPanel& panel) {
  scene.Tap(RectOf(*panel.PauseButton));
  auto* menu =
      dynamic_cast<PopupPanel*>(UIPanelManager::Instance().Find(ManagerTools::TypeFullName<PopupPanel>()));
  EXPECT_NE(menu, nullptr);
  return *menu;
}

// A menu that was never opened and one that is hidden both count as not shown.
bool MenuShown() {
  UIPanelBaseView* menu = UIPanelManager::Instance().Find(ManagerTools::TypeFullName<PopupPanel>());
  return menu != nullptr && menu->thisUIPanel->ActiveSelf();
}

TEST(PopupPanel, OpeningPausesAndClosingResumesWithTheCarAsItWas) {
  HudScene scene;
  scene.Car();
  ActualCombatPanel& panel = scene.Panel(1);
  scene.facade->SetStateEngine(true);
  scene.Seconds(0.5f);
  PopupPanel& menu = OpenMenu(scene, panel);
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(scene.State().CurrentStateIsGamePause());
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
  // The last sibling is drawn in front, so the menu covers the driving panel.
  EXPECT_EQ(menu.GetTransform().SiblingIndex(), menu.GetTransform().Parent()->ChildCount() - 1);
  const engine::Vector3 parked = scene.facade->SelectCar->GetTransform().Position();
  // Steps 50 frames at time scale 0; the car must not have moved when its position is compared
  // after closing.
  scene.Seconds(1.0f);
  scene.Tap(RectOf(*menu.cancel));
  EXPECT_FALSE(MenuShown());
  EXPECT_FALSE(scene.State().CurrentStateIsGamePause());
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(scene.facade->StateEngine());
  EXPECT_EQ(scene.facade->StateGear(), 1);
  EXPECT_LT((scene.facade->SelectCar->GetTransform().Position() - parked).Magnitude(), 1e-3f);
}

TEST(PopupPanel, RestartFollowsTheSceneAndResetsTheCockpitFirst) {
  struct Case {
    const char* scene;
    std::vector<std::string> calls;
  };
  // Each scene name is paired with the hook calls a restart should make. The light-use exam and an
  // unknown scene expect none, since they only resume.
  for (const Case& c : {Case{"LocalSubject2", {"restart_subject2"}},
                        Case{"LocalSubject3", {"restart_subject3"}}, Case{"LocalSubjectLight", {}},
                        Case{"LocalSubjectBasics", {"resume_basics_tab 0"}}, Case{"Elsewhere", {}}}) {
    SCOPED_TRACE(c.scene);
    HudScene scene;
    scene.Car();
    ActualCombatPanel& panel = scene.Panel(1);
    scene.State().SetCurrentStateSceneName(c.scene);
    // What the subject runtime finds when it restarts.
    std::string cockpit;
    // Takes the snapshot from inside the restart hook, because a look after the tap could not tell
    // whether the cockpit was reset before or after the restart.
    const auto look = [&] {
      const CarStateInfo& facade = *scene.facade;
      cockpit = std::string(facade.StateEngine() ? "engine" : "off") +
                (facade.carController->lightsInput.beltSafeInput ? " belted" : " unbelted") +
                (panel.handbrake->GetIsState() ? " pulled" : " released") + " gear " +
                std::to_string(panel.MTx->GetGears()) + " errors " +
                std::to_string(Common::SummaryPanel::Instance().GetErrorScore().size()) +
                (engine::Time::TimeScale() > 0.0f ? " running" : " paused");
    };
    // Replaces the scene's recording hooks, so each one still notes its own name; otherwise the
    // comparison of calls below would fail.
    SessionHooks::Current().restart_subject2 = [&] { scene.Note("restart_subject2"), look(); };
    SessionHooks::Current().restart_subject3 = [&] { scene.Note("restart_subject3"), look(); };

    // Leaves the cockpit in a state that differs from the expected one: the engine runs, the belt
    // is fastened and one error is recorded. A restart without a reset would show up in the
    // snapshot.
    scene.facade->SetStateEngine(true);
    scene.facade->carController->lightsInput.beltSafeInput = true;
    panel.handbrake->SetIsState();
    panel.MTx->OnGearBtnClick(GearsControl::kManualFirst);
    Common::SummaryPanel::Instance().countLocalError("车辆熄火", 10, "");
    scene.Seconds(0.5f);
    PopupPanel& menu = OpenMenu(scene, panel);
    // Drops whatever setup and opening the menu recorded, so only the calls made by the restart
    // are compared.
    scene.hook_calls.clear();
    scene.Tap(RectOf(*menu.repeat));
    EXPECT_EQ(scene.hook_calls, c.calls);
    // Only the two subject restarts take the snapshot; in the other cases the string stays empty.
    if (!c.calls.empty() && c.calls[0] != "resume_basics_tab 0") {
      EXPECT_EQ(cockpit, "off unbelted pulled gear 1 errors 0 running");
    }
    EXPECT_FALSE(MenuShown());
    EXPECT_FALSE(scene.State().CurrentStateIsGamePause());
  }
}

TEST(PopupPanel, BackToTheMenuUnloadsTheBundlesOnlyAfterSubject3) {
  for (const bool subject3 : {false, true}) {
    SCOPED_TRACE(subject3 ? "Subject 3" : "Subject 2");
    HudScene scene;
    ActualCombatPanel& panel = scene.Panel(1);
    scene.State().SetCurrentStateSubjecType(subject3 ? 3 : 2);
    // This hook decides whether the bundles are unloaded, while the subject type set above gives
    // the number expected in the show_subject_panel call.
    SessionHooks::Current().subject3_live = [subject3] { return subject3; };
    GameContext::configVoice[200001] = "voice.mp3";
    GameContext::teaching_audios["车辆熄火"] = nullptr;
    // The aliasing constructor shares ownership of an int but points at null, so use_count is 1
    // without a real bundle. After the reset it is 0, which the check below reads.
    GameContext::selcar_ab = std::shared_ptr<engine::AssetBundle>(std::make_shared<int>(1), nullptr);
    RuntimeContext::loaded_abs()["level_depends"] = nullptr;

    PopupPanel& menu = OpenMenu(scene, panel);
    // Sets the continue label first, so that finding the restart label after leaving proves it was
    // put back.
    menu.Show();
    EXPECT_EQ(RepeatLabel(menu), "继续");
    scene.hook_calls.clear();
    scene.Tap(RectOf(*menu.quit));
    std::vector<std::string> expected{"show_subject_panel " + std::to_string(subject3 ? 3 : 2),
                                      "hide_load_async_scene ChannelMain"};
    // The unload goes in front: bundles must be released before the subject menu is shown and the
    // menu scene loads.
    if (subject3) expected.insert(expected.begin(), "unload_all_bundles");
    EXPECT_EQ(scene.hook_calls, expected);
    EXPECT_EQ(RepeatLabel(menu), "重新开始");
    EXPECT_TRUE(GameContext::configVoice.empty());
    EXPECT_TRUE(GameContext::teaching_audios.empty());
    EXPECT_EQ(GameContext::selcar_ab.use_count() == 0, subject3);
    EXPECT_EQ(RuntimeContext::loaded_abs().empty(), subject3);
    // The driving panel must be gone from the manager's pool, not just hidden.
    EXPECT_FALSE(UIPanelManager::Instance().IsExistUIPanelPool<ActualCombatPanel>());
    EXPECT_FALSE(MenuShown());
    EXPECT_FALSE(scene.State().CurrentStateIsGamePause());
    // In the Subject 2 round these entries are expected to survive, so they are removed by hand
    // before the next round or test.
    GameContext::selcar_ab.reset();
    RuntimeContext::loaded_abs().clear();
  }
}

TEST(PopupPanel, AHelpHintLeavesThePauseMenuAndTheResultScreenUp) {
  HudScene scene;
  // Registered under the type's name, the key by which the panel manager finds a template for
  // HelpPanel.
  engine::Templates::Register(HudTemplates::Key("HelpPanel"), [](engine::SceneObject& root) {
    engine::RectTransform::Ensure(root);
    root.AddComponent<HelpPanel>();
  });
  ActualCombatPanel& panel = scene.Panel(1);
  UIPanelManager& panels = UIPanelManager::Instance();
  const auto help_on_top = [&] {
    UIPanelBaseView* help = panels.ShowActivateAnnularViewUI<HelpPanel>();
    help->GetTransform().SetAsLastSibling();  // as the help panel's own show does
    scene.GetWorld().Step();
    // Checked while the hint is open: had the menu, on being shown again, moved itself to the
    // front, the hint would no longer be the last sibling.
    EXPECT_EQ(help->GetTransform().SiblingIndex(), help->GetTransform().Parent()->ChildCount() - 1);
    panels.HideViewUI<HelpPanel>();
  };

  OpenMenu(scene, panel);
  help_on_top();
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(scene.State().CurrentStateIsGamePause());
  // Ends the pause before the second half, so the result screen is tested without the menu in the
  // same layer.
  dynamic_cast<PopupPanel*>(panels.Find(ManagerTools::TypeFullName<PopupPanel>()))->Close();

  SettlementPanel* result = panels.ShowActivateAnnularViewUI<SettlementPanel>();
  result->SetSettlemenSingle("侧方停车", nullptr);
  help_on_top();
  EXPECT_TRUE(result->thisUIPanel->ActiveSelf());

  // Any other panel of the layer still takes its place.
  static_cast<void>(panels.ShowActivateAnnularViewUI<StudyHelpPanel>());
  // One frame runs before the check, and the study help panel must then have replaced the result
  // screen, unlike the help hint.
  scene.GetWorld().Step();
  EXPECT_FALSE(result->thisUIPanel->ActiveSelf());
}

}  // namespace
