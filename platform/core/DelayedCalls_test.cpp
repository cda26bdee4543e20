/*
 * Checks when delayed calls run, in which order, and what cancels them, by stepping a World frame
 * by frame. Callbacks note their label and the frame count, and the tests compare those notes with
 * frames worked out from a 20 ms step. A call made before the first step counts from time 0, so
 * frame n reaches n * 0.02 s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/CoreTestProbe.h"
#include "platform/core/World.h"

namespace engine {
namespace {
using coretest::Journal;
using coretest::Probe;
using ::testing::ElementsAre;

class DelayedCallsTest : public ::testing::Test {
 protected:
  DelayedCallsTest() : owner_(SceneObject::Create("owner").AddComponent<Probe>(journal_, "o")) {}

  std::vector<std::int64_t> Frames(int count) {
    world_.Step(count);
    return frames_;
  }
  std::function<void()> Record(const char* label = "") {
    return [this, label] {
      frames_.push_back(Time::FrameCount());
      labels_.emplace_back(label);
    };
  }

  // Declaration order matters: owner_ is created in the current World and given the journal, so
  // both must exist first. The journal also outlives the world, whose probes write to it.
  Journal journal_;
  World world_;
  Probe& owner_;
  std::vector<std::int64_t> frames_;
  std::vector<std::string> labels_;
};

TEST_F(DelayedCallsTest, FiresOnTheExpectedFramesAt20ms) {
  struct Case {
    const char* name;
    float delay_s, rate_s, time_scale;
    std::vector<std::int64_t> expected;
  };
  // A call runs in the first frame whose time reaches its due time. For 0.1 s repeating every 0.04
  // s, the due times 0.1, 0.14 and 0.18 give frames 5, 7 and 9. For 0.02 s repeating every 0.01 s,
  // 0.03 and 0.04 both fall in frame 2.
  const std::vector<Case> cases = {
      {"zero delay: next frame", 0.0f, 0.0f, 1.0f, {1}},
      {"0.1 s", 0.1f, 0.0f, 1.0f, {5}},
      {"repeating every 0.04 s", 0.1f, 0.04f, 1.0f, {5, 7, 9}},
      {"repeating faster than frames catches up", 0.02f, 0.01f, 1.0f, {1, 2, 2, 3, 3}},
      {"paused", 0.1f, 0.0f, 0.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Journal journal;
    World world;
    Time::SetTimeScale(c.time_scale);
    auto& owner = SceneObject::Create("o").AddComponent<Probe>(journal, "o");
    std::vector<std::int64_t> frames;
    owner.InvokeRepeating("call", c.delay_s, c.rate_s, [&] { frames.push_back(Time::FrameCount()); });
    // Stops at the last expected frame, since a repeating call would go on adding entries. The
    // paused case runs 20 frames, 0.4 s unscaled, well past its 0.1 s delay.
    const int frames_to_run = c.expected.empty() ? 20 : static_cast<int>(c.expected.back());
    world.Step(frames_to_run);
    EXPECT_EQ(frames, c.expected);
  }
}

TEST_F(DelayedCallsTest, CancelByNameOrAllAndIsInvoking) {
  // "a" is due at 0.02 and 0.04, so it runs in frames 1 and 2 before it is cancelled; "b" at 0.06
  // follows in frame 3.
  owner_.InvokeRepeating("a", 0.02f, 0.02f, Record("a"));
  owner_.Invoke("b", 0.06f, Record("b"));
  EXPECT_TRUE(owner_.IsInvoking("a"));
  EXPECT_TRUE(owner_.IsInvoking());
  EXPECT_FALSE(owner_.IsInvoking("c"));
  world_.Step(2);
  owner_.CancelInvoke("a");
  EXPECT_FALSE(owner_.IsInvoking("a"));
  EXPECT_TRUE(owner_.IsInvoking("b"));
  world_.Step(2);
  EXPECT_THAT(labels_, ElementsAre("a", "a", "b"));
  EXPECT_FALSE(owner_.IsInvoking());

  owner_.Invoke("x", 0.0f, Record("x"));
  owner_.Invoke("y", 0.0f, Record("y"));
  owner_.CancelInvoke();
  world_.Step(2);
  EXPECT_EQ(labels_.size(), 3u);
}

TEST_F(DelayedCallsTest, EarliestDueRunsFirstAndCallsMayScheduleOrCancel) {
  owner_.Invoke("late", 0.04f, Record("late"));
  owner_.Invoke("early", 0.02f, [this] {
    Record("early")();
    owner_.Invoke("chained", 0.0f, Record("chained"));  // made by a due call: next frame
  });
  // Due at 0, ahead of "early" at 0.02. Without the cancel its next due time, 0.02, would make it
  // run again within frame 1.
  owner_.InvokeRepeating("self-cancelling", 0.0f, 0.02f, [this] {
    Record("self")();
    owner_.CancelInvoke("self-cancelling");
  });
  world_.Step(3);
  // "chained" is due at 0.02 and "late" at 0.04, so in frame 2 "chained" goes first although it
  // was scheduled later.
  EXPECT_THAT(labels_, ElementsAre("self", "early", "chained", "late"));
  EXPECT_THAT(frames_, ElementsAre(1, 1, 2, 2));
}

TEST_F(DelayedCallsTest, OneShotIsNoLongerPendingWhileItRunsAndZeroDelayRunsThisFrame) {
  std::vector<std::string> seen;
  const auto call = [&](const char* label) {
    // The label is captured by value because the outer lambda's parameter is gone by the time the
    // call runs.
    return [&, label] {
      seen.push_back(std::string(label) + "@" + std::to_string(Time::FrameCount()) +
                     (owner_.IsInvoking(label) ? " pending" : "") + (owner_.IsInvoking() ? " +others" : ""));
    };
  };
  owner_.on_start = [&](Probe& self) { self.Invoke("start", 0.0f, call("start")); };
  owner_.on_update = [&](Probe& self) {
    self.Invoke("update", 0.0f, call("update"));
    // Keeps later frames from scheduling "update" again. Clearing the action from inside is
    // possible because Probe runs a copy of it.
    self.on_update = nullptr;
  };
  // Scheduling the same name again from inside: a new call, for the next frame.
  owner_.Invoke("again", 0.0f, [&] {
    // Recorded before rescheduling; the other way round, the new call would make the name read as
    // pending.
    call("again")();
    owner_.Invoke("again", 0.0f, call("again"));
  });
  world_.Step(3);
  // In frame 1 "update" runs last yet still sees others: the second "again" is already waiting for
  // frame 2.
  EXPECT_THAT(seen, ElementsAre("again@1 +others", "start@1 +others", "update@1 +others", "again@2"));
}

TEST_F(DelayedCallsTest, OwnerDestructionCancelsDeactivationDoesNot) {
  owner_.Invoke("a", 0.04f, Record("a"));
  owner_.Owner().SetActive(false);
  world_.Step(3);
  EXPECT_THAT(labels_, ElementsAre("a"));

  owner_.Owner().SetActive(true);
  // Scheduled at 0.06 and due at 0.1, frame 5; the three steps below reach frame 6, so a surviving
  // call would show up in labels_.
  owner_.Invoke("b", 0.04f, Record("b"));
  Object::Destroy(owner_.Owner());
  world_.Step(3);
  EXPECT_EQ(labels_.size(), 1u);
  EXPECT_EQ(world_.Delayed().Count(), 0u);
}

}  // namespace
}  // namespace engine
