/*
 * Drives the home panel inside a test scene by clicking its buttons, then checks what came of it:
 * a text message to the host, another panel shown, or an error in the help dialog. Fixture tests
 * build their panel through Home and wait for the server's answer through PressAndWait. The
 * looping cases make a new ScreensScene for each round, so that the sign-in, the packages and the
 * tutorial state of one round cannot colour the next.
 */
#include "screens/HomePanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/StateController.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/ScreensTestScene.h"
#include "screens/SettingPanel.h"
#include "screens/SubjectPanel.h"
#include "screens/UserCenterPanel.h"

namespace {

using screenstest::ScreensScene;

class HomePanelTest : public ::testing::Test {
 protected:
  /// The home panel shown and set up, over the built-in package or a school package.
  HomePanel& Home(bool school_package) {
    // The packages are in place before the panel is shown; the school's configuration, when
    // wanted, is written after the built-in package is installed.
    scene.InstallBuiltinPackage();
    if (school_package) scene.WriteConfig(scene.Hub().PathIndicate.PkgN, "远航驾校", {});
    HomePanel* home = UIPanelManager::Instance().ShowActivateAnnularViewUI<HomePanel>();
    EXPECT_NE(home, nullptr);
    // One step of the world completes the panel's set-up before the caller looks at it.
    scene.GetWorld().Step();
    return *home;
  }
  std::string UserLabel(HomePanel& home) {
    // A missing label yields an empty string, so the caller's comparison fails with a readable
    // message instead of a crash.
    auto* text = ExtendManager::FindChindComponentByName<engine::Text>(home.userBit->GetTransform(), "Text");
    return text != nullptr ? text->GetText() : std::string();
  }
  /// Presses button and waits for the server check to answer.
  void PressAndWait(engine::Button* button) {
    // A dialog left from an earlier press would satisfy the wait below at once.
    UIPanelManager::Instance().HideViewUI<HelpPanel>();
    ScreensScene::Click(button);
    // Any one of three answers ends the wait: a message to the host, the home panel gone, or text
    // in the help dialog. Messages sent earlier also count, so callers empty the host's list
    // before pressing again.
    EXPECT_TRUE(scene.StepRealtime(
        [&] { return !scene.HostSent().empty() || !scene.Shown<HomePanel>() || !scene.HelpText().empty(); }));
  }

  ScreensScene scene;
};

TEST_F(HomePanelTest, NotSignedInTheSubjectsAndTheUserButtonAskTheHostToSignIn) {
  scene.Server();
  HomePanel& home = Home(true);
  EXPECT_EQ(UserLabel(home), HomePanel::kSignedOutLabel);
  for (engine::Button* button : {home.subjectBit2.Get(), home.subjectBit3.Get(), home.userBit.Get()}) {
    // Drops the message of the previous button; otherwise the wait would end at once and the list
    // would hold two entries.
    static_cast<void>(scene.Host().TakeSent());
    PressAndWait(button);
    EXPECT_EQ(scene.HostSent(), std::vector<std::string>{"3,"}) << button->Owner().Name();
    EXPECT_TRUE(scene.Shown<HomePanel>());
  }
}

TEST(HomePanelCases, SignedInTheSubjectsOpenAfterTheServerCheckUnlessOnlyTheBuiltInPackageIsThere) {
  struct Case {
    bool school_package;
    bool reachable;
    bool opens;
  };
  // The built-in package alone opens the subject without a server, a school package with no server
  // gives the connection error, and a school package with a server opens it.
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
    ScreensScene local;
    if (c.reachable) local.Server();
    local.InstallBuiltinPackage();
    if (c.school_package) local.WriteConfig(local.Hub().PathIndicate.PkgN, "远航驾校", {});
    local.State().SuccessfulUserLogin("learner", "token");
    HomePanel* home = UIPanelManager::Instance().ShowActivateAnnularViewUI<HomePanel>();
    ASSERT_NE(home, nullptr);
    local.GetWorld().Step();
    EXPECT_EQ(home->userBit->GetTransform().Find("Text")->Owner().GetComponent<engine::Text>()->GetText(),
              HomePanel::kSignedInLabel);
    ScreensScene::Click(home->subjectBit2.Get());
    // Waits for either outcome, so a wrong one fails in the checks below and not by running out of
    // time.
    ASSERT_TRUE(local.StepRealtime([&] { return local.Shown<SubjectPanel>() || !local.HelpText().empty(); }));
    EXPECT_EQ(local.Shown<SubjectPanel>(), c.opens) << c.school_package << c.reachable;
    EXPECT_EQ(local.HelpText(), c.opens ? "" : "连接服务器失败，请检查网络");
    // A signed-in learner is not sent to the host's sign-in, so no "3," appears.
    EXPECT_TRUE(local.HostSent().empty());
    if (c.opens) {
      EXPECT_EQ(local.State().CurrentStateSubjectType(), 2);
    }
  }
}

TEST_F(HomePanelTest, TheHostButtonsSendTheirMessages) {
  HomePanel& home = Home(false);
  // Theory subjects: no server check, the school name shown.
  ScreensScene::Click(home.subjectBit1Or4.Get());
  EXPECT_EQ(scene.HostSent(), std::vector<std::string>{"0," + FlowDataManager::BuiltinSchoolName()});
  // The scanner needs the server.
  static_cast<void>(scene.Host().TakeSent());
  // No server has been started yet in this test, so the press ends in the dialog. The same button
  // sends "2," once the server is there.
  PressAndWait(home.qrBit.Get());
  EXPECT_TRUE(scene.HostSent().empty());
  EXPECT_EQ(scene.HelpText(), "连接服务器失败，请检查网络");
  scene.Server();
  PressAndWait(home.qrBit.Get());
  EXPECT_EQ(scene.HostSent(), std::vector<std::string>{"2,"});
  // None of the panel's button fields stands for this action, so the method is called directly.
  home.EnterSubscribe();
  EXPECT_EQ(scene.HostSent().back(), "1,");
}

TEST_F(HomePanelTest, SettingsUserCentreAndSafeDrivingOpenTheirPanels) {
  scene.Server();
  HomePanel& home = Home(true);
  ScreensScene::Click(home.settingBit.Get());
  EXPECT_TRUE(scene.Shown<SettingPanel>());
  UIPanelManager::Instance().ShowActivateAnnularViewUI<HomePanel>();
  // Without a sign-in the user button would ask the host for one and leave the home panel shown.
  scene.State().SuccessfulUserLogin("learner", "token");
  PressAndWait(home.userBit.Get());
  EXPECT_TRUE(scene.Shown<UserCenterPanel>());
  UIPanelManager::Instance().ShowActivateAnnularViewUI<HomePanel>();
  ScreensScene::Click(home.subjectSafeDriving.Get());
  ASSERT_TRUE(scene.Shown<SubjectPanel>());
  EXPECT_EQ(scene.Panel<SubjectPanel>()->titleText->GetText(), SubjectPanel::kSafeDrivingTitle);
}

TEST(HomePanelCases, TheFirstRunOverlayLocksTheOtherSubjectsUntilTheLessonsOrQuitStudy) {
  for (const bool quit_study : {false, true}) {
    ScreensScene local;
    local.InstallBuiltinPackage();
    // The tutorial is switched on before the panel is shown, so the overlay is already up at the
    // first look.
    local.State().SettingStudyHelp(true);
    HomePanel* home = UIPanelManager::Instance().ShowActivateAnnularViewUI<HomePanel>();
    ASSERT_NE(home, nullptr);
    local.GetWorld().Step();
    const std::vector<engine::Button*> locked = {home->subjectBit1Or4.Get(), home->subjectBit2.Get(),
                                                 home->subjectBit3.Get(), home->subjectSafeDriving.Get()};
    for (engine::Button* button : locked) EXPECT_FALSE(button->Interactable()) << button->Owner().Name();
    EXPECT_TRUE(home->subjectLocalize->Interactable());
    EXPECT_TRUE(home->noviceStudyMask->Owner().ActiveSelf());
    EXPECT_TRUE(engine::Tweens::IsTweening(*home->group4));
    if (quit_study) {
      ScreensScene::Click(ExtendManager::FindChindComponentByName<engine::Button>(
          home->noviceStudyMask->GetTransform(), "QuitStudy"));
    } else {
      ScreensScene::Click(home->subjectLocalize.Get());
      EXPECT_TRUE(local.Shown<SubjectPanel>());
    }
    for (engine::Button* button : locked) EXPECT_TRUE(button->Interactable()) << button->Owner().Name();
    EXPECT_FALSE(home->noviceStudyMask->Owner().ActiveSelf());
    EXPECT_FALSE(engine::Tweens::IsTweening(*home->group4));
    // The lessons keep the tutorial for their guided mode; "QuitStudy" ends it.
    EXPECT_EQ(local.State().CurrentStateStudyHelp(), !quit_study);
  }
}

TEST_F(HomePanelTest, TheBindingHintsShowOnlyWithTheBuiltInPackage) {
  HomePanel& home = Home(false);
  EXPECT_EQ(scene.State().CurrentStateSchoolName(), FlowDataManager::BuiltinSchoolName());
  EXPECT_EQ(home.titleText->GetText(), FlowDataManager::BuiltinSchoolName());
  EXPECT_TRUE(engine::Tweens::IsTweening(*home.group1));
  EXPECT_FLOAT_EQ(home.group2->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(home.group3->Alpha(), 1.0f);

  scene.WriteConfig(scene.Hub().PathIndicate.PkgN, "远航驾校", {});
  home.InstallSubjectInformation();
  EXPECT_EQ(home.titleText->GetText(), "远航驾校");
  EXPECT_FALSE(engine::Tweens::IsTweening(*home.group1));
  // Stopping the pulse alone could leave the hint half visible, so the alpha is checked as well as
  // the tween.
  EXPECT_FLOAT_EQ(home.group1->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(home.group2->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(home.group3->Alpha(), 0.0f);
}

}  // namespace
