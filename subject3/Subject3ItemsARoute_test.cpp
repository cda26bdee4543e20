// The straight-line and gear-change items on the generated route, the training car driven
// through the driving panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subject3/S3MissionComp.h"
#include "subject3/S3MissionSwitcher.h"
#include "subject3/Subject3ActionChangeLane.h"
#include "subject3/Subject3ActionGearChange.h"
#include "subject3/Subject3ActionOvertake.h"
#include "subject3/Subject3ActionStraightLine.h"
#include "subject3/Subject3ActionTurnBack.h"
#include "subject3/Subject3TestRoute.h"

namespace {

using s3route::RouteScene;
using s3route::Side;
constexpr float kPass = Subject3ActionNormal::OPERATE_SUCCESS;
constexpr float kFail = Subject3ActionNormal::OPERATE_FAILED;
// Whole-course counts: a line of the road crossed without the indicator, a route error.
constexpr std::size_t kLineWithoutIndicator = 12;
constexpr std::size_t kRouteError = 14;
// A lane change in a short stretch: up to 20 degrees to the road.
constexpr float kChangeHeading = 20.0f;

class ItemsARoute : public ::testing::Test {
 protected:
  /// Through the start item, in second gear, up to 3 m before the item of type, the indicator
  /// of side switched on lead metres before that.
  Subject3RTLogic& ToItem(int type, float kmh, Side indicator = Side::Off, float lead = 0.0f) {
    scene.Start(false);
    scene.DriveTrainingCar();
    scene.PrepareToStart();
    scene.MoveOff(6.0f);
    scene.DriveTo(RouteScene::CarAt().z + 15.0f, 12.0f);
    scene.Indicator(Side::Off);
    scene.ShiftTo(3);
    if (indicator != Side::Off) scene.Indicator(indicator);
    scene.PlaceCar(s3route::ItemZ(type) - 8.0f - lead, s3route::kLaneX, true);
    scene.DriveTo(s3route::ItemZ(type) - 3.0f, kmh);
    return *RouteScene::Logic();
  }
  template <class T>
  T* Current() {
    Subject3RTLogic* logic = RouteScene::Logic();
    return logic != nullptr ? dynamic_cast<T*>(logic->CurrentAction()) : nullptr;
  }
  /// From the overtaking's trigger (left indicator on): out to the left lane, 3 s there with
  /// the back indicator (Side::Off: none), back to the car's lane; the item, or none.
  Subject3ActionOvertake* Overtake(Side back) {
    if (!scene.DriveTo(s3route::ItemZ(3) + 1.0f, 6.0f)) return nullptr;
    auto* item = Current<Subject3ActionOvertake>();
    if (item == nullptr) return nullptr;
    score = RouteScene::Logic()->user_score_residue;
    using S = OVERTAKE_STATE;
    scene.max_wheel_deg = 170.0f;
    // Aimed beyond each lane's centre, so that the car clears the lane line in a short
    // stretch (the next item's trigger lies 38 m on).
    float back_at = 0.0f;
    const auto lane = [&] {
      if (item->m_CurState[S::MERGE_LEFT] != kPass) return s3route::kLeftLaneX - 0.8f;
      // 3 s of the back indicator at 6 km/h.
      if (back_at == 0.0f) back_at = RouteScene::CarAt().z + 5.2f;
      if (RouteScene::CarAt().z < back_at) return s3route::kLeftLaneX;
      return s3route::kLaneX + 0.6f;
    };
    const bool back_in_lane = scene.Until(30.0f, [&] {
      scene.HoldSpeed(6.0f);
      scene.KeepLane(lane(), kChangeHeading);
      if (item->m_CurState[S::MERGE_LEFT] == kPass && RouteScene::Car().TurnLeftLightsOn())
        scene.Indicator(back);
      return item->m_CurState[S::MERGE_RIGHT] == kPass;
    });
    EXPECT_TRUE(back_in_lane);
    EXPECT_LT(RouteScene::CarAt().z, s3route::ItemZ(4) - 2.0f);
    scene.Seconds(0.1f);
    return item;
  }
  [[nodiscard]] static int Count(std::size_t kind) { return RouteScene::Logic()->m_NormalState.at(kind); }
  RouteScene scene;
  int score = 0;
};

TEST_F(ItemsARoute, StraightLineDrivenWithinItsLimitsPassesAtItsItemDistance) {
  Subject3RTLogic& logic = ToItem(1, 25.0f);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(1) + 1.0f, 25.0f));
  Subject3ActionStraightLine* item = Current<Subject3ActionStraightLine>();
  ASSERT_NE(item, nullptr);
  const int score = logic.user_score_residue;
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(1) + 34.0f, 25.0f));  // item distance 30 m
  EXPECT_TRUE(item->m_Completed);
  EXPECT_EQ(item->m_CurState, std::vector<float>(3, kPass));
  EXPECT_TRUE(item->GetErrorList(false).empty());
  EXPECT_EQ(logic.user_score_residue, score);
}

TEST_F(ItemsARoute, StraightLineTooSlowFailsItsSpeedRowOnce) {
  ToItem(1, 8.0f);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(1) + 1.0f, 8.0f));  // below 10 km/h
  Subject3ActionStraightLine* item = Current<Subject3ActionStraightLine>();
  ASSERT_NE(item, nullptr);
  scene.Seconds(0.2f);
  EXPECT_EQ(item->m_CurState[STRAIGHT_LINE_STATE::SPEED], Subject3ActionNormal::OPERATE_FAILED);
  EXPECT_TRUE(item->m_TipText->Row(STRAIGHT_LINE_STATE::SPEED)->IsFailed());
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(1) + 34.0f, 20.0f));
  EXPECT_TRUE(item->m_Completed);
  EXPECT_EQ(item->GetErrorList(false), (std::vector<std::string>{"车速不稳  -100"}));
}

TEST_F(ItemsARoute, GearChangeTargetsReachedInOrderPass) {
  ToItem(2, 15.0f);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(2) + 1.0f, 15.0f));
  Subject3ActionGearChange* item = Current<Subject3ActionGearChange>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->m_GearIDList, (std::vector<int>{3, 4, 3}));  // second, third, second
  EXPECT_EQ(item->m_GearChangeInternal, 2);
  EXPECT_EQ(item->m_CurState[GEAR_STATE::GEAR_STATE_GEAR_CHANGE0], kPass);  // entered in second
  scene.Seconds(2.2f);                                                      // past the 2 s interval
  scene.ShiftTo(4);                                                         // third
  EXPECT_EQ(item->m_CurState[GEAR_STATE::GEAR_STATE_GEAR_CHANGE1], kPass);
  scene.Seconds(2.2f);
  scene.ShiftTo(3);  // second
  EXPECT_EQ(item->m_CurState[GEAR_STATE::GEAR_STATE_GEAR_CHANGE2], kPass);
  EXPECT_FALSE(item->m_Completed);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(2) + 34.0f, 15.0f));  // item distance 30 m
  EXPECT_TRUE(item->m_Completed);
  EXPECT_EQ(item->m_CurState, std::vector<float>(9, kPass));
  EXPECT_TRUE(item->GetErrorList(false).empty());
}

TEST_F(ItemsARoute, GearChangeMissingTheLastStepFailsItAtTheItemDistance) {
  ToItem(2, 15.0f);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(2) + 1.0f, 15.0f));
  Subject3ActionGearChange* item = Current<Subject3ActionGearChange>();
  ASSERT_NE(item, nullptr);
  scene.Seconds(2.2f);
  scene.ShiftTo(4);                                              // third, never back to second
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(2) + 34.0f, 25.0f));  // item distance 30 m
  EXPECT_TRUE(item->m_Completed);
  EXPECT_EQ(item->m_CurState[GEAR_STATE::GEAR_STATE_GEAR_CHANGE2], Subject3ActionNormal::OPERATE_FAILED);
  EXPECT_EQ(item->GetErrorList(false), (std::vector<std::string>{"未减到二档  -100"}));
}

TEST_F(ItemsARoute, TurnBackIndicatedInTimeButDrivenOverTheCrosswalk) {
  ToItem(6, 5.0f);
  scene.Indicator(Side::Left);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(6) + 1.0f, 4.0f));
  Subject3ActionTurnBack* item = Current<Subject3ActionTurnBack>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->m_MaxDistance, 40.0f);
  // Slowly, so that the indicator has its 3 s before the U-turn's start at 5 m.
  ASSERT_TRUE(scene.Until(
      10.0f, [item] { return item->m_TurnLightState[Subject3ActionTurnLight::kMinTime] == kPass; }));
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(6) + 8.0f, 8.0f));
  EXPECT_TRUE(item->m_RouteBegin);
  EXPECT_EQ(item->m_CurState[TURN_BACK_STATE::TURN_BACK_LIGHT], kPass);
  EXPECT_EQ(item->m_CurState[TURN_BACK_STATE::TURN_LIGHT_TIME], kPass);
  scene.Indicator(Side::Off);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(6) + 17.0f, 10.0f));  // over the crosswalk
  EXPECT_EQ(item->m_CurState[TURN_BACK_STATE::TURN_BACK_OUTSIDE], Subject3ActionNormal::OPERATE_FAILED);
  EXPECT_TRUE(item->m_TipText->Row(TURN_BACK_STATE::TURN_BACK_OUTSIDE)->IsFailed());
  // Every open sub-check up to the crosswalk fails with it: here the braking before the
  // brake trigger ahead.
  EXPECT_EQ(item->GetErrorList(true),
            (std::vector<std::string>{"掉头项目必需刹车减速  -100", "人行横道未减速  -100"}));
}

TEST_F(ItemsARoute, LaneChangeIndicatedInTimeToTheLeftLanePasses) {
  Subject3RTLogic& logic = ToItem(4, 12.0f);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(4) + 1.0f, 12.0f));
  auto* item = Current<Subject3ActionChangeLane>();
  ASSERT_NE(item, nullptr);
  const int score = logic.user_score_residue;
  scene.Indicator(Side::Left);  // the first side on is the side of the change
  ASSERT_TRUE(scene.Until(
      6.0f, [item] { return item->m_TurnLightState[Subject3ActionTurnLight::kMinTime] == kPass; }));
  EXPECT_TRUE(item->m_LeftLane);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(4) + 26.0f, 12.0f, s3route::kLeftLaneX, 30.0f, kChangeHeading));
  EXPECT_EQ(item->m_CurState, std::vector<float>(5, kPass));
  EXPECT_TRUE(item->m_Completed);
  EXPECT_TRUE(item->GetErrorList(false).empty());
  EXPECT_EQ(logic.user_score_residue, score);
  EXPECT_EQ(Count(kLineWithoutIndicator), 0);
  EXPECT_EQ(Count(kRouteError), 0);
}

TEST_F(ItemsARoute, LaneChangeWithoutTheIndicatorFailsItsIndicatorRows) {
  Subject3RTLogic& logic = ToItem(4, 12.0f);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(4) + 1.0f, 12.0f));
  auto* item = Current<Subject3ActionChangeLane>();
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(4) + 26.0f, 12.0f, s3route::kLeftLaneX, 30.0f, kChangeHeading));
  EXPECT_EQ(item->m_CurState[CHANGE_LANE_STATE::CHANGE_LANE_TURN_LIGHT], kFail);
  EXPECT_EQ(item->m_CurState[CHANGE_LANE_STATE::CHANGE_LANE_MERGEING], kPass);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(4) + 34.0f, 12.0f, s3route::kLeftLaneX));  // item distance 30 m
  EXPECT_TRUE(item->m_Completed);
  EXPECT_EQ(item->GetErrorList(false), (std::vector<std::string>{"未开转向灯  -100"}));
  EXPECT_EQ(logic.GetUserScoreResidue(), 0);
  // The lane line crossed without an indicator counts on the whole course too.
  EXPECT_EQ(Count(kLineWithoutIndicator), 1);
  EXPECT_EQ(Count(kRouteError), 0);
}

TEST_F(ItemsARoute, OvertakingOutAndBackWithBothIndicatorsPasses) {
  Subject3RTLogic& logic = ToItem(3, 6.0f, Side::Left, 6.0f);
  auto* item = Overtake(Side::Right);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->m_CurState, std::vector<float>(12, kPass));
  // The next item's trigger ends it.
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(4) + 1.0f, 6.0f));
  EXPECT_NE(Current<Subject3ActionChangeLane>(), nullptr);
  EXPECT_TRUE(item->m_Completed);
  EXPECT_TRUE(item->GetErrorList(false).empty());
  EXPECT_EQ(logic.user_score_residue, score);
  EXPECT_EQ(Count(kLineWithoutIndicator), 0);
  EXPECT_EQ(Count(kRouteError), 0);
}

TEST_F(ItemsARoute, OvertakingBackWithoutTheRightIndicatorFailsItsRows) {
  Subject3RTLogic& logic = ToItem(3, 6.0f, Side::Left, 6.0f);
  auto* item = Overtake(Side::Off);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->m_CurState[OVERTAKE_STATE::MERGE_RIGHT], kPass);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(4) + 1.0f, 6.0f));
  EXPECT_TRUE(item->m_Completed);
  EXPECT_EQ(item->GetErrorList(false),
            (std::vector<std::string>{"超车未开右转向灯  -100", "转向灯时间不足  -10"}));
  EXPECT_EQ(logic.GetUserScoreResidue(), 0);
  EXPECT_EQ(Count(kLineWithoutIndicator), 1);
  EXPECT_EQ(Count(kRouteError), 0);
}

TEST_F(ItemsARoute, TurnBackIndicatedBrakedAndTurnedShortOfTheCrosswalkPasses) {
  Subject3RTLogic& logic = ToItem(6, 6.0f, Side::Left, 12.0f);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(6) + 1.0f, 6.0f));
  Subject3ActionTurnBack* item = Current<Subject3ActionTurnBack>();
  ASSERT_NE(item, nullptr);
  const int score = logic.user_score_residue;
  // Braking within 30 m of the brake trigger ahead.
  scene.Brake(true);
  scene.Seconds(0.3f);
  scene.Brake(false);
  ASSERT_TRUE(scene.DriveTo(s3route::ItemZ(6) + 3.0f, 6.0f));
  // Full left lock past the U-turn's start, round before the crosswalk 15 m on, then back up
  // the road on the far side beyond its item distance (40 m).
  ASSERT_TRUE(scene.TurnAround(6.0f));
  EXPECT_LT(RouteScene::CarAt().z, s3route::ItemZ(6) + 12.0f);
  EXPECT_TRUE(item->m_RouteBegin);
  ASSERT_TRUE(scene.DriveBackTo(s3route::ItemZ(6) - 45.0f, 10.0f, RouteScene::CarAt().x));
  EXPECT_TRUE(item->m_Completed);
  EXPECT_EQ(item->m_CurState, std::vector<float>(item->m_CurState.size(), kPass));
  EXPECT_TRUE(item->GetErrorList(false).empty());
  EXPECT_EQ(logic.user_score_residue, score);
  // Both lines crossed with the indicator on, no other route's start met.
  EXPECT_EQ(Count(kLineWithoutIndicator), 0);
  EXPECT_EQ(Count(kRouteError), 0);
}

}  // namespace
