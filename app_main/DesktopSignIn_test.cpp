// The desktop host's sign-in against our school's service, through the whole application.
#include "app/startup/DesktopSignIn.h"

#include <gtest/gtest.h>

#include "app/services/StateController.h"
#include "app_main/testing/SessionPlayer.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace {

using scripttest::SessionPlayer;

const std::filesystem::path kSchool = DF_SCHOOL_OUT;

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
    const engine::LogCapture log;
    SessionPlayer player(kSchool);
    engine::Settings::Set(DesktopSignIn::kPasswordSetting, c.password);
    const auto sign_in = DesktopSignIn::Start(player.GetWorld(), SessionPlayer::kLearner);
    ASSERT_NE(sign_in, nullptr);
    const bool answered = player.StepRealtime(
        [&] { return sign_in->Delivered() || Logged(log, "sign-in refused"); }, std::chrono::minutes(1));
    engine::Settings::Unset(DesktopSignIn::kPasswordSetting);
    ASSERT_TRUE(answered) << "waited for the service's answer to the sign-in";
    const StateController* state = StateController::Instance();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->CurrentUserLoginStatus(), c.accepted);
    if (c.accepted) {
      ASSERT_NE(state->GetUserData(), nullptr);
      EXPECT_EQ(state->GetUserData()->ID, SessionPlayer::kLearner);
      // A token of its own, not the one the scripts were given.
      EXPECT_EQ(state->GetUserData()->Token.size(), 64u);
    }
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
  engine::Settings::Unset(DesktopSignIn::kPasswordSetting);
  ASSERT_NE(sign_in, nullptr);
  ASSERT_TRUE(player.WaitFor("欢迎使用", 60));
  player.Advance(2.5);
  ASSERT_TRUE(sign_in->Delivered()) << "the service's sign-in was not delivered";
  ASSERT_TRUE(player.Tap("跳过引导"));
  player.Advance(0.5);
  player.SendHost(std::string("3,") + SessionPlayer::kBoundSchoolCode);
  for (const char* confirm : {"点击重新下载", "点击确认下载"}) {
    ASSERT_TRUE(player.WaitFor(confirm, 20)) << ::testing::PrintToString(player.VisibleTexts());
    player.Advance(1.0);
    ASSERT_TRUE(player.TapExactly("确认"));
  }
  ASSERT_TRUE(player.WaitFor(SessionPlayer::BoundSchoolName(), 120))
      << ::testing::PrintToString(player.VisibleTexts());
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
    EXPECT_FALSE(player.Shows("连接服务器失败"));
    player.Advance(1.0);
    ASSERT_TRUE(player.TapExactly("返回"));
    ASSERT_TRUE(player.WaitFor("科目三", 10));
    player.Advance(1.0);
  }
}

TEST(DesktopSignInTest, NeedsAServerAndAPassword) {
  engine::World world;
  engine::Settings::Unset("server.base_url");
  engine::Settings::Unset(DesktopSignIn::kPasswordSetting);
  EXPECT_EQ(DesktopSignIn::Start(world, "learner"), nullptr);
  engine::Settings::Set("server.base_url", "http://127.0.0.1:1");
  EXPECT_EQ(DesktopSignIn::Start(world, "learner"), nullptr);
  engine::Settings::Set(DesktopSignIn::kPasswordSetting, "some password");
  EXPECT_EQ(DesktopSignIn::Start(world, "a,b"), nullptr);
  engine::Settings::Unset(DesktopSignIn::kPasswordSetting);
  engine::Settings::Unset("server.base_url");
}

}  // namespace
