// Our school's courses driven whole by the recorders, each as a learner drives it.

#include "app_main/testing/Courses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app_main/testing/ExamDrive.h"
#include "app_main/testing/LampPanel.h"
#include "app_main/testing/Recorders.h"
#include "app_main/testing/RouteDrive.h"
#include "hud/ActualCombatPanel.h"
#include "hud/SafetyButton.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "subject2/Subject2Runtime.h"
#include "subject3/LightGroupPanel.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/SteerControl.h"

namespace scripttest {

using engine::Vector2;

/// The right-angle turn of our field, driven clean: up the lane left of its centre (118.25 to
/// 121.75), the wheel turned full right with the front at z turn_z (at 8.5 the car's wide sweep
/// keeps its outer wheels off the outer edge line at z 11 and its inner ones clear of the inner
/// corner), steered along the new lane once within 20° of it, on over its end line (x 128).
void TurnTheRightAngle(SessionPlayer& player, ScriptDriver& driver, float turn_z) {
  const auto done = [&player] { return !player.ResultTexts().empty(); };
  ASSERT_TRUE(driver.DriveTo(119.5f, turn_z, 0.3f, 30.0, done)) << FrontWhere();
  for (int frame = 0; frame < 1500 && !done(); ++frame) {
    if (CarStateInfo::Instance->SelectCar->GetTransform().Forward().x > 0.94f) break;
    driver.SteerStep(SteerControl::kMaxAngle);
  }
  EXPECT_TRUE(driver.DriveTo(135.0f, 9.25f, 0.5f, 30.0, done) || done()) << FrontWhere();
  driver.ReleaseWheel();
  ASSERT_TRUE(driver.Until(10.0, done)) << FrontWhere();
  player.Advance(2.0);
}

/// Lesson A at a desk up to its move-off: the mouse clicks the menu and the belt, keys work
/// the car (K engine, R gear up, Space handbrake, X clutch to the bite point and, let go, eased
/// up).
void MoveOffLessonAAtTheDesk(SessionPlayer& player) {
  player.UseDesk();
  ReachHome(player, true);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "基础练习", {"基础练习A"}, "系安全带"));
  const ActualCombatPanel& panel = ScriptDriver::Panel();
  engine::Vector2 belt = SessionPlayer::CentreOf(engine::RectTransform::Ensure(panel.safetyButton->Owner()));
  belt.y -= 40.0f;  // the belt button's upper part, clear of the prompt box
  player.Down(belt);
  player.Advance(0.1);
  player.Up();
  ASSERT_TRUE(player.WaitFor("启动发动机"));
  player.Advance(1.0);
  PressKey(player, "K", 1.2);
  ASSERT_TRUE(CarStateInfo::Instance->StateEngine());
  ASSERT_TRUE(player.WaitFor("挂一档"));
  player.Advance(1.0);
  PressKey(player, "R", 0.1);
  ASSERT_TRUE(player.WaitFor("松手刹"));
  player.Advance(1.0);
  PressKey(player, "Space", 0.1);
  ASSERT_TRUE(player.WaitFor("慢抬离合"));
  player.Advance(1.0);
  PressKey(player, "X", 1.5);
  ASSERT_TRUE(player.WaitFor("控制离合，调整车速"));
  ASSERT_TRUE(ScriptDriver(player).Until(8.0, [] { return ScriptDriver::Kmh() > 1.0f; }));
  player.Advance(2.0);
  ASSERT_GT(ScriptDriver::Kmh(), 1.0f);
}

void ForwardThenBack(SessionPlayer& player, ScriptDriver& driver, const char* forward_stop,
                     const char* back_stop) {
  driver.StartTheCar();
  ASSERT_NO_FATAL_FAILURE(FirstGearOffTheHandbrake(player, driver));
  driver.ClutchRegrabUp(2.0);
  ASSERT_NO_FATAL_FAILURE(StopOn(player, driver, forward_stop));
  const float forward_z = CarStateInfo::Instance->FrontPoint().z;
  ASSERT_NO_FATAL_FAILURE(BackOffInReverse(player, driver));
  ASSERT_NO_FATAL_FAILURE(StopOn(player, driver, back_stop));
  EXPECT_LT(CarStateInfo::Instance->FrontPoint().z, forward_z - 3.0f)
      << FrontWhere() << ": backed too little";
}

/// Lesson A as a first-time learner gets it (the guided tutorial kept): moved off, stopped
/// over the blue line, backed to the red line and stopped, then the parking steps to the end
/// of the tutorial.
void DriveLessonAWithTheTutorial(SessionPlayer& player) {
  ReachHome(player, true);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "基础练习", {"基础练习A"}, "系安全带"));
  ScriptDriver driver(player);
  ASSERT_NO_FATAL_FAILURE(ForwardThenBack(player, driver, "车头盖过蓝线停车", "车头看到红线停车"));
  ASSERT_SHOWN("练习完成", 2.0);
  ASSERT_NO_FATAL_FAILURE(ParkToTheTutorialsEnd(player, driver));
}

/// The tutorial's stop at the desk once target shows (each prompt a wait of the script): C holds the clutch
/// down, S the brake, gear_key to neutral.
void StopOnAtTheDesk(SessionPlayer& player, const char* target, const char* gear_key) {
  ASSERT_TRUE(player.WaitFor(target, 60.0));
  ASSERT_TRUE(player.WaitFor("离合踩到底", 60.0));
  player.Key("C", true);
  ASSERT_TRUE(player.WaitFor("踩刹车", 2.0));
  player.Key("S", true);
  ASSERT_TRUE(player.WaitFor("挂空挡", 2.0));
  player.Advance(1.0);
  PressKey(player, gear_key, 0.1);
}

void DriveTheRoute(SessionPlayer& player, RouteRun run) {
  RouteDrive route(player);
  ScriptDriver& driver = route.Driver();
  const auto front_z_past = [](float z) { return [z] { return Front().y >= z; }; };
  const auto front_z_below = [](float z) { return [z] { return Front().y <= z; }; };
  const auto front_x_below = [](float x) { return [x] { return Front().x <= x; }; };
  const auto front_x_past = [](float x) { return [x] { return Front().x >= x; }; };
  constexpr int kSecond = GearsControl::kManualFirst + 1;
  constexpr int kThird = GearsControl::kManualFirst + 2;

  // Vehicle start: belt, engine in neutral, left indicator, horn, clutch and first gear,
  // handbrake off, moving off with the indicator on 3 s, second gear soon.
  driver.StartTheCar();
  if (run.start_indicator) driver.Indicator(true);
  driver.Horn(0.6);
  player.Advance(3.0);
  driver.ClutchDown();
  driver.Gear(GearsControl::kManualFirst);
  driver.ToggleHandbrake();
  driver.Brake(false);
  driver.ClutchUp(2.0);
  const std::vector<Vector2> east_outer{{0.0f, 0.0f}, {0.0f, 240.0f}};
  route.Go(east_outer, 12.0f, front_z_past(12.0f));
  driver.ShiftTo(kSecond);
  if (run.start_indicator) driver.IndicatorOff();
  // Straight line (z 40..140): steady at 25 km/h, the wheel barely moved.
  route.Go(east_outer, 25.0f, front_z_past(150.0f), 25.0f);
  // Gear change (z 160): up to third, back to second.
  route.Go(east_outer, 25.0f, front_z_past(165.0f));
  driver.ShiftTo(kThird);
  route.Go(east_outer, 28.0f, front_z_past(185.0f));
  driver.ShiftTo(kSecond);
  // Lane change (item z 240): left indicator before the item, over to the inner lane more
  // than 3 s into it (the item times the indicator from its start).
  route.Go(east_outer, 25.0f, front_z_past(222.0f));
  if (run.lane_change_indicator) driver.Indicator(true);
  const std::vector<Vector2> change_left{{0.0f, 200.0f}, {0.0f, 272.0f}, {-3.5f, 290.0f}, {-3.5f, 1000.0f}};
  route.Go(change_left, 20.0f, front_z_past(292.0f), 90.0f);
  if (run.lane_change_indicator) driver.IndicatorOff();
  const std::vector<Vector2>& inner = change_left;
  // Crosswalk (brake trigger z 345): braked on the approach.
  route.Go(inner, 20.0f, front_z_past(325.0f));
  route.SlowTo(inner, 16.0f);
  route.Go(inner, 15.0f, front_z_past(355.0f));
  // Bus stop (brake trigger z 420): braked, horn.
  route.Go(inner, 22.0f, front_z_past(400.0f));
  route.SlowTo(inner, 16.0f);
  driver.Horn(0.5);
  route.Go(inner, 15.0f, front_z_past(430.0f));
  // Straight through crossing E (brake trigger z 485, stop line 487): braked, on green.
  route.Go(inner, 22.0f, front_z_past(463.0f));
  route.SlowTo(inner, 16.0f);
  route.Go(inner, 16.0f, front_z_past(480.0f));
  if (run.run_the_red_light) {
    route.WaitForRed(0.0f, 487.0f);
  } else {
    route.WaitForGreen(0.0f, 487.0f);
  }
  route.Go(inner, 20.0f, front_z_past(530.0f));
  // Back to the outer lane after the crossing: right indicator 3 s, then over.
  driver.Indicator(false);
  const std::vector<Vector2> back_right{{-3.5f, 520.0f}, {-3.5f, 552.0f}, {0.0f, 568.0f}, {0.0f, 1000.0f}};
  route.Go(back_right, 20.0f, front_z_past(568.0f), 90.0f);
  driver.IndicatorOff();
  // School zone (brake trigger z 600): braked, horn.
  if (run.school_zone_kmh > 0.0f) {
    // The car's third gear tops out near 25 km/h: fourth once inside the zone (the crossing
    // behind judges the gear up to there), after the brake touched and the horn on its
    // approach (z 570..600).
    driver.ShiftTo(kThird);
    route.Go(back_right, 25.0f, front_z_past(583.0f));
    driver.PedalsOff();
    driver.Brake(true);
    player.Advance(0.3);
    driver.Brake(false);
    driver.Horn(0.5);
    driver.ShiftTo(kThird + 1);
    route.Go(back_right, run.school_zone_kmh, front_z_past(655.0f));
    route.SlowTo(back_right, 18.0f);
    driver.ShiftTo(kSecond);
  } else {
    route.Go(back_right, 22.0f, front_z_past(578.0f));
    route.SlowTo(back_right, 16.0f);
    driver.Horn(0.5);
    route.Go(back_right, 15.0f, front_z_past(640.0f));
  }
  // Meeting (item z 680, brake trigger 700): braked, horn, the right wheels close to the side
  // line (x 1.75) from 5 to 25 m into the item.
  const float keep_x = 1.45f - RouteDrive::WheelOffset();
  const std::vector<Vector2> keep_right{{0.0f, 640.0f},   {0.0f, 660.0f}, {keep_x, 676.0f},
                                        {keep_x, 712.0f}, {0.0f, 725.0f}, {0.0f, 1000.0f}};
  route.Go(keep_right, 20.0f, front_z_past(680.0f));
  route.SlowTo(keep_right, 16.0f);
  driver.Horn(0.5);
  route.Go(keep_right, 12.0f, front_z_past(735.0f));
  // Overtaking (item z 780): left indicator 3 s, out to the inner lane, right indicator 3 s,
  // back.
  route.Go(back_right, 20.0f, front_z_past(760.0f));
  driver.Indicator(true);
  const std::vector<Vector2> overtake{{0.0f, 760.0f}, {0.0f, 795.0f}, {-3.5f, 812.0f}, {-3.5f, 1000.0f}};
  route.Go(overtake, 20.0f, front_z_past(815.0f), 180.0f);
  driver.IndicatorOff();
  driver.Indicator(false);
  const std::vector<Vector2> overtake_back{{-3.5f, 815.0f}, {-3.5f, 845.0f}, {0.0f, 862.0f}, {0.0f, 980.0f}};
  route.Go(overtake_back, 20.0f, front_z_past(862.0f), 180.0f);
  driver.IndicatorOff();
  // The corner onto the north road, westward in its outer lane (z 1005.25).
  const std::vector<Vector2> north_west =
      Join({{{0.0f, 860.0f}},
            Arc(-25.25f, 980.0f, 25.25f, 0.0f, 90.0f),
            {{-160.0f, 1005.25f}, {-180.0f, 1001.75f}, {-230.0f, 1001.75f}}});
  route.Go(north_west, 15.0f, front_x_below(-40.0f), 540.0f, 4.0f);
  route.Go(north_west, 20.0f, front_x_below(-130.0f));
  // U-turn (item x -155, brake trigger -195, opening -190..-220, zebra -220): left indicator,
  // slowed under 15 before the item, over to the inner lane, braked, round at the opening.
  driver.Indicator(true);
  route.SlowTo(north_west, 12.0f);
  route.Go(north_west, 12.0f, front_x_below(-172.0f));
  route.SlowTo(north_west, 9.0f);
  driver.ShiftTo(GearsControl::kManualFirst, 1.0);
  route.Go(north_west, 7.0f, front_x_below(-203.0f));
  const std::vector<Vector2> uturn = Join({Arc(-207.0f, 998.0f, 4.0f, 90.0f, 270.0f),
                                           {{-202.0f, 995.5f}, {-190.0f, 994.75f}, {-30.0f, 994.75f}}});
  route.Go(
      uturn, 7.0f, [] { return CarStateInfo::Instance->SelectCar->GetTransform().Forward().x > 0.95f; },
      540.0f, 4.0f);
  driver.IndicatorOff();
  route.Go(uturn, 10.0f, front_x_past(-185.0f), 540.0f, 4.0f);
  driver.ShiftTo(kSecond);
  // Back east, round the corner south (lane x -10.5); the right turn at E (item z 600, brake
  // trigger 515) into the middle street's outer lane (z 505.25).
  const std::vector<Vector2> east_south =
      Join({{{-200.0f, 994.75f}}, Arc(-25.25f, 980.0f, 14.75f, 90.0f, 0.0f), {{-10.5f, 700.0f}}});
  route.Go(east_south, 15.0f, front_z_below(960.0f), 540.0f, 4.0f);
  route.Go(east_south, 20.0f, front_z_below(700.0f));
  const std::vector<Vector2> right_turn = Join({{{-10.5f, 700.0f}},
                                                Arc(-16.5f, 511.25f, 6.0f, 0.0f, -90.0f),
                                                {{-60.0f, 505.25f}, {-300.0f, 505.25f}}});
  route.Go(right_turn, 22.0f, front_z_below(570.0f));
  driver.Indicator(false);
  route.Go(right_turn, 20.0f, front_z_below(540.0f));
  route.SlowTo(right_turn, 15.0f);
  route.Go(right_turn, 10.0f, front_x_below(-30.0f), 540.0f, 3.0f);
  driver.IndicatorOff();
  // The left turn at W (item x -305, brake trigger -390, stop line -392): left indicator,
  // inner lane (z 503.5), braked, on green, into the west road's inner lane (x -407).
  route.Go(right_turn, 22.0f, front_x_below(-300.0f));
  driver.Indicator(true);
  const std::vector<Vector2> left_turn = Join({{{-300.0f, 505.25f}, {-322.0f, 505.25f}, {-337.0f, 503.5f}},
                                               Arc(-397.0f, 493.5f, 10.0f, 90.0f, 180.0f),
                                               {{-407.0f, 300.0f}}});
  route.Go(left_turn, 20.0f, front_x_below(-368.0f));
  route.SlowTo(left_turn, 15.0f);
  route.Go(left_turn, 12.0f, front_x_below(-386.0f));
  route.WaitForGreen(-392.0f, 503.5f);
  route.Go(left_turn, 12.0f, front_z_below(480.0f), 540.0f, 4.0f);
  driver.IndicatorOff();
  // The quiet bus stop (brake trigger z 380), school zone (260) and crosswalk (135): braked.
  const std::vector<Vector2> west_inner{{-407.0f, 490.0f}, {-407.0f, 110.0f}};
  route.Go(west_inner, 22.0f, front_z_below(400.0f));
  route.SlowTo(west_inner, 16.0f);
  route.Go(west_inner, 15.0f, front_z_below(370.0f));
  route.Go(west_inner, 22.0f, front_z_below(280.0f));
  route.SlowTo(west_inner, 16.0f);
  route.Go(west_inner, 15.0f, front_z_below(250.0f));
  route.Go(west_inner, 22.0f, front_z_below(155.0f));
  route.SlowTo(west_inner, 16.0f);
  route.Go(west_inner, 15.0f, front_z_below(125.0f));
  // Back to the outer lane (x -410.5), the corner east onto the south road (lane z -105.25).
  driver.Indicator(false);
  const std::vector<Vector2> south_east = Join({{{-407.0f, 125.0f}, {-407.0f, 95.0f}, {-410.5f, 78.0f}},
                                                Arc(-385.25f, -80.0f, 25.25f, 180.0f, 270.0f),
                                                {{-330.0f, -105.25f}}});
  route.Go(south_east, 20.0f, front_z_below(78.0f));
  driver.IndicatorOff();
  route.Go(south_east, 15.0f, front_x_past(-370.0f), 540.0f, 4.0f);
  route.Go(south_east, 20.0f, front_x_past(-330.0f));
  // Pull over (item x -305): right indicator 3 s, the right wheels near the side line
  // (z -107), stop, neutral, handbrake, indicator off; then the restart.
  const float side_z = -107.0f + 0.3f + RouteDrive::WheelOffset();
  driver.Indicator(false);
  const std::vector<Vector2> pull_over{
      {-330.0f, -105.25f}, {-298.0f, -105.25f}, {-283.0f, side_z}, {-200.0f, side_z}};
  route.Go(pull_over, 12.0f, front_x_past(-272.0f));
  route.Stop();
  driver.Gear(GearsControl::kManualNeutral);
  driver.ToggleHandbrake();
  driver.IndicatorOff();
  player.Advance(3.0);
  route.Log();
  driver.Indicator(true);
  player.Advance(3.5);
  driver.ToggleHandbrake();
  route.MoveOff();
  const std::vector<Vector2> south_road{{-272.0f, side_z}, {-255.0f, -105.25f}, {-100.0f, -105.25f}};
  route.Go(south_road, 20.0f, front_x_past(-250.0f));
  driver.IndicatorOff();
  route.Go(south_road, 22.0f, front_x_past(-135.0f));
  // Final stop (item x -105): right indicator 3 s, to the side line, stop, neutral,
  // handbrake, indicator off, engine off.
  driver.Indicator(false);
  const std::vector<Vector2> final_stop{
      {-135.0f, -105.25f}, {-100.0f, -105.25f}, {-85.0f, side_z}, {0.0f, side_z}};
  route.Go(final_stop, 12.0f, front_x_past(-75.0f));
  route.Stop();
  driver.Gear(GearsControl::kManualNeutral);
  driver.ToggleHandbrake();
  driver.IndicatorOff();
  driver.StopTheEngine();
  route.Log();
  const auto result = [&player] { return !player.ResultTexts().empty(); };
  EXPECT_TRUE(driver.Until(30.0, result)) << ::testing::PrintToString(player.VisibleTexts());
  player.Advance(2.0);
  std::printf("route: result %s\n", ::testing::PrintToString(player.ResultTexts()).c_str());
}

/// From the first start, the school bound (its package brings the exam card), into the Subject 3
/// mock exam up to its light exam's opening instruction, the low
/// beam switched on for it.
void OpenTheMockExam(SessionPlayer& player, LampPanel& lamps) {
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(BindTheSchool(player));
  ASSERT_TRUE(player.Tap("科目三"));
  for (const char* text : {"模拟考试", "开始练习"}) {
    ASSERT_TRUE(player.WaitFor(text)) << ::testing::PrintToString(player.VisibleTexts());
    player.Advance(1.0);
    ASSERT_TRUE(player.Tap(text));
  }
  ASSERT_TRUE(player.WaitFor(LightGroupPanel::kOpeningText, 60));
  player.Advance(0.5);
  lamps.Press("Near");
}

void AnswerTheLightExam(SessionPlayer& player, LampPanel& lamps) {
  while (const auto question = lamps.NextQuestion()) {
    std::printf("light: %s\n", question->content.c_str());
    lamps.SwitchOn(question->lightTab);
    lamps.AwaitJudgement();
  }
  ASSERT_FALSE(player.Shows(LightGroupPanel::kExamFailText));
  // The driving panel lies under the light exam's from the start: the road part begins when
  // the light exam's controls go, after its last judgement.
  ASSERT_TRUE(player.WaitGone("近光", 30));
  player.Advance(3.0);
}

/// Moving off on the ramp without rolling back: the brake let go (the handbrake holds), first
/// gear, the throttle, the clutch at its bite, the handbrake let off (pressing the throttle
/// may already have let it off: a tap then would pull it again), the clutch eased up.
void HillMoveOff(ExamDrive& drive) {
  ScriptDriver& driver = drive.Driver();
  driver.Brake(false);
  driver.Gear(GearsControl::kManualFirst);
  driver.Throttle(true);
  driver.ClutchHold(CarStateInfo::Instance->ClutchPoint() + 0.02f);
  drive.Wait(0.5);
  if (CarStateInfo::Instance->StateHandbrake()) driver.ToggleHandbrake();
  driver.ClutchUp(1.0);
}

namespace {

constexpr int kFirst = GearsControl::kManualFirst;

bool ResultShown(SessionPlayer& player) {
  return !player.ResultTexts().empty();
}

/// The car's front over z.
bool FrontPast(float z) {
  return CarStateInfo::Instance->FrontPoint().z > z;
}

}  // namespace

void ReverseIntoTheBay(ExamDrive& drive) {
  ScriptDriver& driver = drive.Driver();
  BackOff(driver);
  ASSERT_TRUE(driver.Until(30.0, [&drive] {
    drive.Watch();
    return CarZ() < -2.25f;
  })) << CarWhere();
  drive.Stop();
  drive.Wait(3.0);
}

void ParkBesideTheRoad(ExamDrive& drive) {
  ScriptDriver& driver = drive.Driver();
  driver.Gear(GearsControl::kManualR);
  driver.Brake(false);
  driver.ClutchUp(1.5);
  ASSERT_TRUE(drive.Reverse(SteerControl::kMaxAngle, [] { return RearAxle().x > 41.55f; })) << FrontWhere();
  ASSERT_TRUE(drive.Reverse(-SteerControl::kMaxAngle, [] { return std::fabs(HeadingX()) < 0.02f; }))
      << FrontWhere();
  ASSERT_TRUE(drive.Reverse(0.0f, [] { return CarZ() < 0.2f; })) << FrontWhere();
  drive.Stop();
  driver.ReleaseWheel();
  drive.Wait(3.0);
}

void StopOnTheHill(ExamDrive& drive, const std::vector<Vector2>& path, float hill_short) {
  drive.Go(path, 6.0f, [hill_short] { return FrontPast(3.72f - hill_short); });
  drive.Stop();
  drive.Driver().ToggleHandbrake();
  drive.Wait(3.0);
  std::printf("hill stop, %s\n", FrontWhere().c_str());
  HillMoveOff(drive);
}

void TurnRightAtTheCorner(ExamDrive& drive) {
  ScriptDriver& driver = drive.Driver();
  ASSERT_TRUE(driver.DriveTo(119.2f, 8.0f, 0.3f, 30.0, [&drive] {
    drive.Watch();
    return false;
  })) << FrontWhere();
  for (int frame = 0; frame < 1500; ++frame) {
    drive.Watch();
    if (HeadingX() > 0.94f) break;
    driver.SteerStep(SteerControl::kMaxAngle);
  }
  drive.Watch();
}

std::vector<Vector2> TheCurve() {
  return Join({{{160.0f, -12.0f}, {160.0f, 0.0f}},
               WideArc(169.0f, 0.0f, 9.0f, 180.0f, 90.0f),
               WideArc(169.0f, 18.0f, 9.0f, 270.0f, 360.0f),
               {{178.0f, 40.0f}}});
}

void DriveTheCurve(SessionPlayer& player, ExamDrive& drive, const std::vector<Vector2>& path) {
  drive.Go(
      path, 4.0f, [&player] { return ResultShown(player); }, 2.0f);
  drive.Stop();
  drive.Driver().ReleaseWheel();
}

void UntilTheResult(SessionPlayer& player, ExamDrive& drive) {
  ASSERT_TRUE(drive.Driver().Until(30.0, [&player, &drive] {
    drive.Watch();
    return ResultShown(player);
  })) << ::testing::PrintToString(player.VisibleTexts());
  player.Advance(2.0);
  std::printf("result %s\n", ::testing::PrintToString(player.ResultTexts()).c_str());
}

/// The exam, from the menu card to its result screen. hill_short: how far short of the stop
/// line the front is stopped on the ramp, metres.
void DriveTheExam(SessionPlayer& player, float hill_short) {
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(BindTheSchool(player));
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目二", {"模拟考试", "开始"}, "计分：100"));
  ExamDrive exam(player);
  ScriptDriver& driver = exam.Driver();
  driver.StartTheCar();
  exam.Wait(3.0);

  // Reverse parking: straight back into the bay behind the start mark, stopped 3 s, out.
  ASSERT_NO_FATAL_FAILURE(ReverseIntoTheBay(exam));
  exam.Off(kFirst);
  // Round to the side parking road (x 40.5), heading +z from below its entry line.
  const std::vector<Vector2> to_side = Join({{{0.0f, 0.0f}, {0.0f, 14.0f}},
                                             Arc(8.0f, 14.0f, 8.0f, 180.0f, 90.0f),
                                             {{20.0f, 22.0f}},
                                             Arc(20.0f, 14.0f, 8.0f, 90.0f, 0.0f),
                                             {{28.0f, -20.0f}},
                                             Arc(34.25f, -20.0f, 6.25f, 180.0f, 360.0f),
                                             {{40.5f, -12.0f}, {40.5f, 30.0f}}});
  exam.Go(to_side, 8.0f, [] { return CarStateInfo::Instance->FrontPoint().z < -17.0f; });
  exam.Go(to_side, 6.0f, [] { return Entering(38.0f); });
  exam.Go(to_side, 5.0f, [] { return RearAxle().x > 38.0f && RearAxle().z > 4.9f; });
  exam.Stop();
  exam.Wait(1.0);
  // Side parking: back into the bay to the right, the wheel full right to half the shift,
  // full left until straight, back to the bay's middle, stopped 3 s.
  ASSERT_NO_FATAL_FAILURE(ParkBesideTheRoad(exam));
  exam.Off(kFirst);
  // Out of the bay, round to the hill's road (x 79.8) heading +z.
  const std::vector<Vector2> to_hill = Join({{{43.0f, 3.0f}, {40.5f, 9.0f}, {40.0f, 16.0f}},
                                             Arc(48.0f, 16.0f, 8.0f, 180.0f, 90.0f),
                                             {{62.0f, 24.0f}},
                                             Arc(62.0f, 16.0f, 8.0f, 90.0f, 0.0f),
                                             {{70.0f, -18.0f}},
                                             Arc(74.9f, -18.0f, 4.9f, 180.0f, 360.0f),
                                             {{79.8f, -12.0f}, {79.8f, 40.0f}}});
  exam.Go(to_hill, 8.0f, [] { return Entering(78.0f); });
  // Hill start: up the ramp, stopped with the front on the line (z 4), the handbrake pulled;
  // the clutch at its bite with the throttle, the handbrake let off, on over the top.
  ASSERT_NO_FATAL_FAILURE(StopOnTheHill(exam, to_hill, hill_short));
  const std::vector<Vector2> to_angle = Join({{{79.8f, 0.0f}, {79.8f, 36.0f}},
                                              Arc(87.8f, 36.0f, 8.0f, 180.0f, 90.0f),
                                              {{96.0f, 44.0f}},
                                              Arc(96.0f, 36.0f, 8.0f, 90.0f, 0.0f),
                                              {{104.0f, -24.0f}},
                                              Arc(111.6f, -24.0f, 7.6f, 180.0f, 360.0f),
                                              {{119.2f, -12.0f}, {119.2f, 30.0f}}});
  exam.Go(to_angle, 8.0f, [] { return FrontPast(10.0f); });
  driver.Throttle(false);
  exam.Go(to_angle, 8.0f, [] { return Entering(118.0f); });
  exam.Go(to_angle, 4.0f, [] { return FrontPast(0.0f); });
  driver.Throttle(false);
  // Right-angle turn as in practice, then round to the curve's road (x 160) heading +z.
  const auto done = [] { return ExamRuntime() != nullptr && ExamRuntime()->waiting_field; };
  ASSERT_NO_FATAL_FAILURE(TurnRightAtTheCorner(exam));
  const std::vector<Vector2> to_curve = Join({{{124.0f, 9.25f}, {140.0f, 9.25f}},
                                              Arc(140.0f, 1.25f, 8.0f, 90.0f, 0.0f),
                                              {{148.0f, -22.0f}},
                                              Arc(154.0f, -22.0f, 6.0f, 180.0f, 360.0f),
                                              TheCurve()});
  exam.Go(
      to_curve, 7.0f, [] { return CarStateInfo::Instance->FrontPoint().x > 130.0f; }, 2.0f);
  EXPECT_TRUE(done()) << "the right-angle turn has not ended";
  exam.Go(to_curve, 8.0f, [] { return Entering(158.0f); });
  // Curve driving: the S on its centre line, slowly, on over the end line.
  DriveTheCurve(player, exam, to_curve);
  ASSERT_NO_FATAL_FAILURE(UntilTheResult(player, exam));
}

// ---- Subject 2 practice: each manoeuvre from its start mark, the car started ----

void PracticeSideParking(SessionPlayer& player) {
  ExamDrive drive(player);
  MoveOff(drive.Driver());
  const std::vector<Vector2> road{{40.5f, -14.0f}, {40.5f, 30.0f}};
  drive.Go(road, 5.0f, [] { return RearAxle().z > 4.9f; });
  drive.Stop();
  drive.Wait(1.0);
  ASSERT_NO_FATAL_FAILURE(ParkBesideTheRoad(drive));
  drive.Off(kFirst);
  const std::vector<Vector2> out{{43.0f, 3.0f}, {40.5f, 9.0f}, {40.5f, 30.0f}};
  drive.Go(out, 5.0f, [&player] { return ResultShown(player); });
  drive.Stop();
  ASSERT_NO_FATAL_FAILURE(UntilTheResult(player, drive));
}

std::vector<Vector2> HillRoad() {
  return {{79.8f, -12.0f}, {79.8f, 40.0f}};
}

void PracticeHillStart(SessionPlayer& player, float hill_short) {
  ExamDrive drive(player);
  MoveOff(drive.Driver());
  ASSERT_NO_FATAL_FAILURE(StopOnTheHill(drive, HillRoad(), hill_short));
  drive.Go(HillRoad(), 8.0f, [&player] { return ResultShown(player); });
  drive.Stop();
  ASSERT_NO_FATAL_FAILURE(UntilTheResult(player, drive));
}

void PracticeCurve(SessionPlayer& player) {
  ExamDrive drive(player);
  MoveOff(drive.Driver());
  DriveTheCurve(player, drive, TheCurve());
  ASSERT_NO_FATAL_FAILURE(UntilTheResult(player, drive));
}

}  // namespace scripttest
