#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subject3/S3MissionNormal.h"
#include "subject3/Subject3ActionChangeLane.h"
#include "subject3/Subject3ActionGearChange.h"
#include "subject3/Subject3ActionOvertake.h"
#include "subject3/Subject3ActionStraightLine.h"
#include "subject3/Subject3ActionTurnBack.h"
#include "subject3/testing/ItemsRig.h"

namespace {

using itemstest::RowSpec;
constexpr float kPass = Subject3ActionNormal::OPERATE_SUCCESS;
constexpr float kFail = Subject3ActionNormal::OPERATE_FAILED;

class ItemsATest : public itemstest::ItemsRig {
 protected:
  ItemsATest() { SetUpSession(); }

  /// A centre line along the road at x = 0, 200 m long.
  void CentreLine(int id = 90) { Trigger(id, "道路中线", {0.0f, 0.0f, 50.0f}, {0.2f, 2.0f, 200.0f}); }
  /// The session, set up once from the triggers placed so far; items of triggers placed
  /// later are still built by the factory.
  Subject3RTLogic& Started() {
    if (!started_) {
      Start();
      started_ = true;
    }
    return *logic;
  }
  /// The car's lamps and steering back to rest between table cases.
  void Rest() {
    Indicators(false, false);
    Steer(0.0f);
  }

 private:
  bool started_ = false;
};

// ---------------------------------------------------------------------------------------
// Straight line

class StraightLineTest : public ItemsATest {
 protected:
  /// Steering limit 30 degrees from 20 m, speed 20..40 km/h, offset limit 30 cm when on.
  Subject3ActionStraightLine& Build(bool offset_on) {
    Group("直线行驶", {RowSpec{1, 30, 20, 10}, RowSpec{1, 20, 40, 5}, RowSpec{offset_on ? 1 : 0, 30, 0, 20}});
    Trigger(20, "直线行驶", {1.75f, 0.0f, 0.0f});
    Started();
    Place(1.75f, 0.0f);
    return Item<Subject3ActionStraightLine>(20);
  }
};

TEST_F(StraightLineTest, SpeedFromTheFirstFrameSteeringOnlyPastTheBeginDistance) {
  Subject3ActionStraightLine& item = Build(false);
  EXPECT_EQ(item.m_BeginDist, 20);
  EXPECT_EQ(item.STEP_SKIPD_NUM, 1);  // the offset row never counts on the checklist
  SpeedKmh(15.0f);
  Steer(90.0f);
  Tick(item);
  EXPECT_EQ(item.m_CurState[STRAIGHT_LINE_STATE::SPEED], kFail);
  EXPECT_TRUE(Crossed(RowAt(STRAIGHT_LINE_STATE::SPEED)));
  EXPECT_EQ(item.m_CurState[STRAIGHT_LINE_STATE::STEER_ANGLE], 0.0f);  // 0 m from the trigger

  Place(1.75f, 25.0f);
  Steer(20.0f);
  Tick(item);
  EXPECT_EQ(item.m_CurState[STRAIGHT_LINE_STATE::STEER_ANGLE], 0.0f);
  Steer(-31.0f);
  Tick(item);
  EXPECT_EQ(item.m_CurState[STRAIGHT_LINE_STATE::STEER_ANGLE], kFail);
  EXPECT_EQ(item.GetErrorList(false), (std::vector<std::string>{"错误0  -10", "错误1  -5"}));
  EXPECT_EQ(item.m_DeductMarks, 15);
}

// A row charged when it failed is not charged again when the item ends (practice keeps no
// exam tally, so the end once deducted the whole list a second time).
TEST_F(StraightLineTest, AFailedRowIsChargedOnceWhenThePracticeItemEnds) {
  Subject3ActionStraightLine& item = Build(false);
  const int before = logic->user_score_residue;
  SpeedKmh(15.0f);
  Tick(item);
  ASSERT_EQ(item.m_CurState[STRAIGHT_LINE_STATE::SPEED], kFail);
  EXPECT_EQ(logic->user_score_residue, before - 5);
  item.Stop();  // the steering row, never decided, is owed at the end: 10 more
  EXPECT_EQ(logic->user_score_residue, before - 5 - 10);
}

TEST_F(StraightLineTest, EndingByDistancePassesWhatDidNotFail) {
  Subject3ActionStraightLine& item = Build(false);
  item.m_MaxDistance = 50.0f;
  SpeedKmh(30.0f);
  RunFor(item, 1.0f, 1.0f);  // 50 frames of 1 m
  Tick(item, 1.0f);
  EXPECT_TRUE(item.m_Completed);
  EXPECT_EQ(item.m_CurState, (std::vector<float>{kPass, kPass, kPass}));
  EXPECT_TRUE(item.GetErrorList(false).empty());
}

TEST_F(StraightLineTest, OffsetToTheNearestRightLineFailsOnceHiddenAndStillScored) {
  Trigger(30, "道路边线", {3.6f, 0.0f, 50.0f}, {0.2f, 2.0f, 200.0f});
  Trigger(31, "道路中线", {0.0f, 0.0f, 50.0f}, {0.2f, 2.0f, 200.0f});  // on the left: never the reference
  Subject3ActionStraightLine& item = Build(true);
  SpeedKmh(30.0f);
  Place(1.75f, 21.0f);
  Tick(item);
  ASSERT_TRUE(item.minDistTrigger);
  EXPECT_EQ(item.minDistTrigger->Owner().Name(), "道路边线30");
  EXPECT_EQ(item.m_CurState[STRAIGHT_LINE_STATE::CAR_OFFSET], kPass);

  Place(1.5f, 22.0f);  // 25 cm: within the limit
  Tick(item);
  EXPECT_EQ(item.m_CurState[STRAIGHT_LINE_STATE::CAR_OFFSET], kPass);
  Place(1.4f, 23.0f);  // 35 cm
  Tick(item);
  EXPECT_EQ(item.m_CurState[STRAIGHT_LINE_STATE::CAR_OFFSET], kFail);
  EXPECT_TRUE(item.offsetChecked);
  EXPECT_TRUE(item.offsetSpeaked);
  EXPECT_TRUE(item.m_NeedWaitSpeak);
  EXPECT_TRUE(RowAt(STRAIGHT_LINE_STATE::CAR_OFFSET).m_HiddenButScore);
  EXPECT_EQ(item.STEP_SKIPD_NUM, 1);
  EXPECT_EQ(item.GetErrorList(true), (std::vector<std::string>{"错误2  -20"}));
}

TEST_F(StraightLineTest, WithoutALineToTheRightTheOffsetIsNeverJudged) {
  Subject3ActionStraightLine& item = Build(true);
  SpeedKmh(30.0f);
  for (const float x : {1.75f, 0.5f, 3.0f}) {
    Place(x, 30.0f);
    Tick(item);
  }
  EXPECT_FALSE(item.minDistTrigger);
  EXPECT_EQ(item.m_CurState[STRAIGHT_LINE_STATE::CAR_OFFSET], kPass);
}

// ---------------------------------------------------------------------------------------
// Gear change

class GearChangeTest : public ItemsATest {
 protected:
  /// Ten rows: targets (gear number, option) on rows 1.., interval and count rows.
  Subject3ActionGearChange& Build(const std::vector<std::pair<int, int>>& targets, RowSpec interval = {0},
                                  RowSpec count = {0}, int id = 20) {
    std::vector<RowSpec> rows{RowSpec{1}};
    for (int i = 0; i < 6; ++i) {
      const bool on = i < static_cast<int>(targets.size());
      rows.push_back(on ? RowSpec{1, targets[static_cast<std::size_t>(i)].first,
                                  targets[static_cast<std::size_t>(i)].second, 10}
                        : RowSpec{0});
    }
    rows.push_back(interval);
    rows.push_back(count);
    rows.push_back(RowSpec{0});
    Group("加减档", rows);
    Trigger(id, "加减档", {0.0f, 0.0f, 0.0f});
    Started();
    // Shift row 0 (second and third gear): 15..30 km/h.
    GearSpeedConfig& gears = logic->m_NormalConfig->m_GearSpeed;
    gears.m_MinGearShiftSpeed = {15.0f, 25.0f, 35.0f};
    gears.m_MaxGearShiftSpeed = {30.0f, 40.0f, 60.0f};
    gears.m_IsExistGearShiftSpeed = {true, true, true};
    logic->m_CurGear = 1;
    return Item<Subject3ActionGearChange>(id);
  }
  /// The session's gear index: 1 neutral, 2 first ...
  void Shift(Subject3ActionGearChange& item, int index, float kmh) {
    SpeedKmh(kmh);
    logic->m_CurGear = index;
    Tick(item);
  }
};

TEST_F(GearChangeTest, TargetOptionDecidesWhetherAHigherGearMeetsIt) {
  struct Case {
    int option;
    float expected;
  };
  int id = 20;
  for (const Case c : {Case{1, kPass}, Case{0, 0.0f}, Case{-1, 0.0f}}) {
    Subject3ActionGearChange& item = Build({{2, c.option}}, {0}, {0}, id++);
    Shift(item, 2, 10.0f);  // first gear on the item's first frame
    Shift(item, 4, 28.0f);  // straight into third
    EXPECT_EQ(item.m_CurState[GEAR_STATE::GEAR_STATE_GEAR_CHANGE0], c.expected) << "option " << c.option;
  }
}

TEST_F(GearChangeTest, WrongSpeedChangeFailsTheStepStartingInTheTargetPassesIt) {
  Subject3ActionGearChange& item = Build({{3, 0}, {2, 0}});
  EXPECT_EQ(item.m_GearIDList, (std::vector<int>{4, 3}));
  Shift(item, 4, 28.0f);  // already in third: the first step passes on the first frame
  EXPECT_EQ(item.m_CurState[GEAR_STATE::GEAR_STATE_GEAR_CHANGE0], kPass);
  Shift(item, 3, 40.0f);  // down to second at 40 km/h: outside 15..30
  EXPECT_EQ(item.m_CurState[GEAR_STATE::GEAR_STATE_GEAR_CHANGE1], kFail);
  EXPECT_TRUE(Crossed(RowAt(GEAR_STATE::GEAR_STATE_GEAR_CHANGE1)));
  EXPECT_EQ(item.m_GearIndex, 2);
  // Every target handled: the interval row, off here, and the list holds the failed step.
  EXPECT_EQ(item.GetErrorList(true), (std::vector<std::string>{"错误2  -10"}));
}

TEST_F(GearChangeTest, IntervalBrokenOnceByAnEarlyChangeUp) {
  Subject3ActionGearChange& item = Build({{3, 0}, {4, 0}}, RowSpec{1, 10, 0, 7, 1, 0});
  Shift(item, 3, 20.0f);
  RunFor(item, 6.0f);
  Shift(item, 4, 20.0f);  // up after 6 s of a 10 s interval
  EXPECT_EQ(item.m_CurState[GEAR_STATE::GEAR_STATE_INTERNAL], kFail);
  EXPECT_TRUE(item.m_GearTimeError);
  RunFor(item, 1.0f);
  Shift(item, 5, 30.0f);  // again too early: not judged twice
  EXPECT_EQ(item.m_CurState[GEAR_STATE::GEAR_STATE_INTERNAL], kFail);
  EXPECT_EQ(item.GetErrorList(false), (std::vector<std::string>{"错误7  -7"}));
}

TEST_F(GearChangeTest, CountModeListsTheMissingChangesAndABrokenInterval) {
  struct Case {
    int err_speech;  // 0: the default text
    std::string count_text;
  };
  int id = 20;
  for (const Case& c : {Case{0, "未能成功换档3次，扣 20 分"}, Case{-1, "换档次数不够"}}) {
    RowSpec count{1, 3, 0, 20};
    count.err_speech = c.err_speech == 0 ? 219999 : Speech(219001, c.count_text);
    Subject3ActionGearChange& item = Build({{2, 0}}, RowSpec{1, 10, 0, 7, 1, 1}, count, id++);
    // Count mode: the target rows are off.
    EXPECT_EQ(item.m_CurState[GEAR_STATE::GEAR_STATE_GEAR_CHANGE0], kPass);
    Shift(item, 3, 20.0f);
    Shift(item, 4, 20.0f);  // up at once: the interval breaks
    RunFor(item, 11.0f);
    Shift(item, 3, 20.0f);
    EXPECT_EQ(item.m_CurChangeCount, 2);
    const std::vector<std::string> errors = item.GetErrorList(false);
    EXPECT_EQ(errors, (std::vector<std::string>{"错误7  -7", c.count_text}));
    EXPECT_EQ(item.m_DeductMarks, 27);
    EXPECT_EQ(item.GetErrorList(false), errors);  // a pure read
  }
}

// ---------------------------------------------------------------------------------------
// Lane change

class ChangeLaneTest : public ItemsATest {
 protected:
  Subject3ActionChangeLane& Build(bool angle_row = true, int id = 20) {
    Group("变更车道", {RowSpec{1, 0, 0, 10}, RowSpec{1}, RowSpec{1}, RowSpec{angle_row ? 1 : 0, 90, 0, 10},
                       RowSpec{1, 0, 0, 10}});
    if (id == 20) CentreLine();
    Trigger(id, "变更车道", {1.75f, 0.0f, 0.0f});
    Started();
    logic->m_NormalConfig->m_TurnLight.m_MinTime = 3;
    logic->m_NormalConfig->m_TurnLight.m_MinTimeErrText = "转向灯时间不够";
    logic->m_NormalConfig->m_TurnLight.m_MinTimeErrMarks = 10;
    logic->m_NormalConfig->m_RouteErrorMarks = 10;
    Place(side_ * 1.75f, 0.0f);
    SpeedKmh(30.0f);
    return Item<Subject3ActionChangeLane>(id);
  }
  /// Drives across the line from the car's lane to x.
  /// Small lateral steps, so that a wheel point lands on the 20 cm line.
  void Cross(Subject3ActionChangeLane& item, float to_x, float z = 10.0f) {
    const float from = side_ * 1.75f;
    for (int i = 1; i <= kSteps; ++i) {
      Place(from + (to_x - from) * static_cast<float>(i) / kSteps, z + 0.2f * static_cast<float>(i));
      Tick(item);
    }
  }
  static constexpr int kSteps = 50;
  float side_ = -1.0f;  // starts in the left lane, changes right
};

TEST_F(ChangeLaneTest, RightIndicatorAndCrossingToTheRightPassEverything) {
  Subject3ActionChangeLane& item = Build();
  Indicators(false, true);
  RunFor(item, 3.2f);
  EXPECT_FALSE(item.m_LeftLane);
  Cross(item, 1.75f);
  EXPECT_EQ(item.m_CurState, (std::vector<float>{kPass, kPass, kPass, kPass, kPass}));
  EXPECT_TRUE(item.GetErrorList(false).empty());
  EXPECT_EQ(logic->m_NormalState[14], 0);
}

TEST_F(ChangeLaneTest, CrossingBeforeTheIndicatorFailsTheIndicatorPhase) {
  Subject3ActionChangeLane& item = Build();
  RunFor(item, 0.5f);
  Cross(item, 0.2f);
  EXPECT_EQ(item.m_CurState[0], kFail);
  EXPECT_EQ(item.m_CurState[1], kFail);
  // The indicator phase is over: its gate closes.
  EXPECT_EQ(item.m_CurState[2], kPass);
  // Indicating after the fact never turns the failures into passes.
  Indicators(false, true);
  RunFor(item, 4.0f);
  EXPECT_EQ(item.m_CurState[0], kFail);
  EXPECT_EQ(item.m_CurState[1], kFail);
  // An indicator never switched on is one deduction: the time row is not listed with it.
  EXPECT_EQ(item.GetErrorList(true), (std::vector<std::string>{"错误0  -10"}));
}

TEST_F(ChangeLaneTest, DriftingBackCountsOneRouteErrorAndLeavesTheMergeOpen) {
  Subject3ActionChangeLane& item = Build();
  Indicators(false, true);
  RunFor(item, 3.2f);
  Cross(item, 0.2f);  // onto the line
  for (int i = 0; i < 3; ++i) {
    Place(-1.75f, 30.0f + static_cast<float>(i));  // back where it came from
    Tick(item);
  }
  EXPECT_EQ(logic->m_NormalState[14], 1);
  EXPECT_TRUE(item.has_route_error);
  EXPECT_EQ(item.m_CurState[CHANGE_LANE_STATE::CHANGE_LANE_MERGEING], 0.0f);
}

TEST_F(ChangeLaneTest, SteeringLimitAppliesToTheChosenSideOnly) {
  struct Case {
    bool angle_row;
    float steer;  // to the right is positive; the change goes right
    float expected;
  };
  int id = 20;
  // An inactive row starts passed and stays so.
  for (const Case c : {Case{true, 120.0f, kFail}, Case{true, -120.0f, 0.0f}, Case{false, 400.0f, kPass}}) {
    Rest();
    Subject3ActionChangeLane& item = Build(c.angle_row, id++);
    Indicators(false, true);
    RunFor(item, 3.2f);
    Steer(c.steer);
    Tick(item);
    EXPECT_EQ(item.m_CurState[CHANGE_LANE_STATE::CHANGE_LANE_ANGLE_LIMIT], c.expected) << c.steer;
    Steer(0.0f);
  }
}

TEST_F(ChangeLaneTest, ShortIndicatorIsListedOnceAsTheWholeCourseText) {
  Subject3ActionChangeLane& item = Build();
  Indicators(false, true);
  RunFor(item, 1.0f);
  Indicators(false, false);
  RunFor(item, 0.2f);
  Cross(item, 1.75f);
  EXPECT_EQ(item.m_CurState[CHANGE_LANE_STATE::CHANGE_LANE_TURN_LIGHT_TIME], kPass);
  const std::vector<std::string> errors = item.GetErrorList(false);
  EXPECT_EQ(errors, (std::vector<std::string>{"转向灯时间不够  -10"}));
  EXPECT_EQ(item.GetErrorList(false), errors);
}

// ---------------------------------------------------------------------------------------
// Overtaking

class OvertakeTest : public ItemsATest {
 protected:
  /// Left angle row on or off; distance window 30..100 m; speed limits on or off.
  Subject3ActionOvertake& Build(bool left_angle = true, bool speed_limits = false, int id = 20) {
    Group("超车项目", {RowSpec{1, 0, 0, 10}, RowSpec{1}, RowSpec{1}, RowSpec{left_angle ? 1 : 0, 90, 0, 10},
                       RowSpec{1, 0, 0, 10}, RowSpec{1, 0, 0, 10}, RowSpec{1}, RowSpec{1, 30, 100, 10},
                       RowSpec{speed_limits ? 1 : 0, 20, 50, 10}, RowSpec{1}, RowSpec{1, 90, 0, 10},
                       RowSpec{1, 0, 0, 10}});
    if (id == 20) CentreLine();
    Trigger(id, "超车项目", {1.75f, 0.0f, 0.0f});
    Started();
    logic->m_NormalConfig->m_TurnLight.m_MinTime = 3;
    logic->m_NormalConfig->m_TurnLight.m_MinTimeErrText = "转向灯时间不够";
    logic->m_NormalConfig->m_TurnLight.m_MinTimeErrMarks = 10;
    Place(1.75f, 0.0f);
    SpeedKmh(30.0f);
    return Item<Subject3ActionOvertake>(id);
  }
  /// Across the road in small lateral steps, so that a wheel point lands on the line.
  void Move(Subject3ActionOvertake& item, float from_x, float to_x, float& z, float metres_per_frame = 0.2f) {
    constexpr int kSteps = 50;
    for (int i = 1; i <= kSteps; ++i) {
      Place(from_x + (to_x - from_x) * static_cast<float>(i) / kSteps, z += metres_per_frame);
      Tick(item, metres_per_frame);
    }
  }
  /// Straight ahead in the current lane for metres.
  void Ahead(Subject3ActionOvertake& item, float x, float& z, int metres) {
    for (int i = 0; i < metres; ++i) {
      Place(x, z += 1.0f);
      Tick(item, 1.0f);
    }
  }
};

TEST_F(OvertakeTest, CleanOvertakePassesEverySubCheck) {
  Subject3ActionOvertake& item = Build();
  float z = 0.0f;
  Indicators(true, false);
  RunFor(item, 3.2f);
  Move(item, 1.75f, -1.75f, z);
  EXPECT_TRUE(item.m_IsRightTurn);
  EXPECT_EQ(item.m_CurState[OVERTAKE_STATE::MERGE_LEFT], kPass);
  // A right indicator from before the change would not count: the judge starts now.
  Indicators(false, true);
  Ahead(item, -1.75f, z, 40);
  RunFor(item, 3.2f);
  Move(item, -1.75f, 1.75f, z);
  EXPECT_EQ(item.m_CurState, std::vector<float>(12, kPass));
  EXPECT_TRUE(item.GetErrorList(false).empty());
}

TEST_F(OvertakeTest, CrossingWithoutTheLeftIndicatorFailsItWhenTheMergeWatchTakesTheContact) {
  Subject3ActionOvertake& item = Build(false);
  float z = 0.0f;
  RunFor(item, 0.5f);
  Move(item, 1.75f, -1.75f, z);
  EXPECT_EQ(item.m_CurState[OVERTAKE_STATE::LEFT_LIGHT], kFail);
  EXPECT_EQ(item.m_CurState[OVERTAKE_STATE::LEFT_LIGHT_TIME], kFail);
  EXPECT_EQ(item.m_CurState[OVERTAKE_STATE::MERGE_LEFT], kPass);
  // Switching on afterwards changes nothing.
  Indicators(true, false);
  RunFor(item, 4.0f);
  EXPECT_EQ(item.m_CurState[OVERTAKE_STATE::LEFT_LIGHT], kFail);
}

TEST_F(OvertakeTest, LeftLaneDistanceWindow) {
  struct Case {
    int metres;
    bool fails_at_once;
  };
  int id = 20;
  for (const Case c : {Case{25, false}, Case{120, true}}) {
    Rest();
    Subject3ActionOvertake& item = Build(true, false, id++);
    float z = 0.0f;
    Indicators(true, false);
    RunFor(item, 3.2f);
    Move(item, 1.75f, -1.75f, z);
    Indicators(false, false);
    Ahead(item, -1.75f, z, c.metres);
    if (c.fails_at_once) {
      EXPECT_EQ(item.m_CurState[OVERTAKE_STATE::VALID_DISTANCE], kFail);
      EXPECT_EQ(item.m_CurState[OVERTAKE_STATE::RIGHT_LIGHT], kFail);
      EXPECT_EQ(item.m_CurState[OVERTAKE_STATE::RIGHT_LIGHT_TIME], kFail);
      continue;
    }
    Indicators(false, true);
    RunFor(item, 3.2f);
    Move(item, -1.75f, 1.75f, z, 0.0f);
    EXPECT_EQ(item.m_CurState[OVERTAKE_STATE::MERGE_RIGHT], kPass);
    EXPECT_EQ(item.m_CurState[OVERTAKE_STATE::VALID_DISTANCE], kFail) << c.metres;
  }
}

TEST_F(OvertakeTest, ShortLeftIndicatorListedOnceAndSpeedLimitsOffOpenTheRightAngleWatch) {
  Subject3ActionOvertake& item = Build();
  EXPECT_EQ(item.m_CurState[OVERTAKE_STATE::SPEED_LIMIT], kPass);
  float z = 0.0f;
  Indicators(true, false);
  RunFor(item, 1.0f);
  Indicators(false, false);
  RunFor(item, 0.2f);
  EXPECT_EQ(item.m_CurState[OVERTAKE_STATE::LEFT_LIGHT_TIME], kPass);
  Move(item, 1.75f, -1.75f, z);
  Tick(item);
  EXPECT_EQ(item.m_CurState[OVERTAKE_STATE::RIGHT_WARNING], kPass);
  const std::vector<std::string> errors = item.GetErrorList(true);
  EXPECT_EQ(errors, (std::vector<std::string>{"转向灯时间不够  -10"}));
  EXPECT_EQ(item.GetErrorList(true), errors);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// U-turn

namespace {

class TurnBackTest : public ItemsATest {
 protected:
  /// The U-turn at z 0 with its start at z 30, a straight-through start at z 60 and a
  /// crosswalk at z 90; the brake trigger at z 20 asks for braking (15 m) and the horn
  /// (10 m). Turn speed limit 15 km/h.
  Subject3ActionTurnBack& Build(bool indicator_row = true) {
    if (!placed_) {
      placed_ = true;
      Trigger(40, "掉头项目", {1.75f, 0.0f, 0.0f});
      Trigger(41, "掉头左转开始", {1.75f, 0.0f, 30.0f});
      Trigger(42, "路口直行开始", {1.75f, 0.0f, 60.0f});
      Trigger(43, "斑马线触发器", {1.75f, 0.0f, 90.0f});
      Trigger(44, "刹车触发器", {1.75f, 0.0f, 20.0f});
      Started();
      logic->m_NormalConfig->m_RouteErrorMarks = 10;
      logic->m_NormalConfig->m_TurnLight.m_MinTime = 3;
    }
    RowSpec brake{1, 15, 0, 10};
    brake.id = 44;
    brake.subject = 40;
    Group("刹车触发器", {brake, RowSpec{1, 10, 0, 5}, RowSpec{0}});
    RowSpec indicator{indicator_row ? 1 : 0, 0, 0, 10};
    indicator.id = 40;
    Group("掉头项目",
          {indicator, RowSpec{1, 0, 0, 10}, RowSpec{1, 0, 0, 10}, RowSpec{1, 15, 0, 10}, RowSpec{0, 500}});
    Rest();
    holder->horn = false;
    Place(1.75f, -10.0f);
    SpeedKmh(10.0f);
    return Item<Subject3ActionTurnBack>(40);
  }
  bool placed_ = false;
};

TEST_F(TurnBackTest, IndicatorBeforeTheTurnStartPassesWithoutItBothFail) {
  struct Case {
    float indicator_s;
    float expected;
  };
  for (const Case c : {Case{3.2f, kPass}, Case{0.0f, kFail}}) {
    Subject3ActionTurnBack& item = Build();
    EXPECT_TRUE(item.m_IsExistTurnLight);
    EXPECT_EQ(item.m_MaxDistance, 500.0f);
    Indicators(c.indicator_s > 0.0f, false);
    RunFor(item, c.indicator_s > 0.0f ? c.indicator_s : 0.5f);
    Place(1.75f, 30.0f);  // the U-turn's own start
    Tick(item);
    Tick(item);
    EXPECT_TRUE(item.m_RouteBegin);
    EXPECT_EQ(item.m_CurState[TURN_BACK_STATE::TURN_BACK_LIGHT], c.expected) << c.indicator_s;
    EXPECT_EQ(item.m_CurState[TURN_BACK_STATE::TURN_LIGHT_TIME], c.expected) << c.indicator_s;
  }
}

TEST_F(TurnBackTest, IndicatorRowOffPassesFromTheStartAndIsNotTracked) {
  Subject3ActionTurnBack& item = Build(false);
  EXPECT_FALSE(item.m_IsExistTurnLight);
  EXPECT_EQ(item.m_CurState[TURN_BACK_STATE::TURN_BACK_LIGHT], kPass);
  EXPECT_EQ(item.STEP_SKIPD_NUM, 4);  // indicator, gear limit, stop, minimum speed
}

TEST_F(TurnBackTest, HornWithinRangePassesTheBrakeTriggerFailsBrakingAndIndicatorOnce) {
  Subject3ActionTurnBack& item = Build();
  Place(1.75f, 10.0f);  // front point 7 m before the trigger
  holder->horn = true;
  Tick(item);
  EXPECT_EQ(item.m_CurState[TURN_BACK_STATE::NEED_CAR_HORN], kPass);
  holder->horn = false;
  Place(1.75f, 20.0f);
  Tick(item);
  EXPECT_TRUE(item.m_Approach.has_hit_brake);
  EXPECT_EQ(item.m_CurState[TURN_BACK_STATE::MAX_BRAKE_DIST], kFail);
  EXPECT_EQ(item.m_CurState[TURN_BACK_STATE::TURN_BACK_LIGHT], kFail);
  EXPECT_TRUE(Crossed(RowAt(TURN_BACK_STATE::MAX_BRAKE_DIST)));
  const int score = logic->user_score_residue;
  Tick(item);
  EXPECT_EQ(logic->user_score_residue, score);  // not charged again
}

TEST_F(TurnBackTest, RouteErrorOncePerStartTriggerTurnSpeedAndCrosswalk) {
  Subject3ActionTurnBack& item = Build();
  Place(1.75f, 60.0f);
  Tick(item);
  Tick(item);
  EXPECT_EQ(logic->m_NormalState[14], 1);
  SpeedKmh(16.0f);
  Tick(item);
  EXPECT_EQ(item.m_CurState[TURN_BACK_STATE::TURN_LIMIT_SPEED], kFail);
  Place(1.75f, 90.0f);
  Tick(item);
  for (int i = 0; i <= TURN_BACK_STATE::TURN_BACK_OUTSIDE; ++i) {
    EXPECT_TRUE(item.m_CurState[static_cast<std::size_t>(i)] == kPass ||
                item.m_CurState[static_cast<std::size_t>(i)] == kFail)
        << i;
  }
  EXPECT_EQ(item.m_CurState[TURN_BACK_STATE::TURN_BACK_OUTSIDE], kFail);
  EXPECT_EQ(item.m_CurState[TURN_BACK_STATE::NEED_CAR_HORN], kFail);
  EXPECT_EQ(logic->m_NormalState[14], 1);
}

}  // namespace
