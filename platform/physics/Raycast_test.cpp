/*
 * Exercises ray queries through PhysicsWorld and through single colliders, on small scenes whose
 * distances follow from the box positions and sizes. The tests cover filtering by layer and
 * trigger, shapes under rotation and scale, and changes made between queries: moving, disabling,
 * resizing and destroying. Others fix the order of equally distant hits, the refusal of bad mesh
 * data and the material found through a hit. Most scenes are queried without a world step, so a
 * query itself has to see pending changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsTestScene.h"

namespace engine {
namespace {
using physicstest::MakeBox;

// GoogleTest builds a new fixture for each test, so every TEST_F starts with its own World.
class RaycastTest : public ::testing::Test {
 protected:
  // Must stay above physics_, whose initializer uses it: members are initialized in the order of
  // declaration.
  World world_;
  PhysicsWorld& physics_ = PhysicsWorld::Of(world_);
};

TEST_F(RaycastTest, LayerMaskDistanceAndTriggers) {
  const int road = LayerMask::NameToLayer("Road");
  const int trigger_layer = LayerMask::NameToLayer("RoadTrigger");
  // Seen from y = 10, the tops lie at y = 0 for the ground, 2 for the region and 5.5 for the
  // ignored box, which gives the distances 10, 8 and 4.5 used below.
  MakeBox("ground", {0, -0.5f, 0}, {20, 1, 20}, false, road);
  MakeBox("region", {0, 1, 0}, {4, 2, 4}, true, trigger_layer);
  MakeBox("ignored", {0, 5, 0}, {4, 1, 4}, false, 2);  // "Ignore Raycast"
  const std::int32_t all = PhysicsWorld::kAllLayers;
  // Clears the one bit of the trigger layer and leaves the others set, so it can be combined with
  // another mask by &.
  const std::int32_t no_trigger_layer = ~(1 << trigger_layer);

  struct Case {
    const char* name;
    Vector3 origin;
    float max_distance;
    std::int32_t mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: miss
    // Not read for a miss, where the table just holds 0.
    float distance;
  };
  const Vector3 above{0, 10, 0};
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {"default layers skip Ignore Raycast, triggers hit", above, inf, PhysicsWorld::kDefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, "region", 8.0f},
      {"every layer", above, inf, all, QueryTriggerInteraction::UseGlobal, "ignored", 4.5f},
      {"triggers ignored", above, inf, PhysicsWorld::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore,
       "ground", 10.0f},
      {"trigger layer masked out (a wheel ray)", above, inf,
       no_trigger_layer & PhysicsWorld::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, "ground",
       10.0f},
      {"too short", above, 7.9f, PhysicsWorld::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal,
       nullptr, 0.0f},
      {"only the road layer", above, inf, 1 << road, QueryTriggerInteraction::UseGlobal, "ground", 10.0f},
      {"nothing on the mask", above, inf, 1 << 20, QueryTriggerInteraction::UseGlobal, nullptr, 0.0f},
      {"from inside the region: it is skipped",
       {0, 1, 0},
       inf,
       PhysicsWorld::kDefaultRaycastLayers,
       QueryTriggerInteraction::Collide,
       "ground",
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The direction has length 2 on purpose: distances must still come out in metres, 8 to the
    // region rather than 4, and max_distance is measured the same way.
    const auto hit = physics_.Raycast(c.origin, {0, -2, 0}, c.max_distance, c.mask, c.triggers);
    if (c.expected == nullptr) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    // The handle is checked before Owner() is called through it; ASSERT_TRUE ends the test if it
    // reads as none.
    ASSERT_TRUE(hit->collider);
    EXPECT_EQ(hit->collider->Owner().Name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_TRUE(Vector3::Approximately(hit->normal, Vector3::kUp, 1e-5f));
    EXPECT_TRUE(Vector3::Approximately(hit->point, c.origin + Vector3::kDown * c.distance, 1e-4f));
    EXPECT_FALSE(hit->rigidbody);
  }

  // With the world's switch off, a query with default arguments passes through the region and
  // reaches the ground behind it.
  physics_.SetQueriesHitTriggers(false);
  EXPECT_EQ(physics_.Raycast(above, Vector3::kDown)->collider->Owner().Name(), "ground");
  // Degenerate rays hit nothing rather than misbehave.
  EXPECT_FALSE(physics_.Raycast(above, Vector3::kZero).has_value());
  // A NaN origin makes comparisons false, so it has to be a miss, not an arbitrary hit.
  EXPECT_FALSE(physics_.Raycast({NAN, 0, 0}, Vector3::kDown).has_value());
  EXPECT_FALSE(physics_.Raycast(above, Vector3::kDown, -1.0f).has_value());
}

TEST_F(RaycastTest, RotatedScaledShapesAndRaycastAll) {
  BoxCollider& box = MakeBox("turned", {0, 0, 10}, {1, 1, 1});
  // Order along the ray matters in this scene: box, sphere and capsule stand one behind the other
  // on the z axis, so sorted hits have a known sequence.
  box.GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
  box.GetTransform().SetLocalScale({2, 2, 2});  // a 2 m cube turned by 45 degrees
  SceneObject& round = SceneObject::Create("sphere");
  round.GetTransform().SetPosition({0, 0, 20});
  round.AddComponent<SphereCollider>().SetCenter({0, 0, 1});  // offset centre, radius 0.5
  auto& capsule = SceneObject::Create("capsule").AddComponent<CapsuleCollider>();
  capsule.GetTransform().SetPosition({0, 0, 30});
  capsule.SetDirection(2);  // lying along z: its tip is 1 m before its centre

  std::vector<RaycastHit> hits;
  physics_.RaycastAll(hits, Vector3::kZero, Vector3::kForward);
  // The entries are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->Owner().Name(), "turned");
  // Half the diagonal of a 2 m square is the square root of 2, so the front edge stands at about z
  // = 8.586.
  EXPECT_NEAR(hits[0].distance, 10.0f - std::sqrt(2.0f), 1e-4f);  // the edge faces the ray
  EXPECT_EQ(hits[1].collider->Owner().Name(), "sphere");
  // The sphere's centre is at 20 + 1 = 21, and its radius of 0.5 brings the surface to 20.5.
  EXPECT_NEAR(hits[1].distance, 20.5f, 1e-4f);
  EXPECT_TRUE(Vector3::Approximately(hits[1].normal, Vector3::kBack, 1e-5f));
  EXPECT_NEAR(hits[2].distance, 29.0f, 1e-4f);
  EXPECT_EQ(physics_.Raycast(Vector3::kZero, Vector3::kForward)->collider->Owner().Name(), "turned");
}

TEST_F(RaycastTest, SingleColliderCastMovedObjectsAndDestroyedOnes) {
  BoxCollider& region = MakeBox("region", {5, 0, 0}, {2, 2, 2}, true);
  BoxCollider& other = MakeBox("other", {-5, 0, 0}, {2, 2, 2});

  // Against one collider only, trigger or not; from inside it sees nothing (the test a
  // region's point containment relies on).
  const auto hit = region.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f);
  // The region is centred at x = 5 and 2 m wide, so its near face is at x = 4.
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 4.0f, 1e-5f);
  EXPECT_FALSE(region.Raycast({5, 0.5f, 0}, {0, -1, 0}, 100.0f).has_value());
  // This ray heads for the other box, which a cast against the region alone must not report.
  EXPECT_FALSE(region.Raycast({0, 0, 0}, {-1, 0, 0}, 100.0f).has_value());
  // The face is 4 m away, beyond the 3.5 m allowed.
  EXPECT_FALSE(region.Raycast({0, 0, 0}, {1, 0, 0}, 3.5f).has_value());

  // Moved by code: seen at the new place by the next query, without a step.
  other.GetTransform().SetPosition({0, -5, 0});
  const auto down = physics_.Raycast({0, 10, 0}, Vector3::kDown);
  ASSERT_TRUE(down.has_value());
  // Centred at y = -5 and 2 m high, the box now has its top at -4, 14 m below the origin.
  EXPECT_NEAR(down->distance, 14.0f, 1e-4f);

  // Destroyed (deferred): gone for queries at once, its hit's handle reads as none.
  Object::Destroy(other.Owner());
  // The hit was taken before the destruction, so this checks that a stored handle notices it
  // later.
  EXPECT_FALSE(down->collider);
  EXPECT_FALSE(physics_.Raycast({0, 10, 0}, Vector3::kDown).has_value());
  // The step carries out the deferred destruction; only the region is left to count.
  world_.Step();
  EXPECT_EQ(physics_.ColliderCount(), 1u);
}

TEST_F(RaycastTest, DisabledTurnedIntoTriggerAndRescaledColliders) {
  BoxCollider& box = MakeBox("box", {0, 0, 0}, {2, 2, 2});
  // While disabled, the collider must be missed by world queries and by its own Raycast, and its
  // bounds must be empty.
  box.SetEnabled(false);
  EXPECT_FALSE(physics_.Raycast({0, 10, 0}, Vector3::kDown).has_value());
  EXPECT_FALSE(box.Raycast({0, 10, 0}, Vector3::kDown).has_value());
  EXPECT_EQ(box.WorldBounds().Size(), Vector3::kZero);
  box.SetEnabled(true);
  EXPECT_NEAR(physics_.Raycast({0, 10, 0}, Vector3::kDown)->distance, 9.0f, 1e-4f);

  box.SetIsTrigger(true);
  // The box is now a trigger and the query ignores triggers, so the ray finds nothing although the
  // box is still in its path.
  EXPECT_FALSE(physics_
                   .Raycast({0, 10, 0}, Vector3::kDown, 100.0f, PhysicsWorld::kDefaultRaycastLayers,
                            QueryTriggerInteraction::Ignore)
                   .has_value());
  box.SetIsTrigger(false);

  // Scale and size changes rebuild the shape; the bounds follow.
  box.GetTransform().SetLocalScale({1, 3, 1});
  // Scaled by 3 in y, the half height grows from 1 to 3, so the top is 7 m below the origin.
  EXPECT_NEAR(physics_.Raycast({0, 10, 0}, Vector3::kDown)->distance, 7.0f, 1e-4f);
  box.SetSize({2, 1, 2});
  box.SetCenter({0, 1, 0});  // scaled with the object: 3 m up
  // The height is 1 * 3 and the centre 1 * 3, so the box reaches from y = 1.5 to 4.5 and the ray
  // travels 10 - 4.5 = 5.5.
  EXPECT_NEAR(physics_.Raycast({0, 10, 0}, Vector3::kDown)->distance, 5.5f, 1e-4f);
  const Bounds bounds = box.WorldBounds();
  EXPECT_TRUE(Vector3::Approximately(bounds.center, {0, 3, 0}, 1e-5f));
  EXPECT_TRUE(Vector3::Approximately(bounds.extents, {1, 1.5f, 1}, 1e-5f));
}

// Colliders made in bulk join the Bullet worlds only when first needed; what queries see
// must not depend on it.
TEST_F(RaycastTest, NewCollidersAreSeenWhereTheirFirstQueryExpects) {
  // Clones of a template at the origin, placed after they were made, in one frame.
  SceneObject& original = SceneObject::CreateTemplate("region");
  auto& template_box = original.AddComponent<BoxCollider>();
  template_box.SetSize({2, 2, 2});
  template_box.SetIsTrigger(true);
  for (int i = 1; i <= 3; ++i) {
    // Moved only after instantiation: a clone registered too early would be found at the origin.
    SceneObject::Instantiate(original).GetTransform().SetPosition({10.0f * static_cast<float>(i), 0, 0});
  }
  // Covers two things at once: the template itself is not part of the world's queries, and no
  // clone is left at the place where it was made.
  EXPECT_FALSE(physics_.Raycast({0, 10, 0}, Vector3::kDown).has_value());
  for (int i = 1; i <= 3; ++i) {
    const auto hit = physics_.Raycast({10.0f * static_cast<float>(i), 10, 0}, Vector3::kDown);
    ASSERT_TRUE(hit.has_value()) << i;
    EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
  }

  // Made, resized and gone again before any query or step: no trace.
  BoxCollider& brief = MakeBox("brief", {0, 0, 20}, {2, 2, 2});
  // Resizing before the first query touches a collider that may not have joined yet; the
  // destruction right after must leave neither a shape to hit nor an entry in the count.
  brief.SetSize({4, 4, 4});
  Object::DestroyImmediate(brief.Owner());
  EXPECT_FALSE(physics_.Raycast({0, 10, 20}, Vector3::kDown).has_value());
  // Only the three clones count, neither the template nor the brief box.
  EXPECT_EQ(physics_.ColliderCount(), 3u);

  // Without automatic syncing a new collider stands where it was made until synced.
  physics_.SetAutoSyncTransforms(false);
  BoxCollider& late = MakeBox("late", {0, 0, 40}, {2, 2, 2});
  late.GetTransform().SetPosition({0, 0, 50});
  // The move to z = 50 has not been synced, so the ray at 40 still hits and the one at 50 misses.
  // After SyncTransforms() the two answers swap.
  EXPECT_TRUE(physics_.Raycast({0, 10, 40}, Vector3::kDown).has_value());
  EXPECT_FALSE(physics_.Raycast({0, 10, 50}, Vector3::kDown).has_value());
  physics_.SyncTransforms();
  EXPECT_FALSE(physics_.Raycast({0, 10, 40}, Vector3::kDown).has_value());
  EXPECT_TRUE(physics_.Raycast({0, 10, 50}, Vector3::kDown).has_value());
  physics_.SetAutoSyncTransforms(true);
  world_.Step();
  // The three clones and the late box.
  EXPECT_EQ(physics_.ColliderCount(), 4u);
}

TEST_F(RaycastTest, MeshCollidersOneSidedAndConvex) {
  // A 10 m square of two triangles facing up.
  const std::vector<Vector3> quad = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
  // The winding sets the front: for 0, 1, 2 the edges are (0, 0, 10) and (10, 0, 10), whose cross
  // product is (0, 100, 0), pointing up.
  const std::vector<int> up = {0, 1, 2, 0, 2, 3};
  auto& ground = SceneObject::Create("mesh").AddComponent<MeshCollider>();
  ground.SetMesh(quad, up);
  const auto from_above = physics_.Raycast({1, 3, 1}, Vector3::kDown);
  ASSERT_TRUE(from_above.has_value());
  EXPECT_NEAR(from_above->distance, 3.0f, 1e-5f);
  EXPECT_TRUE(Vector3::Approximately(from_above->normal, Vector3::kUp, 1e-5f));
  // The point x = z = 1 lies on the diagonal shared by both triangles, so either index is right
  // and only -1 is ruled out.
  EXPECT_GE(from_above->triangle_index, 0);
  EXPECT_FALSE(physics_.Raycast({1, -3, 1}, Vector3::kUp).has_value());

  // Mirrored by scale, the front still faces the same way.
  ground.GetTransform().SetLocalScale({-1, 1, 1});
  // Negating x reverses the winding: the same cross product becomes (0, -100, 0). The collider has
  // to make up for this, or the ground would be solid only from below.
  EXPECT_TRUE(physics_.Raycast({1, 3, 1}, Vector3::kDown).has_value());
  EXPECT_FALSE(physics_.Raycast({1, -3, 1}, Vector3::kUp).has_value());

  // Convex: the hull of a 2 m cube's corners, made a trigger; a ray from inside misses it.
  std::vector<Vector3> corners;
  // Bits 0, 1 and 2 of i choose the signs of x, y and z; i = 5 gives (1, -1, 1).
  for (int i = 0; i < 8; ++i) corners.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
  SceneObject& hull_object = SceneObject::Create("hull");
  hull_object.GetTransform().SetPosition({0, 0, 20});
  auto& hull = hull_object.AddComponent<MeshCollider>();
  hull.SetConvex(true);
  // No indices are passed: a convex collider is built here from the points alone.
  hull.SetMesh(corners, {});
  hull.SetIsTrigger(true);
  const auto side = physics_.Raycast({0, 0.3f, 10}, Vector3::kForward);
  ASSERT_TRUE(side.has_value());
  // The cube spans z = 19 to 21, and the ray starts at z = 10.
  EXPECT_NEAR(side->distance, 9.0f, 1e-4f);
  EXPECT_TRUE(Vector3::Approximately(side->normal, Vector3::kBack, 1e-4f));
  EXPECT_FALSE(hull.Raycast({0, 0, 20}, Vector3::kForward).has_value());
  const Bounds bounds = hull.WorldBounds();
  EXPECT_TRUE(Vector3::Approximately(bounds.extents, Vector3::kOne, 1e-4f));
}

// A road laid on the ground: both surfaces meet a ray at one distance, exactly. The collider
// that joined first answers, whatever tree the broadphase grew from what joined with them.
TEST(RaycastTieTest, CoplanarSurfacesAnswerByJoinOrderNotByTreeShape) {
  struct Case {
    const char* name;
    bool road_first;
    int neighbours;  // boxes joining in the same batch, before and after the two
  };
  const Case cases[] = {
      {"road first, alone", true, 0},
      {"ground first, alone", false, 0},
      {"road first, among many", true, 60},
      {"ground first, among many", false, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    const auto neighbours = [&](float z) {
      for (int i = 0; i < c.neighbours; ++i) {
        // Rows of ten, 3 m apart in x and 1 m in z. With z at -20 to -15 and 20 to 25 they stay
        // clear of the rays, whose z is within 4.5 of 0, and so affect only the tree.
        MakeBox("neighbour",
                {static_cast<float>(i % 10) * 3.0f - 15.0f, 5.0f, z + static_cast<float>(i / 10)}, {1, 1, 1});
      }
    };
    const auto road = [] {
      const std::vector<Vector3> quad = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
      SceneObject::Create("road").AddComponent<MeshCollider>().SetMesh(quad,
                                                                       std::vector<int>{0, 1, 2, 0, 2, 3});
    };
    // Centred at y = -0.5 and 1 m high, its top lies exactly in the road's plane, y = 0.
    const auto ground = [] { MakeBox("ground", {0, -0.5f, 0}, {20, 1, 20}); };
    neighbours(-20.0f);
    // The order of these two calls is the whole point of the case: whichever is made first is
    // expected to answer.
    c.road_first ? road() : ground();
    c.road_first ? ground() : road();
    neighbours(20.0f);
    const char* first = c.road_first ? "road" : "ground";
    const char* second = c.road_first ? "ground" : "road";
    // The first origin is above the road's diagonal, the other two each above a different
    // triangle.
    for (const Vector3& origin : {Vector3{1, 10, 1}, Vector3{-4, 10, 3}, Vector3{4.5f, 10, -4.5f}}) {
      const auto hit = physics.Raycast(origin, Vector3::kDown, 20.0f);
      ASSERT_TRUE(hit.has_value());
      // Compared exactly, since a tiny difference would let the nearer surface win and the join
      // order would no longer be tested.
      EXPECT_EQ(hit->distance, 10.0f);
      EXPECT_EQ(hit->collider->Owner().Name(), first);
      std::vector<RaycastHit> hits;
      physics.RaycastAll(hits, origin, Vector3::kDown, 20.0f);
      // One entry per collider, even where the ray meets the edge shared by the road's two
      // triangles. Equal distances keep the join order here too.
      ASSERT_EQ(hits.size(), 2u);
      EXPECT_EQ(hits[0].collider->Owner().Name(), first);
      EXPECT_EQ(hits[1].collider->Owner().Name(), second);
    }
  }
}

TEST_F(RaycastTest, BadMeshDataIsRefusedWithALogLine) {
  LogCapture capture;
  auto& collider = SceneObject::Create("bad").AddComponent<MeshCollider>();
  const std::vector<Vector3> triangle = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  // Three vertices allow the indices 0 to 2.
  collider.SetMesh(triangle, std::vector<int>{0, 1, 7});
  EXPECT_TRUE(capture.Contains("index 7 is outside"));
  // A refused mesh must not be kept, not even in part.
  EXPECT_FALSE(collider.SharedMesh());
  collider.SetMesh(triangle, std::vector<int>{0, 1});
  EXPECT_TRUE(capture.Contains("not a multiple of 3"));
  collider.SetMesh(std::vector<Vector3>{{0, 0, 0}, {0, NAN, 1}, {1, 0, 0}}, std::vector<int>{0, 1, 2});
  EXPECT_TRUE(capture.Contains("not a finite number"));
  // The ray is aimed at the inside of the triangle from its front, so it would hit had any of the
  // three attempts been accepted.
  EXPECT_FALSE(physics_.Raycast({0.2f, 1, 0.2f}, Vector3::kDown).has_value());
  world_.Step();  // a collider without geometry steps along harmlessly
}

TEST_F(RaycastTest, MaterialIdentityReachesTheHit) {
  const auto asphalt = PhysicMaterial::Create("asphalt");
  BoxCollider& ground = MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  ground.SetSharedMaterial(asphalt);
  const auto hit = physics_.Raycast({0, 1, 0}, Vector3::kDown);
  ASSERT_TRUE(hit.has_value());
  // Compares the material reached through the hit's collider with the one assigned above, so the
  // shared material must not be replaced by a duplicate on the way.
  EXPECT_EQ(hit->collider->SharedMaterial(), asphalt);
  EXPECT_NE(PhysicMaterial(*asphalt).Id(), asphalt->Id());  // a copy is another surface
}

}  // namespace
}  // namespace engine
