/*
 * Steps a world frame by frame to check the slow-down, the speed-up and the script's marks. Both
 * tests let the world drive the component instead of calling its update, so the timer, the time
 * scale and the callbacks act on each other as they do in a scene.
 */
#include "vehicle/CarAnimeControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace {

TEST(CarAnimeControl, SlowingToAStopAndBack) {
  engine::World world;
  auto& control = engine::SceneObject::Create("Anime").AddComponent<CarAnimeControl>();
  int slowed = 0;
  control.whenSlow = [&] { ++slowed; };
  control.SlowTime(true);
  int frames = 0;
  while (engine::Time::TimeScale() > 0.0f && frames < 200) {
    world.Step();
    ++frames;
  }
  // From 1.0 down in steps of 0.02 takes about 50 frames; the tolerance of 1 allows for float
  // rounding near the end of the ramp.
  EXPECT_NEAR(frames, 50, 1);
  EXPECT_EQ(slowed, 1);
  // Further frames at scale 0 must not run the callback again.
  world.Step(10);
  EXPECT_EQ(slowed, 1);
  control.SlowTime(false);
  frames = 0;
  while (engine::Time::TimeScale() < 1.0f && frames < 200) {
    world.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 50, 1);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(control.controlTime, 0);
}

TEST(CarAnimeControl, TimelineMarksAndStandstill) {
  engine::World world;
  auto& control = engine::SceneObject::Create("Anime").AddComponent<CarAnimeControl>();
  std::vector<std::string> played;
  control.carAnim = [&](std::string_view state) { played.emplace_back(state); };
  control.anotherCarAnim = [&](std::string_view state) { played.emplace_back(state); };
  control.Reset();
  control.PlayCarAnime();
  EXPECT_EQ(played, (std::vector<std::string>{"Car-LightIdle", "OtherCar-Idle", "Car-LightMove"}));
  world.Step(405);  // past 8 s: the other car moves and the scene slows down to a stop
  EXPECT_EQ(played.back(), "OtherCar-Move");
  // A full ramp needs about 50 frames, so 60 more reach the standstill wherever the 405 frames
  // left it.
  world.Step(60);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
  const float stopped_at = control.timer;
  world.Step(100);
  EXPECT_FLOAT_EQ(control.timer, stopped_at);  // the timeline stands still with time
  control.SlowTime(false);
  world.Step(60);
  EXPECT_GT(control.timer, stopped_at);
}

}  // namespace
