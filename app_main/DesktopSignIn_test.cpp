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
