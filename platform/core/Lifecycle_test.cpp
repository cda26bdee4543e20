/*
 * Checks the order in which behaviours receive their hooks, from Awake to OnDestroy, above all
 * when objects are created, enabled or destroyed from inside other hooks. Probes write each hook
 * to a journal, and a hook on the Input stage adds "frame N", so the expected lists show both the
 * order and the frame. The tests set up objects, often give a probe an action to run in one of its
 * hooks, step the world and compare the whole journal. Many clear the journal after the setup so
 * that only the interesting part is compared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/CoreTestProbe.h"
#include "platform/core/World.h"

namespace engine {
namespace {
using coretest::Journal;
using coretest::Probe;
using ::testing::ElementsAre;

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() {
    // Input comes before the behaviour hooks of a frame, so this line separates what happened
    // before the frame from what happens in it.
    frame_hook_ =
        world_.AddHook(Stage::Input, [this] { journal_.Add("frame " + std::to_string(Time::FrameCount())); });
  }
  Journal journal_;  // outlives the world, whose teardown still reports hooks
  World world_;
  // Kept so that a test can remove the hook when the frame lines would only be in the way.
  HookId frame_hook_;
};

struct LifecycleCase {
  const char* name;
  // Runs before the first frame, so the lines it causes come ahead of "frame 1" in the expected
  // list.
  std::function<void(Journal&)> setup;
  std::vector<std::string> expected;
};

// Spawns a probe "n" on a new object from inside the hook that `pick` selects, once.
Probe& Spawner(Journal& journal, Probe::Action Probe::*hook) {
  auto& spawner = SceneObject::Create("spawner").AddComponent<Probe>(journal, "s");
  // The member pointer lets one helper serve each kind of hook. The action clears itself, or
  // update hooks would spawn another object in each frame.
  spawner.*hook = [&journal, hook](Probe& self) {
    SceneObject::Create("new").AddComponent<Probe>(journal, "n");
    self.*hook = nullptr;
  };
  return spawner;
}

// Start runs ahead of the fixed steps and once more after them. A probe made in FixedUpdate is
// therefore started and updated in the same frame but has its first FixedUpdate in frame 2. One
// made in Update has missed both passes and starts in frame 2, and one made in Start is picked up
// by the pass that is still running.
TEST_F(LifecycleTest, RecordedOrderOverTwoFrames) {
  const std::vector<LifecycleCase> cases = {
      {"created active",
       [](Journal& j) { SceneObject::Create("a").AddComponent<Probe>(j, "n"); },
       {"n.Awake", "n.OnEnable", "frame 1", "n.Start", "n.FixedUpdate", "n.Update", "n.LateUpdate", "frame 2",
        "n.FixedUpdate", "n.Update", "n.LateUpdate"}},
      {"created inactive, never activated",
       [](Journal& j) {
         auto& object = SceneObject::Create("a");
         // Turned off before the probe is added, because adding a component to an active object
         // runs Awake at once.
         object.SetActive(false);
         object.AddComponent<Probe>(j, "n");
       },
       {"frame 1", "frame 2"}},
      {"disabled right after adding: enabled for a moment, never started",
       [](Journal& j) { SceneObject::Create("a").AddComponent<Probe>(j, "n").SetEnabled(false); },
       {"n.Awake", "n.OnEnable", "n.OnDisable", "frame 1", "frame 2"}},
      {"created in Update: Start next frame",
       [](Journal& j) { Spawner(j, &Probe::on_update); },
       {"s.Awake", "s.OnEnable", "frame 1", "s.Start", "s.FixedUpdate", "s.Update", "n.Awake", "n.OnEnable",
        "s.LateUpdate", "frame 2", "n.Start", "s.FixedUpdate", "n.FixedUpdate", "s.Update", "n.Update",
        "s.LateUpdate", "n.LateUpdate"}},
      {"created in FixedUpdate: Start after the fixed steps",
       [](Journal& j) { Spawner(j, &Probe::on_fixed_update); },
       {"s.Awake", "s.OnEnable", "frame 1", "s.Start", "s.FixedUpdate", "n.Awake", "n.OnEnable", "n.Start",
        "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate", "frame 2", "s.FixedUpdate", "n.FixedUpdate",
        "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}},
      {"created in Start: Start in the same pass",
       [](Journal& j) { Spawner(j, &Probe::on_start); },
       {"s.Awake",       "s.OnEnable",    "frame 1",  "s.Start",  "n.Awake",      "n.OnEnable",   "n.Start",
        "s.FixedUpdate", "n.FixedUpdate", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate", "frame 2",
        "s.FixedUpdate", "n.FixedUpdate", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}},
  };
  for (const LifecycleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Journal journal;
    // The newest World is the current one, so the objects of the case go here and not into the
    // fixture's world_. The journal is declared first so that it outlives this world.
    World world;
    (void)world.AddHook(Stage::Input, [&] { journal.Add("frame " + std::to_string(Time::FrameCount())); });
    c.setup(journal);
    world.Step(2);
    EXPECT_EQ(journal.lines, c.expected);
  }
}

// Deactivating works from the children up and activating from the parent down; within one object
// the components go in the order they were added.
TEST_F(LifecycleTest, ActivationAndEnableOrdering) {
  auto& parent = SceneObject::Create("parent");
  auto& first = parent.AddComponent<Probe>(journal_, "p1");
  parent.AddComponent<Probe>(journal_, "p2");
  auto& child = SceneObject::Create("child", parent.GetTransform());
  child.AddComponent<Probe>(journal_, "c");
  journal_.Clear();

  parent.SetActive(false);
  EXPECT_THAT(journal_.lines, ElementsAre("c.OnDisable", "p1.OnDisable", "p2.OnDisable"));
  EXPECT_FALSE(child.ActiveInHierarchy());
  // Only the parent was switched off: the child keeps its own flag and is inactive through the
  // parent alone.
  EXPECT_TRUE(child.ActiveSelf());
  journal_.Clear();

  first.SetEnabled(false);  // while inactive: no hook now, and none on reactivation
  parent.SetActive(true);
  EXPECT_THAT(journal_.lines, ElementsAre("p2.OnEnable", "c.OnEnable"));
  journal_.Clear();

  first.SetEnabled(true);
  // The second call changes nothing, so no second OnEnable may follow.
  first.SetEnabled(true);
  EXPECT_THAT(journal_.lines, ElementsAre("p1.OnEnable"));
}

TEST_F(LifecycleTest, AwakeWaitsForFirstActivationAndStartForFirstEnable) {
  auto& object = SceneObject::Create("late");
  object.SetActive(false);
  auto& probe = object.AddComponent<Probe>(journal_, "n");
  probe.SetEnabled(false);
  world_.Step();
  // Frame 2 stays empty after this, since Start needs an enabled behaviour. Enabling it before the
  // third Step brings OnEnable at once and Start in frame 3.
  object.SetActive(true);  // Awake, but disabled: no OnEnable, no Start
  world_.Step();
  probe.SetEnabled(true);
  world_.Step();
  EXPECT_THAT(journal_.lines, ElementsAre("frame 1", "n.Awake", "frame 2", "n.OnEnable", "frame 3", "n.Start",
                                          "n.FixedUpdate", "n.Update", "n.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyChildrenFirstAtFrameEnd) {
  auto& parent = SceneObject::Create("parent");
  parent.AddComponent<Probe>(journal_, "p");
  auto& child = SceneObject::Create("child", parent.GetTransform());
  child.AddComponent<Probe>(journal_, "c");
  auto& never_active = SceneObject::Create("never", parent.GetTransform());
  never_active.SetActive(false);
  // "x" must not appear in the journal at all: a component that never awoke gets neither OnDisable
  // nor OnDestroy.
  never_active.AddComponent<Probe>(journal_, "x");
  world_.Step();
  journal_.Clear();

  world_.RemoveHook(frame_hook_);
  // Created after the first Step, so k still has its Start to come in the checked frame while p
  // and c have had theirs.
  auto& killer = SceneObject::Create("killer").AddComponent<Probe>(journal_, "k");
  killer.on_update = [&](Probe& self) {
    Object::Destroy(parent);
    self.on_update = nullptr;
  };
  // Removes the Awake and OnEnable that adding the killer has just written.
  journal_.Clear();
  world_.Step();
  // p and c update before the killer (creation order) and go down only at the frame's end.
  EXPECT_THAT(journal_.lines, ElementsAre("k.Start", "p.FixedUpdate", "c.FixedUpdate", "k.FixedUpdate",
                                          "p.Update", "c.Update", "k.Update", "k.LateUpdate", "c.OnDisable",
                                          "p.OnDisable", "c.OnDestroy", "p.OnDestroy"));
}

TEST_F(LifecycleTest, BehaviourAddedOrDestroyedDuringIterationIsSafe) {
  // Refs and not pointers, because the test asks about two of the probes after they have been
  // destroyed.
  std::vector<Ref<Probe>> probes;
  for (int i = 0; i < 5; ++i) {
    probes.emplace_back(&SceneObject::Create("o").AddComponent<Probe>(journal_, std::to_string(i)));
  }
  // 0 destroys 1 at once and 3 deferred, and adds a behaviour to 2.
  probes[0]->on_update = [&](Probe& self) {
    // Takes an object away in the middle of the Update pass, just ahead of the probe that is
    // running. The pass must neither call it nor skip the ones behind it.
    Object::DestroyImmediate(probes[1]->Owner());
    Object::Destroy(probes[3].Get());
    probes[2]->Owner().AddComponent<Probe>(journal_, "added");
    self.on_update = nullptr;
  };
  world_.Step();
  world_.Step();
  EXPECT_FALSE(probes[1]);
  EXPECT_FALSE(probes[3]);
  int updates_of_1 = 0, updates_of_3 = 0, updates_of_added = 0;
  for (const std::string& line : journal_.lines) {
    // The comparison counts as 0 or 1, so this adds up the matching lines.
    updates_of_1 += line == "1.Update";
    updates_of_3 += line == "3.Update";
    updates_of_added += line == "added.Update";
  }
  EXPECT_EQ(updates_of_1, 0);
  EXPECT_EQ(updates_of_3, 0);
  EXPECT_EQ(updates_of_added, 1);  // started on frame 2 only
  // Probes 0, 2 and 4 and the added one remain.
  EXPECT_EQ(world_.BehaviourCount(), 4u);
}

TEST_F(LifecycleTest, ComponentAddedToActiveObjectAwakesAtOnce) {
  auto& object = SceneObject::Create("o");
  world_.Step();
  journal_.Clear();
  object.AddComponent<Probe>(journal_, "n");
  EXPECT_THAT(journal_.lines, ElementsAre("n.Awake", "n.OnEnable"));
}

// Destroys itself at once in its creation hook, before anyone can set an action on it.
class DiesInAwake : public Probe {
 public:
  using Probe::Probe;

 protected:
  void Awake() override {
    // Writes d.Awake first. The destruction has to come last because the object is gone after it
    // and its members must not be used.
    Probe::Awake();
    Object::DestroyImmediate(this);
  }
};

// A component that dies in Awake gets OnDestroy without OnDisable, since it was never enabled; one
// that dies in OnEnable gets both. One that is destroyed before its own Awake gets no hooks
// whatsoever. The components after it still get their turn, unless the whole object is destroyed.
TEST_F(LifecycleTest, DestroyingAtOnceInCreationAndEnableHooksNeitherTouchesNorSkips) {
  struct Case {
    const char* name;
    std::function<void(Probe& a, Probe& b, Probe& c)> arm;
    std::vector<std::string> expected;
  };
  // Makes an action that destroys the given target. The capture refers to the target itself, not
  // to the parameter, so it stays good after this call returns.
  const auto at_once = [](Object& target) { return [&target](Probe&) { Object::DestroyImmediate(target); }; };
  const std::vector<std::string> b_and_c_run = {"frame 1",       "b.Start",       "c.Start",
                                                "b.FixedUpdate", "c.FixedUpdate", "b.Update",
                                                "c.Update",      "b.LateUpdate",  "c.LateUpdate"};
  // Puts the creation lines of a case in front of the normal frame that b and c go through once a
  // is gone.
  const auto then_b_and_c_run = [&](std::vector<std::string> lines) {
    lines.insert(lines.end(), b_and_c_run.begin(), b_and_c_run.end());
    return lines;
  };
  const std::vector<Case> cases = {
      {"a destroys itself in Awake", [&](Probe& a, Probe&, Probe&) { a.on_awake = at_once(a); },
       then_b_and_c_run({"a.Awake", "a.OnDestroy", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"})},
      {"b's OnEnable destroys a", [&](Probe& a, Probe& b, Probe&) { b.on_enable = at_once(a); },
       then_b_and_c_run({"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.OnDisable", "a.OnDestroy",
                         "c.Awake", "c.OnEnable"})},
      {"a destroys itself in OnEnable", [&](Probe& a, Probe&, Probe&) { a.on_enable = at_once(a); },
       then_b_and_c_run({"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable",
                         "c.Awake", "c.OnEnable"})},
      {"a's Awake destroys c",
       [&](Probe& a, Probe&, Probe& c) { a.on_awake = at_once(c); },
       {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "frame 1", "a.Start", "b.Start", "a.FixedUpdate",
        "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
      {"a's Awake destroys the object",
       [&](Probe& a, Probe&, Probe&) { a.on_awake = at_once(a.Owner()); },
       {"a.Awake", "a.OnDestroy", "frame 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Journal journal;
    World world;
    (void)world.AddHook(Stage::Input, [&] { journal.Add("frame " + std::to_string(Time::FrameCount())); });
    auto& object = SceneObject::Create("o");
    // Kept inactive while the probes are added, so that the actions are in place before the first
    // Awake.
    object.SetActive(false);
    auto& a = object.AddComponent<Probe>(journal, "a");
    auto& b = object.AddComponent<Probe>(journal, "b");
    // c is created as an argument of this call, after a and b, so the three awake in the order a,
    // b, c.
    c.arm(a, b, object.AddComponent<Probe>(journal, "c"));
    object.SetActive(true);
    world.Step();
    EXPECT_EQ(journal.lines, c.expected);
  }
}

TEST_F(LifecycleTest, ComponentThatDestroysItselfWhenAddedLeavesTheObjectWorking) {
  auto& object = SceneObject::Create("o");
  auto& kept = object.AddComponent<Probe>(journal_, "k");
  // The returned reference is not kept, because the component is already destroyed when
  // AddComponent comes back.
  object.AddComponent<DiesInAwake>(journal_, "d");
  world_.Step();
  EXPECT_THAT(journal_.lines, ElementsAre("k.Awake", "k.OnEnable", "d.Awake", "d.OnDestroy", "frame 1",
                                          "k.Start", "k.FixedUpdate", "k.Update", "k.LateUpdate"));
  // The destroyed component must also be gone from the object's own list, not just silent.
  EXPECT_THAT(object.GetComponents<Probe>(), ElementsAre(&kept));
}

TEST_F(LifecycleTest, ObjectDestroyedInAFrameGetsNoFurtherHooksThatFrame) {
  auto& parent = SceneObject::Create("parent");
  parent.AddComponent<Probe>(journal_, "p");
  auto& child = SceneObject::Create("child", parent.GetTransform());
  auto& doomed = child.AddComponent<Probe>(journal_, "c");
  // With no delay this would be due in the same frame, so its absence shows that pending calls end
  // with the behaviour.
  doomed.Invoke("late", 0.0f, [this] { journal_.Add("c.late"); });
  auto& killer = SceneObject::Create("killer").AddComponent<Probe>(journal_, "k");
  killer.on_fixed_update = [&](Probe& self) {
    // c has already had its FixedUpdate, as it was created before the killer. From here on it gets
    // nothing but OnDisable and OnDestroy at the frame's end, while p, which is only deactivated,
    // gets its OnDisable at once.
    Object::Destroy(child);
    // Neither enabling nor deactivating its parent reaches it now.
    doomed.SetEnabled(false);
    doomed.SetEnabled(true);
    parent.SetActive(false);
    self.on_fixed_update = nullptr;
  };
  world_.RemoveHook(frame_hook_);
  journal_.Clear();
  world_.Step();
  EXPECT_THAT(journal_.lines,
              ElementsAre("p.Start", "c.Start", "k.Start", "p.FixedUpdate", "c.FixedUpdate", "k.FixedUpdate",
                          "p.OnDisable", "k.Update", "k.LateUpdate", "c.OnDisable", "c.OnDestroy"));
}

TEST_F(LifecycleTest, EnablingOrDisablingDuringAPassCountsForTheBehavioursNotYetReached) {
  std::vector<Probe*> probes;
  for (const char* label : {"0", "1", "2", "3"}) {
    probes.push_back(&SceneObject::Create(label).AddComponent<Probe>(journal_, label));
  }
  // Gets the Start hooks out of the way, so that the checked frame holds only frame hooks and
  // enable changes.
  world_.Step();
  probes[2]->SetEnabled(false);
  probes[0]->on_update = [&](Probe& self) {
    // Probe 1 has not been reached yet and loses its Update in this same pass. Probe 2 was
    // disabled before the frame and so missed FixedUpdate, but it is enabled ahead of its turn and
    // gets its Update.
    probes[1]->SetEnabled(false);
    probes[2]->SetEnabled(true);
    self.on_update = nullptr;
  };
  probes[3]->on_update = [&](Probe& self) {
    probes[0]->SetEnabled(false);  // already reached in this pass, out of the next one
    self.on_update = nullptr;
  };
  journal_.Clear();
  world_.Step();
  EXPECT_THAT(journal_.lines, ElementsAre("frame 2", "0.FixedUpdate", "1.FixedUpdate", "3.FixedUpdate",
                                          "0.Update", "1.OnDisable", "2.OnEnable", "2.Update", "3.Update",
                                          "0.OnDisable", "2.LateUpdate", "3.LateUpdate"));
}

// Overrides one frame hook through a class between it and Behaviour.
class LateOnly : public Behaviour {
 public:
  int late_updates = 0;

 protected:
  // Counts the calls, so that the test can tell how many frames reached each instance.
  void LateUpdate() override { ++late_updates; }
};
class DerivedLateOnly final : public LateOnly {};

TEST_F(LifecycleTest, FrameHooksAreKnownFromTheClassAndSurviveCopies) {
  // The set of frame hooks is worked out from the type at compile time. DerivedLateOnly overrides
  // nothing itself, so its value shows that an override inherited from a class in between counts
  // as well.
  static_assert(Behaviour::FrameHooksOf<LateOnly>() == Behaviour::kLateUpdateHook);
  static_assert(Behaviour::FrameHooksOf<DerivedLateOnly>() == Behaviour::kLateUpdateHook);
  static_assert(Behaviour::FrameHooksOf<Probe>() == Behaviour::kAllFrameHooks);
  auto& original = SceneObject::Create("late").AddComponent<DerivedLateOnly>();
  world_.Step(2);
  auto& copy = SceneObject::Instantiate(original);
  copy.late_updates = 0;  // the count came along with the copy
  world_.Step(2);
  // The original ran two frames before the copy was made and two after it, while the copy started
  // again from 0 and saw only the last two.
  EXPECT_EQ(original.late_updates, 4);
  EXPECT_EQ(copy.late_updates, 2);
}

TEST_F(LifecycleTest, WorldDestructionTakesEverythingDown) {
  Journal journal;
  {
    // The inner block ends the world's life before the journal is read, so the checked lines come
    // from its destructor alone.
    World world;
    SceneObject::Create("a").AddComponent<Probe>(journal, "a");
    auto& persistent = SceneObject::Create("p");
    // Persistence protects from scene loads only: p goes down with the world like a does.
    persistent.MarkPersistent();
    persistent.AddComponent<Probe>(journal, "p");
    world.Step();
    journal.Clear();
  }
  // Both roots are disabled before either is destroyed, as in a scene unload.
  EXPECT_THAT(journal.lines, ElementsAre("a.OnDisable", "p.OnDisable", "a.OnDestroy", "p.OnDestroy"));
  // With the inner world gone, the fixture's world is the current one again.
  EXPECT_EQ(&World::Current(), &world_);
}

}  // namespace
}  // namespace engine
