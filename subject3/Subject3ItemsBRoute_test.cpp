// The region items driven on the generated route through the driving panel: the crosswalk
// and the crossing straight through, a clean pass and their typical failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subject3/S3MissionInfo.h"
#include "subject3/Subject3ActionCrossTurn.h"
#include "subject3/Subject3ActionMetting.h"
#include "subject3/Subject3ActionRegionLimit.h"
#include "subject3/Subject3TestRoute.h"
#include "vehicle/controls/GearsControl.h"

namespace {

using s3route::RouteScene;

constexpr float kPass = Subject3ActionNormal::OPERATE_SUCCESS;
constexpr float kFail = Subject3ActionNormal::OPERATE_FAILED;
constexpr int kCrosswalk = 10;
constexpr int kStraight = 9;
constexpr int kLeftTurn = 7;
constexpr int kRightTurn = 8;
constexpr int kMeeting = 5;
constexpr int kSideLineKind = 13;
// Close enough to the side line for the meeting (right wheels within 30 cm), clear of it.
constexpr float kKeepRightX = 0.55f;
constexpr int kRouteErrorKind = 14;

class RegionOnRoute : public ::testing::Test {
 protected:
  /// Practice on the route: the car moved off in second gear at about kmh, then put before
  /// the item's trigger (skipping the items before it).
  void DriveUpTo(int type, float kmh = 20.0f, float lane_x = s3route::kLaneX) {
    scene.Start(false);
    scene.DriveTrainingCar();
    scene.PrepareToStart();
    scene.MoveOff(8.0f);
    scene.ShiftTo(GearsControl::kManualFirst + 1);
    if (kmh > 20.0f) {
      // Second gear runs out near 20 km/h.
      ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(0) + 20.0f, 18.0f));
      scene.ShiftTo(GearsControl::kManualFirst + 2);
      scene.Until(20.0f, [&] {
        scene.Throttle(true);
        scene.KeepLane(s3route::kLaneX);
        return RouteScene::Kmh() >= 24.0f;
      });
      scene.ShiftTo(GearsControl::kManualFirst + 3);
    }
    scene.Until(30.0f, [&] {
      scene.Throttle(RouteScene::Kmh() < kmh);
      scene.KeepLane(s3route::kLaneX);
      return RouteScene::Kmh() >= kmh;
    });
    // The start's indicator off; just past the item before (no trigger of another item on
    // the way in).
    scene.Indicator(s3route::Side::Off);
    scene.PlaceCar(s3route::ItemZ(type - 1) + 5.0f, lane_x, /*keep_speed=*/true);
    ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(type) + 3.0f, kmh, lane_x));
    item = dynamic_cast<Subject3ActionRegionLimit*>(RouteScene::Logic()->m_CurAct);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetActStep(), type);
    // Taken after the start item has ended (and been charged) at this item's trigger.
    residue_before = RouteScene::Logic()->user_score_residue;
  }
  /// A turn driven from the turn's own lane with its indicator 4 s before the stop line and
  /// braking before it: every row passes and nothing is charged.
  void CleanTurn(int type, float lane_x, s3route::Side side) {
    DriveUpTo(type, 15.0f, lane_x);
    auto* turn = dynamic_cast<Subject3ActionCrossTurn*>(item);
    ASSERT_NE(turn, nullptr);
    scene.Indicator(side);
    TapBrake();
    ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(type) + 21.0f, 15.0f, lane_x));
    EXPECT_TRUE(turn->stopline_passed);
    ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(type) + 45.0f, 15.0f, lane_x));
    EXPECT_TRUE(item->m_Completed);
    EXPECT_EQ(State(turn->NEED_INSIDE_TURN), kPass);
    EXPECT_TRUE(item->GetErrorList(false).empty());
    EXPECT_EQ(RouteScene::Logic()->user_score_residue, residue_before);
    EXPECT_EQ(NormalCount(kRouteErrorKind), 0);
  }
  /// A short press of the brake pedal.
  void TapBrake() {
    scene.Brake(true);
    scene.Seconds(0.3f);
    scene.Brake(false);
  }
  [[nodiscard]] float State(int index) const { return item->m_CurState.at(static_cast<std::size_t>(index)); }
  [[nodiscard]] static int NormalCount(int kind) {
    return RouteScene::Logic()->m_NormalState.at(static_cast<std::size_t>(kind));
  }

  RouteScene scene;
  Subject3ActionRegionLimit* item = nullptr;
  int residue_before = 0;
};

TEST_F(RegionOnRoute, CrosswalkBrakedWithinRangePasses) {
  DriveUpTo(kCrosswalk);
  // The course asks no horn and no stop here and no gear stretch: only braking and the limit.
  EXPECT_EQ(item->mission_info->m_ActiveList,
            (std::vector<bool>{true, false, false, false, false, true, true}));
  EXPECT_EQ(item->mission_info->m_TextList[0], "人行横道减速");
  EXPECT_EQ(item->mission_info->m_TextList[5], "车速不得超过30迈");
  TapBrake();
  EXPECT_EQ(State(item->MAX_BRAKE_DIST), kPass);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(kCrosswalk) + 40.0f, 20.0f));
  EXPECT_TRUE(item->m_Completed);
  EXPECT_TRUE(item->GetErrorList(false).empty());
  EXPECT_EQ(RouteScene::Logic()->user_score_residue, residue_before);
}

TEST_F(RegionOnRoute, CrosswalkWithoutBrakingFailsAtTheBrakeTriggerOnce) {
  DriveUpTo(kCrosswalk);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(kCrosswalk) + 40.0f, 20.0f));
  EXPECT_TRUE(item->m_Completed);
  EXPECT_EQ(State(item->MAX_BRAKE_DIST), kFail);
  EXPECT_EQ(item->GetErrorList(false), (std::vector<std::string>{"接近人行横道必需刹车减速  -100"}));
  EXPECT_EQ(RouteScene::Logic()->GetUserScoreResidue(), 0);
}

TEST_F(RegionOnRoute, CrosswalkTooFastFailsTheRegionLimit) {
  DriveUpTo(kCrosswalk, 36.0f);
  EXPECT_GT(RouteScene::Kmh(), 30.0f);
  TapBrake();
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(kCrosswalk) + 40.0f, 36.0f));
  EXPECT_EQ(State(item->MAX_BRAKE_DIST), kPass);
  EXPECT_EQ(State(item->REGION_SPEED_MAX), kFail);
  EXPECT_EQ(item->GetErrorList(true), (std::vector<std::string>{"车速超过了30迈  -100"}));
}

TEST_F(RegionOnRoute, StraightThroughKeepsItsRouteAndItsGear) {
  DriveUpTo(kStraight);
  TapBrake();
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(kStraight) + 40.0f, 20.0f));
  EXPECT_TRUE(item->m_Completed);
  // Second gear held through the stretch up to the speed trigger; the straight start seen.
  EXPECT_EQ(State(item->MAX_GEAR_LIMIT), kPass);
  EXPECT_EQ(NormalCount(kRouteErrorKind), 0);
  EXPECT_TRUE(item->GetErrorList(false).empty());
}

TEST_F(RegionOnRoute, LeftTurnIndicatorOnBeforeTheStopLinePassesBothIndicatorRows) {
  DriveUpTo(kLeftTurn, 15.0f);
  auto* turn = dynamic_cast<Subject3ActionCrossTurn*>(item);
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(item->mission_info->m_TextList[1], "开启左转向灯");
  EXPECT_EQ(item->mission_info->m_TextList[2], "左转向灯时间");
  scene.Indicator(s3route::Side::Left);
  TapBrake();
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(kLeftTurn) + 21.0f, 15.0f));
  EXPECT_TRUE(turn->stopline_passed);
  EXPECT_EQ(State(turn->TURN_LIGHT), kPass);
  EXPECT_EQ(State(turn->TURN_LIGHT_TIME), kPass);
  EXPECT_EQ(State(turn->MAX_BRAKE_DIST), kPass);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(kLeftTurn) + 45.0f, 15.0f));
  EXPECT_TRUE(item->m_Completed);
  // Kept in the right lane, the car never meets the left turn's start beyond the stop line:
  // the own-route row is the turn's only error.
  EXPECT_EQ(item->GetErrorList(false), (std::vector<std::string>{"未按路线左转  -100"}));
}

TEST_F(RegionOnRoute, LeftTurnWithTheRightIndicatorFailsBothIndicatorRowsAtTheStopLine) {
  DriveUpTo(kLeftTurn, 15.0f);
  auto* turn = dynamic_cast<Subject3ActionCrossTurn*>(item);
  ASSERT_NE(turn, nullptr);
  scene.Indicator(s3route::Side::Right);
  TapBrake();
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(kLeftTurn) + 21.0f, 15.0f));
  EXPECT_EQ(State(turn->TURN_LIGHT), kFail);
  EXPECT_EQ(State(turn->TURN_LIGHT_TIME), kFail);
  const std::vector<std::string> errors = item->GetErrorList(true);
  ASSERT_GE(errors.size(), 2u);
  EXPECT_EQ(errors[0], "未开左转向灯  -100");
  EXPECT_EQ(errors[1], "左转向灯时间不足  -10");
}

TEST_F(RegionOnRoute, LeftTurnFromTheLeftLaneIndicatedAndBrakedPasses) {
  CleanTurn(kLeftTurn, s3route::kLeftLaneX, s3route::Side::Left);
}

TEST_F(RegionOnRoute, RightTurnFromTheRightLaneIndicatedAndBrakedPasses) {
  CleanTurn(kRightTurn, s3route::kLaneX, s3route::Side::Right);
}

TEST_F(RegionOnRoute, RightTurnWithoutTheIndicatorFailsItAtTheStopLine) {
  DriveUpTo(kRightTurn, 15.0f);
  TapBrake();
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(kRightTurn) + 45.0f, 15.0f));
  EXPECT_TRUE(item->m_Completed);
  EXPECT_EQ(item->GetErrorList(false),
            (std::vector<std::string>{"未开右转向灯  -100", "右转向灯时间不足  -10"}));
  EXPECT_EQ(RouteScene::Logic()->GetUserScoreResidue(), 0);
  EXPECT_EQ(NormalCount(kRouteErrorKind), 0);
}

TEST_F(RegionOnRoute, MeetingBrakedHornedAndKeptToTheRightPasses) {
  DriveUpTo(kMeeting, 15.0f);
  auto* meeting = dynamic_cast<Subject3ActionMetting*>(item);
  ASSERT_NE(meeting, nullptr);
  EXPECT_EQ(item->mission_info->m_TextList[meeting->SIDELINE_KEEP_NUM], "靠右次数");
  TapBrake();
  scene.Horn();
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(kMeeting) + 35.0f, 15.0f, kKeepRightX));
  EXPECT_TRUE(item->m_Completed);
  EXPECT_EQ(State(meeting->SIDELINE_KEEP_NUM), kPass);
  EXPECT_TRUE(item->GetErrorList(false).empty());
  EXPECT_EQ(RouteScene::Logic()->user_score_residue, residue_before);
  EXPECT_EQ(NormalCount(kSideLineKind), 0);
}

TEST_F(RegionOnRoute, MeetingInTheMiddleOfTheLaneFailsTheKeepRightRow) {
  DriveUpTo(kMeeting, 15.0f);
  auto* meeting = dynamic_cast<Subject3ActionMetting*>(item);
  ASSERT_NE(meeting, nullptr);
  TapBrake();
  scene.Horn();
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(kMeeting) + 24.0f, 15.0f));
  EXPECT_NE(State(meeting->SIDELINE_KEEP_NUM), kFail);  // the stretch runs to 25 m
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(kMeeting) + 35.0f, 15.0f));
  EXPECT_TRUE(item->m_Completed);
  EXPECT_EQ(State(meeting->SIDELINE_KEEP_NUM), kFail);
  EXPECT_EQ(item->GetErrorList(false), (std::vector<std::string>{"靠右次数不足  -10"}));
  EXPECT_EQ(RouteScene::Logic()->GetUserScoreResidue(), residue_before - 10);
  EXPECT_EQ(NormalCount(kSideLineKind), 0);
}

}  // namespace
