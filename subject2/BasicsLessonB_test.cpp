// Lesson B through the lesson scene's start-up, the training car on the driving panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subject2/BasicsB.h"
#include "subject2/BasicsTestScene.h"

namespace {

using basicstest::LessonScene;

#define EXPECT_PROMPT(scene, text, seconds) EXPECT_TRUE((scene).Next(text, seconds)) << (scene).Prompts()

BasicsB& LessonB(const LessonScene& scene) {
  return dynamic_cast<BasicsB&>(scene.Lesson());
}

/// Stops on the clutch and brake, then selects gear with the brake still held.
void StopAndSelect(LessonScene& scene, int gear) {
  scene.ClutchDown();
  scene.Brake(true);
  scene.Seconds(1.0f);
  scene.Gear(gear);
}

TEST(LessonB, BayTwoNoseFirstIsLeftInReverseAndBayThreeTailFirstInFirstGear) {
  LessonScene scene;
  scene.Start('B', 1);
  EXPECT_TRUE(scene.Shown("H 直线曲线倒车"));
  scene.ManualMoveOff();
  EXPECT_PROMPT(scene, "P 打转向灯", 0.5f);
  EXPECT_PROMPT(scene, "H 驶入2号库位 *", 20.0f);
  EXPECT_TRUE(scene.Shown("P 微调方向"));
  EXPECT_EQ(LessonB(scene).effectIndex, 2 - 1);
  EXPECT_TRUE(LessonB(scene).effect1->ActiveSelf());

  // Into bay 2 nose first: the way out is backwards.
  EXPECT_PROMPT(scene, "P 离合踩到底 *", 20.0f);
  EXPECT_TRUE(LessonB(scene).isHead);
  scene.ClutchDown();
  EXPECT_PROMPT(scene, "P 踩刹车 *", 0.2f);
  scene.Brake(true);
  EXPECT_PROMPT(scene, "P 挂空挡 *", 0.2f);
  scene.Seconds(1.0f);
  scene.Gear(1);
  EXPECT_PROMPT(scene, "P 挂倒档 *", 0.2f);
  EXPECT_FALSE(scene.Shown("P 挂一档 *") && scene.prompts.back() == "P 挂一档 *");
  scene.Gear(0);
  EXPECT_PROMPT(scene, "P 慢抬离合 *", 0.2f);
  scene.Brake(false);
  scene.ClutchUp(1.5f);
  EXPECT_PROMPT(scene, "H 驶入3号库位 *", 20.0f);
  EXPECT_EQ(LessonB(scene).effectIndex, 2);

  // Backwards into bay 3 (tail first): reversing is right here, and the way out is forwards.
  const std::size_t mark = scene.prompts.size();
  EXPECT_TRUE(scene.Until([&] { return scene.StepIndex() == 5; }, 30.0f)) << scene.Prompts();
  EXPECT_FALSE(LessonB(scene).isHead);
  EXPECT_FALSE(scene.Lesson().IsReset);
  StopAndSelect(scene, 1);
  EXPECT_PROMPT(scene, "P 挂一档 *", 0.5f);
  const std::vector<std::string> out = scene.Since(mark);
  EXPECT_EQ(std::count(out.begin(), out.end(), "P 挂倒档 *"), 0) << scene.Prompts();
}

TEST(LessonB, TheWayIntoABayIsJudgedByTheGearAndNeutralIsNeitherWay) {
  struct Case {
    const char* what;
    bool head;  // the last bay was entered nose first: the car must reverse
    int gear;   // manual stick
    const char* mistake;
  };
  for (const Case& c : {Case{"reverse towards bay 2", false, 0, "错误：你倒车了。"},
                        Case{"first gear out of a bay entered nose first", true, 2, "错误：向前行驶了。"},
                        Case{"neutral, forwards expected", false, 1, nullptr},
                        Case{"neutral, backwards expected", true, 1, nullptr}}) {
    LessonScene scene;
    scene.Start('B', 1);
    scene.ManualMoveOff();
    ASSERT_TRUE(scene.Until([&] { return scene.Lesson().MaxIndex == 10 && scene.StepIndex() == 1; }, 20.0f))
        << c.what << scene.Prompts();
    StopAndSelect(scene, c.gear);
    LessonB(scene).isHead = c.head;
    scene.Seconds(0.2f);
    if (c.mistake == nullptr) {
      EXPECT_FALSE(scene.Lesson().IsReset || scene.Lesson().IsAbort) << c.what;
      EXPECT_TRUE(scene.scrolled.empty()) << c.what;
      continue;
    }
    EXPECT_TRUE(scene.Scrolled(c.mistake)) << c.what;
    EXPECT_TRUE(scene.Lesson().IsAbort) << c.what;
    if (c.head) continue;
    // The lesson starts again after the hold and the mask.
    const engine::SceneObject* car = scene.Car().SelectCar.Get();
    EXPECT_TRUE(scene.Until([&] { return scene.Car().SelectCar.Get() != car; }, 7.5f)) << c.what;
    EXPECT_TRUE(scene.Until([&] { return scene.Lesson().MaxIndex == 7 && !scene.Lesson().IsAbort; }, 1.0f));
  }
}

}  // namespace
