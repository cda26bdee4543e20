/*
 * Drives the settings panel through its real toggles and buttons inside a test scene and checks
 * three places: the panel's fields, the visible objects and the preference file on disk. The
 * fixture gives each test its own scene, and Show returns the panel after its start has loaded the
 * preference. Animated parts are checked by advancing the scene's time by fractions of the panel's
 * own durations.
 */
#include "screens/SettingPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/FlowDataManager.h"
#include "app/services/ResourceTools.h"
#include "app/services/StateController.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "screens/AccountTestScene.h"

namespace {

class SettingPanelTest : public ::testing::Test {
 protected:
  /// The preference record as written in the preference folder; null when unreadable.
  std::shared_ptr<PreferenceSetting> Stored() {
    // Reads the file itself rather than asking for the current preference, so a test sees what was
    // really written and not a value held in memory.
    auto read = ResourceTools::ReadSerializeData<PreferenceSetting>(
        FlowDataManager::Instance().PathIndicate.Pref + "/" + FlowDataManager::kPreferenceFile);
    return read.HasValue() ? read.Get() : nullptr;
  }

  screenstest::AccountScene scene_;
};

TEST_F(SettingPanelTest, OpensOnTheDefaultsWithTheVersionText) {
  SettingPanel& panel = scene_.Show<SettingPanel>();
  EXPECT_TRUE(panel.mTx->IsOn());
  EXPECT_FALSE(panel.aT->IsOn());
  EXPECT_FALSE(panel.mTw->IsOn());
  EXPECT_TRUE(panel.rulerSteering->IsOn());
  EXPECT_TRUE(panel.autoSteering->IsOn());
  EXPECT_FALSE(panel.autoTurnSignal->IsOn());
  EXPECT_EQ(panel._gearsType, 1);
  EXPECT_EQ(panel.ver->GetText(), StateController::Instance()->GameVersions());
  // Loading ran no handler: the explanation of ruler steering stays closed.
  EXPECT_FALSE(panel.hintPopup->Owner().ActiveInHierarchy());
}

TEST_F(SettingPanelTest, SavesTheEditedValuesAndGoesHomeAndTheStateFollows) {
  SettingPanel& panel = scene_.Show<SettingPanel>();
  // The three edits differ from the opening values, while autoSteering is left alone to show that
  // an untouched value is saved as it was.
  panel.aT->SetIsOn(true);
  panel.autoTurnSignal->SetIsOn(true);
  panel.rulerSteering->SetIsOn(false);
  screenstest::AccountScene::Click(panel.backButton);

  EXPECT_EQ(scene_.Calls(), std::vector<std::string>{"ShowHomePanel"});
  const std::shared_ptr<PreferenceSetting> stored = Stored();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->gearsType, 0);
  EXPECT_TRUE(stored->isAutoTurnSignal);
  EXPECT_FALSE(stored->isRulerSteering);
  EXPECT_TRUE(stored->isAutoSteering);
  // The result is dropped; the call stands here for the state's gear type, which is checked next.
  static_cast<void>(FlowDataManager::Instance().GetCurrentPreference());
  EXPECT_EQ(StateController::Instance()->CurrentStateGearType(), 0);

  // Each gearbox toggle selects its type.
  for (auto [toggle, type] :
       {std::pair{panel.mTw.Get(), 2}, std::pair{panel.mTx.Get(), 1}, std::pair{panel.aT.Get(), 0}}) {
    // The panel stands at type 0 after the edit above, so the order 2, 1, 0 makes each step a real
    // change.
    toggle->SetIsOn(true);
    EXPECT_EQ(panel._gearsType, type);
  }
}

TEST_F(SettingPanelTest, RulerSteeringOnSlidesTheExplanationInAndItsCloseSlidesItOut) {
  SettingPanel& panel = scene_.Show<SettingPanel>();
  engine::Transform& popup = *panel.hintPopup;
  // Ruler steering opens switched on, so it is switched off first; switching it on afterwards is
  // then a change that runs the handler.
  panel.rulerSteering->SetIsOn(false);
  EXPECT_FALSE(panel._isRulerSteering);
  EXPECT_FALSE(popup.Owner().ActiveInHierarchy());

  panel.rulerSteering->SetIsOn(true);
  EXPECT_TRUE(panel._isRulerSteering);
  EXPECT_TRUE(popup.Owner().ActiveInHierarchy());
  EXPECT_NEAR(popup.Position().x, panel.rootPos->Position().x, 1e-3);
  scene_.StepSeconds(SettingPanel::kSlideSeconds / 2.0f - 0.02f);
  // The way is 1400 - 560 = 840 layout units in 0.2 s, so a tolerance of 40 allows for about 0.01
  // s of difference in time.
  const float half_way = (panel.rootPos->Position().x + panel.viewPos->Position().x) / 2.0f;
  EXPECT_NEAR(popup.Position().x, half_way, 40.0f);  // linear
  // A full slide length on top of the part already stepped surely passes the end.
  scene_.StepSeconds(SettingPanel::kSlideSeconds);
  EXPECT_NEAR(popup.Position().x, panel.viewPos->Position().x, 1e-3);

  screenstest::AccountScene::Click(panel.hintClose);
  scene_.StepSeconds(SettingPanel::kSlideSeconds);
  // Both own flags are checked, because the completion switches off the popup and its parent
  // separately.
  EXPECT_FALSE(popup.Owner().ActiveSelf());
  EXPECT_FALSE(popup.Parent()->Owner().ActiveSelf());
}

TEST_F(SettingPanelTest, RestoreDefaultOnlySwitchesAutomaticSteeringOn) {
  SettingPanel& panel = scene_.Show<SettingPanel>();
  panel.autoSteering->SetIsOn(false);
  // The turn signal and gear type 2 differ from the defaults, so a wider reset would show up in
  // the checks below.
  panel.autoTurnSignal->SetIsOn(true);
  panel.mTw->SetIsOn(true);
  screenstest::AccountScene::Click(panel.defaultAllButton);
  EXPECT_TRUE(panel.autoSteering->IsOn());
  EXPECT_TRUE(panel._isAutoSteering);
  EXPECT_TRUE(panel._isAutoTurnSignal);
  EXPECT_EQ(panel._gearsType, 2);
}

TEST_F(SettingPanelTest, TabsAndLinks) {
  SettingPanel& panel = scene_.Show<SettingPanel>();
  // Only the control toggle has a listener, so this also proves that choosing about reaches the
  // handler through the shared group.
  panel.about->SetIsOn(true);
  EXPECT_TRUE(panel.aboutView->Owner().ActiveSelf());
  EXPECT_FALSE(panel.controlView->Owner().ActiveSelf());
  panel.control->SetIsOn(true);
  EXPECT_TRUE(panel.controlView->Owner().ActiveSelf());
  EXPECT_FALSE(panel.aboutView->Owner().ActiveSelf());

  screenstest::AccountScene::Click(panel.userAgreement);
  screenstest::AccountScene::Click(panel.privacyPolicy);
  EXPECT_EQ(scene_.TakeSent(), (std::vector<std::string>{"5,", "6,"}));
}

TEST_F(SettingPanelTest, AnOpenedPanelKeepsItsValuesAfterAnEraseAndSavesThemAgain) {
  SettingPanel& panel = scene_.Show<SettingPanel>();
  panel.aT->SetIsOn(true);
  screenstest::AccountScene::Click(panel.backButton);
  bool erased = false;
  FlowDataManager::Instance().ErasurePackageData(true, [&erased] { erased = true; });
  // The erase reports its end through a callback, so the scene is stepped until that has run.
  ASSERT_TRUE(scene_.StepUntil([&erased] { return erased; }));
  EXPECT_EQ(FlowDataManager::Instance().GetCurrentPreference()->gearsType, 1);  // defaults again

  SettingPanel& again = scene_.Show<SettingPanel>();
  // The second Show returns the same object and does not load again: the panel still holds type 0
  // while the record is back at 1, and the save writes 0 over it.
  EXPECT_EQ(&again, &panel);
  EXPECT_TRUE(again.aT->IsOn());
  screenstest::AccountScene::Click(again.backButton);
  ASSERT_NE(Stored(), nullptr);
  EXPECT_EQ(Stored()->gearsType, 0);
}

}  // namespace
