/*
 * Checks the frame loop of a World: the order of stages within a frame, the number of fixed steps,
 * the time values, and how hooks, services and quitting behave. The tests step a World by hand,
 * register hooks on its stages, and compare what was recorded with exact lists. Without a stall
 * each frame advances the clock by 0.02 s, which is the base of the numbers expected here. Time,
 * SceneObject and LayerMask are used through static calls that work on the current World, so a
 * World has to exist before them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/CoreTestProbe.h"
#include "platform/core/ManualClock.h"
#include "platform/core/World.h"

namespace engine {
namespace {
using coretest::Journal;
using coretest::Probe;
using ::testing::ElementsAre;

TEST(FrameLoopTest, OneFrameRunsTheStagesInTheDocumentedOrder) {
  Journal journal;
  World world;
  const std::vector<std::pair<Stage, const char*>> stages = {
      {Stage::Input, "input"},         {Stage::EarlyUpdate, "early"},
      {Stage::PhysicsStep, "physics"}, {Stage::PhysicsEvents, "physics events"},
      {Stage::Update, "update hook"},  {Stage::LateUpdate, "late hook"},
      {Stage::Render, "render"},       {Stage::EndOfFrame, "end hook"}};
  for (const auto& [stage, label] : stages) {
    (void)world.AddHook(stage, [&journal, label = label] { journal.Add(label); });
  }
  auto& probe = SceneObject::Create("o").AddComponent<Probe>(journal, "o");
  // The lambda captures nothing and takes the journal as a parameter. A coroutine keeps its
  // parameters in its own frame, whereas captures would die with this temporary lambda at the end
  // of the statement.
  probe.StartRoutine([](Journal& j) -> Routine {
    co_await Wait::FixedStep();
    j.Add("routine fixed");
  }(journal));
  probe.StartRoutine([](Journal& j) -> Routine {
    co_await Wait::NextFrame();
    j.Add("routine frame");
    co_await Wait::EndOfFrame();
    j.Add("routine end of frame");
  }(journal));
  probe.Invoke("call", 0.0f, [&] { journal.Add("delayed call"); });
  // Destroying the probe here ends its routine too, so "routine end of frame" is missing from the
  // expected lines. The destroy hooks still come before the hook on the EndOfFrame stage.
  probe.on_late_update = [](Probe& self) { Object::Destroy(self); };
  // Drops o.Awake and o.OnEnable, which were written when the component was added.
  journal.Clear();
  world.Step();
  EXPECT_THAT(journal.lines,
              ElementsAre("input", "early", "o.Start", "o.FixedUpdate", "physics", "physics events",
                          "routine fixed", "o.Update", "update hook", "routine frame", "delayed call",
                          "o.LateUpdate", "late hook", "render", "o.OnDisable", "o.OnDestroy", "end hook"));
}

TEST(FrameLoopTest, FixedStepsPerFrameFollowStepLengthAndTimeScale) {
  struct Case {
    const char* name;
    float fixed_step, time_scale;
    std::vector<int> steps_per_frame;
  };
  // Time that does not fill a step is carried over. With steps of 0.03 s the first frame has 0.02
  // s and runs none, the second has 0.04 s and runs one, and the third has the 0.01 s left plus
  // 0.02 s and runs one, after which the pattern repeats.
  const std::vector<Case> cases = {
      {"equal to the frame", 0.02f, 1.0f, {1, 1, 1, 1}}, {"half the frame", 0.01f, 1.0f, {2, 2, 2, 2}},
      {"1.5 frames", 0.03f, 1.0f, {0, 1, 1, 0, 1, 1}},   {"paused", 0.02f, 0.0f, {0, 0, 0}},
      {"double speed", 0.02f, 2.0f, {2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new World for each case keeps time left over from one case out of the next.
    World world;
    Time::SetFixedDeltaTime(c.fixed_step);
    Time::SetTimeScale(c.time_scale);
    int steps = 0;
    (void)world.AddHook(Stage::PhysicsStep, [&] {
      ++steps;
      // Inside a fixed step DeltaTime() reads the step length, not the length of the frame.
      EXPECT_FLOAT_EQ(Time::DeltaTime(), c.fixed_step);
    });
    std::vector<int> per_frame;
    for (std::size_t i = 0; i < c.steps_per_frame.size(); ++i) {
      steps = 0;
      world.Step();
      per_frame.push_back(steps);
    }
    EXPECT_EQ(per_frame, c.steps_per_frame);
  }
}

TEST(FrameLoopTest, TimeAdvancesScaledAndRealAndClampsLongFrames) {
  auto clock = std::make_unique<ManualClock>();
  // Taken before the move: the world then owns the clock, but the object stays where it is, so the
  // reference is good for as long as the world lives.
  ManualClock& manual = *clock;
  World world(std::move(clock));
  world.Step(50);
  EXPECT_EQ(Time::FrameCount(), 50);
  EXPECT_NEAR(Time::ScaledTime(), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
  EXPECT_EQ(Time::TargetFrameRate(), 50);

  Time::SetTimeScale(0.0f);
  world.Step(10);
  EXPECT_NEAR(Time::ScaledTime(), 1.0f, 1e-5f);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  // Unscaled time goes on during the pause: 50 frames and 10 more at 0.02 s give 1.2 s.
  EXPECT_NEAR(Time::UnscaledTime(), 1.2f, 1e-5f);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.2f, 1e-5f);

  Time::SetTimeScale(1.0f);
  manual.AddStall(5.0);  // a long hitch: the scaled delta is clamped
  int steps = 0;
  (void)world.AddHook(Stage::PhysicsStep, [&] { ++steps; });
  world.Step();
  EXPECT_NEAR(Time::DeltaTime(), 1.0f / 3.0f, 1e-5f);
  // The stall of 5 s comes on top of the usual 0.02 s, and the unscaled delta is not clamped.
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 5.02f, 1e-4f);
  // One third of a second holds 16 whole steps of 0.02 s, with about 0.013 s left over.
  EXPECT_EQ(steps, 16);
}

// Lower order numbers run first, and hooks without a number run between -1 and 10. A hook removed
// during the stage is not called any more, and one added during it waits for the next frame.
TEST(FrameLoopTest, HooksAddedOrRemovedInsideHooksAreSafeAndOrdered) {
  World world;
  std::vector<std::string> calls;
  HookId second;
  (void)world.AddHook(
      Stage::Update, [&] { calls.push_back("late order"); }, 10);
  (void)world.AddHook(
      Stage::Update,
      [&] {
        calls.push_back("first");
        world.RemoveHook(second);
        (void)world.AddHook(Stage::Update, [&] { calls.push_back("added"); });
      },
      -1);
  // The hook above captured this id by reference, so it has to be set before the first Step.
  second = world.AddHook(Stage::Update, [&] { calls.push_back("second"); });
  world.Step();
  EXPECT_THAT(calls, ElementsAre("first", "late order"));
  calls.clear();
  world.Step();
  // The second frame adds another "added" hook, which again does not run in the frame that added
  // it.
  EXPECT_THAT(calls, ElementsAre("first", "added", "late order"));
}

TEST(FrameLoopTest, ServicesLiveWithTheWorldAndLookupsByType) {
  struct Counter {
    explicit Counter(World& w) : world(&w) {}
    World* world;
    int value = 0;
  };
  Journal journal;
  World world;
  EXPECT_EQ(world.FindService<Counter>(), nullptr);
  // The first call to Service creates the object and passes it the world; later calls return the
  // same one, so the 3 is still there.
  world.Service<Counter>().value = 3;
  EXPECT_EQ(world.Service<Counter>().value, 3);
  EXPECT_EQ(world.FindService<Counter>()->world, &world);

  auto& a = SceneObject::Create("a");
  a.AddComponent<Probe>(journal, "a");
  auto& b = SceneObject::Create("b", a.GetTransform());
  b.AddComponent<Probe>(journal, "b");
  b.SetActive(false);
  EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 2u);
  EXPECT_EQ(world.FindObjectOfType<Probe>()->Label(), "a");
  EXPECT_EQ(a.GetComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(b.GetComponentInParent<Probe>(true)->Label(), "b");
  EXPECT_EQ(b.GetComponentInParent<Probe>(false)->Label(), "a");  // inactive b is skipped
}

TEST(FrameLoopTest, RunStopsWhenQuitIsRequested) {
  World world;
  (void)world.AddHook(Stage::EndOfFrame, [&] {
    // The loop finishes the frame in which the request was made and starts no further one, so the
    // count stays at 3.
    if (Time::FrameCount() == 3) world.RequestQuit();
  });
  world.Run();
  EXPECT_EQ(Time::FrameCount(), 3);
  EXPECT_FALSE(world.InFrame());
}

TEST(FrameLoopTest, LayerNamesAndMasks) {
  World world;
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Wheel"), 16);
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(LayerMask::LayerToName(13), "RoadTrigger");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(LayerMask::GetMask({"Default", "Road", "Nope"}), (1 << 0) | (1 << 10));
  EXPECT_EQ(LayerMask::GetMask("Road", "Wheel"), (1 << 10) | (1 << 16));
  ASSERT_TRUE(world.Layers().SetLayerName(31, "Custom"));
  EXPECT_EQ(LayerMask::NameToLayer("Custom"), 31);
  // Layer 31 is the sign bit of the signed mask, so the expected value is shifted as unsigned and
  // then cast.
  EXPECT_EQ(LayerMask::GetMask({"Custom"}), static_cast<std::int32_t>(1u << 31));
}

}  // namespace
}  // namespace engine
