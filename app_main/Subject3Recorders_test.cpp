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
#include "vehicle/CarStateInfo.h"

namespace scripttest {
namespace {

// The route practice from the vehicle start: the start check list (belt, engine, left
// indicator held, first gear, handbrake off), moving off down the lane on x 0 and into the
// straight-line item.
TEST_F(ScriptMaker, RouteStart) {
  SessionPlayer player(SchoolOut());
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

// ---- lessons ----------------------------------------------------------------------------
// The route practice driven through every item of our route, in its order, to the result
// screen.
TEST_F(ScriptMaker, RouteWhole) {
  SessionPlayer player(SchoolOut());
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目三", {"全程练习", "开始练习"}, "计分：100"));
  DriveTheRoute(player, {});
  Save(player, "subject3_route_whole.txt");
}

// The route practice as above, moved off without the left indicator: the vehicle start's
// deduction is on the result screen and in the upload.
TEST_F(ScriptMaker, RouteNoStartIndicator) {
  SessionPlayer player(SchoolOut());
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目三", {"全程练习", "开始练习"}, "计分：100"));
  RouteRun run;
  run.start_indicator = false;
  DriveTheRoute(player, run);
  Save(player, "subject3_route_no_start_indicator.txt");
}

// The light exam with its first question answered with the clearance lamps where the low beam
// was asked (or the other way round): the exam fails at the next step, nothing is uploaded.
TEST_F(ScriptMaker, LightExamWrong) {
  SessionPlayer player(SchoolOut());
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
// driven clean up to the first crossing with judged lights. Its lights run on the scene's clock
// from the start, and the light exam holds each judgement for seconds of real time, which a
// replay does not keep frame for frame: past that point a replay would meet the lights in
// another phase than the recording did.
TEST_F(ScriptMaker, MockExam) {
  SessionPlayer player(SchoolOut());
  LampPanel lamps(player);
  ASSERT_NO_FATAL_FAILURE(OpenTheMockExam(player, lamps));
  while (const auto question = lamps.NextQuestion()) {
    std::printf("light: %s\n", question->content.c_str());
    lamps.SwitchOn(question->lightTab);
    lamps.AwaitJudgement();
  }
  ASSERT_FALSE(player.Shows(LightGroupPanel::kExamFailText));
  // The driving panel lies under the light exam's from the start: the road part begins when
  // the light exam's controls go, after its last judgement held for seconds of real time.
  ASSERT_TRUE(player.WaitGone("近光", 30));
  player.Advance(3.0);
  RouteRun run;
  run.up_to_the_lights = true;
  DriveTheRoute(player, run);
  player.Advance(1.0);
  ASSERT_TRUE(player.Shows("计分：100"));
  Save(player, "subject3_mock_exam.txt");
}

}  // namespace
}  // namespace scripttest
