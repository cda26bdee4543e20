#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "persistence/teaching/SpeechUtility.h"
#include "scene/ConditionCheck.h"
#include "subject3/ItemSession.h"
#include "subject3/NormalConfig.h"
#include "subject3/RightLine.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/S3MissionSwitcher.h"
#include "subject3/Subject3ActionCrossTurn.h"
#include "subject3/Subject3ActionMetting.h"
#include "subject3/Subject3ActionRegionLimit.h"
#include "subject3/Subject3ActionTurnLight.h"
#include "subject3/testing/ItemsRig.h"
#include "vehicle/InputMapping.h"

namespace {

using itemstest::RowSpec;

constexpr float kPass = Subject3ActionNormal::OPERATE_SUCCESS;
constexpr float kFail = Subject3ActionNormal::OPERATE_FAILED;

// Gear indices of the car: 1 neutral, 2 first, 3 second, 4 third.
constexpr int kSecond = 3;
constexpr int kThird = 4;

/// Item triggers at the origin; the brake trigger 30 m and the speed trigger 20 m ahead.
constexpr int kItemId = 10;
constexpr int kBrakeId = 50;
constexpr int kSpeedId = 60;
constexpr float kBrakeZ = 30.0f;
constexpr float kSpeedZ = 20.0f;

class RegionItems : public itemstest::ItemsRig {
 protected:
  /// The session with an item trigger named type_name, its brake trigger rows (keyed to the
  /// item), optional speed-trigger rows and the given assist triggers placed first.
  /// Later calls in the same test only replace the trigger rows and reset the course
  /// settings and counts, so that a table of cases builds one new item per case.
  void Layout(const std::string& type_name, const std::vector<RowSpec>& brake_rows,
              const std::vector<RowSpec>& speed_rows = {}, bool exam = false) {
    if (laid_out_) {
      Key(Group("刹车触发器", brake_rows), kBrakeId);
      if (speed_rows.empty()) {
        runtime->m_FileConfigList.erase("车速触发器");
      } else {
        Key(Group("车速触发器", speed_rows), kSpeedId);
      }
      logic->m_NormalState.fill(0);
      Course();
      Indicators(false, false);
      Brake(0.0f);
      Horn(false);
      Gear(kSecond);
      return;
    }
    laid_out_ = true;
    SetUpSession(exam);
    Trigger(kItemId, type_name, {0.0f, 0.0f, 0.0f}, {7.0f, 2.0f, 2.0f});
    Trigger(kBrakeId, "刹车触发器", {0.0f, 0.0f, kBrakeZ}, {7.0f, 2.0f, 2.0f});
    Trigger(kSpeedId, "车速触发器", {0.0f, 0.0f, kSpeedZ}, {7.0f, 2.0f, 2.0f});
    Key(Group("刹车触发器", brake_rows), kBrakeId);
    if (!speed_rows.empty()) Key(Group("车速触发器", speed_rows), kSpeedId);
    PlaceAssists();
    Start();
    // A practice restart switches the engine off.
    Engine(true);
    Course();
  }

  /// Whole-course settings the region items read: horn required and a 30 km/h limit at every
  /// region, item distance 40 m, route errors deducted.
  void Course(bool horn = true, bool limit = true, float distance = 40.0f, bool dont_wait = false) {
    NormalConfig& c = *logic->m_NormalConfig;
    c.m_NeedCarHorn.assign(7, horn);
    c.m_RegionSpeed.m_IsEnable.assign(7, limit);
    c.m_RegionSpeed.m_RegionMaxSpeed.assign(7, 30);
    c.m_DontWaitDis.assign(12, dont_wait);
    c.m_MaxDistance.assign(12, static_cast<std::uint32_t>(distance));
    c.m_OverDistTextFailed.assign(12, 0);
    c.m_OverDistTextSucceed.assign(12, 0);
    c.m_RouteErrorMarks = 100;
    c.m_TurnLight.m_MinTime = 3;
  }

  /// The first row of a group names the item trigger and its own trigger; the rows carry no
  /// texts, so the items show their own.
  static void Key(const std::shared_ptr<RoadEditSubject>& group, int trigger_id) {
    for (const auto& row : group->m_UnitList) row->m_TipSpeech = 0;
    if (group->m_UnitList.empty()) return;
    group->m_UnitList.front()->m_SubjectID = kItemId;
    group->m_UnitList.front()->m_ID = trigger_id;
  }

  virtual void PlaceAssists() {}

  /// Braking 10 marks within 30 m, horn 5 marks within 10 m, no stop.
  static std::vector<RowSpec> BrakeAndHorn() {
    return {RowSpec{.on = 1, .n1 = 30, .marks = 10}, RowSpec{.on = 1, .n1 = 10, .marks = 5},
            RowSpec{.on = 0, .marks = 0}};
  }

  void Brake(float input) { holder->brakeInput = input; }
  void Horn(bool on) { holder->horn = on; }
  static float At(const Subject3ActionNormal& item, int index) {
    return item.m_CurState.at(static_cast<std::size_t>(index));
  }
  int NormalErrors(int kind) const { return logic->m_NormalState.at(static_cast<std::size_t>(kind)); }

 private:
  bool laid_out_ = false;
};

TEST_F(RegionItems, CrosswalkRowsCarryTheirTextsAndActiveFlags) {
  Layout("人行横道", BrakeAndHorn(), {RowSpec{.on = 1, .n1 = 5, .n2 = 2, .marks = 10}, RowSpec{.on = 0}});
  auto& item = Item<Subject3ActionRegionLimit>(kItemId);
  const S3MissionInfo& info = *item.mission_info;
  // The six rows, then the checklist's completion row.
  EXPECT_EQ(info.m_TextList,
            (std::vector<std::string>{"接近人行横道刹车减速", "接近人行横道按喇叭鸣笛",
                                      "接近人行横道减速停车", "接近人行横道不能超过XX档",
                                      "大于0档车速不得低于0迈", "车速不得超过30迈", "完成"}));
  EXPECT_EQ(info.m_ErrorList[0], "接近人行横道必需刹车减速");
  EXPECT_EQ(info.m_ErrorList[3], "接近人行横道行驶中超过了2档");
  EXPECT_EQ(info.m_ErrorList[5], "车速超过了30迈");
  EXPECT_EQ(info.m_ActiveList, (std::vector<bool>{true, true, false, true, false, true, true}));
  // The stop and the minimum speed are off: passed and skipped, the others open.
  EXPECT_EQ(item.m_CurState, (std::vector<float>{0.0f, 0.0f, kPass, 0.0f, kPass, 0.0f}));
  EXPECT_EQ(item.STEP_SKIPD_NUM, 2);
  EXPECT_TRUE(item.NeedBrake());
  // A text given on the trigger's row replaces the item's own.
  runtime->GetConfigByName("刹车触发器")->m_UnitList[1]->m_TipSpeech =
      SpeechUtility::RecordSpeech(200201, "前方人行横道请鸣笛", "");
  EXPECT_EQ(Item<Subject3ActionRegionLimit>(kItemId).mission_info->m_TextList[1], "前方人行横道请鸣笛");
}

TEST_F(RegionItems, BrakingCountsByPedalSpeedAndRange) {
  Layout("人行横道", BrakeAndHorn());
  struct Case {
    float input;
    float kmh;
    float car_z;
    bool counts;
  };
  // Front point 2 m ahead of the car: z 5 is 23 m before the trigger, z -20 is 48 m.
  for (const Case c :
       {Case{0.3f, 8.0f, 5.0f, true}, Case{0.08f, 12.0f, 5.0f, false}, Case{0.12f, 12.0f, 5.0f, true},
        Case{0.05f, 5.0f, 5.0f, false}, Case{0.3f, 8.0f, -20.0f, false}}) {
    SCOPED_TRACE(testing::Message() << c.input << " at " << c.kmh << " km/h, z " << c.car_z);
    auto& item = Item<Subject3ActionRegionLimit>(kItemId);
    Place(0.0f, c.car_z);
    SpeedKmh(c.kmh);
    Brake(c.input);
    Tick(item);
    EXPECT_EQ(At(item, item.MAX_BRAKE_DIST), c.counts ? kPass : 0.0f);
    Brake(0.0f);
  }
}

TEST_F(RegionItems, ExamChargesEachCheckOnceFromTheBrakeTriggerToTheItemEnd) {
  Layout("人行横道", BrakeAndHorn(), {}, /*exam=*/true);
  auto& item = Item<Subject3ActionRegionLimit>(kItemId);
  Place(0.0f, kBrakeZ);
  SpeedKmh(10.0f);
  for (int i = 0; i < 10; ++i) Tick(item);
  EXPECT_EQ(At(item, item.MAX_BRAKE_DIST), kFail);
  EXPECT_EQ(At(item, item.NEED_CAR_HORN), kFail);
  EXPECT_EQ(logic->m_DeductMarks, 15);
  // Past the item distance: the end closes the rows and takes the marks once.
  for (int i = 0; i < 45 && !item.m_Completed; ++i) Tick(item, 1.0f);
  EXPECT_TRUE(item.m_Completed);
  EXPECT_EQ(logic->m_DeductMarks, 15);
  EXPECT_EQ(item.GetErrorList(false),
            (std::vector<std::string>{"接近人行横道必需刹车减速  -10", "接近人行横道必需鸣笛  -5"}));
}

TEST_F(RegionItems, StopIsRequiredOnlyWithMarksAndPassesStandingOnTheBrake) {
  struct Case {
    int stop_marks;
    float input;
    float kmh;
    float expect;
  };
  for (const Case c : {Case{10, 0.1f, 0.1f, kPass}, Case{10, 0.1f, 1.0f, 0.0f}, Case{10, 0.03f, 0.1f, 0.0f},
                       Case{0, 0.1f, 0.1f, kPass}}) {
    SCOPED_TRACE(testing::Message() << c.stop_marks << " marks, " << c.input << " at " << c.kmh);
    Layout("人行横道", {RowSpec{.on = 1, .n1 = 30, .marks = 10}, RowSpec{.on = 0},
                        RowSpec{.on = 1, .marks = c.stop_marks}});
    auto& item = Item<Subject3ActionRegionLimit>(kItemId);
    // A required stop replaces braking; without marks braking is judged instead.
    EXPECT_EQ(item.m_Approach.m_IsNeedStopCar, c.stop_marks > 0);
    EXPECT_EQ(item.mission_info->m_ActiveList[2], c.stop_marks > 0);
    Place(0.0f, 5.0f);
    SpeedKmh(c.kmh);
    Brake(c.input);
    Tick(item);
    EXPECT_EQ(At(item, item.NEED_STOP_CAR), c.expect);
    Brake(0.0f);
  }
}

TEST_F(RegionItems, HornRangeAndTheCourseHornSetting) {
  struct Case {
    int horn_distance;
    bool course_horn;
    float car_z;
    float expect;
  };
  for (const Case c : {Case{10, true, 5.0f, 0.0f}, Case{10, true, 20.0f, kPass}, Case{0, true, -20.0f, kPass},
                       Case{10, false, 20.0f, kPass}}) {
    SCOPED_TRACE(testing::Message() << "horn within " << c.horn_distance << ", course " << c.course_horn);
    Layout("人行横道", {RowSpec{.on = 1, .n1 = 30, .marks = 10},
                        RowSpec{.on = 1, .n1 = c.horn_distance, .marks = 5}, RowSpec{.on = 0}});
    Course(c.course_horn);
    auto& item = Item<Subject3ActionRegionLimit>(kItemId);
    EXPECT_EQ(item.mission_info->m_ActiveList[1], c.course_horn);
    Place(0.0f, c.car_z);
    Horn(true);
    Tick(item);
    Horn(false);
    EXPECT_EQ(At(item, item.NEED_CAR_HORN), c.expect);
  }
}

TEST_F(RegionItems, GearAboveTheLimitFailsASecondLaterEvenAfterShiftingDown) {
  Layout("人行横道", BrakeAndHorn(), {RowSpec{.on = 1, .n1 = 5, .n2 = 2, .marks = 10}, RowSpec{.on = 0}});
  auto& item = Item<Subject3ActionRegionLimit>(kItemId);
  Place(0.0f, 2.0f);
  SpeedKmh(15.0f);
  Gear(kSecond);
  Tick(item, 6.0f);
  Gear(kThird);
  RunFor(item, 0.5f);
  Gear(kSecond);
  EXPECT_EQ(At(item, item.MAX_GEAR_LIMIT), 0.0f);
  RunFor(item, 0.6f);
  EXPECT_EQ(At(item, item.MAX_GEAR_LIMIT), kFail);
}

TEST_F(RegionItems, MinimumSpeedFailureTakesTheGearRowOnlyWhenItsLimitIsOn) {
  for (const bool gear_limit : {true, false}) {
    SCOPED_TRACE(gear_limit ? "gear limit on" : "gear limit off");
    Layout("人行横道", BrakeAndHorn(),
           {RowSpec{.on = gear_limit ? 1 : 0, .n1 = 5, .n2 = 4, .marks = 10},
            RowSpec{.on = 1, .n1 = 2, .n2 = 20, .marks = 10}});
    auto& item = Item<Subject3ActionRegionLimit>(kItemId);
    Place(0.0f, 2.0f);
    Gear(kThird);
    SpeedKmh(15.0f);
    Tick(item, 6.0f);
    EXPECT_EQ(At(item, item.MIN_SPEED_LIMIT), kFail);
    EXPECT_EQ(At(item, item.MAX_GEAR_LIMIT), gear_limit ? kFail : kPass);
  }
}

TEST_F(RegionItems, GearStretchThatHeldPassesAtTheSpeedTrigger) {
  Layout("人行横道", BrakeAndHorn(), {RowSpec{.on = 1, .n1 = 5, .n2 = 2, .marks = 10}, RowSpec{.on = 0}});
  auto& item = Item<Subject3ActionRegionLimit>(kItemId);
  Place(0.0f, 2.0f);
  SpeedKmh(15.0f);
  Gear(kSecond);
  Tick(item, 6.0f);
  Place(0.0f, kSpeedZ);
  Tick(item);
  EXPECT_EQ(At(item, item.MAX_GEAR_LIMIT), kPass);
  EXPECT_TRUE(item.m_Gear.m_SpeedTriggered);
}

TEST_F(RegionItems, RegionSpeedFailsOnceAndStaysFailed) {
  Layout("人行横道", BrakeAndHorn(), {}, /*exam=*/true);
  auto& item = Item<Subject3ActionRegionLimit>(kItemId);
  Place(0.0f, -20.0f);
  SpeedKmh(35.0f);
  Tick(item);
  SpeedKmh(20.0f);
  Tick(item);
  Tick(item);
  EXPECT_EQ(At(item, item.REGION_SPEED_MAX), kFail);
  // The region speed row takes the braking marks.
  EXPECT_EQ(logic->m_DeductMarks, 10);
}

TEST_F(RegionItems, AutomaticGearboxShowsNoGearRowsAndStillEndsEarly) {
  InputMapping::autoClutch = true;
  Layout("人行横道", {RowSpec{.on = 1, .n1 = 30, .marks = 10}, RowSpec{.on = 0}, RowSpec{.on = 0}},
         {RowSpec{.on = 1, .n1 = 5, .n2 = 2, .marks = 10}, RowSpec{.on = 1, .n1 = 2, .n2 = 20}});
  InputMapping::autoClutch = true;
  Course(/*horn=*/false, /*limit=*/false, 100.0f, /*dont_wait=*/true);
  auto& item = Item<Subject3ActionRegionLimit>(kItemId);
  EXPECT_FALSE(item.mission_info->m_ActiveList[3]);
  EXPECT_FALSE(item.mission_info->m_ActiveList[4]);
  EXPECT_EQ(ItemSession::ActiveCount(*list), 1);
  Place(0.0f, 5.0f);
  SpeedKmh(8.0f);
  Brake(0.3f);
  Tick(item);
  Brake(0.0f);
  EXPECT_EQ(At(item, item.MAX_BRAKE_DIST), kPass);
  // Every shown row decided: the item ends about a second later, long before its 100 m.
  RunFor(item, 3.0f);
  EXPECT_TRUE(item.m_Completed);
  EXPECT_LT(item.m_RunDistance, 1.0f);
}

TEST_F(RegionItems, InsideARandomSegmentOnlyTheSpeedLimitIsJudged) {
  Layout("人行横道", BrakeAndHorn(), {RowSpec{.on = 1, .n1 = 5, .n2 = 2, .marks = 10}, RowSpec{.on = 0}});
  logic->m_RandomRoadIndex = 0;
  auto& item = Item<Subject3ActionRegionLimit>(kItemId);
  EXPECT_FALSE(item.NeedBrake());
  EXPECT_FALSE(item.m_Gear.Bound());
  EXPECT_EQ(item.mission_info->m_ActiveList,
            (std::vector<bool>{false, false, false, false, false, true, true}));
  EXPECT_EQ(item.m_CurState, (std::vector<float>{kPass, kPass, kPass, kPass, kPass, 0.0f}));
  logic->m_RandomRoadIndex = -1;
}

class StraightRoute : public RegionItems {
 protected:
  void PlaceAssists() override {
    Trigger(70, "路口左转开始", {-4.0f, 0.0f, 40.0f}, {3.0f, 2.0f, 2.0f});
    Trigger(71, "路口直行开始", {4.0f, 0.0f, 40.0f}, {3.0f, 2.0f, 2.0f});
    Trigger(72, "道路封口触发器", {4.0f, 0.0f, 60.0f}, {3.0f, 2.0f, 2.0f});
  }
};

TEST_F(StraightRoute, TurnStartsCountOnceAndAClosureAfterTheStraightStartCounts) {
  Layout("路口直行", BrakeAndHorn());
  auto& item = Item<Subject3ActionRegionLimit>(kItemId);
  struct Step {
    float x;
    float z;
    int errors;
  };
  // Into the left-turn start, staying, out and straight back in: one error; then the
  // straight start and the closure after it: a second.
  for (const Step s :
       {Step{-4.0f, 40.0f, 1}, Step{-4.0f, 40.0f, 1}, Step{-4.0f, 30.0f, 1}, Step{-4.0f, 40.0f, 1},
        Step{4.0f, 40.0f, 1}, Step{4.0f, 60.0f, 2}, Step{4.0f, 60.0f, 2}}) {
    Place(s.x, s.z);
    Tick(item);
    EXPECT_EQ(NormalErrors(14), s.errors) << s.x << ", " << s.z;
  }
}

/// A left turn: the stop line (brake trigger) 30 m ahead, the crossing's start triggers 10 m
/// beyond it, a road closure 20 m beyond.
class CrossTurn : public RegionItems {
 protected:
  void PlaceAssists() override {
    Trigger(71, "路口左转开始", {-4.0f, 0.0f, 40.0f}, {3.0f, 2.0f, 2.0f});
    Trigger(72, "路口直行开始", {4.0f, 0.0f, 40.0f}, {3.0f, 2.0f, 2.0f});
    Trigger(73, "道路封口触发器", {-4.0f, 0.0f, 60.0f}, {3.0f, 2.0f, 2.0f});
  }
  Subject3ActionCrossTurn& LeftTurn(bool exam = false) {
    texts = {SpeechUtility::RecordSpeech(200101, "左转开灯", ""),
             SpeechUtility::RecordSpeech(200102, "左转未开灯", ""),
             SpeechUtility::RecordSpeech(200103, "开灯时间不足", ""),
             SpeechUtility::RecordSpeech(200104, "未按路线行驶", "")};
    Layout("路口左转", {RowSpec{.on = 1, .n1 = 30, .marks = 10}, RowSpec{.on = 0}, RowSpec{.on = 0}},
           {RowSpec{.on = 1, .n1 = 5, .n2 = 2, .marks = 10}, RowSpec{.on = 0}}, exam);
    auto group = Group("路口左转",
                       {RowSpec{.on = 1, .marks = 10, .err_speech = texts[1], .tip_speech = texts[0]},
                        RowSpec{.on = 1, .marks = 10, .err_speech = texts[2]},
                        RowSpec{.on = 1, .marks = 10, .err_speech = texts[3]}, RowSpec{.on = 1, .n1 = 60}});
    group->m_UnitList.front()->m_ID = kItemId;
    return Item<Subject3ActionCrossTurn>(kItemId);
  }
  std::vector<int> texts;
};

TEST_F(CrossTurn, OwnRowsComeFromTheItemGroup) {
  auto& item = LeftTurn();
  EXPECT_FLOAT_EQ(item.m_MaxDistance, 60.0f);
  EXPECT_FALSE(item.m_DontWaitDis);
  const S3MissionInfo& info = *item.mission_info;
  EXPECT_EQ(info.m_TextList[1], "左转开灯");
  EXPECT_EQ(info.speechIDC[1], texts[0]);
  EXPECT_EQ(info.m_ErrorList[1], "左转未开灯");
  EXPECT_EQ(info.m_TextList[3], "左转项目刹车减速");
  EXPECT_EQ(info.m_ErrorList[0], "左转项目行驶中超过了2档");
  EXPECT_EQ(info.m_ErrorList[8], "车速超过了30迈");
  // The minimum speed, horn and stop are off; nothing else is skipped.
  EXPECT_EQ(item.STEP_SKIPD_NUM, 3);
}

TEST_F(CrossTurn, IndicatorBeforeTheStopLine) {
  struct Case {
    bool left;
    float seconds_on;
    float light;
    float light_time;
  };
  // Kept on 4 s of a 3 s minimum passes both; off after 2 s fails the time; the right
  // indicator does not count, so the stop line fails both.
  for (const Case c :
       {Case{true, 4.0f, kPass, kPass}, Case{true, 2.0f, kPass, kFail}, Case{false, 4.0f, kFail, kFail}}) {
    SCOPED_TRACE(testing::Message() << (c.left ? "left" : "right") << " for " << c.seconds_on << " s");
    auto& item = LeftTurn();
    Place(0.0f, -10.0f);
    SpeedKmh(10.0f);
    Indicators(c.left, !c.left);
    RunFor(item, c.seconds_on);
    Indicators(false, false);
    Tick(item);
    Place(0.0f, kBrakeZ);
    Tick(item);
    EXPECT_TRUE(item.stopline_passed);
    EXPECT_EQ(At(item, item.TURN_LIGHT), c.light);
    EXPECT_EQ(At(item, item.TURN_LIGHT_TIME), c.light_time);
  }
}

TEST_F(CrossTurn, GearLimitStillOpenFailsAtTheStopLineAndStaysFailedAtTheEnd) {
  auto& item = LeftTurn();
  Place(0.0f, 2.0f);
  SpeedKmh(10.0f);
  Gear(kSecond);
  Tick(item, 6.0f);
  Place(0.0f, kBrakeZ);
  Tick(item);
  EXPECT_EQ(At(item, item.MAX_GEAR_LIMIT), kFail);
  for (int i = 0; i < 70 && !item.m_Completed; ++i) Tick(item, 1.0f);
  EXPECT_TRUE(item.m_Completed);
  EXPECT_EQ(At(item, item.MAX_GEAR_LIMIT), kFail);
}

TEST_F(CrossTurn, OwnRouteAfterTheStopLine) {
  struct Step {
    float x;
    float z;
  };
  struct Case {
    const char* name;
    std::vector<Step> path;
    float route;
    int errors;
  };
  const std::vector<Case> cases = {
      {"straight start first", {{4.0f, 40.0f}}, kFail, 1},
      {"own start, then the straight start", {{-4.0f, 40.0f}, {0.0f, 45.0f}, {4.0f, 40.0f}}, 0.0f, 0},
      {"own start, then the closure", {{-4.0f, 40.0f}, {-4.0f, 50.0f}, {-4.0f, 60.0f}}, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& item = LeftTurn();
    Indicators(true, false);
    Place(0.0f, kBrakeZ);
    SpeedKmh(10.0f);
    Tick(item);
    for (const Step s : c.path) {
      Place(s.x, s.z);
      Tick(item);
    }
    EXPECT_EQ(At(item, item.NEED_INSIDE_TURN), c.route);
    EXPECT_EQ(NormalErrors(14), c.errors);
  }
}

/// Meeting: the right side line 1.2 m right of the car's lane centre (its near face).
class Meeting : public RegionItems {
 protected:
  void PlaceAssists() override { Trigger(80, "道路边线", {1.3f, 0.0f, 50.0f}, {0.2f, 2.0f, 200.0f}); }
  /// Keep by distance or by number, 30 cm over 10 m to 40 m.
  Subject3ActionMetting& Build(bool by_distance, bool meeting_brakes = true) {
    Layout("会车项目", BrakeAndHorn());
    NormalConfig& c = *logic->m_NormalConfig;
    c.m_MettingNeedBrake = meeting_brakes;
    const auto row = [](int on, int n1, int n2, int marks) {
      auto r = std::make_shared<RoadEditUnitInfo>();
      r->m_Number0 = on;
      r->m_Number1 = n1;
      r->m_Number2 = n2;
      r->m_DeductMarks = marks;
      return r;
    };
    c.m_SideLineList = {row(1, 30, 0, 10), row(by_distance ? 1 : 0, 10, 30, 10), row(1, 10, 30, 10)};
    return Item<Subject3ActionMetting>(kItemId);
  }
  /// The car's x for a gap of gap_cm between its right wheels and the line.
  static float XForGap(float gap_cm) { return 1.2f - 0.8f - (gap_cm + 12.5f) / 100.0f; }
};

TEST_F(Meeting, WheelGapToTheRightLine) {
  Build(true);
  Place(0.0f, 20.0f);
  world_.Step();
  const ConditionCheck* line =
      RightLine::Nearest(logic->m_AssistList, {0.0f, 0.0f, 20.0f}, {1.0f, 0.0f, 0.0f});
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(RightLine::GapCm(*line, *facade, Subject3ActionMetting::kWheelOffsetCm), 27.5f, 0.01f);
}

TEST_F(Meeting, KeepingCloseToTheLine) {
  struct Case {
    bool by_distance;
    std::vector<float> gaps;  // at z = 5, 15, 25, 35, 41
    float expect;
  };
  const std::vector<Case> cases = {
      {true, {50.0f, 20.0f, 35.0f, 20.0f, 20.0f}, kFail},  // 35 cm inside the stretch
      {true, {50.0f, 20.0f, 20.0f, 20.0f, 20.0f}, kPass},  // passes at 40 m
      {false, {50.0f, 50.0f, 28.0f, 50.0f, 50.0f}, kPass},
      {false, {50.0f, 35.0f, 35.0f, 35.0f, 35.0f}, kFail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.by_distance ? "by distance " : "by number ") << c.gaps[2]);
    auto& item = Build(c.by_distance);
    const int index = c.by_distance ? item.SIDELINE_KEEP_DIST : item.SIDELINE_KEEP_NUM;
    SpeedKmh(10.0f);
    const float zs[] = {5.0f, 15.0f, 25.0f, 35.0f, 41.0f};
    for (std::size_t i = 0; i < c.gaps.size(); ++i) {
      Place(XForGap(c.gaps[i]), zs[i]);
      Tick(item);
    }
    EXPECT_EQ(At(item, index), c.expect);
    // The other mode is off: passed from the start.
    EXPECT_EQ(At(item, c.by_distance ? item.SIDELINE_KEEP_NUM : item.SIDELINE_KEEP_DIST), kPass);
  }
}

TEST_F(Meeting, WithoutBrakingAskedTheApproachPassesAndTheSpeedTextHasAFullWidthComma) {
  auto& item = Build(true, /*meeting_brakes=*/false);
  EXPECT_EQ(At(item, item.MAX_BRAKE_DIST), kPass);
  EXPECT_EQ(At(item, item.NEED_CAR_HORN), kPass);
  EXPECT_EQ(At(item, item.NEED_STOP_CAR), kPass);
  EXPECT_EQ(At(item, item.SIDELINE_ENABLE_DIST), kPass);
  EXPECT_EQ(item.mission_info->m_TextList[1], "会车项目,刹车减速");
  EXPECT_EQ(item.mission_info->m_ErrorList[8], "会车项目，车速超过30迈");
  // Reaching the brake trigger fails nothing that was passed.
  Place(0.0f, kBrakeZ);
  Tick(item);
  EXPECT_EQ(At(item, item.MAX_BRAKE_DIST), kPass);
}

TEST_F(Meeting, SideLineStillOpenAtTheItemEndFails) {
  auto& item = Build(false);
  SpeedKmh(10.0f);
  Place(0.0f, 5.0f);
  for (int i = 0; i < 45 && !item.m_Completed; ++i) Tick(item, 1.0f);
  EXPECT_TRUE(item.m_Completed);
  EXPECT_EQ(At(item, item.SIDELINE_KEEP_NUM), kFail);
}

TEST_F(RegionItems, FactoryBuildsTheRegionJudges) {
  struct Case {
    int type;
    const char* name;
  };
  Layout("人行横道", BrakeAndHorn());
  const std::vector<Case> cases = {
      {5, "会车项目"},      {7, "路口左转"},          {8, "路口右转"},        {9, "路口直行"},
      {10, "人行横道"},     {11, "人行横道关闭语音"}, {12, "通过公共汽车站"}, {13, "通过车站关闭语音"},
      {14, "通过学校区域"}, {15, "通过学校关闭语音"}};
  int id = 100;
  for (const Case c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    Trigger(id, c.name, {0.0f, 0.0f, 200.0f + static_cast<float>(id)});
    auto* item = dynamic_cast<Subject3ActionRegionLimit*>(logic->AddAction(id, false));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetActStep(), c.type);
    EXPECT_EQ(dynamic_cast<Subject3ActionMetting*>(item) != nullptr, c.type == 5);
    auto* turn = dynamic_cast<Subject3ActionCrossTurn*>(item);
    EXPECT_EQ(turn != nullptr, c.type == 7 || c.type == 8);
    if (turn != nullptr) {
      EXPECT_EQ(turn->m_TurnLight->m_TurnLightType, c.type == 7 ? LEFT_LIGHT : RIGHT_LIGHT);
    }
    EXPECT_EQ(item->m_IsHaveSound, c.type != 11 && c.type != 13 && c.type != 15);
  }
}

}  // namespace
