// Recorders of the shipped desk scripts: one mouse pointer and the keys, as a person at a
// desktop drives (run with DF_RECORD_SCRIPTS set; skipped otherwise).

#include <gtest/gtest.h>

#include "app_main/testing/Courses.h"
#include "app_main/testing/Recorders.h"
#include "app_main/testing/ScriptMaker.h"
#include "hud/SummaryPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/controls/SteerControl.h"

namespace scripttest {
namespace {

/// The right-angle turn as TurnTheRightAngle drives it, for the steering keys: they take two
/// seconds to full lock (a finger on the rim a fraction of one), so the turn begins with the
/// front a metre earlier, at z 7.4 (clean from 7.0 to 7.8).
void TurnTheRightAngleAtTheDesk(SessionPlayer& player, ScriptDriver& driver) {
  const auto done = [&player] { return !player.ResultTexts().empty(); };
  ASSERT_TRUE(driver.DriveTo(119.5f, 7.4f, 0.3f, 30.0, done)) << FrontWhere();
  for (int frame = 0; frame < 1500 && !done(); ++frame) {
    if (CarStateInfo::Instance->SelectCar->GetTransform().Forward().x > 0.94f) break;
    driver.SteerStep(SteerControl::kMaxAngle);
  }
  EXPECT_TRUE(driver.DriveTo(135.0f, 9.25f, 0.5f, 30.0, done) || done()) << FrontWhere();
  driver.ReleaseWheel();
  ASSERT_TRUE(driver.Until(10.0, done)) << FrontWhere();
  player.Advance(2.0);
}

// The right-angle turn at a desk: the mouse on the menu and the belt, the keys on the car;
// clean to the result screen.
TEST_F(ScriptMaker, RightAngleDeskClean) {
  SessionPlayer player(SchoolOut());
  player.UseDesk();
  ASSERT_NO_FATAL_FAILURE(EnterSubject2Practice(player, "直角转弯"));
  ScriptDriver driver(player);
  MoveOff(driver);
  ASSERT_NO_FATAL_FAILURE(TurnTheRightAngleAtTheDesk(player, driver));
  EXPECT_TRUE(Common::SummaryPanel::Instance().errorScores.empty());
  Save(player, "subject2_right_angle_desk_clean.txt");
}

}  // namespace
}  // namespace scripttest
