/*
 * Checks what happens when scene objects and components are destroyed: handles go empty at once,
 * while the hooks and the release follow at the end of the frame or, for the immediate form,
 * inside the call. Most tests build a small parent and child tree, kill it in some way, step the
 * world, and compare handles, object counts and the journal lines that the probes write. Ref
 * handles make this possible, since they can still be asked after their target has gone. Delays,
 * scene loads and destruction from inside hooks are covered as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/CoreTestProbe.h"
#include "platform/core/World.h"

namespace engine {
namespace {
using coretest::Journal;
using coretest::Probe;

// journal_ is declared before world_, so it is destroyed later and can still take the lines that
// probes write while the world goes down.
class DestructionTest : public ::testing::Test {
 protected:
  Journal journal_;
  World world_;
};

struct Tree {
  Ref<SceneObject> parent, child;
  Ref<Probe> parent_probe, child_probe;
  Ref<Transform> child_transform;
};

// The child ends up with two components, its Transform and the probe, and a later check on the
// component count relies on that.
Tree MakeTree(Journal& journal) {
  auto& parent = SceneObject::Create("parent");
  auto& child = SceneObject::Create("child", parent.GetTransform());
  return {&parent, &child, &parent.AddComponent<Probe>(journal, "p"),
          &child.AddComponent<Probe>(journal, "c"), &child.GetTransform()};
}

TEST_F(DestructionTest, HandlesReadAsNoneAtOnceForEveryWayToDie) {
  struct Case {
    const char* name;
    std::function<void(Tree&)> kill;
    // True when the kill only marks the tree, so that ObjectCount() does not drop until the next
    // Step.
    bool needs_frame_end_to_release;
  };
  const std::vector<Case> cases = {
      {"Destroy parent", [](Tree& t) { Object::Destroy(t.parent.Get()); }, true},
      {"DestroyImmediate parent", [](Tree& t) { Object::DestroyImmediate(t.parent.Get()); }, false},
      {"Destroy from a hook",
       [](Tree& t) {
         // Update comes before the end of the same frame, so when Step returns the tree is already
         // released and the count has dropped.
         t.child_probe->on_update = [&t](Probe&) { Object::Destroy(t.parent.Get()); };
         World::Current().Step();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree tree = MakeTree(journal_);
    const std::size_t before = world_.ObjectCount();
    c.kill(tree);
    for (const bool dead :
         {!tree.parent, !tree.child, !tree.parent_probe, !tree.child_probe, !tree.child_transform}) {
      EXPECT_TRUE(dead);
    }
    EXPECT_EQ(tree.child, nullptr);
    EXPECT_EQ(tree.child_probe.Get(), nullptr);
    // The tree adds two scene objects to the count, hence the drop by 2; its components are not
    // counted.
    EXPECT_EQ(world_.ObjectCount(), c.needs_frame_end_to_release ? before : before - 2);
    // After a deferred kill the object is still counted but Find must already pass over it.
    EXPECT_EQ(SceneObject::Find("child"), nullptr);
    // This frame end releases the deferred case and must not lower the count again for the other
    // two.
    world_.Step();
    EXPECT_EQ(world_.ObjectCount(), before - 2);
  }
}

TEST_F(DestructionTest, DestroyingAComponentLeavesTheObject) {
  Tree tree = MakeTree(journal_);
  Object::Destroy(tree.child_probe.Get());
  EXPECT_FALSE(tree.child_probe);
  EXPECT_EQ(tree.child->GetComponent<Probe>(), nullptr);
  world_.Step();
  EXPECT_TRUE(tree.child);
  // The one component left is the Transform.
  EXPECT_EQ(tree.child->Components().size(), 1u);
  EXPECT_EQ(std::count(journal_.lines.begin(), journal_.lines.end(), "c.OnDestroy"), 1);
}

TEST_F(DestructionTest, DelayedDestroyWaitsScaledSeconds) {
  Tree tree = MakeTree(journal_);
  // A frame is 0.02 s here, so four of them make 0.08 s and the object lives on. The ten paused
  // frames add no scaled time, and the next normal frame reaches 0.1 s.
  Object::Destroy(tree.parent.Get(), 0.1f);
  world_.Step(4);
  EXPECT_TRUE(tree.parent);
  Time::SetTimeScale(0.0f);
  world_.Step(10);
  EXPECT_TRUE(tree.parent);
  Time::SetTimeScale(1.0f);
  world_.Step();
  EXPECT_FALSE(tree.parent);
  EXPECT_FALSE(tree.child);
}

TEST_F(DestructionTest, TransformCannotBeDestroyedAlone) {
  LogCapture capture;
  Tree tree = MakeTree(journal_);
  // The request is refused with a logged message; the Step after it shows that nothing was left
  // waiting for the frame's end.
  Object::Destroy(tree.child_transform.Get());
  world_.Step();
  EXPECT_TRUE(tree.child_transform);
  EXPECT_TRUE(capture.Contains("destroy its scene object 'child'"));
}

TEST_F(DestructionTest, SceneChangeDestroysAllButPersistentObjects) {
  LogCapture capture;
  SceneManager& scenes = world_.Scenes();
  scenes.RegisterScene("Empty", [] {});
  Tree doomed = MakeTree(journal_);
  auto& keeper = SceneObject::Create("keeper");
  auto& kept_child = SceneObject::Create("kept child", keeper.GetTransform());
  kept_child.MarkPersistent();  // marks the root, with a warning
  EXPECT_TRUE(capture.Contains("its root 'keeper' is kept instead"));
  const Ref<SceneObject> keeper_ref(&keeper), kept_child_ref(&kept_child);

  ASSERT_TRUE(scenes.LoadScene("Empty"));
  EXPECT_FALSE(doomed.parent);
  EXPECT_FALSE(doomed.child_probe);
  EXPECT_TRUE(keeper_ref);
  EXPECT_TRUE(kept_child_ref);
  EXPECT_EQ(SceneObject::Find("keeper/kept child"), kept_child_ref.Get());

  // Detached from its persistent root it stays in the persistent set.
  kept_child.GetTransform().SetParent(nullptr);
  ASSERT_TRUE(scenes.LoadScene("Empty"));
  EXPECT_TRUE(kept_child_ref);
}

TEST_F(DestructionTest, TreesAndUnloadsDisableEverythingFirstThenDestroyChildrenBeforeParents) {
  // r has children c1 (with g) and c2; s is a second root.
  const auto build = [this] {
    auto& r = SceneObject::Create("r");
    auto& c1 = SceneObject::Create("c1", r.GetTransform());
    r.AddComponent<Probe>(journal_, "r");
    c1.AddComponent<Probe>(journal_, "c1");
    SceneObject::Create("g", c1.GetTransform()).AddComponent<Probe>(journal_, "g");
    SceneObject::Create("c2", r.GetTransform()).AddComponent<Probe>(journal_, "c2");
    SceneObject::Create("s").AddComponent<Probe>(journal_, "s");
    return Ref<SceneObject>(&r);
  };
  // Children come before their parent in both passes and siblings go in creation order: g before
  // c1, c1 before c2, r last.
  const std::vector<std::string> tree_down = {"g.OnDisable", "c1.OnDisable", "c2.OnDisable", "r.OnDisable",
                                              "g.OnDestroy", "c1.OnDestroy", "c2.OnDestroy", "r.OnDestroy"};
  for (const bool deferred : {true, false}) {
    SCOPED_TRACE(deferred ? "Destroy" : "DestroyImmediate");
    const Ref<SceneObject> root = build();
    journal_.Clear();
    deferred ? Object::Destroy(root.Get()) : Object::DestroyImmediate(root.Get());
    // Needed for the deferred case only. It also runs a normal frame for s, whose lines are
    // therefore dropped before the comparison.
    world_.Step();
    std::erase_if(journal_.lines, [](const std::string& line) { return line.starts_with("s."); });
    EXPECT_EQ(journal_.lines, tree_down);
    // build() makes a new s each time, so this one has to go or the unload below would log a
    // second one.
    Object::DestroyImmediate(SceneObject::Find("s"));
  }

  // An unload: both roots in one pass each. What the hooks make meanwhile belongs to the
  // scene going down and goes with it.
  world_.Scenes().RegisterScene("Empty", [] {});
  const Ref<SceneObject> root = build();
  root->GetComponent<Probe>()->on_disable = [this](Probe& self) {
    SceneObject::Create("made while unloading").AddComponent<Probe>(journal_, "m");
    self.on_disable = nullptr;
  };
  journal_.Clear();
  ASSERT_TRUE(world_.Scenes().LoadScene("Empty"));
  // The r tree is disabled first, and m awakes right after r.OnDisable because r's hook creates
  // it. Then s is disabled, both old trees are destroyed, and m follows with a disable and destroy
  // of its own.
  std::vector<std::string> unload = {"g.OnDisable",  "c1.OnDisable", "c2.OnDisable", "r.OnDisable",
                                     "m.Awake",      "m.OnEnable",   "s.OnDisable",  "g.OnDestroy",
                                     "c1.OnDestroy", "c2.OnDestroy", "r.OnDestroy",  "s.OnDestroy",
                                     "m.OnDisable",  "m.OnDestroy"};
  EXPECT_EQ(journal_.lines, unload);
  EXPECT_TRUE(world_.RootObjects().empty());
}

TEST_F(DestructionTest, DestroyDuringDestroyHooksIsSafe) {
  Tree first = MakeTree(journal_);
  Tree second = MakeTree(journal_);
  // This runs while the frame end is already taking the first tree down, so the second tree is
  // marked in the middle of that work.
  first.child_probe->on_destroy = [&](Probe&) {
    Object::Destroy(second.parent.Get());
    Object::DestroyImmediate(first.child.Get());  // none already: ignored
  };
  Object::Destroy(first.parent.Get());
  world_.Step();
  EXPECT_FALSE(second.parent);
  EXPECT_EQ(SceneObject::Find("parent"), nullptr);
}

}  // namespace
}  // namespace engine
