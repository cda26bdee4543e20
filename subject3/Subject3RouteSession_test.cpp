// Whole road-test sessions on the generated route: a practice driven through the driving panel
// from the start to the final stop, and an exam that opens with the light exam and fails.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/MediaTestClips.h"
#include "app/services/Descrs.h"
#include "app/services/FlowDataManager.h"
#include "app/services/ResourceTools.h"
#include "app/services/SubjectConfigData.h"
#include "app/services/SubjectInformation.h"
#include "app/services/SubjectReportData.h"
#include "app/services/VoiceInfo.h"
#include "hud/SettlementPanel.h"
#include "platform/base/Settings.h"
#include "subject3/LightGroupDataManager.h"
#include "subject3/LightGroupPanel.h"
#include "subject3/LightSchoolInfo.h"
#include "subject3/STOP_STATE.h"
#include "subject3/Subject3ActionNormal.h"
#include "subject3/Subject3TestRoute.h"
#include "tests/support/TestHttpServer.h"

namespace {

using s3route::RouteScene;
using s3route::Side;

constexpr const char* kUploadPath = "/index/question/examresult2";

bool ResultShown() {
  const UIPanelBaseView* panel =
      UIPanelManager::Instance().Find(ManagerTools::TypeFullName<SettlementPanel>());
  return panel != nullptr && panel->Owner().ActiveInHierarchy();
}

/// The route with items 2 to 15 kept for automatic cars: the manual training car meets the
/// start, the straight line, pull over and the final stop.
std::filesystem::path OneItemRoute(RouteScene& scene) {
  return scene.TeachingVariant([](Subject3Config& config) {
    const std::set<std::string> automatic_only = {
        "加减档",         "超车项目",         "变更车道",     "会车项目",        "掉头项目",
        "路口左转",       "路口右转",         "路口直行",     "人行横道",        "人行横道关闭语音",
        "通过公共汽车站", "通过车站关闭语音", "通过学校区域", "通过学校关闭语音"};
    for (const auto& group : config.Subjects()) {
      if (group && automatic_only.count(group->m_SubjectName) != 0) group->m_SubjectTag = 2;
    }
  });
}

class RouteSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    server.Route("POST", kUploadPath, [](const engine::RecordedRequest&) {
      return engine::TestHttpResponse{200, R"({"msg":{"code":0,"info":"ok"},"data":null})",
                                      "application/json"};
    });
    engine::Settings::Set("server.base_url", server.BaseUrl());
    SubjectReportData::Instance().SetSignificancecConfiguration();
    scene.State().SuccessfulUserLogin("u3", "t3");
  }
  void TearDown() override {
    engine::Settings::Unset("server.base_url");
    SubjectReportData::Instance().SetSignificancecConfiguration();
    GameContext::configVoice.clear();
    RuntimeApplication::IsPlaying = false;
  }

  /// The lane whose right wheels stand about 20 cm inside the side line.
  float KerbLane() {
    const CarStateInfo& car = RouteScene::Car();
    const float wheel_offset = car.FRWPoint().x - RouteScene::CarAt().x;
    return s3route::kSideLineX - 0.32f - wheel_offset;
  }

  /// Right indicator inside the stop trigger, over to the kerb, stop, neutral, handbrake,
  /// indicator off; with brief_indicator the indicator goes off again after a second.
  void PullIn(float trigger_z, bool brief_indicator = false) {
    ASSERT_TRUE(scene.DriveTo(trigger_z, 15.0f));
    scene.Indicator(Side::Right);
    if (brief_indicator) {
      scene.Seconds(1.0f);
      scene.Indicator(Side::Off);
    }
    ASSERT_TRUE(scene.DriveTo(trigger_z + 18.0f, 12.0f, KerbLane()));
    scene.StopCar();
    scene.Gear(GearsControl::kManualNeutral);
    scene.Handbrake();
    scene.Brake(false);
    scene.Seconds(1.5f);
    if (!brief_indicator) scene.Indicator(Side::Off);
    scene.Seconds(0.5f);
  }

  // The server goes before the scene: it must outlive the World's kept-alive connections.
  engine::TestHttpServer server;
  RouteScene scene;
};

TEST_F(RouteSessionTest, ScriptedPracticeRunsStartItemPullOverAndFinalStopThenShowsAndUploadsTheResult) {
  const std::filesystem::path teaching = OneItemRoute(scene);
  ASSERT_FALSE(teaching.empty());
  scene.StartWith(false, teaching);
  scene.DriveTrainingCar();
  Subject3RTLogic& logic = *RouteScene::Logic();
  ASSERT_EQ(logic.m_CheckList.size(), 3u) << "the straight line, pull over and the final stop wait";

  // Vehicle start, then the straight line in second gear.
  scene.PrepareToStart();
  scene.MoveOff(6.0f);
  scene.DriveTo(RouteScene::CarAt().z + 15.0f, 12.0f);
  scene.Indicator(Side::Off);
  scene.ShiftTo(3);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(1) + 40.0f, 25.0f));
  ASSERT_EQ(logic.m_ActionList.size(), 2u);
  EXPECT_EQ(logic.m_ActionList[1]->m_CurStep, 1);

  // Skip ahead to just before the pull-over trigger.
  scene.PlaceCar(s3route::ItemZ(16) - 40.0f, s3route::kLaneX, true);
  PullIn(s3route::ItemZ(16) - 2.0f);
  ASSERT_EQ(logic.m_ActionList.size(), 3u);
  Subject3ActionNormal& pull_over = *logic.m_ActionList[2];
  ASSERT_EQ(pull_over.m_CurStep, 16);
  EXPECT_EQ(pull_over.m_CurState[STOP_STATE::STATE_SIDELINE_DIST], Subject3ActionNormal::OPERATE_SUCCESS)
      << "right wheels " << RouteScene::Car().FRWPoint().x << ", side line " << s3route::kSideLineX;

  // Set off again: left indicator for its time, first gear, handbrake off.
  scene.Indicator(Side::Left);
  scene.Seconds(3.5f);
  scene.ClutchDown();
  scene.Gear(GearsControl::kManualFirst);
  scene.Handbrake();
  scene.MoveOff(8.0f);
  scene.DriveTo(RouteScene::CarAt().z + 10.0f, 12.0f, s3route::kLaneX);
  scene.Indicator(Side::Off);
  scene.ShiftTo(3);
  EXPECT_EQ(pull_over.m_CurState,
            std::vector<float>(STOP_STATE::STOP_STATE_NUM, Subject3ActionNormal::OPERATE_SUCCESS));

  // The final stop: the same stop with the indicator on too briefly, then the engine off.
  PullIn(s3route::ItemZ(17) - 2.0f, true);
  ASSERT_EQ(logic.m_ActionList.size(), 4u);
  EXPECT_EQ(logic.m_ActionList[3]->m_CurStep, 17);
  EXPECT_TRUE(pull_over.m_Completed);
  scene.StopEngine();
  ASSERT_TRUE(scene.Until(20.0f, [&] { return logic.m_Complete; }));
  EXPECT_FALSE(logic.IsFailed());
  EXPECT_TRUE(ResultShown());

  const std::vector<TaskGroupAll> groups = SessionHooks::Current().Subject3Groups();
  ASSERT_EQ(groups.size(), 4u);
  const std::vector<std::string> names = {groups[0].name, groups[1].name, groups[2].name, groups[3].name};
  EXPECT_EQ(names, (std::vector<std::string>{"车辆起步", "直线行驶", "靠边停车", "终点停车"}));
  const std::vector<bool> clean = {groups[0].isComplete, groups[1].isComplete, groups[2].isComplete,
                                   groups[3].isComplete};
  EXPECT_EQ(clean, (std::vector<bool>{true, true, true, false}));

  // The one fault is the whole result; items never reached would add "未进行" rows.
  int marks = 0;
  const std::string text = logic.GetCombinedError(marks, true);
  EXPECT_EQ(text, "终点停车:\n      1. 右转向灯时间不足  -10 \n");
  EXPECT_EQ(marks, 10);
  EXPECT_EQ(SessionHooks::Current().Subject3ScoreResidue(), 90);

  ASSERT_TRUE(scene.StepUntilRealtime([this] { return !server.RequestsTo(kUploadPath).empty(); }));
  scene.Seconds(0.2f);
  const auto posts = server.RequestsTo(kUploadPath);
  ASSERT_EQ(posts.size(), 1u);
  std::map<std::string, std::string> form;
  for (const auto& [name, value] : posts[0].form) form[name] = value;
  EXPECT_EQ(form["score"], "90");
  EXPECT_EQ(form["desc"], text);
}

TEST_F(RouteSessionTest, PullOverWithoutTheRightIndicatorRowStillWaitsTenSecondsToPromptTheStart) {
  const std::filesystem::path teaching = scene.TeachingVariant([](Subject3Config& config) {
    for (const auto& group : config.Subjects()) {
      if (group && group->m_SubjectName == "靠边停车")
        group->m_UnitList[STOP_STATE::STATE_RIGHT_LIGHT]->m_Number0 = 0;
    }
  });
  ASSERT_FALSE(teaching.empty());
  scene.StartWith(false, teaching);
  scene.DriveTrainingCar();
  Subject3RTLogic& logic = *RouteScene::Logic();
  scene.PrepareToStart();
  scene.MoveOff(6.0f);
  scene.DriveTo(RouteScene::CarAt().z + 15.0f, 12.0f);
  scene.Indicator(Side::Off);
  scene.ShiftTo(3);
  scene.PlaceCar(s3route::ItemZ(16) - 40.0f, s3route::kLaneX, true);
  PullIn(s3route::ItemZ(16) - 2.0f);
  Subject3ActionNormal* pull_over = logic.CurrentAction();
  ASSERT_NE(pull_over, nullptr);
  ASSERT_EQ(pull_over->m_CurStep, 16);
  ASSERT_EQ(pull_over->m_CurState[STOP_STATE::STATE_HANDBRAKE], Subject3ActionNormal::OPERATE_SUCCESS);
  EXPECT_EQ(pull_over->m_CurState[STOP_STATE::STATE_START_TIP], 0.0f) << "prompted at once";
  scene.Seconds(10.5f);
  EXPECT_EQ(pull_over->m_CurState[STOP_STATE::STATE_START_TIP], Subject3ActionNormal::OPERATE_SUCCESS);
}

/// The selected map's light practice in the downloaded package: one question expecting low
/// beam, with its voice file.
void LightPackage(RouteScene& scene) {
  FlowDataManager& flow = FlowDataManager::Instance();
  const std::string package = flow.PathIndicate.PkgN;
  auto info = std::make_shared<LightSchoolInfo>();
  info->RandomMethod = 1;
  info->RandomNumber = 1;
  auto group = std::make_shared<LightGroupInfo>();
  auto question = std::make_shared<LightGroupItem>();
  question->m_SpeechId = 881;
  question->m_SubLightFlag = {1};
  question->m_SubLightType = {0};
  group->GroupItems.push_back(question);
  info->LightGroups.push_back(group);
  info->text_speeches.emplace();
  info->text_speeches->emplace_back(881, "请开启近光灯", "light");
  std::filesystem::create_directories(package + "/v");
  std::ofstream(package + "/light.bs", std::ios::binary)
      << "Version = 20210501;Content = "
      << BinarySerializer::SerializeToString<LightSchoolInfo>(info).value();
  mediatest::WriteWav(package + "/v/881.wav");

  auto entry = std::make_shared<SubjectInformation>();
  entry->id = 14;
  entry->st = 4;
  entry->sc = "路线图";
  entry->sn = "灯光练习";
  entry->tp = "/light.bs";
  entry->sp = "/scene.bs";
  entry->sd = std::make_shared<Descrs>();
  auto voice = std::make_shared<VoiceInfo>();
  voice->id = 881;
  voice->vp = "/v/881.wav";
  entry->sv.push_back(voice);
  auto config = std::make_shared<SubjectConfigData>();
  config->drivingSchool = "路线驾校";
  config->subjectInformation.push_back(entry);
  ResourceTools::WriteSerializeData<SubjectConfigData>(package + "/subjects.bs", config);
  flow.PreheatSubjectsInfo();
  scene.State().SetRecordSelectMapName("路线图");
}

TEST_F(RouteSessionTest, ExamHandsOverFromTheLightExamThenFailsPastItsFailMarksWithNoResultAndNoUpload) {
  LightPackage(scene);
  scene.Start(true);
  scene.DriveTrainingCar();  // the restart of the pause menu runs the light exam again
  EXPECT_FALSE(RuntimeApplication::IsPlaying);
  EXPECT_EQ(GameContext::TeachFile, FlowDataManager::Instance().PathIndicate.PkgN + "/light.bs");
  auto* panel = dynamic_cast<LightGroupPanel*>(
      UIPanelManager::Instance().Find(ManagerTools::TypeFullName<LightGroupPanel>()));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->Owner().ActiveInHierarchy());
  ASSERT_NE(panel->lightGroupDatas, nullptr);
  ASSERT_EQ(panel->lightGroupDatas->size(), 1u);
  EXPECT_FALSE(panel->ConfigurationError());
  EXPECT_FALSE(panel->lightControl[11]->Owner().ActiveSelf()) << "no practice run from the exam";

  // While the light exam runs the road judging does nothing.
  Subject3RTLogic& logic = *RouteScene::Logic();
  ASSERT_TRUE(scene.StepUntilRealtime([&] { return panel->isStartLightGroup; }));
  EXPECT_EQ(logic.CurrentAction(), logic.m_ActionList.front().get());
  panel->OnNear();
  ASSERT_TRUE(scene.StepUntilRealtime([] { return RuntimeApplication::IsPlaying; }));
  EXPECT_TRUE(panel->error.empty());
  EXPECT_FALSE(panel->Owner().ActiveInHierarchy());
  EXPECT_TRUE(RouteScene::Panel().Owner().ActiveInHierarchy());

  // The road part: the engine started with first gear engaged costs more than the fail marks.
  scene.FastenBelt();
  scene.ClutchDown();
  scene.Gear(GearsControl::kManualFirst);
  scene.StartEngine();
  scene.Seconds(0.5f);
  EXPECT_TRUE(logic.IsFailed());
  EXPECT_TRUE(logic.m_Complete);
  EXPECT_FALSE(ResultShown());
  EXPECT_FALSE(RouteScene::Car().StateEngine());
  scene.Seconds(1.0f);
  EXPECT_TRUE(server.RequestsTo(kUploadPath).empty());
}

}  // namespace
