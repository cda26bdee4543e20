// Road-test sessions on the generated route, with the training car driven through the
// driving panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hud/MessageNotify.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/base/Log.h"
#include "platform/ui/Text.h"
#include "scene/GroupTrigger.h"
#include "scene/RuntimeResources.h"
#include "subject3/NormalConfig.h"
#include "subject3/Subject3ActionNormal.h"
#include "subject3/Subject3ActionStarting.h"
#include "subject3/Subject3Config.h"
#include "subject3/Subject3TestRoute.h"

namespace {

using s3route::RouteScene;

// Googletest builds a fresh fixture for each test, so every test gets its own RouteScene and no
// car pose, trigger table or judging state is carried over through it.
class RouteTest : public ::testing::Test {
 protected:
  RouteScene scene;
};

// Covers both halves of the lookup chain. An instance id must resolve to a type number, and that
// type's name must also be the name of a settings group. A renamed trigger or group breaks the
// chain, and the null check then reports the trigger name.
TEST_F(RouteTest, TheRouteTypesEveryTriggerAndReadsEveryItemsSettings) {
  scene.Start(false);
  Subject3Runtime* runtime = RouteScene::Runtime();
  ASSERT_NE(runtime, nullptr);
  // Types 0 to 17 are the judged items; the helper triggers from 18 up are only sampled below,
  // because they need no settings group per type.
  for (int type = 0; type <= 17; ++type) {
    EXPECT_EQ(runtime->GetTriggerTypeByID(s3route::Item(type)), type);
    EXPECT_NE(runtime->GetConfigByName(runtime->GetTriggerNameByType(type)), nullptr)
        << runtime->GetTriggerNameByType(type);
  }
  EXPECT_EQ(runtime->GetTriggerTypeByID(s3route::Brake(10)), 27);
  EXPECT_EQ(runtime->GetTriggerTypeByID(s3route::Speed(9)), 30);
  EXPECT_EQ(runtime->GetTriggerTypeByID(s3route::CrossingStart(7)), 19);
  EXPECT_EQ(runtime->GetTriggerTypeByID(s3route::Zebra(10)), 25);
  EXPECT_EQ(runtime->GetTriggerTypeByID(s3route::kCentreLine), 23);
  EXPECT_EQ(runtime->GetTriggerTypeByID(s3route::kSideLine), 24);
  for (const char* group : {"其它设置", "车速与档位匹配设置", "项目语音播报", "车速相关要求设置",
                            "项目距离设置", "红绿灯设置", "刹车触发器", "车速触发器"}) {
    EXPECT_NE(runtime->GetConfigByName(group), nullptr) << group;
  }
  const Subject3RTLogic* logic = RouteScene::Logic();
  ASSERT_NE(logic, nullptr);
  // 18 items, types 0 to 17, minus the start, which is already in the action list.
  EXPECT_EQ(logic->m_CheckList.size(), 17u) << "every item but the start waits on the check list";
  EXPECT_EQ(logic->m_NormalConfig->m_FailedMarks, 10);
  EXPECT_EQ(logic->m_NormalConfig->m_TurnLight.m_MinTime, 3u);
}

// The file exists, so this goes down the unreadable branch of LoadItemSettings. A missing file
// would instead load default settings and leave the session able to run.
TEST_F(RouteTest, AnUnreadableTeachingFileStopsTheSessionWithANoticeThatStays) {
  const std::filesystem::path file = scene.Persistent() / "damaged_teaching.txt";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      << "Version = 20220101; SaveTime = AAEAAAD/////AQAAAAAAAAAMAgAAAAZQbGludG9y";
  // The capture must exist before the session starts, because the error is logged while the scene
  // loads.
  engine::LogCapture log;
  scene.StartWith(false, file);
  // Restart gives up before it builds the logic, so there is none to return.
  EXPECT_EQ(RouteScene::Logic(), nullptr);
  ASSERT_NE(MessageNotify::Instance.Get(), nullptr);
  // Longer than the 3 seconds that Restart passes to the notice, so the text is checked after that
  // time has run out.
  scene.Seconds(5.0f);
  EXPECT_EQ(MessageNotify::Instance->message->GetText(), Subject3Runtime::kRulesMissingText);
  EXPECT_TRUE(log.Contains("teaching file cannot be read"));
}

TEST_F(RouteTest, TheTrainingCarStartsOnTheStartTriggerAndDrivesThroughThePanel) {
  scene.Start(false);
  scene.DriveTrainingCar();
  // Nobody has driven yet: the car stands here because loading the type 0 trigger moved it there.
  EXPECT_NEAR(RouteScene::CarAt().z, s3route::ItemZ(0), 0.1f);
  EXPECT_NEAR(RouteScene::CarAt().x, s3route::kLaneX, 0.1f);
  scene.PrepareToStart();
  scene.MoveOff();
  // Ends 10 m short of the next trigger, so the straight-line item is not started by this drive.
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(1) - 10.0f, 25.0f));
  EXPECT_NEAR(RouteScene::CarAt().x, s3route::kLaneX, 0.5f) << "the wheel keeps the lane";
  scene.StopCar();
  EXPECT_LT(RouteScene::Kmh(), 0.1f);
}

}  // namespace

namespace {

using s3route::RouteScene;
using s3route::Side;

/// The states of the item's sub-checks.
std::vector<float> States(const Subject3ActionNormal& item) {
  return item.m_CurState;
}

class RoutePractice : public ::testing::Test {
 protected:
  RouteScene scene;
};

TEST_F(RoutePractice, TheStartItemPassesARitualDrivenThroughThePanelAndTheNextTriggerStartsTheItem) {
  scene.Start(false);
  scene.DriveTrainingCar();
  Subject3RTLogic& logic = *RouteScene::Logic();
  ASSERT_EQ(logic.m_ActionList.size(), 1u);
  Subject3ActionNormal& start = *logic.m_ActionList.front();
  scene.PrepareToStart();
  scene.MoveOff(6.0f);
  scene.DriveTo(RouteScene::CarAt().z + 15.0f, 12.0f);  // the indicator stays on past its time
  scene.Indicator(Side::Off);
  scene.ShiftTo(3);
  // Stops 5 m before the next trigger so that the sub-checks are read while the start item is
  // still the running one.
  scene.DriveTo(s3route::ItemZ(1) - 5.0f, 20.0f);
  // All ten sub-checks are compared at once, so one that was never judged fails the test just like
  // one that was judged wrong.
  EXPECT_EQ(States(start), std::vector<float>(10, Subject3ActionNormal::OPERATE_SUCCESS));
  // One metre past the trigger is enough to begin the next item, and beginning it is what closes
  // the start item.
  EXPECT_TRUE(scene.DriveTo(s3route::ItemZ(1) + 1.0f, 25.0f));
  ASSERT_GE(logic.m_ActionList.size(), 2u);
  EXPECT_EQ(logic.CurrentAction()->m_CurStep, 1) << "the straight-line item runs from its trigger";
  EXPECT_TRUE(start.m_Completed);
}

// Setting m_Number0 to 0 switches the engine row off in a variant of the teaching file. Starting
// the engine can then no longer serve as the reference for the start, and the car's standing
// position has to.
TEST_F(RoutePractice, WithTheEngineRowOffTheStartIsMeasuredFromWhereTheCarStood) {
  const std::filesystem::path teaching = scene.TeachingVariant([](Subject3Config& config) {
    for (const auto& group : config.Subjects()) {
      if (group && group->m_SubjectName == "车辆起步")
        group->m_UnitList[START_STATE::START_STATE_START_ENGINE]->m_Number0 = 0;
    }
  });
  ASSERT_FALSE(teaching.empty());
  scene.StartWith(false, teaching);
  scene.DriveTrainingCar();
  Subject3ActionNormal& start = *RouteScene::Logic()->m_ActionList.front();
  // Ready to go but standing: clutch down in first gear, handbrake off; the indicator and the
  // horn come afterwards and still count as preparation.
  scene.FastenBelt();
  scene.StartEngine();
  scene.ClutchDown();
  scene.Gear(GearsControl::kManualFirst);
  scene.Handbrake();
  // Gives the judging a full second of frames in which it could wrongly treat a ready but
  // motionless car as moved off.
  scene.Seconds(1.0f);
  EXPECT_EQ(start.m_CurStatus, 0) << "a car at rest has not moved off";
  scene.Indicator(Side::Left);
  scene.Horn();
  scene.MoveOff(6.0f);
  // m_CurStatus goes from 0 to 1 only once the car really travels, which is why the late indicator
  // and horn below still succeed.
  EXPECT_EQ(start.m_CurStatus, 1);
  EXPECT_EQ(start.m_CurState[START_STATE::START_STATE_LEFT_LIGHT], Subject3ActionNormal::OPERATE_SUCCESS);
  EXPECT_EQ(start.m_CurState[START_STATE::START_STATE_HORN], Subject3ActionNormal::OPERATE_SUCCESS);
}

// The indicator is never touched, which breaks two separate rules: the item's own indicator row
// and the general minimum indicator time.
TEST_F(RoutePractice, MovingOffWithoutTheIndicatorListsBothDeductionsOnTheResult) {
  scene.Start(false);
  scene.DriveTrainingCar();
  Subject3RTLogic& logic = *RouteScene::Logic();
  scene.FastenBelt();
  scene.StartEngine();
  scene.Horn();
  scene.ClutchDown();
  scene.Gear(GearsControl::kManualFirst);
  scene.Handbrake();
  scene.MoveOff(6.0f);
  scene.DriveTo(RouteScene::CarAt().z + 15.0f, 12.0f);
  scene.ShiftTo(3);
  // Crossing the next trigger completes the start item, so its deductions are final when the text
  // is read.
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(1) + 1.0f, 20.0f));
  ASSERT_TRUE(logic.m_ActionList.front()->m_Completed);
  int marks = 0;
  const std::string text = logic.GetCombinedError(marks, false);
  // The item's rows as the route's settings name them, then the indicator time last.
  const RoadEditSubject* group = nullptr;
  // The expected wording and marks come from the loaded settings, so the test follows the route's
  // teaching file instead of repeating its texts.
  for (const auto& candidate : Subject3Config::Instance()->Subjects())
    if (candidate && candidate->m_SubjectName == "车辆起步") group = candidate.get();
  ASSERT_NE(group, nullptr);
  const RoadEditUnitInfo& indicator = *group->Row(START_STATE::START_STATE_LEFT_LIGHT);
  const std::string indicator_row = SpeechUtility::GetSpeechById(indicator.m_ErrSpeech);
  const TurnLightConfig& rules = logic.m_NormalConfig->m_TurnLight;
  const std::string time_row = rules.m_MinTimeErrText;
  // A row reads as the text, two spaces, a minus sign and the marks, so a row worth 10 marks ends
  // in "  -10".
  EXPECT_NE(text.find(indicator_row + "  -" + std::to_string(indicator.m_DeductMarks)), std::string::npos)
      << text;
  EXPECT_NE(text.find(time_row + "  -" + std::to_string(rules.m_MinTimeErrMarks)), std::string::npos) << text;
  EXPECT_LT(text.find(indicator_row), text.find(time_row)) << text;
}

}  // namespace
