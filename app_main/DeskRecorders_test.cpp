// Recorders of the shipped desk scripts: one mouse pointer and the keys, as a person at a
// desktop drives (run with DF_RECORD_SCRIPTS set; skipped otherwise).

#include <gtest/gtest.h>

#include <string_view>

#include "app_main/testing/Courses.h"
#include "app_main/testing/Recorders.h"
#include "app_main/testing/ScriptMaker.h"
#include "hud/SummaryPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/desktop/DesktopForm.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/ui/RectTransform.h"
#include "screens/HomePanel.h"
#include "screens/SubjectPanel.h"
#include "tests/support/TestTree.h"

namespace scripttest {
namespace {

/// The steering keys take two seconds to full lock (a finger on the rim a fraction of one), so
/// the turn begins with the front a metre earlier (clean from 7.0 to 7.8).
constexpr float kDeskTurnZ = 7.4f;

/// 登录 on home opens the desktop host's sign-in form: the learner's name typed into the field
/// that has the focus, the password field clicked and the password typed, 登录 clicked.
void SignInThroughTheForm(SessionPlayer& player) {
  ASSERT_TRUE(player.TapExactly(HomePanel::kSignedOutLabel));
  ASSERT_TRUE(player.WaitFor(engine::DesktopHostBridge::kSignInTitle, 20))
      << ::testing::PrintToString(player.VisibleTexts());
  player.Advance(1.0);
  player.Type(SessionPlayer::kLearner);
  player.Advance(0.5);
  ASSERT_TRUE(TapFormPart(player, "Field1")) << "Field1";
  player.Type(SessionPlayer::kLearnerPassword);
  player.Advance(0.5);
  ASSERT_TRUE(TapFormPart(player, "Confirm")) << "Confirm";
  ASSERT_TRUE(player.WaitFor(HomePanel::kSignedInLabel, 30))
      << ::testing::PrintToString(player.VisibleTexts());
  player.Advance(1.0);
}

/// 扫码 opens the form for the school's code: the code of the service's school 1 typed and
/// confirmed, its package downloaded again; home on the bound school.
void BindByTheCodeForm(SessionPlayer& player) {
  ASSERT_TRUE(player.TapExactly("扫码"));
  ASSERT_TRUE(player.WaitFor(engine::DesktopHostBridge::kCodeLabel, 20))
      << ::testing::PrintToString(player.VisibleTexts());
  player.Advance(1.0);
  player.Type(SessionPlayer::kBoundSchoolCode);
  player.Advance(0.5);
  ASSERT_TRUE(TapFormPart(player, "Confirm")) << "Confirm";
  ASSERT_NO_FATAL_FAILURE(AcceptTheBoundSchoolsPackage(player));
  player.Advance(2.0);
}

/// Each card of the home menu opened and left by its 返回: the subject menus by their titles;
/// 科目一/四 is the host's own page, which a phone host opens: the desk's host says so in a
/// notice, closed by its button.
void OpenEveryCard(SessionPlayer& player) {
  struct Card {
    const char* label;
    const char* title;
  };
  for (const Card& card :
       {Card{"基础练习", SubjectPanel::kBasicsTitle}, Card{"科目二", SubjectPanel::kSubject2Title},
        Card{"科目三", SubjectPanel::kSubject3Title}, Card{"安全驾驶", SubjectPanel::kSafeDrivingTitle}}) {
    ASSERT_TRUE(player.TapExactly(card.label)) << card.label;
    ASSERT_TRUE(player.WaitFor(card.title, 30)) << ::testing::PrintToString(player.VisibleTexts());
    player.Advance(1.0);
    ASSERT_TRUE(player.TapExactly("返回")) << card.label;
    ASSERT_TRUE(player.WaitGone(card.title, 10)) << card.label;
    player.Advance(1.0);
  }
  ASSERT_TRUE(player.TapExactly("科目一/四"));
  ASSERT_TRUE(player.WaitFor(engine::DesktopHostBridge::kTheoryNotice, 10));
  player.Advance(1.0);
  ASSERT_TRUE(player.TapExactly(engine::DesktopHostBridge::kNoticeLabel));
  ASSERT_TRUE(player.WaitGone(engine::DesktopHostBridge::kTheoryNotice, 10));
  player.Advance(1.0);
}

// The right-angle turn at a desk: the mouse on the menu and the belt, the keys on the car;
// clean to the result screen.
TEST_F(ScriptMaker, RightAngleDeskClean) {
  SessionPlayer player(testtree::SchoolOut());
  player.UseDesk();
  ASSERT_NO_FATAL_FAILURE(EnterSubject2Practice(player, "直角转弯"));
  ScriptDriver driver(player);
  MoveOff(driver);
  ASSERT_NO_FATAL_FAILURE(TurnTheRightAngle(player, driver, kDeskTurnZ));
  EXPECT_TRUE(Common::SummaryPanel::Instance().errorScores.empty());
  Save(player, "subject2_right_angle_desk_clean.txt");
}

// The whole route practice at a desk: DriveTheRoute with the keys for the pedals, clutch,
// gears, indicators, horn and wheel, to the result screen.
TEST_F(ScriptMaker, RouteDeskWhole) {
  SessionPlayer player(testtree::SchoolOut());
  player.UseDesk();
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目三", {"全程练习", "开始练习"}, "计分：100"));
  DriveTheRoute(player, {});
  Save(player, "subject3_route_desk_whole.txt");
}

// A person at the window from the first start: the tutorial skipped, signed in through the
// sign-in form, the school bound through the code form, every card of the home menu opened
// and left, then the right-angle turn driven clean to its result screen, which is uploaded.
TEST_F(ScriptMaker, DeskPersonAtTheWindow) {
  SessionPlayer player(testtree::SchoolOut());
  player.UseDesk();
  ASSERT_TRUE(player.WaitFor("欢迎使用", 60));
  player.Advance(2.5);
  ASSERT_TRUE(player.Tap("跳过引导"));
  player.Advance(0.5);
  ASSERT_NO_FATAL_FAILURE(SignInThroughTheForm(player));
  ASSERT_NO_FATAL_FAILURE(BindByTheCodeForm(player));
  ASSERT_NO_FATAL_FAILURE(OpenEveryCard(player));
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目二", {"直角转弯", "开始练习"}, "计分：100"));
  ScriptDriver driver(player);
  driver.StartTheCar();
  MoveOff(driver);
  ASSERT_NO_FATAL_FAILURE(TurnTheRightAngle(player, driver, kDeskTurnZ));
  EXPECT_TRUE(Common::SummaryPanel::Instance().errorScores.empty());
  EXPECT_EQ(player.Uploads().size(), 1u);
  Save(player, "desk_person_at_the_window.txt");
}

}  // namespace
}  // namespace scripttest
