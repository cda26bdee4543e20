/*
 * Builds polyline triggers inside a stepped physics world and checks what can be observed: segment
 * boxes, distances, the ribbon mesh, materials and contact flow. Polyline fills in the fields,
 * sets the points and steps once, after which the helpers find the live segments and the
 * polyline's own TriggerCheck. The contact tests move a car with MoveTo and then read the flag,
 * the contact count and the order of events. RuntimeContext::flash_mat is the one piece of global
 * state changed here, and the fixture clears it after each test.
 */
#include "scene/GroupTrigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "persistence/context/RuntimeContext.h"
#include "persistence/entities/RuntimeSelectable.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTestScene.h"
#include "scene/TriggerCheck.h"
#include "scene/TriggerMeshBuilder.h"
#include "scene/TriggerTestScene.h"

namespace {

using engine::Vector3;
using triggertest::TriggerScene;

class GroupTriggerTest : public TriggerScene {
 protected:
  // The flash material is static and would outlive the test that sets it, so later polylines would
  // pick it up.
  void TearDown() override { RuntimeContext::flash_mat.reset(); }

  /// A polyline trigger as the content loader makes one; started.
  GroupTrigger& Polyline(const std::vector<Vector3>& points, float width, float height, int usage_tag = 0,
                         SegmentSide side = SegmentSide::Middle) {
    engine::SceneObject& object = engine::SceneObject::Create("边界1");
    GroupTrigger& polyline = GroupTrigger::AddTo(object);
    polyline.InstanceId = 4711;
    polyline.usage_tag = usage_tag;
    polyline.width = width;
    polyline.height = height;
    polyline.depthAnchor = side;
    // The fields above must be set first: the child boxes are built inside this call from the
    // width, height, side and usage tag as they stand now.
    polyline.SetPoints(points, true);
    world_.Step();
    return polyline;
  }

  // Destruction of children is deferred, so a transform can still list a child that is already
  // marked dead. Filtering on IsAlive keeps such leftovers out of the counts.
  static std::vector<engine::SceneObject*> LiveChildren(const GroupTrigger& polyline) {
    std::vector<engine::SceneObject*> children;
    for (engine::Transform* child : polyline.GetTransform().Children()) {
      if (child->Owner().IsAlive()) children.push_back(&child->Owner());
    }
    return children;
  }

  // Dereferences without a test, which holds because GroupTrigger creation guarantees a
  // TriggerCheck on the same object.
  static TriggerCheck& Own(const GroupTrigger& polyline) { return *polyline.GetComponent<TriggerCheck>(); }
};

// An L of two 10 m legs, first along +x and then along +z, with the corner at (10, 0, 0).
const std::vector<Vector3> kCorner = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};

TEST_F(GroupTriggerTest, SegmentsAreBoxesAlongTheLineFeedingThePolyline) {
  GroupTrigger& polyline = Polyline(kCorner, 2, 1);
  const std::vector<engine::SceneObject*> children = LiveChildren(polyline);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->Name(), "Segment1");
  EXPECT_EQ(children[1]->Name(), "Segment2");
  // A centre is the segment's midpoint lifted by half the height: (0 + 10) / 2 = 5 and 1 / 2 =
  // 0.5. Extents are half of length 10, height 1 and width 2; the second leg runs along z, so its
  // 5 and 1 change places.
  const std::vector<Vector3> expected_centres = {{5, 0.5f, 0}, {10, 0.5f, 5}};
  const std::vector<Vector3> expected_extents = {{5, 0.5f, 1}, {1, 0.5f, 5}};
  for (std::size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(children[i]->Name());
    auto* box = children[i]->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The local size is the same for both legs because length lies on the box's own x axis; the
    // turn of the second leg shows up in the world bounds alone.
    EXPECT_TRUE(Vector3::Approximately(box->Size(), {10, 1, 2}, 1e-4f));
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_TRUE(Vector3::Approximately(box->WorldBounds().center, expected_centres[i], 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(box->WorldBounds().extents, expected_extents[i], 1e-3f));
    EXPECT_EQ(children[i]->Layer(), engine::LayerMask::NameToLayer("TeachTrigger"));
    EXPECT_EQ(children[i]->GetComponent<TriggerCheck>()->listener.Get(), &Own(polyline));
  }
  // Three points have a true middle one, (10, 0, 0), which is lifted by half of height 1.
  EXPECT_TRUE(Vector3::Approximately(polyline.Center, {10, 0.5f, 0}, 1e-5f));
  EXPECT_TRUE(Own(polyline).isGroupTrigger());
  // The fixture adds no selectable, so the one found here comes from the polyline, carrying the id
  // that was set before SetPoints.
  auto* selectable = polyline.GetComponent<RuntimeSelectable>();
  ASSERT_NE(selectable, nullptr);
  EXPECT_EQ(selectable->InstanceId, 4711);
  EXPECT_FALSE(polyline.colliders_dirty);
}

TEST_F(GroupTriggerTest, CentreOfAnEvenChainAndTheSidesOfTheBand) {
  // With four points the centre is the mean of the two inner ones: (2 + 4) / 2 = 3, lifted by 3 /
  // 2 = 1.5.
  GroupTrigger& even = Polyline({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}}, 1, 3);
  EXPECT_TRUE(Vector3::Approximately(even.Center, {3, 1.5f, 0}, 1e-5f));

  // Along +x the band's cross vector s is +z: Left lies on +z, Right on -z.
  struct Case {
    SegmentSide side;
    float centre_z;
  };
  // The band is 2 wide, so anchoring a side on the line shifts its centre by half of that: Left
  // covers z from 0 to 2 with centre 1, Right from -2 to 0 with centre -1.
  for (const Case& c :
       {Case{SegmentSide::Middle, 0.0f}, Case{SegmentSide::Left, 1.0f}, Case{SegmentSide::Right, -1.0f}}) {
    GroupTrigger& polyline = Polyline({{0, 0, 0}, {10, 0, 0}}, 2, 1, 0, c.side);
    const auto* box = LiveChildren(polyline).front()->GetComponent<engine::BoxCollider>();
    EXPECT_NEAR(box->WorldBounds().center.z, c.centre_z, 1e-4f) << static_cast<int>(c.side);
  }
}

TEST_F(GroupTriggerTest, PolylineDistancesAndContainment) {
  GroupTrigger& corner = Polyline(kCorner, 2, 1);
  TriggerCheck& check = Own(corner);
  {
    // The distance function itself (unsigned). A zero direction measures to the nearest
    // point of the polyline; a directed query to the infinite line through the segment
    // whose start point is nearest, the earliest on a tie, with proj its foot.
    struct Case {
      const char* name;
      Vector3 point;
      Vector3 direction;
      float distance;
      std::optional<Vector3> foot;
    };
    // For (11, 0, -5) the nearest point is the corner, giving sqrt(1 + 25). Directed, the corner
    // is also the nearest start, so the endless line x = 10 is used and the distance is 1. For (5,
    // 0, 5) both starts are sqrt(50) away and the first wins. The final point (10, 0, 10) starts
    // no segment, yet it still bounds the zero-direction query: 20 - 10 = 10.
    const std::vector<Case> cases = {
        {"beside the first segment", {5, 0, 3}, Vector3::kZero, 3.0f, std::nullopt},
        {"past the corner, zero direction", {11, 0, -5}, Vector3::kZero, std::sqrt(26.0f), std::nullopt},
        {"past the corner, directed: the line x = 10",
         {11, 0, -5},
         Vector3::kForward,
         1.0f,
         Vector3{10, 0, -5}},
        {"directed, nearest start is the first", {2, 0, 4}, Vector3::kBack, 4.0f, Vector3{2, 0, 0}},
        {"directed, equal starts take the earlier", {5, 0, 5}, Vector3::kRight, 5.0f, Vector3{5, 0, 0}},
        {"beyond the last point, directed along the last line",
         {10, 0, 20},
         Vector3::kRight,
         0.0f,
         Vector3{10, 0, 20}},
        {"beyond the last point, zero direction", {10, 0, 20}, Vector3::kZero, 10.0f, std::nullopt},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Vector3 proj;
      EXPECT_NEAR(corner.DistanceToPoint(c.point, c.direction, proj), c.distance, 1e-4f);
      // Zero-direction cases carry no foot, since proj then ends on the last segment tested, which
      // need not be the nearest one.
      if (c.foot) {
        EXPECT_TRUE(Vector3::Approximately(proj, *c.foot, 1e-4f));
      }
    }
  }

  // Width 1 m, a point 3 m to the side of a straight line along x.
  GroupTrigger& line = Polyline({{0, 0, 0}, {10, 0, 0}}, 1, 1);
  TriggerCheck& band = Own(line);
  struct Case {
    Vector3 point;
    Vector3 direction;
    float with_thick;
    float without_thick;
    float side;
  };
  // The sign tells whether the line lies ahead of or behind the direction, and the half-width 0.5
  // is taken off the size: 3 - 0.5 = 2.5. At 0.2 m the point is already inside the band, so the
  // reduced distance stops at 0 instead of turning negative.
  const std::vector<Case> cases = {
      {{5, 0, 3}, Vector3::kBack, 2.5f, 3.0f, 2.5f},        // the line lies ahead
      {{5, 0, 3}, Vector3::kForward, -2.5f, -3.0f, -2.5f},  // the line lies behind
      {{5, 0, -3}, Vector3::kForward, 2.5f, 3.0f, 2.5f},
      {{5, 0, 0.2f}, Vector3::kBack, 0.0f, 0.2f, 0.0f},  // within the half-width
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(band.DistaceTo(c.point, c.direction, true), c.with_thick, 1e-4f);
    EXPECT_NEAR(band.DistaceTo(c.point, c.direction, false), c.without_thick, 1e-4f);
    // In these cases the side distance equals the one with thickness, sign included.
    EXPECT_NEAR(band.DistaceToSide(c.point, c.direction), c.side, 1e-4f);
  }
  // Containment of a point is judged against the line with a small tolerance and not against the
  // half-width: 0.02 m off passes while 0.03 m fails, although the band reaches 0.5 m.
  EXPECT_FALSE(band.Contains(Vector3{5, 0, 3}));
  EXPECT_TRUE(band.Contains(Vector3{5, 0, 0}));
  EXPECT_TRUE(band.Contains(Vector3{5, 2, 0.02f}));  // height is moved onto the line
  EXPECT_FALSE(band.Contains(Vector3{5, 0, 0.03f}));
  EXPECT_FALSE(check.Contains(AnyBounds(Vector3::kForward, Vector3::kRight)));  // no own collider
}

TEST_F(GroupTriggerTest, FewerThanTwoPointsGiveABareRegion) {
  GroupTrigger& single = Polyline({{1, 0, 1}}, 2, 1);
  EXPECT_TRUE(LiveChildren(single).empty());
  EXPECT_EQ(single.mesh, nullptr);
  EXPECT_FALSE(single.HasValidMesh());
  EXPECT_FALSE(Own(single).isGroupTrigger());
  EXPECT_FALSE(Own(single).Contains(Vector3{1, 0, 1}));
  // The single point is still stored, so callers must not take a value in positions as proof that
  // segments or a mesh exist.
  ASSERT_TRUE(single.GetPoints().has_value());
  EXPECT_EQ(single.GetPoints()->size(), 1u);

  // Added on its own, the polyline still brings its trigger component.
  GroupTrigger& fresh = engine::SceneObject::Create("fresh").AddComponent<GroupTrigger>();
  EXPECT_NE(fresh.GetComponent<TriggerCheck>(), nullptr);
  EXPECT_FALSE(fresh.GetPoints().has_value());
  Vector3 proj;
  // The 0 is the answer for a missing polyline, not a measured distance; a caller that needs to
  // tell them apart has to look at the points.
  EXPECT_EQ(fresh.DistanceToPoint({3, 0, 3}, Vector3::kZero, proj), 0.0f);
}

TEST_F(GroupTriggerTest, RibbonMeshIsOneClosedBoxPerSegment) {
  auto mesh = TriggerMeshBuilder::BuildMesh(kCorner, 2, 1, SegmentSide::Middle);
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->DontSave());
  // Each of the two boxes has its own 8 corners, with none shared at the joint, and 12 triangles
  // of 3 indices: 2 * 8 = 16 and 2 * 36 = 72.
  EXPECT_EQ(mesh->VertexCount(), 16);
  EXPECT_EQ(mesh->Triangles().size(), 72u);
  EXPECT_EQ(mesh->GetTriangles(0)[36], 8) << "the second box's indices start at 8";
  const std::vector<Vector3>& v = mesh->Vertices();
  // First segment along +x: A = P - s, B = P + s with s = +z; A top is A lifted by 1.
  EXPECT_TRUE(Vector3::Approximately(v[0], {0, 0, -1}, 1e-5f));
  EXPECT_TRUE(Vector3::Approximately(v[1], {0, 1, -1}, 1e-5f));
  EXPECT_TRUE(Vector3::Approximately(v[4], {0, 0, 1}, 1e-5f));
  EXPECT_TRUE(Vector3::Approximately(v[7], {10, 0, 1}, 1e-5f));
  EXPECT_EQ(mesh->Normals().size(), 16u);

  auto flat = TriggerMeshBuilder::BuildMesh(kCorner, 2, 0, SegmentSide::Left);
  ASSERT_NE(flat, nullptr);
  // With height 0 the top corners fall on the bottom ones. The pairs are 0 and 1, 3 and 2, 4 and
  // 5, 7 and 6, and they must match exactly, not just approximately.
  for (int base : {0, 3, 4, 7}) {
    const int top = base == 0 ? 1 : base == 3 ? 2 : base == 4 ? 5 : 6;
    EXPECT_EQ(flat->Vertices()[static_cast<std::size_t>(base)],
              flat->Vertices()[static_cast<std::size_t>(top)]);
  }
  EXPECT_TRUE(Vector3::Approximately(flat->Vertices()[0], {0, 0, 2}, 1e-5f));  // Left: P + width * s
  EXPECT_EQ(TriggerMeshBuilder::BuildMesh(std::vector<Vector3>{{0, 0, 0}}, 2, 1, SegmentSide::Middle),
            nullptr);
}

TEST_F(GroupTriggerTest, FlashingSwapsTheActiveMaterial) {
  auto flashing = std::make_shared<engine::Material>("Flash");
  // Set before the polyline is made, because the creation step is where its materials are taken.
  RuntimeContext::flash_mat = flashing;
  GroupTrigger& polyline = Polyline(kCorner, 2, 1);
  ASSERT_NE(polyline.simple_material, nullptr);
  EXPECT_EQ(polyline.simple_material->ShaderName(), "Standard");
  EXPECT_EQ(polyline.active_material, polyline.simple_material);
  polyline.SetFlashable(true);
  EXPECT_TRUE(polyline.VisibleInGame());
  EXPECT_EQ(polyline.active_material, flashing);
  polyline.SetFlashable(false);
  EXPECT_EQ(polyline.active_material, polyline.simple_material);
}

TEST_F(GroupTriggerTest, SetPointsAgainReplacesTheSegmentsAndCloneCopiesThePoints) {
  GroupTrigger& polyline = Polyline(kCorner, 2, 1);
  polyline.SetPoints(std::vector<Vector3>{{0, 0, 0}, {0, 0, 5}}, true);
  // The two old segments are only marked for destruction by SetPoints; this step removes them, so
  // the raw ChildCount below can be 1 as well.
  world_.Step();
  ASSERT_EQ(LiveChildren(polyline).size(), 1u);
  EXPECT_EQ(polyline.GetTransform().ChildCount(), 1);

  GroupTrigger& copy = GroupTrigger::AddTo(engine::SceneObject::Create("copy"));
  copy.width = 2;
  copy.height = 1;
  // Cloning passes on the points alone. Width and height are therefore set by hand first, or the
  // new segment would be built from zeros.
  copy.CloneFrom(&polyline);
  // A null source must leave the points from the previous call in place, which the comparison
  // below confirms.
  copy.CloneFrom(nullptr);
  ASSERT_TRUE(copy.GetPoints().has_value());
  EXPECT_EQ(*copy.GetPoints(), *polyline.GetPoints());
  EXPECT_EQ(LiveChildren(copy).size(), 1u);
}

// Contacts on any segment count for the polyline; leaving one segment while still inside
// the next must not drop the flag.
TEST_F(GroupTriggerTest, ContactFlagHoldsWhileTheCarIsInAnySegment) {
  // Two boxes that meet at x = 10, so a car crossing the joint touches both for a while.
  GroupTrigger& polyline = Polyline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, 2, 1);
  TriggerCheck& own = Own(polyline);
  std::vector<std::string> entries;
  own.OnEnterEvent.Add([&](TriggerCheck&) { entries.push_back("polyline"); });
  for (engine::SceneObject* child : LiveChildren(polyline)) {
    child->GetComponent<TriggerCheck>()->OnEnterEvent.Add(
        [&entries, name = child->Name()](TriggerCheck&) { entries.push_back(name); });
  }
  engine::SceneObject& car = Car("car", "Player", {5, 0.5f, -5});
  world_.Step();

  MoveTo(car, {5, 0.5f, 0});
  EXPECT_TRUE(own.m_Trigger);
  // The order matters: a segment raises its own event before the polyline hears of the contact.
  EXPECT_EQ(entries, (std::vector<std::string>{"Segment1", "polyline"}));
  MoveTo(car, {9.8f, 0.5f, 0});  // across the joint: in both segments
  EXPECT_EQ(own.ContactCount(), 2);
  // A region entered in the step that leaves the first segment: exits are delivered before
  // entries (and the second segment's stay only after them), so its handler sees what the
  // first segment's exit left.
  TriggerCheck& item = Region("item", {12.9f, 0.5f, 0}, {2, 1, 2});
  std::vector<bool> seen_by_item;
  item.OnEnterEvent.Add([&](TriggerCheck&) { seen_by_item.push_back(own.m_Trigger); });
  MoveTo(car, {11.5f, 0.5f, 0});  // out of the first, still in the second
  EXPECT_EQ(seen_by_item, std::vector<bool>{true});
  // The count went from two to one, and the flag follows the count, not the latest exit.
  EXPECT_EQ(own.ContactCount(), 1);
  EXPECT_TRUE(own.m_Trigger);
  own.Check();
  EXPECT_TRUE(own.IfGetValue());
  for (engine::SceneObject* child : LiveChildren(polyline)) {
    EXPECT_FALSE(child->GetComponent<TriggerCheck>()->m_Trigger) << "segments only pass contacts on";
  }
  // At z = 6 the car is clear of the band, which ends at z = 1, so the last contact goes and the
  // flag drops.
  MoveTo(car, {11.5f, 0.5f, 6});
  EXPECT_FALSE(own.m_Trigger);
  own.Check();
  EXPECT_FALSE(own.IfGetValue());
}

TEST_F(GroupTriggerTest, ASegmentDestroyedUnderTheCarEndsItsContact) {
  GroupTrigger& polyline = Polyline({{0, 0, 0}, {10, 0, 0}}, 2, 1);
  TriggerCheck& own = Own(polyline);
  engine::SceneObject& car = Car("car", "Player", {5, 0.5f, -5});
  world_.Step();
  MoveTo(car, {5, 0.5f, 0});
  ASSERT_TRUE(own.m_Trigger);
  // The car stays where it is, so no movement can end the contact; it has to end through the loss
  // of the segment. The step after this call carries out the deferred destruction.
  GroupTrigger::DestroyChildren(polyline.GetTransform());
  world_.Step();
  own.Check();
  EXPECT_FALSE(own.IfGetValue());
  EXPECT_EQ(own.ContactCount(), 0);
}

// The polyline's entry handler runs while the physics hook of a segment is under way.
TEST_F(GroupTriggerTest, EntryHandlerMayDestroyTheSegmentOrTheCarAtOnce) {
  for (const bool destroy_car : {false, true}) {
    SCOPED_TRACE(destroy_car ? "car" : "segment");
    GroupTrigger& polyline = Polyline({{0, 0, 0}, {10, 0, 0}}, 2, 1);
    TriggerCheck& own = Own(polyline);
    engine::SceneObject& car = Car("car", "Player", {5, 0.5f, -5});
    engine::SceneObject* segment = LiveChildren(polyline).front();
    // Destroying at once, inside the callback, removes one party of the contact while it is still
    // being delivered. The code after the handler must not touch the segment or the car without
    // checking.
    own.OnEnterEvent.Add(
        [&, segment](TriggerCheck&) { engine::Object::DestroyImmediate(destroy_car ? &car : segment); });
    world_.Step();
    MoveTo(car, {5, 0.5f, 0});
    world_.Step(2);
    own.Check();
    EXPECT_FALSE(own.IfGetValue());
    EXPECT_EQ(own.ContactCount(), 0);
    // The handler refers to locals of this round and holds a raw segment pointer, so it is removed
    // before the polyline is torn down.
    own.OnEnterEvent.Clear();
    engine::Object::DestroyImmediate(polyline.Owner());
    // In the other round the handler has already destroyed the car, and it must not be destroyed
    // twice.
    if (!destroy_car) engine::Object::DestroyImmediate(car);
  }
}

TEST_F(GroupTriggerTest, CollisionBoundaryIsASolidWall) {
  // The wall is 0.5 thick around z = 0 and 2 high, so the ball at y = 1 heads for its mid-height.
  GroupTrigger& wall = Polyline({{-5, 0, 0}, {5, 0, 0}}, 0.5f, 2, GroupTrigger::kCollisionBoundary);
  engine::SceneObject* segment = LiveChildren(wall).front();
  EXPECT_EQ(segment->Layer(), engine::LayerMask::NameToLayer("Boundry"));
  EXPECT_FALSE(segment->GetComponent<engine::BoxCollider>()->IsTrigger());

  engine::physicstest::HookLog log;
  engine::Rigidbody& ball = engine::physicstest::MakeMovingSphere("ball", {0, 1, -3}, {0, 0, 5}, 0.4f);
  ball.Owner().AddComponent<engine::physicstest::HookRecorder>(log, "ball");
  world_.Step(60);
  // A solid collider reports collisions and no trigger entries, so both logs are checked to show
  // which kind the segment is.
  EXPECT_FALSE(engine::physicstest::Matching(log, "CollisionEnter").empty());
  EXPECT_TRUE(engine::physicstest::Matching(log, "TriggerEnter").empty());
  EXPECT_LT(ball.Owner().GetTransform().Position().z, 0.0f) << "the ball did not pass through";
  engine::Object::DestroyImmediate(ball.Owner());  // its recorder writes to this test's log
}

}  // namespace
