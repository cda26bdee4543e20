#include "screens/Screens.h"

#include <gtest/gtest.h>

#include <string>

#include "app/framework/ChannelMain.h"
#include "app/framework/HomeScreens.h"
#include "app/services/StateController.h"
#include "hud/SessionHooks.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/DecPanel.h"
#include "screens/HomePanel.h"
#include "screens/LoadingPanel.h"
#include "screens/MenuScreens.h"
#include "screens/ScreensTestScene.h"
#include "screens/SubjectPanel.h"

namespace {

using screenstest::ScreensScene;

TEST(ScreensStartUp, AFirstStartUnpacksThenOpensHomeWhichFollowsTheHostsSignIn) {
  ScreensScene scene;
  ASSERT_NE(dynamic_cast<MenuScreens*>(&HomeScreens::Current()), nullptr);  // the stand-ins are replaced
  scene.ShipArchive();
  scene.GetWorld().Scenes().LoadScene(ChannelMain::kSceneName);
  scene.GetWorld().Step();
  ASSERT_TRUE(scene.Shown<LoadingPanel>());
  EXPECT_EQ(scene.Panel<LoadingPanel>()->articleText->GetText(), LoadingPanel::kUpdatingLocalText);
  ASSERT_TRUE(scene.StepRealtime([&] { return scene.Shown<HomePanel>(); }));
  EXPECT_TRUE(LoadingPanel::BuiltinPackagePresent(scene.Hub().PathIndicate.PkgL));
  // First run: the tutorial overlay is up.
  HomePanel& home = *scene.Panel<HomePanel>();
  scene.GetWorld().Step();
  EXPECT_TRUE(home.noviceStudyMask->Owner().ActiveSelf());
  ASSERT_TRUE(scene.StepUntil([&] { return !scene.Shown<LoadingPanel>(); }));

  scene.Host().InjectLine("2,learner,token,0");
  scene.GetWorld().Step(2);
  EXPECT_TRUE(scene.State().CurrentUserLoginStatus());
  EXPECT_EQ(home.userBit->GetTransform().Find("Text")->Owner().GetComponent<engine::Text>()->GetText(),
            HomePanel::kSignedInLabel);
}

TEST(ScreensStartUp, TheSessionHooksLeadBackToTheMenus) {
  ScreensScene scene;
  scene.InstallBuiltinPackage();
  const SessionHooks& hooks = SessionHooks::Current();
  hooks.ShowSubjectPanel(3);
  ASSERT_TRUE(scene.Shown<SubjectPanel>());
  EXPECT_EQ(scene.Panel<SubjectPanel>()->titleText->GetText(), SubjectPanel::kSubject3Title);

  hooks.HideLoadAsyncScene("LocalSubject2");
  ASSERT_TRUE(scene.Shown<LoadingPanel>());
  EXPECT_FALSE(scene.Panel<LoadingPanel>()->showLoading->ActiveSelf());
  ASSERT_TRUE(scene.StepUntil([&] { return !scene.Shown<LoadingPanel>(); }));
  EXPECT_EQ(scene.GetWorld().Scenes().ActiveSceneName(), "LocalSubject2");
  EXPECT_TRUE(scene.Shown<SubjectPanel>());  // the panels outlive the scene

  hooks.ShowDecPanel("扣分详情");
  EXPECT_TRUE(scene.Shown<DecPanel>());
}

}  // namespace
