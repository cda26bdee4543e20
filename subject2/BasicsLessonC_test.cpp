// Lesson C and its lead car through the lesson scene's start-up, the training car on the
// driving panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "subject2/BasicsC.h"
#include "subject2/BasicsCourse.h"
#include "subject2/BasicsTestScene.h"
#include "vehicle/CarControllerTransmit.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/controls/AICarControl.h"
#include "vehicle/controls/SteerControl.h"

namespace {

using basicstest::LessonScene;

#define EXPECT_PROMPT(scene, text, seconds) EXPECT_TRUE((scene).Next(text, seconds)) << (scene).Prompts()

struct LeadCar {
  explicit LeadCar(const LessonScene& scene)
      : car(*scene.Manager()._aiCar),
        driver(*scene.Manager().myAICarControl),
        input(*car.GetComponent<CarControllerTransmit>()) {}
  [[nodiscard]] float Z() const { return car.GetTransform().Position().z; }

  engine::SceneObject& car;
  AICarControl& driver;
  CarControllerTransmit& input;
};

TEST(LessonC, TheLeadCarWaitsForTheLearnersEngineThenCreepsAndHoldsBackWhenLeftBehind) {
  LessonScene scene;
  scene.Start('C', 1);
  EXPECT_TRUE(scene.Shown("H "));  // lesson C has no headline of its own
  LeadCar lead(scene);
  EXPECT_EQ(lead.car.Name(), "baolai_AI");
  EXPECT_NEAR(lead.Z() - scene.CarAt().z, SubjectBasicsManager::kLeadCarAhead, 0.1f);
  EXPECT_EQ(lead.car.GetTransform().Find("Collider/human") != nullptr, true);

  // The learner's engine is off: the lead car waits, braked with the clutch down.
  scene.Seconds(2.0f);
  EXPECT_EQ(lead.input.brakeAxis, 1.0f);
  EXPECT_EQ(lead.input.clutchAxis, 1.0f);
  const float waiting_at = lead.Z();

  scene.FastenBelt();
  scene.ClutchDown();
  scene.StartEngine();
  // The learner standing 10 m behind: the lead car holds its clutch just past the bite point.
  scene.Seconds(1.0f);
  const float bite = lead.driver.drivetrain->engine_inout.clutchPoint;
  EXPECT_NEAR(lead.input.clutchAxis, bite + 0.05f, 1e-3f);
  EXPECT_NEAR(lead.Z(), waiting_at, 0.05f);
  // The learner moving up: it creeps on ahead.
  scene.Gear(2);
  scene.Handbrake();
  scene.ClutchUp(1.5f);
  EXPECT_TRUE(scene.Until([&] { return lead.Z() > waiting_at + 2.0f; }, 30.0f));
  // The learner backing away: from 12 m it coasts with the clutch down, from 18 m it brakes.
  scene.ClutchDown();
  scene.Brake(true);
  scene.Seconds(1.0f);
  scene.Gear(1);
  scene.Gear(0);
  scene.Brake(false);
  scene.ClutchUp(1.5f);
  EXPECT_TRUE(scene.Until([&] { return lead.driver.spaceBetween >= AICarControl::kCoastDistance; }, 30.0f));
  scene.Seconds(0.1f);
  EXPECT_EQ(lead.input.clutchAxis, 1.0f);
  EXPECT_EQ(lead.input.brakeAxis, 0.0f);
  EXPECT_TRUE(scene.Until([&] { return lead.driver.spaceBetween >= AICarControl::kBrakeDistance; }, 30.0f));
  scene.Seconds(0.1f);
  EXPECT_EQ(lead.input.brakeAxis, 1.0f);
  EXPECT_EQ(lead.input.clutchAxis, 1.0f);
}

TEST(LessonC, AMistakePutsTheCarBackAtTheLastPointPassedWhileTouchingTheLeadCarOnlyWarns) {
  LessonScene scene;
  scene.Start('C', 1);
  BasicsC& lesson = dynamic_cast<BasicsC&>(scene.Lesson());
  const engine::Vector3 start = scene.CarAt();
  EXPECT_NEAR(lesson.InitPosition.z, start.z, 0.01f);
  scene.ManualMoveOff();
  EXPECT_PROMPT(scene, "H 直线跟车", 20.0f);
  const engine::Vector3 saved = lesson.InitPosition;
  EXPECT_GT(saved.z, start.z + 1.0f);
  EXPECT_EQ(scene.StepIndex(), 1);

  // Catching up with the creeping lead car: a reminder, no restart.
  EXPECT_TRUE(scene.Until([&] { return scene.Scrolled("提醒： 你碰撞到前方车辆，注意控制车速"); }, 40.0f));
  EXPECT_FALSE(lesson.IsReset || lesson.IsAbort);
  // A stall neither moves the car back.
  scene.ClutchDown();
  scene.Brake(true);
  scene.Seconds(1.0f);
  scene.Gear(1);
  const engine::Vector3 stopped = scene.CarAt();
  scene.StopEngine();
  EXPECT_TRUE(scene.Until([&] { return scene.Scrolled("车辆熄火"); }, 0.5f));
  scene.Seconds(1.0f);
  EXPECT_FALSE(lesson.IsAbort);
  EXPECT_NEAR(scene.CarAt().z, stopped.z, 0.1f);

  // Backing into a post: the car is held, and behind the mask put back at the saved point.
  engine::SceneObject& post = engine::SceneObject::Create("Post");
  post.GetTransform().SetPosition({BasicsCourse::kOriginC.x, 1.0f, stopped.z - 3.5f});
  post.AddComponent<engine::BoxCollider>().SetSize({2.0f, 1.0f, 0.4f});
  scene.StartEngine();
  scene.Gear(0);
  scene.Brake(false);
  scene.ClutchUp(1.0f);
  EXPECT_TRUE(scene.Until([&] { return scene.Scrolled("车辆发生碰撞，即将重置"); }, 10.0f));
  EXPECT_TRUE(scene.Until([&] { return lesson.IsAbort; }, 0.2f));
  const engine::SceneObject* car = scene.Car().SelectCar.Get();
  EXPECT_TRUE(scene.Until([&] { return !lesson.IsAbort; }, 7.0f));
  EXPECT_EQ(scene.Car().SelectCar.Get(), car);  // the same car, moved back
  EXPECT_NEAR(scene.CarAt().x, saved.x, 0.05f);
  EXPECT_NEAR(scene.CarAt().z, saved.z, 0.05f);
  EXPECT_EQ(scene.StepIndex(), 1);
  EXPECT_EQ(scene.Lesson().MaxIndex, 7);
}

TEST(LessonC, FollowingTheLeadCarThroughTheCurveEndsWithTheParkingSteps) {
  LessonScene scene;
  scene.Start('C', 1);
  BasicsC& lesson = dynamic_cast<BasicsC&>(scene.Lesson());
  LeadCar lead(scene);
  scene.ManualMoveOff();
  EXPECT_PROMPT(scene, "H 直线跟车", 20.0f);

  // Along the lead car's road, steering on the wheel, keeping 8 to 10 m behind it on the
  // clutch (the lead car creeps only with the learner within 10 m), braking if too close.
  const engine::Vector3 o = BasicsCourse::kOriginC;
  const std::vector<std::pair<float, float>> route{{0, 40},  {0, 50},  {1, 57},  {4, 63}, {8, 68},
                                                   {14, 72}, {21, 74}, {30, 75}, {70, 75}};
  std::size_t next = 0;
  float nearest = 1e9f;
  float farthest = 0.0f;
  bool braking = false;
  float clutch = 0.0f;                                          // the pedal position held at the last frame
  std::vector<std::pair<std::string, engine::Vector3>> passed;  // headline, saved pose
  const auto following = [&] {
    auto [error, reach] = scene.Aim(o.x + route[next].first, o.z + route[next].second);
    if (reach < 3.0f && next + 1 < route.size()) {
      ++next;
      error = scene.Aim(o.x + route[next].first, o.z + route[next].second).first;
    }
    scene.SteerToward(std::clamp(error * 15.0f, -SteerControl::kMaxAngle, SteerControl::kMaxAngle));
    const float gap = (lead.car.GetTransform().Position() - scene.CarAt()).Magnitude();
    nearest = std::min(nearest, gap);
    farthest = std::max(farthest, gap);
    clutch = gap < 8.0f ? 1.0f : gap < 10.0f ? 0.55f : 0.45f;
    scene.ClutchHold(clutch);
    if ((gap < 6.5f) != braking) {
      braking = !braking;
      scene.Brake(braking);  // steps the frame
    } else {
      scene.GetWorld().Step();
    }
    for (const char* headline : {"H 曲线跟车", "H 注意控制车速", "H 准备停车", "H 前方库位停车"}) {
      const auto seen =
          std::count_if(passed.begin(), passed.end(), [&](const auto& p) { return p.first == headline; });
      if (std::count(scene.prompts.begin(), scene.prompts.end(), headline) > seen)
        passed.emplace_back(headline, lesson.InitPosition);
    }
    return lesson.MaxIndex == 6;  // the parking steps took over
  };
  const std::size_t mark = scene.prompts.size();
  ASSERT_TRUE(scene.Until(following, 150.0f))
      << scene.Prompts() << " at " << scene.CarAt().x << "," << scene.CarAt().z;
  EXPECT_FALSE(scene.Scrolled("提醒： 你碰撞到前方车辆，注意控制车速"));
  EXPECT_LT(farthest, AICarControl::kCoastDistance);  // the lead car never had to wait
  EXPECT_GT(nearest, 5.0f);
  const std::vector<std::string> along = scene.Since(mark);
  const std::vector<std::string> headlines{"H 曲线跟车", "H 注意控制车速", "H 注意控制车速", "H 准备停车",
                                           "H 前方库位停车"};
  std::vector<std::string> seen;
  for (const std::string& line : along) {
    if (line.rfind("H ", 0) == 0) seen.push_back(line);
  }
  EXPECT_EQ(seen, headlines) << scene.Prompts();
  // T2 to T4 save the pose a mistake returns to; T5 and T6 keep the last one.
  ASSERT_EQ(passed.size(), 5U);
  EXPECT_GT(passed[0].second.z, o.z + 40.0f);
  EXPECT_GT(passed[2].second.x, passed[1].second.x + 5.0f);
  EXPECT_EQ(passed[3].second, passed[2].second);
  EXPECT_EQ(passed[4].second, passed[2].second);
  EXPECT_TRUE(lesson.flashLines->ActiveSelf());

  // Parking in the bay.
  scene.ReleaseWheel();
  // Closing up on the lead car at the hand-over, the clutch is already on the floor: then
  // the first parking step passes without its prompt.
  if (clutch < 1.0f) {
    EXPECT_PROMPT(scene, "P 离合踩到底 *", 1.0f);
    scene.ClutchHold(1.0f);
    scene.Seconds(0.1f);
  }
  EXPECT_PROMPT(scene, "P 踩刹车 *", 0.5f);
  if (!braking) scene.Brake(true);
  EXPECT_PROMPT(scene, "P 挂空挡 *", 0.5f);
  scene.Seconds(1.0f);
  scene.Gear(1);
  EXPECT_PROMPT(scene, "P 拉起手刹 *", 0.5f);
  scene.Handbrake();
  EXPECT_PROMPT(scene, "P 关闭发动机 *", 0.5f);
  scene.StopEngine();
  EXPECT_PROMPT(scene, "P 结束", 0.5f);
  scene.ReleaseClutch();
}

}  // namespace
