/*
 * Checks transforms on scene objects in a live World: reparenting, world values after parent
 * moves, rotation, sibling order, name lookups, refused parents and the swap to a derived
 * transform. The fixture builds a World, which makes itself current, and the tests then create
 * objects without passing a world. Expected values are worked out by hand or compared with a
 * second route through the same hierarchy.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {
using ::testing::ElementsAre;

// The tolerance absorbs rounding from rotations and scales. Local values that should be stored
// untouched are compared exactly with EXPECT_EQ instead.
bool Near(const Vector3& a, const Vector3& b) {
  return Vector3::Approximately(a, b, 1e-4f);
}

// A derived transform, as the UI's rect transform is.
class PanelTransform : public Transform {
 public:
  // Tells a real reparenting from the swap that puts this transform in place of the plain one.
  int parent_changes = 0;

 protected:
  void OnParentChanged() override { ++parent_changes; }
};

class TransformTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so objects and their names do not carry over from
  // one test to the next.
  World world_;
};

struct Placement {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
  // From plain to hard: identity, offset with a quarter turn, uniform scale under a mixed
  // rotation, and uneven scale.
  const std::vector<Placement> parents = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {{5, -2, 3}, {0, 90, 0}, {1, 1, 1}},
      {{1, 2, 3}, {30, 45, 60}, {2, 2, 2}},
      {{-4, 0, 7}, {0, 0, 90}, {1, 3, 0.5f}},
  };
  // All rounds share one world, so several objects named "parent" coexist; the body works through
  // references, not name lookups.
  for (const Placement& placement : parents) {
    SCOPED_TRACE(placement.euler.ToString());
    auto& parent = SceneObject::Create("parent");
    parent.GetTransform().SetLocalPosition(placement.position);
    parent.GetTransform().SetLocalEulerAngles(placement.euler);
    parent.GetTransform().SetLocalScale(placement.scale);

    auto& kept = SceneObject::Create("kept");
    kept.GetTransform().SetPosition({1, 1, 1});
    kept.GetTransform().SetRotation(Quaternion::Euler(10, 20, 0));
    // Keeping the world placement means new local values must be derived from the parent. Under
    // the second parent, world (1, 1, 1) lies (-4, 3, -2) from its origin, which the 90 degree yaw
    // turns into local (2, 3, -4).
    kept.GetTransform().SetParent(&parent.GetTransform(), true);
    EXPECT_TRUE(Near(kept.GetTransform().Position(), {1, 1, 1}));
    EXPECT_TRUE(
        Quaternion::Approximately(kept.GetTransform().Rotation(), Quaternion::Euler(10, 20, 0), 1e-2f));

    auto& local = SceneObject::Create("local");
    local.GetTransform().SetLocalPosition({1, 1, 1});
    // Here the local values stay and the world position moves: under the second parent, local (1,
    // 1, 1) lands at (5, -2, 3) + (1, 1, -1) = (6, -1, 2).
    local.GetTransform().SetParent(&parent.GetTransform(), false);
    EXPECT_EQ(local.GetTransform().LocalPosition(), Vector3(1, 1, 1));
    EXPECT_TRUE(Near(local.GetTransform().Position(), parent.GetTransform().TransformPoint({1, 1, 1})));

    // Points, directions and vectors survive the round trip through the hierarchy.
    const Transform& t = local.GetTransform();
    // Directions must keep their length even under the scaled parents, while vectors and points
    // only have to come back unchanged. The zero vector covers input that has no direction.
    for (const Vector3 v : {Vector3(0, 0, 0), Vector3(1, -2, 3), Vector3(-7, 0.5f, 2)}) {
      EXPECT_TRUE(Near(t.InverseTransformPoint(t.TransformPoint(v)), v));
      EXPECT_TRUE(Near(t.InverseTransformDirection(t.TransformDirection(v)), v));
      EXPECT_NEAR(t.TransformDirection(v).Magnitude(), v.Magnitude(), 1e-4f);
      EXPECT_TRUE(Near(t.InverseTransformVector(t.TransformVector(v)), v));
    }
  }
}

TEST_F(TransformTest, WorldValuesFollowParentMovesLazily) {
  auto& parent = SceneObject::Create("parent");
  auto& child = SceneObject::Create("child", parent.GetTransform());
  child.GetTransform().SetLocalPosition({0, 0, 2});
  // This read comes before the parent moves, so a world value cached here and not refreshed would
  // fail the checks below.
  EXPECT_TRUE(Near(child.GetTransform().Position(), {0, 0, 2}));
  parent.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));  // +Z turns to +X
  parent.GetTransform().SetPosition({1, 0, 0});
  // The turn takes local (0, 0, 2) to (2, 0, 0), and the parent's position adds (1, 0, 0).
  EXPECT_TRUE(Near(child.GetTransform().Position(), {3, 0, 0}));
  EXPECT_TRUE(Near(child.GetTransform().Forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(child.GetTransform().Right(), {0, 0, -1}));
  EXPECT_TRUE(Near(child.GetTransform().Up(), {0, 1, 0}));
  parent.GetTransform().SetLocalScale({2, 2, 2});
  // The parent's scale doubles the offset before its position is added: 2 * 2 + 1 = 5.
  EXPECT_TRUE(Near(child.GetTransform().Position(), {5, 0, 0}));
  EXPECT_TRUE(Near(child.GetTransform().LossyScale(), {2, 2, 2}));
  // Clearing the child's own flag first leaves the parent's move as the one thing that can raise
  // it again.
  child.GetTransform().SetHasChanged(false);
  parent.GetTransform().Translate({0, 1, 0});
  EXPECT_TRUE(child.GetTransform().HasChanged());
}

TEST_F(TransformTest, RotateLookAtAndRotateAround) {
  Transform& t = SceneObject::Create("t").GetTransform();
  t.Rotate({0, 90, 0});
  EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
  t.Rotate(Vector3::kRight, 90, Space::Self);  // pitch down about the turned X axis
  EXPECT_TRUE(Near(t.Forward(), {0, -1, 0}));
  // The target lies along +Z from the origin, so this replaces both earlier turns instead of
  // adding to them.
  t.LookAt({0, 0, 10});
  EXPECT_TRUE(Near(t.Forward(), {0, 0, 1}));
  t.SetPosition({1, 0, 0});
  // The orbit carries (1, 0, 0) to (0, 0, -1) and turns the object by the same 90 degrees, so its
  // forward goes from +Z to +X.
  t.RotateAround(Vector3::kZero, Vector3::kUp, 90);
  EXPECT_TRUE(Near(t.Position(), {0, 0, -1}));
  EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
}

TEST_F(TransformTest, SiblingOrderAndLookupsByName) {
  auto& root = SceneObject::Create("root");
  Transform& r = root.GetTransform();
  auto& a = SceneObject::Create("a", r);
  auto& b = SceneObject::Create("b", r);
  auto& c = SceneObject::Create("c", r);
  // Two objects share the name "x"; the tag makes this one recognisable without relying on search
  // order.
  SceneObject::Create("x", a.GetTransform()).SetTag("deep");
  auto& bx = SceneObject::Create("x", b.GetTransform());
  // Created as a, b, c; this gives c, a, b. Index 99 is past the end and puts a last, giving c, b,
  // a.
  c.GetTransform().SetAsFirstSibling();
  a.GetTransform().SetSiblingIndex(99);
  std::vector<std::string> order;
  for (const Transform* child : r.Children()) order.push_back(child->Name());
  EXPECT_THAT(order, ElementsAre("c", "b", "a"));
  EXPECT_EQ(a.GetTransform().SiblingIndex(), 2);

  EXPECT_EQ(r.Find("b/x"), &bx.GetTransform());
  EXPECT_EQ(r.Find("x"), nullptr);                       // direct children only
  EXPECT_EQ(r.FindDescendant("x"), &bx.GetTransform());  // b's subtree comes before a's now
  auto& direct_x = SceneObject::Create("x", r);
  EXPECT_EQ(r.FindDescendant("x"), &direct_x.GetTransform());  // direct children first
  EXPECT_EQ(SceneObject::Find("root/b/x"), &bx);
  EXPECT_EQ(SceneObject::FindWithTag("deep")->GetTransform().Parent(), &a.GetTransform());
  b.SetActive(false);
  EXPECT_EQ(SceneObject::Find("root/b/x"), nullptr);  // lookups skip inactive objects
}

TEST_F(TransformTest, RefusesCyclesAndMixingTemplatesWithScene) {
  // Must exist before the refused calls, since their log messages are counted at the end.
  LogCapture capture;
  auto& parent = SceneObject::Create("parent");
  auto& child = SceneObject::Create("child", parent.GetTransform());
  // The child already hangs below the parent, so accepting this would close a loop. The refusal
  // leaves the parent a root.
  parent.GetTransform().SetParent(&child.GetTransform());
  EXPECT_EQ(parent.GetTransform().Parent(), nullptr);
  auto& prefab = SceneObject::CreateTemplate("prefab");
  // A refused move must also leave the old link intact, which the next check shows.
  child.GetTransform().SetParent(&prefab.GetTransform());
  EXPECT_EQ(child.GetTransform().Parent(), &parent.GetTransform());
  EXPECT_EQ(capture.Count("SetParent"), 2);
}

TEST_F(TransformTest, DerivedTransformTakesThePlaceOfThePlainOne) {
  auto& parent = SceneObject::Create("parent");
  auto& object = SceneObject::Create("panel", parent.GetTransform());
  SceneObject::Create("label", object.GetTransform());
  object.GetTransform().SetLocalPosition({1, 2, 3});
  // Watches the plain transform itself: it turns false after the swap although the owning object
  // lives on.
  const Ref<Transform> plain(&object.GetTransform());

  // The new transform takes over the local values, the parent, the place among the siblings and
  // the children.
  auto& panel = object.AddComponent<PanelTransform>();
  EXPECT_EQ(&object.GetTransform(), &panel);
  EXPECT_EQ(&object.AddComponent<PanelTransform>(), &panel);  // already one
  EXPECT_FALSE(plain);
  EXPECT_EQ(panel.LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(panel.Parent(), &parent.GetTransform());
  EXPECT_EQ(parent.GetTransform().GetChild(0), &panel);
  ASSERT_EQ(panel.ChildCount(), 1);
  // The link must be right from the child's side too, or the label would still refer to the
  // replaced transform.
  EXPECT_EQ(panel.GetChild(0)->Parent(), &panel);
  EXPECT_EQ(object.GetComponent<PanelTransform>(), &panel);

  panel.SetParent(nullptr);
  // Exactly one: the swap kept the parent and did not count as a change.
  EXPECT_EQ(panel.parent_changes, 1);
  // Copying must preserve the derived type, not fall back to a plain transform.
  auto& copy = SceneObject::Instantiate(object);
  EXPECT_NE(dynamic_cast<PanelTransform*>(&copy.GetTransform()), nullptr);
}

}  // namespace
}  // namespace engine
