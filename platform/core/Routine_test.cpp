/*
 * Checks when coroutine routines resume, how they interleave with the hooks of a frame, and what
 * ends them. Each test starts a routine on a Probe component, drives frames with World::Step, then
 * reads counters, flags or a Journal of "text@frame" lines. Routines write through references to
 * locals or fixture members, which must outlive them. Probe hooks write to the same Journal, so
 * tests that compare it filter those lines out first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/core/CoreTestProbe.h"
#include "platform/core/World.h"

namespace engine {
namespace {
using coretest::Journal;
using coretest::Probe;
using ::testing::ElementsAre;

// Stamps the text with the frame count at the moment of the call, as in "body@3". The texts must
// hold no '.', since the tests drop every line with one to get rid of hook lines such as
// "o.Awake".
std::string FrameLine(const char* what) {
  return std::string(what) + "@" + std::to_string(Time::FrameCount());
}

Routine WaitOnce(Journal& journal, Wait wait) {
  co_await std::move(wait);
  journal.Add(FrameLine("resumed"));
}

Routine CountFrames(int& counter) {
  for (;;) {
    co_await Wait::NextFrame();
    ++counter;
  }
}

// Sets a flag when the routine's frame is destroyed: proves stopped routines are cleaned up.
struct FrameGuard {
  bool* destroyed;
  ~FrameGuard() { *destroyed = true; }
};

// The loop has no exit, so guard, a local in the coroutine frame, can set the flag only when that
// frame is destroyed from outside.
Routine GuardedLoop(bool& destroyed, int& counter) {
  FrameGuard guard{&destroyed};
  for (;;) {
    co_await Wait::NextFrame();
    ++counter;
  }
}

class RoutineTest : public ::testing::Test {
 protected:
  Probe& MakeOwner() { return SceneObject::Create("owner").AddComponent<Probe>(journal_, "o"); }
  // Declared before world_ and so destroyed after it: the World's probes write to this journal.
  Journal journal_;
  World world_;
};

// At 20 ms a frame, 0.1 s takes 0.1 / 0.02 = 5 frames and 0.05 s takes 2.5, so it resumes in frame
// 3. At half speed a frame adds 10 ms of scaled time, hence 10 frames; real seconds ignore the
// scale.
TEST_F(RoutineTest, WaitsResumeOnTheExpectedFrameAt20ms) {
  struct Case {
    const char* name;
    // A factory, so that the Wait is made only once the case's World and time scale are in place.
    std::function<Wait()> wait;
    float time_scale;
    int expected_frame;  // 0: still waiting after 20 frames
  };
  const std::vector<Case> cases = {
      {"next frame", [] { return Wait::NextFrame(); }, 1.0f, 1},
      {"zero seconds", [] { return Wait::Seconds(0.0f); }, 1.0f, 1},
      {"0.1 s", [] { return Wait::Seconds(0.1f); }, 1.0f, 5},
      {"0.05 s rounds up to a frame", [] { return Wait::Seconds(0.05f); }, 1.0f, 3},
      {"0.1 s at half speed", [] { return Wait::Seconds(0.1f); }, 0.5f, 10},
      {"0.1 s real", [] { return Wait::RealSeconds(0.1f); }, 1.0f, 5},
      {"end of frame", [] { return Wait::EndOfFrame(); }, 1.0f, 1},
      {"fixed step", [] { return Wait::FixedStep(); }, 1.0f, 1},
      {"until frame 3", [] { return Wait::Until([] { return Time::FrameCount() >= 3; }); }, 1.0f, 3},
      {"while before frame 4", [] { return Wait::While([] { return Time::FrameCount() < 4; }); }, 1.0f, 4},
      {"paused: next frame still runs", [] { return Wait::NextFrame(); }, 0.0f, 1},
      {"paused: scaled seconds stand still", [] { return Wait::Seconds(0.1f); }, 0.0f, 0},
      {"paused: real seconds go on", [] { return Wait::RealSeconds(0.1f); }, 0.0f, 5},
      {"paused: no fixed step", [] { return Wait::FixedStep(); }, 0.0f, 0},
      {"paused: end of frame", [] { return Wait::EndOfFrame(); }, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Journal journal;
    World world;
    Time::SetTimeScale(c.time_scale);
    auto& owner = SceneObject::Create("owner").AddComponent<Probe>(journal, "o");
    journal.Clear();
    owner.StartRoutine(WaitOnce(journal, c.wait()));
    world.Step(20);
    std::erase_if(journal.lines, [](const std::string& line) { return line.find('.') != std::string::npos; });
    if (c.expected_frame == 0) {
      EXPECT_TRUE(journal.lines.empty());
    } else {
      EXPECT_THAT(journal.lines, ElementsAre("resumed@" + std::to_string(c.expected_frame)));
    }
  }
}

// "body@3" before "late@3" shows that the body runs inside StartRoutine up to its first wait. A
// next-frame wait begun at the end of frame 3 resumes in frame 4, ahead of LateUpdate.
TEST_F(RoutineTest, RoutineStartedInUpdateRunsAtOnceAndResumesLater) {
  Probe& owner = MakeOwner();
  owner.on_update = [&](Probe& self) {
    if (Time::FrameCount() != 3) return;
    // The lambda captures nothing and takes the journal as a parameter: the closure is a
    // temporary, gone after this statement, while parameters are kept in the coroutine frame
    // across waits.
    self.StartRoutine([](Journal& journal) -> Routine {
      journal.Add(FrameLine("body"));
      co_await Wait::EndOfFrame();
      journal.Add(FrameLine("end of frame"));
      co_await Wait::NextFrame();
      journal.Add(FrameLine("next frame"));
      co_await Wait::EndOfFrame();
      journal.Add(FrameLine("end of frame"));
    }(journal_));
  };
  owner.on_late_update = [&](Probe&) { journal_.Add(FrameLine("late")); };
  journal_.Clear();
  world_.Step(4);
  // Keeps the "late" lines of frames 3 and 4 only; on_late_update also writes them in frames 1 and
  // 2.
  std::erase_if(journal_.lines, [](const std::string& line) {
    return line.find('.') != std::string::npos ||
           (line.rfind("late", 0) == 0 && line != "late@3" && line != "late@4");
  });
  EXPECT_THAT(journal_.lines,
              ElementsAre("body@3", "late@3", "end of frame@3", "next frame@4", "late@4", "end of frame@4"));
}

// Both bodies start in frame 0. The inner waits end in frames 1 and 2, and the outer routine
// resumes in frame 2 itself, without losing a frame to the hand-over.
TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCallerResumes) {
  Probe& owner = MakeOwner();
  journal_.Clear();
  auto inner = [](Journal& journal) -> Routine {
    journal.Add(FrameLine("inner start"));
    co_await Wait::NextFrame();
    co_await Wait::NextFrame();
    journal.Add(FrameLine("inner end"));
  };
  auto outer = [&inner](Journal& journal) -> Routine {
    journal.Add(FrameLine("outer start"));
    co_await inner(journal);
    journal.Add(FrameLine("outer after"));
  };
  const RoutineHandle handle = owner.StartRoutine(outer(journal_));
  world_.Step(3);
  std::erase_if(journal_.lines, [](const std::string& line) { return line.find('.') != std::string::npos; });
  EXPECT_THAT(journal_.lines, ElementsAre("outer start@0", "inner start@0", "inner end@2", "outer after@2"));
  EXPECT_FALSE(owner.IsRoutineRunning(handle));
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerButNotWhenOnlyDisabled) {
  struct Case {
    const char* name;
    std::function<void(Probe&)> act;
    bool keeps_running;
  };
  const std::vector<Case> cases = {
      {"object deactivated", [](Probe& p) { p.Owner().SetActive(false); }, false},
      {"parent deactivated", [](Probe& p) { p.GetTransform().Parent()->Owner().SetActive(false); }, false},
      {"object destroyed", [](Probe& p) { Object::Destroy(p.Owner()); }, false},
      {"behaviour destroyed", [](Probe& p) { Object::Destroy(p); }, false},
      {"StopAllRoutines", [](Probe& p) { p.StopAllRoutines(); }, false},
      {"StopRoutine by name", [](Probe& p) { p.StopRoutine("loop"); }, false},
      {"other name stopped", [](Probe& p) { p.StopRoutine("other"); }, true},
      {"behaviour disabled", [](Probe& p) { p.SetEnabled(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Journal journal;
    World world;
    auto& parent = SceneObject::Create("parent");
    auto& probe = SceneObject::Create("owner", parent.GetTransform()).AddComponent<Probe>(journal, "o");
    bool destroyed = false;
    int counter = 0;
    const RoutineHandle handle = probe.StartRoutine("loop", GuardedLoop(destroyed, counter));
    world.Step(2);
    ASSERT_EQ(counter, 2);
    c.act(probe);
    // Checked before the next Step: the act itself must have destroyed the coroutine frame, also
    // in the two Destroy cases.
    EXPECT_EQ(destroyed, !c.keeps_running);
    world.Step(2);
    EXPECT_EQ(counter, c.keeps_running ? 4 : 2);
    // Asks the World and not the probe, which some of the acts destroy.
    EXPECT_EQ(world.Routines().IsRunning(handle), c.keeps_running);
    EXPECT_EQ(world.Routines().Count(), c.keeps_running ? 1u : 0u);
  }
}

TEST_F(RoutineTest, ReactivationDoesNotRestartAndInactiveOwnersAreRefused) {
  LogCapture capture;
  Probe& owner = MakeOwner();
  int counter = 0;
  owner.StartRoutine(CountFrames(counter));
  owner.Owner().SetActive(false);
  // A refused start returns a none handle. The counter must stay 0 because CountFrames adds only
  // after its first wait, which neither routine gets past.
  EXPECT_TRUE(owner.StartRoutine(CountFrames(counter)).IsNone());
  EXPECT_TRUE(capture.Contains("is inactive"));
  owner.Owner().SetActive(true);
  world_.Step(3);
  EXPECT_EQ(counter, 0);
}

// The coroutine frame must outlive its owner until the body next suspends. The write to after
// still happens, the second wait then lets the frame go, and guard sets the flag. The body must
// not touch self after the destruction.
TEST_F(RoutineTest, RoutineMayDestroyOrStopItsOwnerMidBody) {
  Probe& owner = MakeOwner();
  const Ref<Probe> ref(&owner);
  bool destroyed = false;
  bool ran_on = false;
  owner.StartRoutine([](Probe& self, bool& guard_gone, bool& after) -> Routine {
    FrameGuard guard{&guard_gone};
    co_await Wait::NextFrame();
    Object::DestroyImmediate(self.Owner());  // frame destroyed once this body yields
    after = true;
    co_await Wait::NextFrame();
    after = false;  // never reached
  }(owner, destroyed, ran_on));
  world_.Step(3);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(ran_on);
}

// Throwing after a wait makes the exception arise inside Step, which must return normally and
// leave the message in the log.
TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
  LogCapture capture;
  Probe& owner = MakeOwner();
  const RoutineHandle handle = owner.StartRoutine([]() -> Routine {
    co_await Wait::NextFrame();
    throw std::runtime_error("bad data");
  }());
  world_.Step(2);
  EXPECT_FALSE(owner.IsRoutineRunning(handle));
  EXPECT_TRUE(capture.Contains("bad data"));
}

TEST_F(RoutineTest, ConditionThatStopsItsOwnRoutineIsSafe) {
  Probe& owner = MakeOwner();
  // Passed by reference because it is assigned only when StartRoutine returns, after the body has
  // reached its wait; the condition reads it when called.
  RoutineHandle handle;
  handle = owner.StartRoutine([](Probe& self, RoutineHandle& me) -> Routine {
    co_await Wait::Until([&self, &me] {
      self.StopRoutine(me);
      return true;
    });
    self.value = 1;  // never reached
  }(owner, handle));
  world_.Step(2);
  // The condition returned true, yet the stop it made wins and the body does not go on.
  EXPECT_EQ(owner.value, 0);
  EXPECT_EQ(world_.Routines().Count(), 0u);
}

}  // namespace
}  // namespace engine
