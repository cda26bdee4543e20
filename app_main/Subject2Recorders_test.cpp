// Recorders of the shipped Subject 2 scripts (run with DF_RECORD_SCRIPTS set; skipped otherwise).

#include <gtest/gtest.h>

#include <string>

#include "app_main/testing/Courses.h"
#include "app_main/testing/ExamDrive.h"
#include "app_main/testing/Recorders.h"
#include "app_main/testing/ScriptMaker.h"
#include "hud/SummaryPanel.h"
#include "tests/support/TestTree.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/controls/GearsControl.h"

namespace scripttest {
namespace {

TEST_F(ScriptMaker, Subject2PracticeStart) {
  SessionPlayer player(testtree::SchoolOut());
  EnterSubject2Practice(player, "直角转弯");
  Save(player, "subject2_practice_start.txt");
}

TEST_F(ScriptMaker, RightAngleClean) {
  SessionPlayer player(testtree::SchoolOut());
  EnterSubject2Practice(player, "直角转弯");
  ScriptDriver driver(player);
  MoveOff(driver);
  TurnTheRightAngle(player, driver);
  Save(player, "subject2_right_angle_clean.txt");
}

// Turning early from the lane's centre puts the inner wheels on the inner edge line: the car
// is put back at the start; the second attempt is clean and ends on the result screen.
TEST_F(ScriptMaker, RightAngleFailed) {
  SessionPlayer player(testtree::SchoolOut());
  EnterSubject2Practice(player, "直角转弯");
  ScriptDriver driver(player);
  MoveOff(driver);
  const auto touched = [] { return !Common::SummaryPanel::Instance().errorScores.empty(); };
  ASSERT_TRUE(driver.DriveTo(120.0f, 5.25f, 0.5f, 30.0, touched) &&
              driver.DriveTo(123.0f, 9.25f, 0.8f, 30.0, touched));
  driver.ReleaseWheel();
  ASSERT_TRUE(touched()) << FrontWhere();
  ASSERT_TRUE(driver.Until(20.0, [] { return CarStateInfo::Instance->FrontPoint().z < -6.0f; }))
      << FrontWhere();
  player.Advance(3.0);
  driver.StartTheCar();
  MoveOff(driver);
  TurnTheRightAngle(player, driver);
  Save(player, "subject2_right_angle_failed.txt");
}

// Straight back into the 4.9 m bay, the car's centre stopped 2.25 m behind the start mark
// (wholly inside it), then out over the end line.
TEST_F(ScriptMaker, ReverseParkingClean) {
  SessionPlayer player(testtree::SchoolOut());
  EnterReverseParking(player);
  ScriptDriver driver(player);
  BackOff(driver);
  StopThenDriveOut(player, driver, -2.25f);
  EXPECT_TRUE(Common::SummaryPanel::Instance().errorScores.empty());
  Save(player, "subject2_reverse_parking_clean.txt");
}

// Stopped with the car's centre 1.2 m behind the start mark, its front still out of the bay:
// "倒库不入" costs the whole score and the car is put back on the start mark; the engine
// started again, the second attempt is clean and ends on the result screen.
TEST_F(ScriptMaker, ReverseParkingFailed) {
  SessionPlayer player(testtree::SchoolOut());
  EnterReverseParking(player);
  ScriptDriver driver(player);
  BackOff(driver);
  ASSERT_TRUE(driver.Until(30.0, [] { return CarZ() < -1.0f; })) << CarWhere();
  driver.ClutchDown();
  driver.Brake(true);
  ASSERT_TRUE(driver.Until(10.0, [&player] { return player.Shows("计分：0"); })) << CarWhere();
  ASSERT_TRUE(driver.Until(20.0, [] { return CarZ() > 4.5f; })) << CarWhere();
  // The fingers let go of the pedals the reset put back.
  driver.Brake(false);
  driver.ClutchUp(0.1);
  player.Advance(3.0);
  driver.StartTheCar();
  BackOff(driver);
  StopThenDriveOut(player, driver, -2.25f);
  EXPECT_TRUE(player.Shows("计分：0"));
  Save(player, "subject2_reverse_parking_failed.txt");
}

TEST_F(ScriptMaker, SideParkingClean) {
  SessionPlayer player(testtree::SchoolOut());
  ASSERT_NO_FATAL_FAILURE(EnterBoundPractice(player, "侧方停车"));
  ASSERT_NO_FATAL_FAILURE(PracticeSideParking(player));
  EXPECT_TRUE(Common::SummaryPanel::Instance().errorScores.empty());
  Save(player, "subject2_side_parking_clean.txt");
}

TEST_F(ScriptMaker, HillStartClean) {
  SessionPlayer player(testtree::SchoolOut());
  ASSERT_NO_FATAL_FAILURE(EnterBoundPractice(player, "坡道起步"));
  ASSERT_NO_FATAL_FAILURE(PracticeHillStart(player, 0.0f));
  EXPECT_TRUE(Common::SummaryPanel::Instance().errorScores.empty());
  Save(player, "subject2_hill_start_clean.txt");
}

// Stopped 60 cm short of the line, outside the judged window (50 cm): the stop fails and the
// car is put back where the step began; the second attempt, on the line, is clean.
TEST_F(ScriptMaker, HillStopOutsideTheWindow) {
  SessionPlayer player(testtree::SchoolOut());
  ASSERT_NO_FATAL_FAILURE(EnterBoundPractice(player, "坡道起步"));
  ExamDrive drive(player);
  ScriptDriver& driver = drive.Driver();
  MoveOff(driver);
  drive.Go(HillRoad(), 6.0f, [] { return Front().y > 3.72f - 0.6f; });
  drive.Stop();
  driver.ToggleHandbrake();
  const auto judged = [] { return !Common::SummaryPanel::Instance().errorScores.empty(); };
  ASSERT_TRUE(driver.Until(20.0, [&] {
    drive.Watch();
    return judged();
  })) << FrontWhere();
  ASSERT_TRUE(driver.Until(30.0, [&] {
    drive.Watch();
    return Front().y < 0.0f;
  })) << FrontWhere();
  // The fingers let go of the pedals the reset put back.
  driver.Brake(false);
  driver.ClutchUp(0.1);
  drive.Wait(3.0);
  driver.StartTheCar();
  MoveOff(driver);
  ASSERT_NO_FATAL_FAILURE(StopOnTheHill(drive, HillRoad(), 0.0f));
  drive.Go(HillRoad(), 8.0f, [&player] { return !player.ResultTexts().empty(); });
  drive.Stop();
  ASSERT_NO_FATAL_FAILURE(UntilTheResult(player, drive));
  Save(player, "subject2_hill_stop_outside.txt");
}

// Backing off with the handbrake still on: "车辆起步不松手刹" costs its points and the car goes
// back to the start mark with its engine stopped; the engine started again, the second attempt
// is clean and the mistake's row stays on the result screen and in the upload.
TEST_F(ScriptMaker, ReverseParkingBackToStart) {
  SessionPlayer player(testtree::SchoolOut());
  EnterReverseParking(player);
  ExamDrive drive(player);
  ScriptDriver& driver = drive.Driver();
  driver.ClutchDown();
  driver.Gear(GearsControl::kManualR);
  driver.Brake(false);
  driver.ClutchUp(3.0);
  const auto judged = [] { return !Common::SummaryPanel::Instance().errorScores.empty(); };
  ASSERT_TRUE(driver.Until(20.0, [&] {
    drive.Watch();
    return judged();
  })) << CarWhere();
  driver.ClutchDown();
  driver.Brake(true);
  // Put back: the cockpit reset undoes the belt.
  ASSERT_TRUE(driver.Until(30.0, [&] {
    drive.Watch();
    return CarStateInfo::Instance->BeltStateOff();
  })) << CarWhere();
  driver.Brake(false);
  driver.ClutchUp(0.1);
  drive.Wait(3.0);
  driver.StartTheCar();
  ASSERT_NO_FATAL_FAILURE(ReverseIntoTheBay(drive));
  drive.Off(GearsControl::kManualFirst);
  ASSERT_NO_FATAL_FAILURE(UntilTheResult(player, drive));
  Save(player, "subject2_reverse_parking_back_to_start.txt");
}

TEST_F(ScriptMaker, CurveClean) {
  SessionPlayer player(testtree::SchoolOut());
  EnterSubject2Practice(player, "曲线行驶");
  ASSERT_NO_FATAL_FAILURE(PracticeCurve(player));
  EXPECT_TRUE(Common::SummaryPanel::Instance().errorScores.empty());
  Save(player, "subject2_curve_clean.txt");
}

TEST_F(ScriptMaker, ExamClean) {
  SessionPlayer player(testtree::SchoolOut());
  ASSERT_NO_FATAL_FAILURE(DriveTheExam(player, 0.0f));
  EXPECT_TRUE(Common::SummaryPanel::Instance().errorScores.empty());
  Save(player, "subject2_exam_clean.txt");
}

// The same exam with the hill stop 30 cm short of its line: the hill start's stop-line row,
// and the exam goes on to its end.
TEST_F(ScriptMaker, ExamHillStopShort) {
  SessionPlayer player(testtree::SchoolOut());
  ASSERT_NO_FATAL_FAILURE(DriveTheExam(player, 0.3f));
  EXPECT_EQ(Common::SummaryPanel::Instance().errorScores.size(), 1u);
  Save(player, "subject2_exam_hill_stop_short.txt");
}

}  // namespace
}  // namespace scripttest
