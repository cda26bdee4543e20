// The straight-line and gear-change items on the generated route, the training car driven
// through the driving panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subject3/S3MissionComp.h"
#include "subject3/S3MissionSwitcher.h"
#include "subject3/Subject3ActionGearChange.h"
#include "subject3/Subject3ActionStraightLine.h"
#include "subject3/Subject3ActionTurnBack.h"
#include "subject3/Subject3TestRoute.h"

namespace {

using s3route::RouteScene;
using s3route::Side;
constexpr float kPass = Subject3ActionNormal::OPERATE_SUCCESS;

class ItemsARoute : public ::testing::Test {
 protected:
  /// Through the start item, in second gear, up to metres before the item of type.
  Subject3RTLogic& ToItem(int type, float kmh) {
    scene.Start(false);
    scene.DriveTrainingCar();
    scene.PrepareToStart();
    scene.MoveOff(6.0f);
    scene.DriveTo(RouteScene::CarAt().z + 15.0f, 12.0f);
    scene.Indicator(Side::Off);
    scene.ShiftTo(3);
    scene.PlaceCar(s3route::ItemZ(type) - 8.0f, s3route::kLaneX, true);
    scene.DriveTo(s3route::ItemZ(type) - 3.0f, kmh);
    return *RouteScene::Logic();
  }
  template <class T>
  T* Current() {
    Subject3RTLogic* logic = RouteScene::Logic();
    return logic != nullptr ? dynamic_cast<T*>(logic->CurrentAction()) : nullptr;
  }
  RouteScene scene;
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

}  // namespace
