// Recorders of the shipped Subject 3 scripts (run with DF_RECORD_SCRIPTS set; skipped otherwise).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app_main/testing/Courses.h"
#include "app_main/testing/LampPanel.h"
#include "app_main/testing/Recorders.h"
#include "app_main/testing/ScriptMaker.h"
#include "subject3/LightGroupPanel.h"
#include "tests/support/TestTree.h"
#include "vehicle/CarStateInfo.h"

namespace scripttest {
namespace {

// The route practice from the vehicle start: the start check list (belt, engine, left
// indicator held, first gear, handbrake off), moving off down the lane on x 0 and into the
// straight-line item.
TEST_F(ScriptMaker, RouteStart) {
  SessionPlayer player(testtree::SchoolOut());
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目三", {"全程练习", "开始练习"}, "计分：100"));
  ScriptDriver driver(player);
  driver.StartTheCar();
  ASSERT_TRUE(player.Shows("开启左转向灯"));
  driver.Indicator(true);
  player.Advance(3.5);
  MoveOff(driver);
  const auto straight_line = [&player] { return player.Shows("前方直线行驶"); };
  for (int leg = 0; leg < 30 && !straight_line(); ++leg)
    driver.DriveTo(0.0f, CarStateInfo::Instance->FrontPoint().z + 8.0f, 0.1f, 2.0, straight_line);
  driver.ReleaseWheel();
  ASSERT_TRUE(straight_line()) << FrontWhere();
  player.Advance(1.0);
  Save(player, "subject3_route_start.txt");
}

/// The route practice from a first start, driven as run says, saved as file.
void RecordRoutePractice(const RouteRun& run, const char* file) {
  SessionPlayer player(testtree::SchoolOut());
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目三", {"全程练习", "开始练习"}, "计分：100"));
  DriveTheRoute(player, run);
  Save(player, file);
}

// ---- lessons ----------------------------------------------------------------------------
// The route practice driven through every item of our route, in its order, to the result
// screen.
TEST_F(ScriptMaker, RouteWhole) {
  RecordRoutePractice({}, "subject3_route_whole.txt");
}

// The route practice as above, moved off without the left indicator: the vehicle start's
// deduction is on the result screen and in the upload.
TEST_F(ScriptMaker, RouteNoStartIndicator) {
  RouteRun run;
  run.start_indicator = false;
  RecordRoutePractice(run, "subject3_route_no_start_indicator.txt");
}

// The route practice as above, the lane change made without the indicator and the school zone
// on the east road passed at 35 km/h in fourth gear (its limits: 30 km/h, third gear): every
// deduction on the result screen and in the upload.
TEST_F(ScriptMaker, RouteLaneChangeAndSchoolZone) {
  RouteRun run;
  run.lane_change_indicator = false;
  run.school_zone_kmh = 35.0f;
  RecordRoutePractice(run, "subject3_route_lane_change_school_zone.txt");
}

// The route practice as above, straight on at crossing E on red: the whole-course row of the
// traffic lights on the result screen and in the upload.
TEST_F(ScriptMaker, RouteRedLight) {
  RouteRun run;
  run.run_the_red_light = true;
  RecordRoutePractice(run, "subject3_route_red_light.txt");
}

// The light exam with its first question answered with the clearance lamps where the low beam
// was asked (or the other way round): the exam fails at the next step, nothing is uploaded.
TEST_F(ScriptMaker, LightExamWrong) {
  SessionPlayer player(testtree::SchoolOut());
  LampPanel lamps(player);
  ASSERT_NO_FATAL_FAILURE(OpenTheMockExam(player, lamps));
  const auto question = lamps.NextQuestion();
  ASSERT_TRUE(question);
  const bool range_asked = std::find(question->lightTab.begin(), question->lightTab.end(), LightTab::range) !=
                           question->lightTab.end();
  lamps.SwitchOn({range_asked ? LightTab::near : LightTab::range});
  lamps.AwaitJudgement();
  ASSERT_TRUE(player.WaitFor(LightGroupPanel::kExamFailText, 20));
  player.Advance(3.0);
  Save(player, "subject3_light_exam_wrong.txt");
}

// The mock exam: every light question answered with the lamps it asks for, then the road part
// driven clean through every item to the result screen.
TEST_F(ScriptMaker, MockExam) {
  SessionPlayer player(testtree::SchoolOut());
  LampPanel lamps(player);
  ASSERT_NO_FATAL_FAILURE(OpenTheMockExam(player, lamps));
  ASSERT_NO_FATAL_FAILURE(AnswerTheLightExam(player, lamps));
  DriveTheRoute(player, {});
  Save(player, "subject3_mock_exam.txt");
}

}  // namespace
}  // namespace scripttest
