// Lesson A and the step base, scripted through the lesson scene's start-up with the training
// car driven on the driving panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framework/FrameworkTestScene.h"
#include "platform/base/Settings.h"
#include "subject2/BasicsA.h"
#include "subject2/BasicsTestScene.h"

namespace {

using basicstest::LessonScene;

/// Steps until the prompt was shown, at most seconds.
#define EXPECT_PROMPT(scene, text, seconds) EXPECT_TRUE((scene).Next(text, seconds)) << (scene).Prompts()

TEST(LessonA, ManualGearboxWithoutTheTutorialGoesRoundAgainInsteadOfParking) {
  LessonScene scene;
  scene.Start('A', 1);
  EXPECT_EQ(scene.prompts.front(), "panel");
  EXPECT_TRUE(scene.Shown("H 起步停车倒车"));
  EXPECT_EQ(scene.Car().SelectCar->Name(), "baolai");

  scene.FastenBelt();
  EXPECT_PROMPT(scene, "P 启动发动机 *", 0.2f);
  scene.ClutchDown();
  scene.StartEngine();
  EXPECT_PROMPT(scene, "P 挂一档 *", 0.2f);
  scene.Gear(2);
  EXPECT_PROMPT(scene, "P 松手刹 *", 0.2f);
  scene.Handbrake();
  EXPECT_PROMPT(scene, "P 慢抬离合 *", 0.2f);
  scene.ClutchUp(1.5f);
  EXPECT_PROMPT(scene, "P 控制离合，调整车速", 0.2f);

  // Creeping on: the blue line, then stop.
  EXPECT_PROMPT(scene, "H 车头盖过蓝线停车 *", 20.0f);
  EXPECT_PROMPT(scene, "H 注意控制车速 *", 20.0f);
  EXPECT_PROMPT(scene, "P 离合踩到底 *", 20.0f);
  scene.ClutchDown();
  EXPECT_PROMPT(scene, "P 踩刹车 *", 0.2f);
  scene.Brake(true);
  EXPECT_PROMPT(scene, "P 挂空挡 *", 0.2f);
  scene.Seconds(1.0f);
  scene.Gear(1);
  EXPECT_PROMPT(scene, "P 挂倒档 *", 0.2f);
  scene.Gear(0);
  EXPECT_PROMPT(scene, "P 慢抬离合 *", 0.2f);
  scene.Brake(false);
  scene.ClutchUp(1.5f);
  // Back to the red line, then stop.
  EXPECT_PROMPT(scene, "H 车头看到红线停车 *", 20.0f);
  EXPECT_PROMPT(scene, "P 离合踩到底 *", 20.0f);
  scene.ClutchDown();
  EXPECT_PROMPT(scene, "P 踩刹车 *", 0.2f);
  scene.Brake(true);
  EXPECT_PROMPT(scene, "P 挂空挡 *", 0.2f);
  scene.Seconds(1.0f);
  const std::size_t mark = scene.prompts.size();
  scene.Gear(1);
  EXPECT_PROMPT(scene, "H 请继续练习", 0.5f);
  EXPECT_PROMPT(scene, "P -", 0.1f);
  const std::vector<std::string> end = scene.Since(mark);
  EXPECT_EQ(std::count(end.begin(), end.end(), "H 练习完成"), 0);
  // The lesson's own steps from the top (the car stands on the first line already).
  EXPECT_EQ(scene.Lesson().MaxIndex, 14);
  EXPECT_LE(scene.StepIndex(), 1);
  EXPECT_FALSE(scene.Lesson().IsReset);
}

TEST(LessonA, AutomaticGearboxWithTheTutorialEndsWithTheParkingSteps) {
  LessonScene scene;
  scene.Start('A', 0, true);
  scene.FastenBelt();
  EXPECT_PROMPT(scene, "P 踩刹车 *", 0.2f);
  scene.Brake(true);
  EXPECT_PROMPT(scene, "P 启动发动机 *", 0.2f);
  scene.StartEngine();
  EXPECT_PROMPT(scene, "P 挂D档", 0.2f);
  scene.Lever(3);
  EXPECT_PROMPT(scene, "P 松手刹 *", 0.2f);
  scene.Handbrake();
  EXPECT_PROMPT(scene, "P 控制刹车，调整车速", 0.2f);
  scene.Brake(false);
  EXPECT_PROMPT(scene, "H 车头盖过蓝线停车 *", 20.0f);
  EXPECT_PROMPT(scene, "H 注意控制车速 *", 20.0f);
  // The clutch step passes by itself with the automatic gearbox.
  EXPECT_PROMPT(scene, "P 踩刹车 *", 20.0f);
  EXPECT_FALSE(scene.Shown("P 离合踩到底 *"));
  scene.Brake(true);
  EXPECT_PROMPT(scene, "P 挂空挡 *", 0.2f);
  scene.Seconds(1.0f);
  scene.Lever(2);
  EXPECT_PROMPT(scene, "P 挂倒档 *", 0.2f);
  scene.Lever(1);
  scene.Brake(false);
  EXPECT_PROMPT(scene, "H 车头看到红线停车 *", 20.0f);
  EXPECT_PROMPT(scene, "P 踩刹车 *", 20.0f);
  scene.Brake(true);
  EXPECT_PROMPT(scene, "P 挂空挡 *", 0.2f);
  scene.Seconds(1.0f);
  scene.Lever(2);
  EXPECT_PROMPT(scene, "H 练习完成", 0.5f);
  // The parking steps: clutch (automatic), brake and neutral are already there.
  EXPECT_PROMPT(scene, "P 拉起手刹 *", 0.5f);
  scene.Handbrake();
  EXPECT_PROMPT(scene, "P 关闭发动机 *", 0.2f);
  scene.StopEngine();
  EXPECT_PROMPT(scene, "P 结束", 0.2f);
  scene.Seconds(1.0f);
  EXPECT_EQ(scene.prompts.back(), "P 结束");
  EXPECT_EQ(scene.Lesson().MaxIndex, 6);
  EXPECT_EQ(scene.StepIndex(), 5);
}

TEST(LessonA, ManualGearboxWithTheTutorialLetsTheClutchThroughAndEndsWithTheParkingSteps) {
  LessonScene scene;
  scene.Start('A', 1, true);
  // Only the spotlit control takes a touch; the clutch rests fully down until its hint.
  scene.FastenBelt();
  EXPECT_PROMPT(scene, "P 启动发动机 *", 0.2f);
  scene.StartEngine();
  EXPECT_PROMPT(scene, "P 挂一档 *", 0.2f);
  scene.Gear(2);
  EXPECT_PROMPT(scene, "P 松手刹 *", 0.2f);
  scene.Handbrake();
  EXPECT_PROMPT(scene, "P 慢抬离合 *", 0.2f);
  scene.ClutchUp(1.5f);
  EXPECT_PROMPT(scene, "P 控制离合，调整车速", 0.2f);
  EXPECT_PROMPT(scene, "H 车头盖过蓝线停车 *", 20.0f);
  EXPECT_PROMPT(scene, "P 离合踩到底 *", 20.0f);
  scene.ClutchDown();
  EXPECT_PROMPT(scene, "P 踩刹车 *", 0.2f);
  scene.Brake(true);
  EXPECT_PROMPT(scene, "P 挂空挡 *", 0.2f);
  scene.Seconds(1.0f);
  scene.Gear(1);
  EXPECT_PROMPT(scene, "P 挂倒档 *", 0.2f);
  scene.Gear(0);
  EXPECT_PROMPT(scene, "P 慢抬离合 *", 0.2f);
  scene.Brake(false);
  scene.ClutchUp(1.5f);
  EXPECT_PROMPT(scene, "H 车头看到红线停车 *", 20.0f);
  EXPECT_PROMPT(scene, "P 离合踩到底 *", 20.0f);
  scene.ClutchDown();
  EXPECT_PROMPT(scene, "P 踩刹车 *", 0.2f);
  scene.Brake(true);
  EXPECT_PROMPT(scene, "P 挂空挡 *", 0.2f);
  scene.Seconds(1.0f);
  scene.Gear(1);
  EXPECT_PROMPT(scene, "H 练习完成", 0.5f);
  EXPECT_PROMPT(scene, "P 拉起手刹 *", 0.5f);
  scene.Handbrake();
  EXPECT_PROMPT(scene, "P 关闭发动机 *", 0.2f);
  scene.StopEngine();
  EXPECT_PROMPT(scene, "P 结束", 0.2f);
  EXPECT_EQ(scene.Lesson().MaxIndex, 6);
}

// Under the tutorial's overlay only the spotlit control takes a touch: an engine that stops
// after the engine step (the key held on past its start) is asked for again, then the step
// it interrupted goes on.
TEST(LessonA, TheTutorialAsksForTheEngineAgainWhenItStopped) {
  LessonScene scene;
  scene.Start('A', 1, true);
  scene.FastenBelt();
  EXPECT_PROMPT(scene, "P 启动发动机 *", 0.2f);
  scene.HoldEngineKey(3.0f);  // started at 0.8 s, stopped again after another second held
  EXPECT_PROMPT(scene, "P 挂一档 *", 0.2f);
  ASSERT_FALSE(scene.Car().StateEngine());
  EXPECT_PROMPT(scene, "P 启动发动机 *", 0.5f);
  scene.Gear(2);  // the stick is not spotlit meanwhile: the tap does not reach it
  EXPECT_NE(scene.Car().StateGearInput(), 2);
  scene.StartEngine();
  EXPECT_TRUE(scene.Car().StateEngine());
  EXPECT_PROMPT(scene, "P 挂一档 *", 0.5f);
  scene.Gear(2);
  EXPECT_PROMPT(scene, "P 松手刹 *", 0.2f);
}

TEST(LessonA, DrivingOffWithoutTheBeltSkipsTheBeltAndBrakeSteps) {
  LessonScene scene;
  scene.Start('A', 1);
  scene.ClutchDown();
  scene.StartEngine();
  scene.Gear(2);
  scene.Handbrake();
  scene.ClutchUp(1.5f);
  EXPECT_PROMPT(scene, "P 没有要求系安全带 ！", 5.0f);
  // Handbrake and clutch are already as the skipped-to steps want: the lesson goes on.
  EXPECT_TRUE(scene.Until([&] { return scene.Lesson().MaxIndex == 14; }, 1.0f)) << scene.Prompts();
  EXPECT_FALSE(scene.Shown("P 启动发动机 *"));
}

TEST(LessonA, AnEngineStartInGearRestartsTheLessonWithANewCarAndAStallOnlyWarns) {
  LessonScene scene;
  scene.Start('A', 1);
  scene.FastenBelt();
  // A stall (the engine switched off again) only warns.
  scene.ClutchDown();
  scene.StartEngine();
  scene.StopEngine();
  EXPECT_TRUE(scene.Until([&] { return scene.Scrolled("车辆熄火"); }, 0.5f));
  EXPECT_FALSE(scene.Lesson().IsReset);
  EXPECT_FALSE(scene.Lesson().IsAbort);

  scene.Gear(2);
  const engine::SceneObject* first_car = scene.Car().SelectCar.Get();
  scene.StartEngine();
  EXPECT_TRUE(scene.Until([&] { return scene.Scrolled("带档打火"); }, 0.5f));
  EXPECT_TRUE(scene.Lesson().IsAbort);
  const std::size_t mark = scene.prompts.size();
  // Held for 5 s, then 2 s behind the mask; the lesson starts again with a new car.
  scene.Seconds(6.0f);
  EXPECT_EQ(scene.Car().SelectCar.Get(), first_car);
  EXPECT_TRUE(scene.Until([&] { return scene.Car().SelectCar.Get() != first_car; }, 2.0f));
  EXPECT_PROMPT(scene, "P 系安全带 *", 1.0f);
  const std::vector<std::string> again = scene.Since(mark);
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again.front(), "panel");
  EXPECT_FALSE(scene.Lesson().IsAbort);
  EXPECT_EQ(scene.Car().SelectCar->Name(), "baolai");
  EXPECT_NEAR(scene.CarAt().z, 0.0f, 0.1f);
}

TEST(LessonA, ARepeatAskedForTwiceDuringTheFadeRestartsOnce) {
  LessonScene scene;
  scene.Start('A', 1);
  const std::size_t mark = scene.prompts.size();
  SessionHooks::Current().ResumeBasicsTab(false);
  scene.Seconds(1.0f);
  SessionHooks::Current().ResumeBasicsTab(false);  // the pause menu's repeat, again
  scene.Seconds(1.5f);
  EXPECT_FALSE(scene.Manager().RestartPending());
  scene.Seconds(3.0f);
  const std::vector<std::string> after = scene.Since(mark);
  EXPECT_EQ(std::count(after.begin(), after.end(), "panel"), 1) << scene.Prompts();
  EXPECT_EQ(std::count(after.begin(), after.end(), "P 系安全带 *"), 1) << scene.Prompts();
  int cars = 0;
  for (engine::Transform* child : scene.Manager().GetTransform().Children()) {
    cars += child->Owner().IsAlive() && child->Owner().Name() == "baolai";
  }
  EXPECT_EQ(cars, 1);
}

TEST(LessonA, WithoutTheIntroSoundOrAnyRecordedClipTheLessonStillStarts) {
  apptest::TempFolder empty;
  engine::Settings::Set("folders.resources", empty.Path().string());
  {
    LessonScene scene;
    scene.Start('A', 1);
    scene.FastenBelt();
    EXPECT_PROMPT(scene, "P 启动发动机 *", 0.2f);
  }
  engine::Settings::Unset("folders.resources");
}

}  // namespace
