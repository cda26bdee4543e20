// Recorders of the shipped lesson scripts (run with DF_RECORD_SCRIPTS set; skipped otherwise).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app_main/testing/Courses.h"
#include "app_main/testing/Recorders.h"
#include "app_main/testing/ScriptMaker.h"
#include "hud/ActualCombatPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "subject2/BasicsBase.h"
#include "subject2/BasicsCourse.h"
#include "subject2/SubjectBasicsManager.h"
#include "tests/support/TestTree.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/controls/GearsControl.h"

namespace scripttest {
namespace {

TEST_F(ScriptMaker, LessonAStart) {
  SessionPlayer player(testtree::SchoolOut());
  ReachHome(player, true);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "基础练习", {"基础练习A"}, "系安全带"));
  ScriptDriver(player).StartTheCar();
  ASSERT_TRUE(player.Shows("挂一档"));
  Save(player, "lesson_a_start.txt");
}

TEST_F(ScriptMaker, LessonADeskStart) {
  SessionPlayer player(testtree::SchoolOut());
  ASSERT_NO_FATAL_FAILURE(MoveOffLessonAAtTheDesk(player));
  Save(player, "lesson_a_desk_start.txt");
}

TEST_F(ScriptMaker, LessonAWhole) {
  SessionPlayer player(testtree::SchoolOut());
  DriveLessonAWithTheTutorial(player);
  Save(player, "lesson_a_whole.txt");
}

// Lesson A as a whole at a desk: moved off, stopped over the blue line, backed to the red
// line and stopped, then the parking steps to the tutorial's end screen.
TEST_F(ScriptMaker, LessonADeskWhole) {
  SessionPlayer player(testtree::SchoolOut());
  ASSERT_NO_FATAL_FAILURE(MoveOffLessonAAtTheDesk(player));
  ASSERT_NO_FATAL_FAILURE(StopOnAtTheDesk(player, "车头盖过蓝线停车", "F"));
  ASSERT_TRUE(player.WaitFor("挂倒档", 2.0));
  player.Advance(1.0);  // the stick still travels to neutral: a tap meanwhile is dropped
  PressKey(player, "F", 0.1);
  ASSERT_TRUE(player.WaitFor("慢抬离合", 2.0));
  player.Key("S", false);
  player.Key("X", true);  // from the floor to the bite point, then eased up
  player.Key("C", false);
  player.Advance(1.5);
  player.Key("X", false);
  ASSERT_NO_FATAL_FAILURE(StopOnAtTheDesk(player, "车头看到红线停车", "R"));
  ASSERT_TRUE(player.WaitFor("练习完成", 2.0));
  ASSERT_TRUE(player.WaitFor("拉起手刹", 2.0));
  PressKey(player, "Space", 0.1);
  ASSERT_TRUE(player.WaitFor("关闭发动机", 2.0));
  PressKey(player, "K", 1.2);
  ASSERT_TRUE(player.WaitFor("本次新手教学指导完成", 3.0));
  player.Advance(2.0);
  Save(player, "lesson_a_desk_whole.txt");
}

/// Lesson C (on the menu once the tutorial is skipped): the manual start-up, then the lead
/// car's road, straight and through the right-hand curve, kept 8 to 10 m behind it on the
/// clutch (it creeps only with the learner within 10 m), braking when too close; then the
/// parking steps.
TEST_F(ScriptMaker, LessonCWhole) {
  SessionPlayer player(testtree::SchoolOut());
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "基础练习", {"基础练习C"}, "系安全带"));
  ScriptDriver driver(player);
  driver.ClutchToTheFloor();
  driver.StartTheCar();
  ASSERT_NO_FATAL_FAILURE(FirstGearOffTheHandbrake(player, driver));

  const SubjectBasicsManager& lessons = *SubjectBasicsManager::Instance;
  const engine::Vector3 o = BasicsCourse::kOriginC;
  const std::vector<std::pair<float, float>> route{{0, 40},  {0, 50},  {1, 57},  {4, 63}, {8, 68},
                                                   {14, 72}, {21, 74}, {30, 75}, {70, 75}};
  std::size_t next = 0;
  bool braking = false;
  float clutch = 1.0f;
  float nearest = 1e9f;
  std::vector<std::string> headlines;
  const auto parking = [&lessons] { return lessons._basics->MaxIndex == 6; };
  for (int frame = 0; frame < 150 * 50 && !parking(); ++frame) {
    const engine::Vector3 front = CarStateInfo::Instance->FrontPoint();
    const float dx = o.x + route[next].first - front.x;
    const float dz = o.z + route[next].second - front.z;
    if (dx * dx + dz * dz < 9.0f && next + 1 < route.size()) ++next;
    const float gap = (lessons._aiCar->GetTransform().Position() -
                       CarStateInfo::Instance->SelectCar->GetTransform().Position())
                          .Magnitude();
    nearest = std::min(nearest, gap);
    if (frame % 10 == 0) {
      for (const char* headline : {"曲线跟车", "准备停车", "前方库位停车"}) {
        if (player.Shows(headline) &&
            std::find(headlines.begin(), headlines.end(), headline) == headlines.end())
          headlines.emplace_back(headline);
      }
    }
    clutch = gap < 8.0f ? 1.0f : gap < 10.0f ? 0.55f : 0.45f;
    driver.ClutchHold(clutch);
    if ((gap < 6.5f) != braking) {
      braking = !braking;
      driver.Brake(braking);
    } else {
      driver.DriveTo(o.x + route[next].first, o.z + route[next].second, 0.0f, 1.5 * SessionPlayer::kFrameS);
    }
  }
  ASSERT_TRUE(parking()) << FrontWhere();
  EXPECT_GT(nearest, 5.0f);
  EXPECT_EQ(headlines, (std::vector<std::string>{"曲线跟车", "准备停车", "前方库位停车"}));
  EXPECT_GT(CarStateInfo::Instance->FrontPoint().x, o.x + 20.0f) << FrontWhere();  // round the curve
  driver.ReleaseWheel();
  if (clutch < 1.0f) {
    ASSERT_SHOWN("离合踩到底", 1.0);
    driver.ClutchToTheFloor();
  }
  ASSERT_SHOWN("踩刹车", 1.0);
  if (!braking) driver.Brake(true);
  ASSERT_SHOWN("挂空挡", 1.0);
  player.Advance(1.0);
  driver.Gear(GearsControl::kManualNeutral);
  ASSERT_SHOWN("拉起手刹", 1.0);
  driver.ToggleHandbrake();
  ASSERT_SHOWN("关闭发动机", 1.0);
  driver.StopTheEngine();
  ASSERT_SHOWN("结束", 1.0);
  player.Advance(2.0);
  Save(player, "lesson_c_whole.txt");
}

/// Lesson B as the tutorial goes on after lesson A (it is on the menu only then): the same
/// start-up, forwards into bay 2, out backwards into bay 3, then the parking steps to the end
/// of the tutorial.
TEST_F(ScriptMaker, LessonBWhole) {
  SessionPlayer player(testtree::SchoolOut());
  DriveLessonAWithTheTutorial(player);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(player.Tap("返回菜单"));
  ASSERT_TRUE(player.WaitFor("基础练习B", 30));
  player.Advance(1.0);
  ASSERT_TRUE(player.Tap("基础练习B"));
  ASSERT_TRUE(player.WaitFor("系安全带", 30));
  player.Advance(10.0);
  ScriptDriver driver(player);
  ASSERT_NO_FATAL_FAILURE(ForwardThenBack(player, driver, "驶入2号库位", "驶入3号库位"));
  ASSERT_NO_FATAL_FAILURE(ParkToTheTutorialsEnd(player, driver));
  Save(player, "lesson_b_whole.txt");
}

}  // namespace
}  // namespace scripttest
