// The desktop host's sign-in against our school's service, through the whole application.
#include "app/startup/DesktopSignIn.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/services/StateController.h"
#include "app/startup/ApplicationScenes.h"
#include "app_main/testing/Recorders.h"
#include "app_main/testing/SessionPlayer.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/desktop/DesktopForm.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/ui/InputInjector.h"
#include "platform/ui/RectTransform.h"
#include "screens/HomePanel.h"
#include "tests/support/TestTree.h"

namespace {

using scripttest::AcceptTheBoundSchoolsPackage;
using scripttest::SessionPlayer;
using scripttest::TapFormPart;

const std::filesystem::path kSchool = testtree::SchoolOut();

// A plain substring search over the lines captured so far, so the part may stand anywhere in a
// line, and the call can be repeated while the log still grows.
bool Logged(const engine::LogCapture& log, std::string_view part) {
  for (const engine::LogCapture::Line& line : log.Lines())
    if (line.text.find(part) != std::string::npos) return true;
  return false;
}

TEST(DesktopSignInTest, SignsInWithTheServicesTokenOnlyForTheRightPassword) {
  ASSERT_TRUE(SessionPlayer::SchoolBuilt(kSchool)) << "our school is not built in " << kSchool;
  struct Case {
    const char* password;
    bool accepted;
  };
  for (const Case& c : {Case{SessionPlayer::kLearnerPassword, true}, Case{"not the password", false}}) {
    SCOPED_TRACE(c.password);
    // Declared before the player, so the capture covers the start-up's own lines and outlives the
    // player at the end of each pass.
    const engine::LogCapture log;
    SessionPlayer player(kSchool);
    // The password reaches the sign-in only through this setting. Start gets the learner's name
    // alone as its argument and returns null when the setting is absent.
    engine::Settings::Set(DesktopSignIn::kPasswordSetting, c.password);
    const auto sign_in = DesktopSignIn::Start(player.GetWorld(), SessionPlayer::kLearner);
    ASSERT_NE(sign_in, nullptr);
    // Waits in real time because a separate service answers. Either outcome ends the wait,
    // delivery for the right password or the refusal's log line for the wrong one, so the refused
    // case does not sit out the whole minute.
    const bool answered = player.StepRealtime(
        [&] { return sign_in->Delivered() || Logged(log, "sign-in refused"); }, std::chrono::minutes(1));
    // Cleared before the assertion below, which would leave the test at once on a timeout and hand
    // the password setting on to later tests.
    engine::Settings::Unset(DesktopSignIn::kPasswordSetting);
    ASSERT_TRUE(answered) << "waited for the service's answer to the sign-in";
    const StateController* state = StateController::Instance();
    ASSERT_NE(state, nullptr);
    // The same check serves both passes: a refusal must leave the state controller in place but
    // nobody signed in.
    EXPECT_EQ(state->CurrentUserLoginStatus(), c.accepted);
    if (c.accepted) {
      ASSERT_NE(state->GetUserData(), nullptr);
      EXPECT_EQ(state->GetUserData()->ID, SessionPlayer::kLearner);
      // A token of its own, not the one the scripts were given.
      EXPECT_EQ(state->GetUserData()->Token.size(), 64u);
    }
    // Neither password may reach the log, the refused one included. The text "not the password" is
    // distinctive enough to be searched for as it stands.
    for (const engine::LogCapture::Line& line : log.Lines())
      EXPECT_EQ(line.text.find(c.password), std::string::npos) << line.text;
  }
}

// Signed in through the service and bound to its school 1 by the scanned code, the home
// menu's Subject 2 and Subject 3 cards pass the server check and open their subjects.
TEST(DesktopSignInTest, SignedInOnABoundSchoolTheSubjectCardsOpen) {
  ASSERT_TRUE(SessionPlayer::SchoolBuilt(kSchool)) << "our school is not built in " << kSchool;
  SessionPlayer player(kSchool);
  engine::Settings::Set(DesktopSignIn::kPasswordSetting, SessionPlayer::kLearnerPassword);
  const auto sign_in = DesktopSignIn::Start(player.GetWorld(), SessionPlayer::kLearner);
  // The setting is gone before the application takes another step, so the test relies on Start
  // having read the password during the call itself.
  engine::Settings::Unset(DesktopSignIn::kPasswordSetting);
  ASSERT_NE(sign_in, nullptr);
  ASSERT_TRUE(player.WaitFor("欢迎使用", 60));
  player.Advance(2.5);
  // Sign-in and start-up run side by side. By the time the welcome has shown and settled, the
  // sign-in must have been delivered, since the cards opened below depend on a signed-in learner.
  ASSERT_TRUE(sign_in->Delivered()) << "the service's sign-in was not delivered";
  ASSERT_TRUE(player.Tap("跳过引导"));
  player.Advance(0.5);
  // Stands in for the host reporting a scan: the message is the number 3, a comma and the school's
  // code.
  player.SendHost(std::string("3,") + SessionPlayer::kBoundSchoolCode);
  ASSERT_NO_FATAL_FAILURE(AcceptTheBoundSchoolsPackage(player));
  player.Advance(2.0);
  struct Card {
    const char* label;
    const char* opened;
  };
  // Reverse parking is a bound school's own card.
  for (const Card& card : {Card{"科目二", "倒车入库"}, Card{"科目三", "全程练习"}}) {
    SCOPED_TRACE(card.label);
    ASSERT_TRUE(player.Tap(card.label));
    EXPECT_TRUE(player.WaitFor(card.opened, 30)) << ::testing::PrintToString(player.VisibleTexts());
    // Checked only after the wait for the opened subject, so a connection message that came up in
    // the meantime would still be seen.
    EXPECT_FALSE(player.Shows("连接服务器失败"));
    player.Advance(1.0);
    ASSERT_TRUE(player.TapExactly("返回"));
    // 科目三 is a card of the home menu, so waiting for it makes sure the next pass taps its card on
    // home and not on a screen still closing.
    ASSERT_TRUE(player.WaitFor("科目三", 10));
    player.Advance(1.0);
  }
}

// Adds one precondition at a time and expects null until all are met: first neither server nor
// password, then the server alone, then both but with a name that cannot be used.
TEST(DesktopSignInTest, NeedsAServerAndAPassword) {
  engine::World world;
  engine::Settings::Unset("server.base_url");
  engine::Settings::Unset(DesktopSignIn::kPasswordSetting);
  EXPECT_EQ(DesktopSignIn::Start(world, "learner"), nullptr);
  engine::Settings::Set("server.base_url", "http://127.0.0.1:1");
  EXPECT_EQ(DesktopSignIn::Start(world, "learner"), nullptr);
  engine::Settings::Set(DesktopSignIn::kPasswordSetting, "some password");
  // With server and password present, the name alone is at fault. The host's sign-in message
  // separates its fields by commas, as in "2,learner,token,0", so "a,b" would be read as two
  // fields.
  EXPECT_EQ(DesktopSignIn::Start(world, "a,b"), nullptr);
  // Settings outlive the test, so both are removed again. Otherwise a later test would start with
  // this server and password.
  engine::Settings::Unset(DesktopSignIn::kPasswordSetting);
  engine::Settings::Unset("server.base_url");
}

}  // namespace

namespace {

// A person at the window: the home menu's sign-in and scan requests to the host open the
// desktop host's forms (installed by the start-up), which the pointer and keys fill in.
TEST(DesktopHostTest, APersonSignsInAndBindsASchoolByItsCodeInTheWindow) {
  ASSERT_TRUE(SessionPlayer::SchoolBuilt(kSchool)) << "our school is not built in " << kSchool;
  // Captures from before the player exists until the last check, which searches all of it for the
  // learner's password.
  const engine::LogCapture log;
  SessionPlayer player(kSchool);
  // Must come before the taps on sign-in and scan, since it installs the host whose forms those
  // requests open.
  InstallDesktopHost(player.GetWorld());
  engine::InputInjector keys(player.GetWorld());
  // Typing only injects the keys. The tenth of a second after it gives the form frames in which to
  // take the text before the next tap or check.
  const auto type = [&](std::string_view text) {
    keys.Type(text);
    player.Advance(0.1);
  };
  ASSERT_TRUE(player.WaitFor("欢迎使用", 60));
  player.Advance(2.5);
  ASSERT_TRUE(player.Tap("跳过引导"));
  player.Advance(0.5);
  ASSERT_TRUE(player.TapExactly(HomePanel::kSignedOutLabel));
  ASSERT_TRUE(player.WaitFor(engine::DesktopHostBridge::kSignInTitle, 20))
      << ::testing::PrintToString(player.VisibleTexts());
  // The learner field has the focus at once; the password field takes it on a click.
  type(SessionPlayer::kLearner);
  ASSERT_TRUE(TapFormPart(player, "Field1"));
  type("wrong");
  ASSERT_TRUE(TapFormPart(player, "Confirm"));
  ASSERT_TRUE(player.WaitFor("用户名或密码错误", 30)) << ::testing::PrintToString(player.VisibleTexts());
  EXPECT_FALSE(StateController::Instance()->CurrentUserLoginStatus());
  // After a refusal the password field has the typing again.
  for (int i = 0; i < 5; ++i) {
    // "wrong" has five letters, so five presses empty the field. Down and up each get their own
    // 0.04 s, so that every press is seen as separate from the one before.
    keys.KeyDown(engine::KeyCode::Backspace);
    player.Advance(0.04);
    keys.KeyUp(engine::KeyCode::Backspace);
    player.Advance(0.04);
  }
  type(SessionPlayer::kLearnerPassword);
  // One star for each character of the password: the form shows how much was typed but not what. A
  // text left over from the first attempt would also make the sign-in below fail.
  EXPECT_TRUE(player.Shows(std::string(std::strlen(SessionPlayer::kLearnerPassword), '*')));
  // This time the form is confirmed by the Return key, so both ways of confirming are covered, the
  // button having been used for the refused attempt.
  keys.KeyDown(engine::KeyCode::Return);
  player.Advance(0.04);
  keys.KeyUp(engine::KeyCode::Return);
  ASSERT_TRUE(player.WaitFor(HomePanel::kSignedInLabel, 30))
      << ::testing::PrintToString(player.VisibleTexts());
  EXPECT_TRUE(StateController::Instance()->CurrentUserLoginStatus());
  // The form object has to be gone, not merely hidden, once the sign-in is accepted. The scan
  // request below opens a form of its own.
  EXPECT_EQ(engine::SceneObject::Find("DesktopForm"), nullptr);

  player.Advance(1.0);
  ASSERT_TRUE(player.TapExactly("扫码"));
  ASSERT_TRUE(player.WaitFor(engine::DesktopHostBridge::kCodeLabel, 20))
      << ::testing::PrintToString(player.VisibleTexts());
  // Typed without a click first, so this also relies on the code field having the focus as soon as
  // the form opens.
  type(SessionPlayer::kBoundSchoolCode);
  ASSERT_TRUE(TapFormPart(player, "Confirm"));
  ASSERT_NO_FATAL_FAILURE(AcceptTheBoundSchoolsPackage(player));
  player.Advance(2.0);
  // Reverse parking is the bound school's own card.
  ASSERT_TRUE(player.Tap("科目二"));
  EXPECT_TRUE(player.WaitFor("倒车入库", 30)) << ::testing::PrintToString(player.VisibleTexts());
  for (const engine::LogCapture::Line& line : log.Lines())
    EXPECT_EQ(line.text.find(SessionPlayer::kLearnerPassword), std::string::npos) << line.text;
}

}  // namespace
