/*
 * Exercises the session rules one at a time on a rig, without loading a scene. A test places
 * triggers by name, calls Begin to start the session, then sets car, engine and lamp state by hand
 * and calls either the logic's whole Run or a single check. Results are read from m_NormalState, a
 * counter per kind of whole-course error, from the item lists and from the summary text. Triggers
 * and most settings have to be in place before Begin, since the session sorts them into its lists
 * when it starts; limits in m_NormalConfig are set afterwards, on the logic that Begin returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hud/SessionHooks.h"
#include "persistence/context/RuntimeContext.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/ui/RawImage.h"
#include "scene/GroupTrigger.h"
#include "scene/GroupTriggerSelectable.h"
#include "scene/RuntimeResources.h"
#include "subject3/NormalConfig.h"
#include "subject3/Subject3ActionNormal.h"
#include "subject3/Subject3ActionStarting.h"
#include "subject3/Subject3ActionStop.h"
#include "subject3/Subject3Scene.h"
#include "subject3/TransformInfo.h"
#include "subject3/testing/S3CoreRig.h"
#include "vehicle/Setup.h"

namespace {

using s3core::Row;

// Adds nothing to the rig; it gives these tests their own suite name and LookPointTest a base.
class Subject3SessionTest : public s3core::SessionRig {};

TEST_F(Subject3SessionTest, TriggerTableNamesAndTypes) {
  const std::vector<std::pair<int, std::string>> names = {
      {0, "车辆起步"},  {1, "直线行驶"},    {2, "加减档"},      {11, "人行横道关闭语音"},
      {16, "靠边停车"}, {17, "终点停车"},   {22, "红绿灯"},     {23, "道路中线"},
      {24, "道路边线"}, {28, "语音触发器"}, {29, "看点触发器"}, {30, "车速触发器"},
      {-1, ""},         {31, ""},           {1000, ""}};
  for (const auto& [type, name] : names) EXPECT_EQ(runtime->GetTriggerNameByType(type), name) << type;
  // The round trip also proves the table has no duplicates: the lookup returns the first match, so
  // a repeated name would come back with the lower index and fail here.
  for (int type = 0; type < Subject3Runtime::kTriggerTypeCount; ++type) {
    EXPECT_EQ(runtime->GetTriggerTypeByName(runtime->GetTriggerNameByType(type)), type);
  }
  // The whole name has to match. A table name with one more letter is unknown, and so is the empty
  // string, even though the reverse lookup answers it for types out of range.
  EXPECT_EQ(runtime->GetTriggerTypeByName("道路边线x"), -1);
  EXPECT_EQ(runtime->GetTriggerTypeByName(""), -1);
  // Ordinal, ignoring ASCII case only.
  runtime->m_TriggerName[5] = "Meeting";
  EXPECT_EQ(runtime->GetTriggerTypeByName("mEETING"), 5);
}

TEST_F(Subject3SessionTest, EntitiesAndLinesAreTypedAndRegistered) {
  RuntimeEntity& start = Trigger(10, "车辆起步", {0.0f, 0.0f, 2.0f});
  RuntimeEntity& unknown = Trigger(11, "不是触发器", {0.0f, 0.0f, 50.0f});
  EXPECT_EQ(start.InstanceTag, 0);
  EXPECT_EQ(Subject3Runtime::StartTrigger.Get(), &start.Owner());
  // An entity whose name gives no type keeps the tag -1 and stays out of the registry, so asking
  // for its id gives -1 as well.
  EXPECT_EQ(unknown.InstanceTag, -1);
  EXPECT_EQ(runtime->GetTriggerTypeByID(10), 0);
  EXPECT_EQ(runtime->GetTriggerTypeByID(11), -1);
  EXPECT_FALSE(runtime->m_RuntimeTriggers.contains(11));

  for (const auto& [usage, type] : std::vector<std::pair<int, int>>{{1, -1}, {2, 23}, {3, 24}, {0, -1}}) {
    engine::SceneObject& object = engine::SceneObject::Create("line");
    auto& line = object.AddComponent<GroupTrigger>();
    line.InstanceId = 900 + usage;
    line.usage_tag = usage;
    object.AddComponent<GroupTriggerSelectable>().InstanceId = line.InstanceId;
    RuntimeResources::GroupTriggerLoaded.Raise(line);
    EXPECT_EQ(runtime->GetTriggerTypeByID(line.InstanceId), type) << "usage " << usage;
  }
  // A destroyed trigger reads as unregistered.
  engine::Object::DestroyImmediate(&start.Owner());
  EXPECT_EQ(runtime->GetTriggerTypeByID(10), -1);
}

TEST_F(Subject3SessionTest, NoTriggersStopsTheComponentWithANotice) {
  RuntimeApplication::IsPlaying = true;
  // With an empty registry the restart switches the component off before any logic is created, so
  // Logic() stays null and callers have to check it.
  runtime->Restart();
  EXPECT_FALSE(runtime->Enabled());
  EXPECT_EQ(runtime->Logic(), nullptr);
}

// Checks which trigger types AddAction turns into an item and of which class. Pull over and final
// stop share Subject3ActionStop and differ only in final_end_stop. Traffic light, road closure and
// start triggers give null here, as does an id that is not registered.
TEST_F(Subject3SessionTest, ItemFactoryByType) {
  Trigger(1, "车辆起步", {0.0f, 0.0f, 0.0f});
  struct Case {
    int id;
    const char* prefix;
    bool made;
    int stop;  // 0 none, 1 pull over, 2 final stop
  };
  const std::vector<Case> cases = {{20, "直线行驶", true, 0},         {21, "路口左转", true, 0},
                                   {22, "人行横道关闭语音", true, 0}, {23, "靠边停车", true, 1},
                                   {24, "终点停车", true, 2},         {25, "红绿灯", false, 0},
                                   {26, "道路封口触发器", false, 0},  {27, "车辆起步", false, 0}};
  float z = 20.0f;
  // Regions stand 10 m apart, from z 30 to z 100, clear of the start at 0, so the car touches none
  // of them when the session begins.
  for (const Case& c : cases) Trigger(c.id, c.prefix, {0.0f, 0.0f, z += 10.0f});
  Subject3RTLogic& logic = Begin();
  for (const Case& c : cases) {
    Subject3ActionNormal* item = logic.AddAction(c.id, false);
    ASSERT_EQ(item != nullptr, c.made) << c.prefix;
    if (item == nullptr) continue;
    EXPECT_EQ(item->m_CurStep, runtime->GetTriggerTypeByName(c.prefix));
    EXPECT_EQ(item->m_TriggerID, c.id);
    EXPECT_EQ(item->GetName(), c.prefix);
    auto* stop = dynamic_cast<Subject3ActionStop*>(item);
    EXPECT_EQ(stop != nullptr, c.stop != 0) << c.prefix;
    if (stop != nullptr) {
      EXPECT_EQ(stop->final_end_stop, c.stop == 2);
    }
  }
  EXPECT_EQ(logic.AddAction(999, false), nullptr);
}

// Checks into which list each trigger goes when a session starts with the automatic gearbox. The
// gearbox has to be chosen before Begin, because it decides which items are left out.
TEST_F(Subject3SessionTest, SetUpFilesTriggersByTypeAndGearbox) {
  InputMapping::autoClutch = true;
  Settings("直线行驶", 1);        // manual only: left out entirely
  Settings("会车项目", 0, true);  // random: a candidate, never on the check list
  Settings("语音触发器");
  Trigger(1, "车辆起步", {0.0f, 0.0f, 0.0f});
  Trigger(2, "车辆起步", {0.0f, 0.0f, 100.0f});
  Trigger(3, "直线行驶", {0.0f, 0.0f, 20.0f});
  Trigger(4, "加减档", {0.0f, 0.0f, 30.0f});
  Trigger(5, "会车项目", {0.0f, 0.0f, 40.0f});
  Trigger(6, "靠边停车", {0.0f, 0.0f, 50.0f});
  Trigger(7, "语音触发器", {0.0f, 0.0f, 60.0f});
  Trigger(8, "路口左转开始", {0.0f, 0.0f, 70.0f});
  Trigger(9, "刹车触发器", {0.0f, 0.0f, 80.0f});
  Subject3RTLogic& logic = Begin();

  std::vector<int> checks;
  for (const auto& [id, trigger] : logic.m_CheckList) checks.push_back(id);
  // Only pull over is left to be checked off. Trigger 3 is dropped by its manual-only settings, 4
  // (gear changing) is absent with the automatic gearbox, 5 is random, and 7 to 9 are not items of
  // the course.
  EXPECT_EQ(checks, (std::vector<int>{6}));
  EXPECT_TRUE(logic.m_AssistList.contains(8));
  EXPECT_TRUE(logic.m_GlobalList.contains(7));
  EXPECT_FALSE(logic.m_AssistList.contains(9));
  std::vector<int> candidates;
  for (const auto& candidate : logic.m_RandomSubjects) candidates.push_back(candidate.trigger_id);
  // Lists can overlap: voice trigger 7 is both in the global list and a random candidate.
  EXPECT_EQ(candidates, (std::vector<int>{5, 7}));
  // Two start triggers give one start item, the current one.
  ASSERT_EQ(logic.m_ActionList.size(), 1u);
  EXPECT_NE(dynamic_cast<Subject3ActionStarting*>(logic.m_ActionList.front().get()), nullptr);
  EXPECT_EQ(logic.CurrentAction(), logic.m_ActionList.front().get());
  EXPECT_FALSE(logic.m_Complete);
}

/// A look point's trigger (20) at z 30 closed by an untyped trigger (21) at z 60, showing the
/// points 31 and 32; the car's driver's eye carries a camera, the panel's view a picture.
class LookPointTest : public Subject3SessionTest {
 protected:
  // Builds everything before the session starts. The eye, the view and both points begin inactive,
  // so finding them active later shows that the logic switched them on.
  LookPointTest() {
    engine::SceneObject& eye_object = engine::SceneObject::Create("drive_look_point");
    eye_object.GetTransform().SetParent(&car->GetTransform(), false);
    eye_object.GetTransform().SetLocalPosition({-0.35f, 1.2f, 0.3f});
    eye_camera = &eye_object.AddComponent<engine::Camera>();
    eye_object.SetActive(false);
    eye = &eye_object.GetTransform();
    car->AddComponent<::Setup>().drive_look_point = eye;
    facade->car_setup = car->GetComponent<::Setup>();

    // The row ties the ids together: m_ID is the look point's trigger, m_Number1 and m_Number2 the
    // points to show, m_Number3 the trigger that ends the look.
    row = std::make_shared<RoadEditUnitInfo>();
    row->m_ID = 20;
    row->m_Number1 = 31;
    row->m_Number2 = 32;
    row->m_Number3 = 21;
    Settings("看点触发器")->m_UnitList.push_back(row);
    Trigger(1, "车辆起步", {0.0f, 0.0f, 0.0f});
    entities[20] = &Trigger(20, "看点触发器", {0.0f, 0.0f, 30.0f}).Owner();
    entities[21] = &Trigger(21, "看点结束", {0.0f, 0.0f, 60.0f}).Owner();
    for (const std::int32_t id : {31, 32}) {
      engine::SceneObject& point = engine::SceneObject::Create("point" + std::to_string(id));
      // The points stand at z 10 while the look point triggers at z 30, so they are behind the car
      // and the eye has to turn well past a right angle to face them.
      point.GetTransform().SetPosition({id == 31 ? -3.0f : 3.0f, 1.0f, 10.0f});
      point.SetActive(false);
      entities[id] = &point;
    }
    // Answers id lookups from the entities map and null for an unknown id. The lambda captures
    // this fixture, so the destructor has to clear it; a later call would otherwise use a
    // destroyed object.
    RuntimeContext::GetEntityByID = [this](std::int32_t id, bool) -> engine::SceneObject* {
      const auto found = entities.find(id);
      return found != entities.end() ? found->second : nullptr;
    };
    view = &engine::SceneObject::Create("GodLook");
    view->AddComponent<engine::RawImage>();
    view->SetActive(false);
  }
  ~LookPointTest() override { RuntimeContext::GetEntityByID = nullptr; }

  Subject3RTLogic& Start() {
    // Begin comes first because the logic that holds the view does not exist until the session has
    // started.
    Subject3RTLogic& logic = Begin();
    logic.god_look_view = view;
    return logic;
  }

  engine::Transform* eye = nullptr;
  engine::Camera* eye_camera = nullptr;
  engine::SceneObject* view = nullptr;
  // Shared with the look point's settings, so a test can still change the row before Start and the
  // session sees the change.
  std::shared_ptr<RoadEditUnitInfo> row;
  std::map<std::int32_t, engine::SceneObject*> entities;
};

TEST_F(LookPointTest, StoredViewPosesTheEyeUntilTheEndTriggerClosesIt) {
  // The entry holds its set-up flag, the look point's trigger id, the eye's local position and its
  // Euler angles. The id has to equal 20 for the view to be used.
  Subject3Config::Instance()->points_list->push_back({true, 20, {-0.4f, 1.1f, 0.2f}, {5.0f, -150.0f, 0.0f}});
  Subject3RTLogic& logic = Start();
  EXPECT_TRUE(logic.m_GlobalList.contains(20));
  MoveCar({0.0f, 0.0f, 30.0f});
  ASSERT_EQ(logic.look_unit_info, row.get());
  EXPECT_EQ(logic.lookEndTrigger.Get(), entities[21]->GetComponent<TriggerCheck>());
  EXPECT_TRUE(eye->Owner().ActiveSelf());
  EXPECT_TRUE(view->ActiveSelf());
  EXPECT_TRUE(entities[31]->ActiveSelf() && entities[32]->ActiveSelf());
  EXPECT_FLOAT_EQ(eye_camera->Depth(), Subject3RTLogic::kLookCameraDepth);
  EXPECT_LT((eye->LocalPosition() - engine::Vector3(-0.4f, 1.1f, 0.2f)).Magnitude(), 1e-4f);
  // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
  // above 0.9999 means the two rotations differ by less than about 1.6 degrees.
  EXPECT_GT(
      std::abs(engine::Quaternion::Dot(eye->LocalRotation(), engine::Quaternion::Euler(5.0f, -150.0f, 0.0f))),
      0.9999f);
  // Only the end trigger closes it: the way between leaves it open.
  MoveCar({0.0f, 0.0f, 45.0f});
  EXPECT_TRUE(view->ActiveSelf());
  MoveCar({0.0f, 0.0f, 60.0f});
  EXPECT_EQ(logic.look_unit_info, nullptr);
  EXPECT_FALSE(eye->Owner().ActiveSelf());
  EXPECT_FALSE(view->ActiveSelf());
  EXPECT_FALSE(entities[31]->ActiveSelf() || entities[32]->ActiveSelf());
  // Once per session.
  MoveCar({0.0f, 0.0f, 30.0f});
  EXPECT_EQ(logic.look_unit_info, nullptr);
}

TEST_F(LookPointTest, WithoutAStoredViewTheEyeTurnsToTheLookedAtPoint) {
  // A view stored for another look point, and one stored without its set-up, do not apply.
  Subject3Config::Instance()->points_list->push_back({true, 99, {}, {0.0f, 90.0f, 0.0f}});
  Subject3Config::Instance()->points_list->push_back({false, 20, {}, {0.0f, 90.0f, 0.0f}});
  Start();
  MoveCar({0.0f, 0.0f, 30.0f});
  ASSERT_TRUE(eye->Owner().ActiveSelf());
  // The expected direction is taken from the eye's world position to point 31, the row's first
  // number. Both stored views would turn the eye to 90 degrees, so using either one by mistake
  // would fail the check.
  const engine::Vector3 towards = (entities[31]->GetTransform().Position() - eye->Position()).Normalized();
  EXPECT_GT(engine::Vector3::Dot(eye->Forward(), towards), 0.9999f);
}

// With m_Number4 at 3 the row still becomes current and arms its end trigger, but the eye and the
// view stay off. Reaching the end trigger has to clear the row in this case too.
TEST_F(LookPointTest, RowWithoutViewArmsItsEndButOpensNothing) {
  row->m_Number4 = 3;
  Subject3RTLogic& logic = Start();
  MoveCar({0.0f, 0.0f, 30.0f});
  EXPECT_EQ(logic.look_unit_info, row.get());
  EXPECT_EQ(logic.lookEndTrigger.Get(), entities[21]->GetComponent<TriggerCheck>());
  EXPECT_FALSE(eye->Owner().ActiveSelf());
  EXPECT_FALSE(view->ActiveSelf());
  MoveCar({0.0f, 0.0f, 60.0f});
  EXPECT_EQ(logic.look_unit_info, nullptr);
}

TEST_F(Subject3SessionTest, ReachingTheNextTriggerStopsTheItemAndStartsTheNext) {
  Trigger(1, "车辆起步", {0.0f, 0.0f, 0.0f});
  Trigger(2, "直线行驶", {0.0f, 0.0f, 30.0f});
  Trigger(3, "终点停车", {0.0f, 0.0f, 30.0f});
  Subject3RTLogic& logic = Begin();
  MoveCar({0.0f, 0.0f, 30.0f});
  logic.CheckNextStep();
  // Both regions hold the car: the first in registry order is taken, the other stays.
  ASSERT_EQ(logic.m_ActionList.size(), 2u);
  EXPECT_EQ(logic.CurrentAction()->m_TriggerID, 2);
  EXPECT_TRUE(logic.m_CheckList.contains(3));
  // The car has not moved. One call takes at most one trigger, so the second region holding the
  // car is picked up by the next call.
  logic.CheckNextStep();
  EXPECT_EQ(logic.CurrentAction()->m_TriggerID, 3);
  EXPECT_TRUE(logic.m_CheckList.empty());
}

TEST_F(Subject3SessionTest, SummaryLinesOfTheWholeCourseKinds) {
  Trigger(1, "车辆起步", {0.0f, 0.0f, 0.0f});
  Subject3RTLogic& logic = Begin();
  // A reference to the live configuration: the values set below apply at once to the logic under
  // test.
  NormalConfig& c = *logic.m_NormalConfig;
  c.m_FlameOutMarks = 10;
  c.m_FlameOutErrText = "熄火";
  c.m_MaxSpeed = 60;
  c.m_MaxSpeedErrMarks = 5;
  c.m_LimitLowGear = 1;
  c.m_DisLowGearMarks = 3;
  c.m_DisLowGearText = "低档";
  c.m_MidLineMarks = 100;
  c.m_MidLineErrText = "压中线";
  c.m_SideLineMarks = 10;
  c.m_SideLineErrText = "压边线";
  c.m_RouteErrorMarks = 0;  // off: counted but no line
  c.m_GearSpeed.m_ResetClutchMarks = 2;
  c.m_GearSpeed.m_ResetClutchErrText = "离合";
  // The gear-speed lists run in parallel and are indexed by gear, starting at 0, so entry 1 is
  // second gear. First gear is switched off and must give no line.
  c.m_GearSpeed.m_IsExistGearSpeed = {false, true};
  c.m_GearSpeed.m_GearSpeedMarks = {0, 10};
  c.m_GearSpeed.m_GearSpeedErrText = {"", "二档车速"};
  c.m_MinSpeed = 20;
  c.m_MinSpeedDist = 50;
  c.m_MinSpeedErrMarks = 10;
  // The low-speed line depends on distance and not on a counter: 60 m driven too slowly is past
  // the 50 m allowed, which costs its 10 marks once.
  logic.m_LowSpeedDist = 60.0f;
  logic.SetNormalState(1, 2);
  logic.SetNormalState(4, 1);
  logic.SetNormalState(7, 2);
  logic.SetNormalState(12, 4);
  logic.SetNormalState(13, 4);
  logic.SetNormalState(14, 3);
  logic.SetNormalState(15, 1);
  logic.SetNormalState(20, 5);
  int marks = 0;
  // Some kinds multiply by their count: two stalls at 10 give 20, four centre-line contacts at 100
  // give 400. Side line and gear speed are charged once however high the counter is: 4 and 5 here,
  // yet 10 marks each.
  EXPECT_EQ(logic.GetNormalErrorList(marks),
            (std::vector<std::string>{"熄火 2次：-20", "车速低于20迈 行驶超过50米：-10",
                                      "全程限速60 超速1次：-5", "低档 2次：-6", "压中线 4次：-400",
                                      "压边线：-10", "离合：1次：-2", "二档车速：-10"}));
  // The marks returned are the sum of the printed lines, 463, so text and total have to come from
  // the same rules.
  EXPECT_EQ(marks, 20 + 10 + 5 + 6 + 400 + 10 + 2 + 10);
  // Automatic gearbox: the gear kinds give no line.
  InputMapping::autoClutch = true;
  const auto automatic = logic.GetNormalErrorList(marks);
  EXPECT_EQ(std::count(automatic.begin(), automatic.end(), "低档 2次：-6"), 0);
}

TEST_F(Subject3SessionTest, ExamFailsPastTheFailMarksPracticeNever) {
  Trigger(1, "车辆起步", {0.0f, 0.0f, 0.0f});
  editor->subject_mode = SubjectMode::Exam;
  Subject3RTLogic& logic = Begin();
  EXPECT_FALSE(RuntimeApplication::IsPlaying);  // the light exam comes first
  // Failing needs more than the limit or exactly it, and the steps stay clear of that edge: 6
  // marks are under 11, 12 are over.
  logic.m_NormalConfig->m_FailedMarks = 11;
  logic.ProcessWhenFailed("row", 6, false);
  EXPECT_FALSE(logic.IsFailed());
  // A negative mark gives score back but leaves the deducted total at 6, so it cannot postpone a
  // failure. The remaining score does move: 100 - 6 + 5 - 6 = 93.
  logic.ProcessWhenFailed("row", -5, false);
  EXPECT_EQ(logic.m_DeductMarks, 6);
  logic.ProcessWhenFailed("row", 6, false);
  EXPECT_TRUE(logic.IsFailed());
  EXPECT_EQ(logic.m_LastDeductMarks, 12);
  EXPECT_EQ(logic.user_score_residue, 100 - 6 + 5 - 6);

  editor->subject_mode = SubjectMode::Practice;
  // The logic object is kept across restarts, so the reference taken from Begin stays valid; only
  // its session state starts afresh.
  runtime->Restart();
  logic.m_NormalConfig->m_FailedMarks = 0;
  logic.ProcessWhenFailed("row", 120, false);
  EXPECT_FALSE(logic.IsFailed());
  // 120 marks would leave -20; the getter stops at 0.
  EXPECT_EQ(logic.GetUserScoreResidue(), 0);
}

TEST_F(Subject3SessionTest, EngineStartInGearCountsOncePerStartAndStaysInTheResult) {
  Trigger(1, "车辆起步", {0.0f, 0.0f, 0.0f});
  editor->subject_mode = SubjectMode::Exam;
  Subject3RTLogic& logic = Begin();
  RuntimeApplication::IsPlaying = true;
  // At 150 the first start in gear, worth 100, leaves the exam running and the second, making 200,
  // ends it.
  logic.m_NormalConfig->m_FailedMarks = 150;
  // Gear and button are set before the power comes on, so the first frame that sees the engine
  // running also sees it started in gear.
  Gear(3);
  holder->startEngineInput = true;
  Engine(true);
  for (int frame = 0; frame < 10; ++frame) logic.Run();  // the button stays pressed
  EXPECT_EQ(logic.m_DeductMarks, 100);
  EXPECT_EQ(logic.GearStartCount(), 1);
  EXPECT_FALSE(logic.IsFailed());
  // Button released, engine off and one frame run in that state: the logic has to see this break
  // before another start can count.
  holder->startEngineInput = false;
  Engine(false);
  logic.Run();
  holder->startEngineInput = true;
  Engine(true);
  logic.Run();
  EXPECT_EQ(logic.GearStartCount(), 2);
  EXPECT_TRUE(logic.IsFailed());
  EXPECT_TRUE(logic.m_Complete);
  int marks = 0;
  const auto lines = logic.GetNormalErrorList(marks);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "带档打火 2次：-200");
  EXPECT_EQ(marks, 200);
}

TEST_F(Subject3SessionTest, StallKindsFollowTheItemAndDistance) {
  Trigger(1, "车辆起步", {0.0f, 0.0f, 0.0f});
  Subject3RTLogic& logic = Begin();
  logic.m_NormalConfig->m_StartingFlameOutMarks = 10;
  logic.m_NormalConfig->m_FlameOutMarks = 10;
  // A stall is the change from running to stopped between two frames, so each state needs its own
  // Run to be noticed.
  const auto stall = [&] {
    Engine(true);
    logic.Run();
    Engine(false);
    logic.Run();
  };
  stall();
  // Counter 0 is the stall during the start item with no distance driven. After 6 m the same stall
  // goes to counter 1, the general kind.
  EXPECT_EQ(logic.m_NormalState[0], 1);
  logic.total_drive_dis = 6.0f;
  stall();
  EXPECT_EQ(logic.m_NormalState[1], 1);
}

TEST_F(Subject3SessionTest, EngineSpeedCountsOncePerEpisode) {
  Trigger(1, "车辆起步", {0.0f, 0.0f, 0.0f});
  Subject3RTLogic& logic = Begin();
  logic.m_NormalConfig->m_MaxRPM = 3000;
  logic.m_NormalConfig->m_MaxRpmErrMarks = 5;
  Engine(true);
  logic.Run();
  drivetrain->engine_inout.rpm = 4000.0f;
  // Twenty frames above 3000 are one episode and one count. Dropping to 1000 for a frame ends it,
  // so the next rise counts again.
  for (int i = 0; i < 20; ++i) logic.Run();
  EXPECT_EQ(logic.m_NormalState[2], 1);
  drivetrain->engine_inout.rpm = 1000.0f;
  logic.Run();
  drivetrain->engine_inout.rpm = 4000.0f;
  logic.Run();
  EXPECT_EQ(logic.m_NormalState[2], 2);
}

TEST_F(Subject3SessionTest, IndicatorOnTooLongCountsOncePerEpisode) {
  Trigger(1, "车辆起步", {0.0f, 0.0f, 0.0f});
  Subject3RTLogic& logic = Begin();
  logic.m_NormalConfig->m_TurnLight.m_MaxTime = 3;
  logic.m_NormalConfig->m_TurnLight.m_MaxTimeErrMarks = 10;
  const auto seconds = [&](float s) {
    // Advances the clock in steps of 0.02 seconds, with a half added so the division rounds to the
    // nearest step: 2.5 seconds are 125 steps. The check follows each step, as it measures the
    // time the lamp has been on.
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) {
      world_.Step();
      logic.CheckTurnLight();
    }
  };
  lamps->states.turnLeftLightsOn = true;
  seconds(2.5f);
  EXPECT_EQ(logic.m_NormalState[9], 0);
  // The lamp has now been on for 12.5 seconds, more than four times the limit of 3, and still
  // counts once.
  seconds(10.0f);
  EXPECT_EQ(logic.m_NormalState[9], 1);  // left on: one count
  lamps->states.turnLeftLightsOn = false;
  seconds(1.0f);
  lamps->states.turnLeftLightsOn = true;  // switched on again: a new episode
  seconds(4.0f);
  EXPECT_EQ(logic.m_NormalState[9], 2);
}

TEST_F(Subject3SessionTest, CentreLineCountsOncePerContactUnlessSignalled) {
  Trigger(1, "车辆起步", {0.0f, 0.0f, -50.0f});
  Trigger(2, "道路中线", {0.0f, 0.0f, 20.0f}, {2.0f, 2.0f, 10.0f});
  Subject3RTLogic& logic = Begin();
  logic.m_NormalConfig->m_MidLineMarks = 100;
  logic.m_NormalConfig->m_TurnLight.m_MinTime = 3;
  // Three checks inside the region are one contact. The car has to leave, as it does at z 0 below,
  // before touching the line can count again.
  for (const float z : {20.0f, 21.0f, 22.0f}) {
    MoveCar({0.0f, 0.0f, z});
    logic.CheckCompactMidLine();
  }
  EXPECT_EQ(logic.m_NormalState[12], 1);
  MoveCar({0.0f, 0.0f, 0.0f});
  logic.CheckCompactMidLine();
  // 3.5 seconds of left indicator exceed the minimum of 3, so this new contact is a signalled
  // crossing and the counter stays at 1.
  logic.m_LeftLightTime = 3.5f;  // the indicator has been on long enough
  MoveCar({0.0f, 0.0f, 20.0f});
  logic.CheckCompactMidLine();
  EXPECT_EQ(logic.m_NormalState[12], 1);
}

TEST_F(Subject3SessionTest, SideLineContactsCountTenMetresApart) {
  Trigger(1, "车辆起步", {0.0f, 0.0f, -50.0f});
  Trigger(2, "道路边线", {0.0f, 0.0f, 50.0f}, {2.0f, 2.0f, 100.0f});
  Subject3RTLogic& logic = Begin();
  logic.m_NormalConfig->m_SideLineMarks = 10;
  MoveCar({0.0f, 0.0f, 10.0f});
  logic.CheckCompactSideLine();
  MoveCar({0.0f, 0.0f, 15.0f});
  logic.CheckCompactSideLine();
  EXPECT_EQ(logic.m_NormalState[13], 1);
  // The car never leaves the line, so the second count comes from distance alone. At z 15 it is 5
  // m past the counted contact, too close; at z 27 it is 17 m past it.
  MoveCar({0.0f, 0.0f, 27.0f});
  logic.CheckCompactSideLine();
  EXPECT_EQ(logic.m_NormalState[13], 2);
}

TEST_F(Subject3SessionTest, CompletionShowsNotDoneItemsAndFailedExamLocksTheCar) {
  Trigger(1, "车辆起步", {0.0f, 0.0f, 0.0f});
  Trigger(2, "直线行驶", {0.0f, 0.0f, 40.0f});
  Trigger(3, "路口左转", {0.0f, 0.0f, 50.0f});
  Trigger(4, "靠边停车", {0.0f, 0.0f, 60.0f});
  Subject3RTLogic& logic = Begin();
  // Marks every step of the start item as passed, so that its errors do not mix with the lines for
  // items not done.
  logic.m_ActionList.front()->m_CurState.assign(logic.m_ActionList.front()->m_CurState.size(),
                                                Subject3ActionNormal::OPERATE_SUCCESS);
  int marks = 0;
  const std::string text = logic.GetCombinedError(marks, true);
  EXPECT_NE(text.find("直线行驶:  未进行  -100 \n路口左转:  未进行  -100 \n靠边停车:  未进行  -100 \n"),
            std::string::npos)
      << text;
  // Three items not done cost 100 each. The bound is open upwards because whole-course errors may
  // add to the 300.
  EXPECT_GE(marks, 300);
  logic.FinalOnComplete();
  // isVIew turning false is the sign that the result was shown. The failed exam below completes
  // too but leaves it true.
  EXPECT_TRUE(logic.m_Complete);
  EXPECT_FALSE(logic.isVIew);
  EXPECT_EQ(logic.user_score_residue, 0);  // not 100 less 300 and more
  EXPECT_EQ(logic.GetUserScoreResidue(), 0);
  EXPECT_FALSE(facade->StateEngine());
  EXPECT_EQ(holder->brake, 1.0f);  // the car is held

  // A restart re-arms the result; a failed exam ends without one.
  editor->subject_mode = SubjectMode::Exam;
  runtime->Restart();
  EXPECT_TRUE(logic.isVIew);
  logic.FinalOnFailed();
  EXPECT_TRUE(logic.m_Complete);
  EXPECT_TRUE(logic.isVIew);
}

TEST_F(Subject3SessionTest, SceneGlueFillsTheSessionHooks) {
  Subject3Scene::FillSessionHooks();
  SessionHooks& hooks = SessionHooks::Current();
  EXPECT_TRUE(hooks.Subject3Live());
  // The runtime is live but has no logic before the first restart, and the hook answers 0 in that
  // case; a started session would begin at 100.
  EXPECT_EQ(hooks.Subject3ScoreResidue(), 0);  // no session yet
  Trigger(1, "车辆起步", {0.0f, 0.0f, 0.0f});
  RuntimeApplication::IsPlaying = true;
  hooks.RestartSubject3();
  ASSERT_NE(runtime->Logic(), nullptr);
  runtime->Logic()->ProcessWhenFailed("", 30, true);
  EXPECT_EQ(hooks.Subject3ScoreResidue(), 70);
  const auto groups = hooks.Subject3Groups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups.front().name, "车辆起步");
  // The hooks look the session up on each call, so after its object is destroyed they answer false
  // and an empty list without being refilled.
  engine::Object::DestroyImmediate(host);
  EXPECT_FALSE(hooks.Subject3Live());
  EXPECT_TRUE(hooks.Subject3Groups().empty());
  // The hooks are process-wide and outlast this test, so they are emptied by hand.
  hooks.subject3_live = nullptr;
  hooks.restart_subject3 = nullptr;
  hooks.subject3_score_residue = nullptr;
  hooks.subject3_groups = nullptr;
}

}  // namespace
