#include "app/services/StateController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framework/ChannelMain.h"
#include "app/services/AppTestScene.h"
#include "app/services/FlowDataManager.h"
#include "app/services/HostMessageChannel.h"
#include "app/startup/ApplicationScenes.h"
#include "app/startup/standin/StandInHomePanel.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/core/Time.h"
#include "platform/host/MemoryHostBridge.h"

namespace {

class StateControllerTest : public ::testing::Test {
 protected:
  apptest::AppScene scene;
};

// A message counts only with the field number its command expects: four for "2", two for "3",
// three for "4". So "2,u2,tok" and "4,u4,tok,1" do nothing, while "1" is logged with or without
// further fields.
TEST(StateControllerMessageTest, HostMessagesByCommandAndFieldCount) {
  struct Case {
    const char* message;
    const char* signed_in_user;  // null when nobody is signed in afterwards
    std::vector<std::string> calls;
    const char* log;  // a debug line the message writes, or ""
  };
  const std::vector<Case> cases = {
      {"", nullptr, {}, ""},
      {"1", nullptr, {}, "1 =>未指定"},
      {"1,whatever,follows", nullptr, {}, "1 =>未指定"},
      {"2,u2,tok,0", "u2", {"ShowHomePanel", "SetIsUserState 1"}, "2 =>每次启动刷新：u2"},
      {"2,u2,tok", nullptr, {}, ""},
      {"2,u2,tok,0,extra", nullptr, {}, ""},
      {"2,,,", "", {"ShowHomePanel", "SetIsUserState 1"}, "2 =>每次启动刷新："},  // empty fields count
      {"3,no school code", nullptr, {"ParsingError"}, "3 =>扫码"},
      {"3,a,b", nullptr, {}, ""},
      {"3", nullptr, {}, ""},
      {"4,u4,tok", "u4", {"ShowUserCenter"}, "4 =>回调 “个人中心” 页面：u4"},
      {"4,u4,tok,1", nullptr, {}, ""},
      {" 2,u2,tok,0", nullptr, {}, ""},  // fields are not trimmed
      {"5,", nullptr, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("message \"") + c.message + "\"");
    // Each row gets its own scene, so a sign-in from one row cannot make the next look signed in.
    apptest::AppScene fresh;
    fresh.RecordScreens(/*home_created=*/true);
    StateController& state = fresh.State();
    engine::LogCapture capture;
    state.TakeFlutterMessage(c.message);
    EXPECT_EQ(fresh.Calls(), c.calls);
    // Null and "" differ here: the "2,,," row expects a signed-in user whose ID is empty.
    EXPECT_EQ(state.CurrentUserLoginStatus(), c.signed_in_user != nullptr);
    if (c.signed_in_user != nullptr) {
      // Stops the test before the null pointer would be dereferenced below.
      ASSERT_NE(state.GetUserData(), nullptr);
      EXPECT_EQ(state.GetUserData()->ID, c.signed_in_user);
      EXPECT_EQ(state.GetUserData()->SchoolID, 0);
    }
    // A row with an empty log text leaves the log unchecked here; it does not demand silence.
    if (*c.log != '\0') {
      EXPECT_TRUE(capture.Contains(c.log));
    }
    EXPECT_FALSE(capture.Contains("tok"));  // the token never reaches the log
  }
}

// The final field 1, unlike the 0 in the table above, asks for the clean-up. It erases the file
// under PkgN and leaves the one under PkgL.
TEST_F(StateControllerTest, SignInWithCleanUpErasesThePackageDataThenReloadsHome) {
  scene.RecordScreens();
  StateController& state = scene.State();
  FlowDataManager& hub = FlowDataManager::Instance();
  apptest::WriteFile(hub.PathIndicate.PkgN + "/package.bs", "x");
  apptest::WriteFile(hub.PathIndicate.PkgL + "/builtin.bs", "x");
  state.TakeFlutterMessage("2,u1,tok,1");
  EXPECT_TRUE(state.CurrentUserLoginStatus());
  // Waiting ends with the first recorded call, so the comparison below also requires both calls to
  // have been made by then.
  ASSERT_TRUE(scene.StepUntil([&] { return !scene.Calls().empty(); }));
  EXPECT_EQ(scene.Calls(), (std::vector<std::string>{"ShowHomePanel", "InstallSubjectInformation"}));
  EXPECT_FALSE(std::filesystem::exists(hub.PathIndicate.PkgN + "/package.bs"));
  EXPECT_TRUE(std::filesystem::exists(hub.PathIndicate.PkgL + "/builtin.bs"));
}

TEST_F(StateControllerTest, ARightNeverCarriesOverToTheNextUser) {
  StateController& state = scene.State();
  state.SuccessfulUserLogin("alice", "t1");
  // Taken while alice is current, so this answer belongs to her sign-in and must have no effect
  // once bob has replaced her.
  const StateController::PermissionAnswer late_answer_for_alice = state.PermissionAnswerForCurrentUser();
  state.CheckingUserPermissions(true, "");
  EXPECT_TRUE(state.CurrentAdministratorPermissionStatus());

  state.SuccessfulUserLogin("bob", "t2");
  EXPECT_FALSE(state.CurrentAdministratorPermissionStatus());
  late_answer_for_alice(true, "ok");  // arrives after bob signed in
  EXPECT_FALSE(state.CurrentAdministratorPermissionStatus());

  // An answer requested after bob's sign-in does grant the right, which shows that the refusal
  // above came from the change of user.
  state.PermissionAnswerForCurrentUser()(true, "ok");
  EXPECT_TRUE(state.CurrentAdministratorPermissionStatus());
  state.CheckingUserRights(42);
  EXPECT_EQ(state.GetUserData()->SchoolID, 42);

  // Starting the initial configuration drops the user and the right together, so neither is left
  // without the other.
  state.InitialConfigurationIsStarted();
  EXPECT_EQ(state.GetUserData(), nullptr);
  EXPECT_FALSE(state.CurrentUserLoginStatus());
  EXPECT_FALSE(state.CurrentAdministratorPermissionStatus());
}

TEST_F(StateControllerTest, CreationSetsFrameRateAndVersionAndPauseIsExact) {
  // A value other than 50, so the check below proves that creating the state sets the rate.
  engine::Time::SetTargetFrameRate(30);
  StateController& state = scene.State();
  EXPECT_EQ(engine::Time::TargetFrameRate(), 50);
  EXPECT_EQ(state.GameVersions(), "22.8.3_bata_26_f3");

  engine::Time::SetTimeScale(0.5f);
  state.SetCurrentStateGamePause(true);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(state.CurrentStateIsGamePause());
  ASSERT_NE(engine::AudioSystem::Current(), nullptr);
  EXPECT_TRUE(engine::AudioSystem::Current()->Paused());
  // Changed during the pause to show that resuming sets the scale to exactly 1, restoring neither
  // this 0.25 nor the 0.5 from before the pause.
  engine::Time::SetTimeScale(0.25f);
  state.SetCurrentStateGamePause(false);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioSystem::Current()->Paused());
}

TEST(ChannelMainTest, HostSignInReachesTheHomePanelAndSurvivesAHomeSceneReload) {
  apptest::TempFolder folder;
  engine::Settings::Set("folders.persistent_data", folder.Path().string());
  engine::World world;
  auto bridge = std::make_unique<engine::MemoryHostBridge>();
  // Taken before the move below, since the world owns the bridge from then on; the reference is
  // the test's only way to inject lines and read what was sent.
  engine::MemoryHostBridge& host = *bridge;
  RegisterApplicationScenes(world, std::move(bridge));
  ASSERT_TRUE(world.Scenes().LoadScene(ChannelMain::kSceneName));
  world.Step();  // ChannelMain starts: loading panel, hand-over, home panel
  ASSERT_TRUE(UIPanelManager::Instance().IsExistUIPanelPool<StandInHomePanel>());

  host.InjectLine("2,learner,secret,0");
  // One step is enough for the injected line to be read, parsed and shown on the home panel.
  world.Step();
  StateController* state = StateController::Instance();
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->CurrentUserLoginStatus());
  const auto* home = dynamic_cast<StandInHomePanel*>(UIPanelManager::Instance().Find("StandInHomePanel"));
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->UserButtonText(), "个人");

  HostMessageChannel::Send("0,title");
  EXPECT_EQ(host.Sent(), std::vector<std::string>{"0,title"});

  // Loading the scene again runs its builder, which creates another StateController object. After
  // one step only the first may remain, with its user still signed in.
  ASSERT_TRUE(world.Scenes().LoadScene(ChannelMain::kSceneName));
  world.Step();
  EXPECT_EQ(StateController::Instance(), state);
  EXPECT_EQ(world.FindObjectsOfType<StateController>().size(), 1u);
  EXPECT_EQ(StateController::Instance()->GetUserData()->ID, "learner");
  EXPECT_TRUE(UIPanelManager::Instance().IsExistUIPanelPool<StandInHomePanel>());  // the canvas is kept
  engine::Settings::Unset("folders.persistent_data");
}

}  // namespace
