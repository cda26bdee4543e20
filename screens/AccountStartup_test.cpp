// The account panels through the screens' own start-up (real home panel and home screens).

#include <gtest/gtest.h>

#include <string>

#include "app/framework/ChannelMain.h"
#include "app/framework/HomeScreens.h"
#include "app/services/FlowDataManager.h"
#include "app/services/StateController.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/HomePanel.h"
#include "screens/ScreensTestScene.h"
#include "screens/SettingPanel.h"
#include "screens/UserCenterPanel.h"

namespace {

std::string UserButtonText(HomePanel& home) {
  auto* text = ExtendManager::FindChindComponentByName<engine::Text>(home.userBit->GetTransform(), "Text");
  return text != nullptr ? text->GetText() : std::string();
}

TEST(AccountStartupTest, SigningOutFallsBackToTheBuiltinPackageSignedOut) {
  screenstest::ScreensScene scene;
  scene.InstallBuiltinPackage();
  scene.WriteConfig(scene.Hub().PathIndicate.PkgN, "远山驾校", {});
  scene.State().SuccessfulUserLogin("learner", "token");
  HomeScreens::Current().ShowHomePanel();
  scene.GetWorld().Step();
  HomeScreens::Current().InstallSubjectInformation();
  HomePanel* home = scene.Panel<HomePanel>();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->titleText->GetText(), "远山驾校");
  EXPECT_EQ(UserButtonText(*home), HomePanel::kSignedInLabel);

  HomeScreens::Current().ShowUserCenter();
  scene.GetWorld().Step();
  UserCenterPanel* centre = scene.Panel<UserCenterPanel>();
  ASSERT_NE(centre, nullptr);
  ASSERT_TRUE(scene.Shown<UserCenterPanel>());
  screenstest::ScreensScene::Click(centre->userQuit.Get());
  ASSERT_TRUE(scene.StepUntil([&scene] { return scene.Shown<HomePanel>(); }));
  EXPECT_FALSE(scene.Shown<UserCenterPanel>());
  EXPECT_EQ(home->titleText->GetText(), FlowDataManager::BuiltinSchoolName());
  EXPECT_EQ(UserButtonText(*home), HomePanel::kSignedOutLabel);
}

TEST(AccountStartupTest, SettingsSavedAreReadBackAfterTheHomeSceneIsLoadedAgain) {
  screenstest::ScreensScene scene;
  scene.InstallBuiltinPackage();
  SettingPanel* settings = UIPanelManager::Instance().ShowActivateAnnularViewUI<SettingPanel>();
  ASSERT_NE(settings, nullptr);
  scene.GetWorld().Step();
  settings->aT->SetIsOn(true);
  settings->autoSteering->SetIsOn(false);
  screenstest::ScreensScene::Click(settings->backButton.Get());
  EXPECT_TRUE(scene.Shown<HomePanel>());

  // A new home scene has a new data hub, which reads the preference file afresh.
  const engine::Ref<FlowDataManager> before(&scene.Hub());
  ASSERT_TRUE(scene.GetWorld().Scenes().LoadScene(ChannelMain::kSceneName));
  scene.GetWorld().Step();
  ASSERT_FALSE(before);  // the previous hub went with its scene
  const std::shared_ptr<PreferenceSetting> read = scene.Hub().GetCurrentPreference();
  EXPECT_EQ(read->gearsType, 0);
  EXPECT_FALSE(read->isAutoSteering);
  EXPECT_TRUE(read->isRulerSteering);
  EXPECT_EQ(StateController::Instance()->CurrentStateGearType(), 0);
}

}  // namespace
