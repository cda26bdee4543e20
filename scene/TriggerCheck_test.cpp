/*
 * Exercises box regions in two ways. The first tests query distances, thickness and containment
 * directly, with no car in the scene. The later ones drive a kinematic box through a region, so
 * that stepping the world delivers the enter, stay and exit hooks which feed the flag, the entry
 * event and the contact count. Those tests step once with the box still outside before moving it
 * in, which makes the entry happen in a known frame.
 */
#include "scene/TriggerCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "persistence/geometry/AnyBounds.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "scene/TriggerTestScene.h"

namespace {

using engine::Vector3;
using triggertest::TriggerScene;

// Gives the suite its name; googletest builds a new fixture for each test, so no region or car
// carries over from one to the next.
class TriggerCheckTest : public TriggerScene {};

// Directed distances of box regions, from a point at the origin. The region is 4 m deep
// along the direction unless turned; a turned box measures on its own turned axes.
TEST_F(TriggerCheckTest, BoxDistancesAlongADirection) {
  struct Case {
    const char* name;
    Vector3 centre;
    Vector3 size;
    float yaw;
    Vector3 direction;
    // Signed distance to the centre less the half depth: 10 - 2 = 8 ahead, -10 - 2 = -12 behind. A
    // centre nearer than the half depth is expected unreduced, as in the 1 m row.
    float with_thick;
    float without_thick;
    // Distance to the nearer face: the half depth shrinks the magnitude whatever the sign (-10
    // becomes -8), and it stops at 0 inside the depth.
    float side;
  };
  // Across a line 2 cm thick and 20 m long that is turned by 30 degrees: its world box would
  // make it 8.67 m thick.
  const Vector3 across = engine::Quaternion::Euler(0.0f, 30.0f, 0.0f) * Vector3::kRight;
  // The half depth follows the box's turned axes. The 2 x 6 box at 90 degrees shows its 2 m side
  // to z, giving 10 - 1 = 9, and its 6 m side to x, giving 10 - 3 = 7. The thin line takes off
  // only 0.01.
  const std::vector<Case> cases = {
      {"thin turned line, 8.8 m away across it",
       across * 8.8f,
       {0.02f, 2, 20},
       30,
       across,
       8.79f,
       8.8f,
       8.79f},
      {"thin turned line, 8.8 m behind", across * -8.8f, {0.02f, 2, 20}, 30, across, -8.81f, -8.8f, -8.79f},
      {"10 m ahead", {0, 0, 10}, {4, 4, 4}, 0, Vector3::kForward, 8, 10, 8},
      {"1 m ahead, inside the depth", {0, 0, 1}, {4, 4, 4}, 0, Vector3::kForward, 1, 1, 0},
      {"10 m behind", {0, 0, -10}, {4, 4, 4}, 0, Vector3::kForward, -12, -10, -8},
      {"height ignored", {0, 7, 10}, {4, 4, 4}, 0, Vector3::kForward, 8, 10, 8},
      {"long box turned across: 1 m deep", {0, 0, 10}, {2, 2, 6}, 90, Vector3::kForward, 9, 10, 9},
      {"long box turned across, sideways", {10, 0, 0}, {2, 2, 6}, 90, Vector3::kRight, 7, 10, 7},
      {"backwards direction", {0, 0, 10}, {4, 4, 4}, 0, Vector3::kBack, -12, -10, -8},
      // Diagonal headings: the half-width is 2 * (2 / sqrt 2) whichever way the signs go.
      {"diagonal, signs alike",
       {10, 0, 10},
       {4, 4, 4},
       0,
       Vector3{1, 0, 1}.Normalized(),
       14.1421f - 2.8284f,
       14.1421f,
       14.1421f - 2.8284f},
      {"diagonal, signs apart",
       {10, 0, -10},
       {4, 4, 4},
       0,
       Vector3{1, 0, -1}.Normalized(),
       14.1421f - 2.8284f,
       14.1421f,
       14.1421f - 2.8284f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TriggerCheck& region = Region(c.name, c.centre, c.size, c.yaw);
    EXPECT_NEAR(region.DistaceTo(Vector3::kZero, c.direction, true), c.with_thick, 1e-4f);
    EXPECT_NEAR(region.DistaceTo(Vector3::kZero, c.direction, false), c.without_thick, 1e-4f);
    EXPECT_NEAR(region.DistaceToSide(Vector3::kZero, c.direction), c.side, 1e-4f);
    // Removed at once, so the next row has only its own region in the world.
    engine::Object::DestroyImmediate(region.Owner());
  }
}

TEST_F(TriggerCheckTest, ZeroDirectionIsAHorizontalDistance) {
  TriggerCheck& region = Region("r", {3, 5, 4}, {2, 2, 2});
  // The height of 5 drops out: sqrt(3 * 3 + 4 * 4) = 5. Nothing is taken off for thickness, even
  // with the flag set.
  EXPECT_NEAR(region.DistaceTo({0, 0, 0}, Vector3::kZero, true), 5.0f, 1e-4f);
  EXPECT_NEAR(region.DistaceToSide({0, 0, 0}, Vector3::kZero), 5.0f, 1e-4f);
  // A point 1 m straight above the centre is at distance 0.
  EXPECT_NEAR(region.DistaceTo({3, 6, 4}, Vector3::kZero, false), 0.0f, 1e-4f);
  // The thickness is a half extent: 1 for a box 2 m wide.
  EXPECT_NEAR(region.GetThick(Vector3::kRight), 1.0f, 1e-4f);
}

TEST_F(TriggerCheckTest, PointContainmentIgnoresHeightAndFollowsTheTurn) {
  // 10 m long along world x once turned, 2 m deep along z.
  TriggerCheck& region = Region("r", {0, 0, 10}, {2, 1, 10}, 90);
  struct Case {
    Vector3 point;
    bool inside;
  };
  // The turned region spans x from -5 to 5 and z from 9 to 11, so (4.5, 10.5) is in, while z =
  // 11.5 and x = 5.5 are out.
  const std::vector<Case> cases = {
      {{0, 1, 10}, true},                                // 1 m above the centre
      {{0, 40, 10}, true},                               // far above: heights are not tested
      {{4.5f, 0, 10.5f}, true}, {{0, 0, 11.5f}, false},  // beyond the 2 m depth
      {{5.5f, 0, 10}, false},                            // beyond the turned length
      {{0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(region.Contains(c.point), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;
  }
}

TEST_F(TriggerCheckTest, FootprintContainmentUsesTheRefreshedTurnedBounds) {
  TriggerCheck& region = Region("r", {0, 0, 10}, {2, 1, 10}, 90);
  // Brings rotated_bounds up to the placed box before the test reads it.
  region.UpdateBounds();
  EXPECT_NEAR(region.rotated_bounds.Center().z, 10.0f, 1e-4f);
  EXPECT_NEAR(region.rotated_bounds.Size().z, 10.0f, 1e-4f);  // local (unturned) size
  // The 90 degree yaw carries the local z axis, the 10 m one, onto world x.
  EXPECT_TRUE(Vector3::Approximately(region.rotated_bounds.Forward(), Vector3::kRight, 1e-4f));

  // A car footprint 0.5 m wide and 1.5 m long along forward; up cross forward gives its right
  // axis.
  auto car = [](const Vector3& centre, const Vector3& forward) {
    AnyBounds bounds(forward, Vector3::Cross(Vector3::kUp, forward));
    bounds.SetCenter(centre);
    bounds.SetSize({0.5f, 1.0f, 1.5f});
    return bounds;
  };
  EXPECT_TRUE(region.Contains(car({0, 3, 10}, Vector3::kRight)));      // along the box, any height
  EXPECT_TRUE(region.Contains(car({3, 0, 10}, Vector3::kForward)));    // across: 1.5 m in a 2 m depth
  // The half width of 0.25 reaches z = 11.15, past the edge at 11, though the centre is inside.
  EXPECT_FALSE(region.Contains(car({0, 0, 10.9f}, Vector3::kRight)));  // corners stick out
  // The half length of 0.75 reaches x = 5.25, past the end at 5.
  EXPECT_FALSE(region.Contains(car({4.5f, 0, 10}, Vector3::kRight)));
}

TEST_F(TriggerCheckTest, WithoutALiveColliderDistancesComeFromThePosition) {
  engine::SceneObject& object = engine::SceneObject::Create("bare");
  object.GetTransform().SetPosition({0, 2, 10});
  TriggerCheck& bare = object.AddComponent<TriggerCheck>();
  world_.Step();
  // Even the object's own position is not contained when there is no collider.
  EXPECT_FALSE(bare.Contains(Vector3{0, 2, 10}));
  EXPECT_FALSE(bare.Contains(AnyBounds(Vector3::kForward, Vector3::kRight)));
  EXPECT_NEAR(bare.DistaceTo(Vector3::kZero, Vector3::kForward, true), 10.0f, 1e-4f);
  // Here height does count, unlike with a collider: sqrt(2 * 2 + 10 * 10) = sqrt(104).
  EXPECT_NEAR(bare.DistaceTo(Vector3::kZero, Vector3::kZero, true), std::sqrt(104.0f), 1e-4f);
  EXPECT_EQ(bare.GetThick(Vector3::kForward), 0.0f);

  // A disabled collider is no collider: its ray test would take every point for inside.
  TriggerCheck& region = Region("r", {0, 0, 10}, {2, 2, 2});
  region.GetComponent<engine::BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(region.Contains(Vector3{0, 0, 0}));
  EXPECT_FALSE(region.Contains(Vector3{0, 0, 10}));
}

// The flags fed by real trigger contacts: a kinematic car box driven through a 2 m region.
TEST_F(TriggerCheckTest, ContactFlagIsLiveAndTheSampleChangesOnlyOnCheckAndReset) {
  TriggerCheck& region = Region("r", {0, 0, 0}, {2, 2, 2});
  engine::SceneObject& car = Car("car", "Player", {0, 0, -5});
  world_.Step();
  EXPECT_FALSE(region.m_Trigger);

  MoveTo(car, {0, 0, 0});
  EXPECT_TRUE(region.m_Trigger);
  // Entering sets only m_Trigger; the sampled value waits for Check.
  EXPECT_FALSE(region.IfGetValue()) << "no sample taken yet";
  region.Check();
  EXPECT_TRUE(region.IfGetValue());

  // Reset clears both flags but keeps the contact list, so the next stay finds its contact already
  // listed and just raises m_Trigger again.
  region.Reset();
  EXPECT_FALSE(region.m_Trigger);
  EXPECT_FALSE(region.IfGetValue());
  MoveTo(car, {0, 0, 0.1f});  // still inside: the next stay sets the live flag again
  EXPECT_TRUE(region.m_Trigger);
  EXPECT_FALSE(region.IfGetValue());

  MoveTo(car, {0, 0, 5});
  EXPECT_FALSE(region.m_Trigger);
  // Still false from Reset, as no Check ran while the flag was up again.
  EXPECT_FALSE(region.IfGetValue());
  region.Check();
  EXPECT_FALSE(region.IfGetValue());
}

TEST_F(TriggerCheckTest, WhichCollidersSetTheFlagAndRaiseEntryEvents) {
  struct Case {
    const char* name;
    const char* object_name;
    const char* tag;
    bool tyre_mode;
    bool untagged_part_of_body;  // the collider sits on an untagged child of the tagged body
    bool sets_flag;
    // Entry events are raised before the tag is tested, so rows that leave the flag down still
    // expect 1; only the "human" name stops the event too.
    int enter_events;
  };
  const std::vector<Case> cases = {
      {"car body", "car", "Player", false, false, true, 1},
      {"untagged body: event only", "crate", "Untagged", false, false, false, 1},
      {"other tag: event only", "crate", "Wall", false, false, false, 1},
      {"a human is ignored", "human_walker", "Player", false, false, false, 0},
      {"tyre mode ignores the body", "car", "Player", true, false, false, 1},
      {"tyre mode counts a wheel", "wheel", "Wheel", true, false, true, 1},
      {"normal mode ignores a wheel", "wheel", "Wheel", false, false, false, 1},
      {"shape under the car's body counts as the car", "car", "Player", false, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TriggerCheck& region = Region("r", {0, 0, 0}, {2, 2, 2});
    region.检测轮胎 = c.tyre_mode;
    int events = 0;
    // The handler captures locals of this row by reference, so the region must be destroyed before
    // the row ends, as it is below.
    region.OnEnterEvent.Add([&](TriggerCheck& entered) {
      EXPECT_EQ(&entered, &region);
      ++events;
    });
    engine::SceneObject& car = Car(c.object_name, c.tag, {0, 0, -5});
    if (c.untagged_part_of_body) {
      // Moves the shape from the tagged root to an untagged child before the first step, so the
      // match can come only through the attached rigid body's tag.
      engine::Object::DestroyImmediate(*car.GetComponent<engine::BoxCollider>());
      engine::SceneObject::Create("Body", car.GetTransform()).AddComponent<engine::BoxCollider>();
    }
    world_.Step();
    MoveTo(car, {0, 0, 0});
    // A second frame inside gives a stay, which must not count as another entry.
    MoveTo(car, {0, 0, 0.1f});
    EXPECT_EQ(region.m_Trigger, c.sets_flag);
    EXPECT_EQ(events, c.enter_events);
    MoveTo(car, {0, 0, 5});
    EXPECT_FALSE(region.m_Trigger);
    EXPECT_EQ(events, c.enter_events) << "stays and exits raise nothing";
    engine::Object::DestroyImmediate(car);
    engine::Object::DestroyImmediate(region.Owner());
  }
}

TEST_F(TriggerCheckTest, EntryHandlersCanBeDetachedAndMayDestroyTheRegion) {
  TriggerCheck& region = Region("r", {0, 0, 0}, {2, 2, 2});
  int first = 0;
  int second = 0;
  const SubscriptionId id = region.OnEnterEvent.Add([&](TriggerCheck&) { ++first; });
  // Destroys the region from inside its own event; the hand-on must then stop instead of applying
  // the contact to it.
  region.OnEnterEvent.Add([&](TriggerCheck& entered) {
    ++second;
    engine::Object::Destroy(entered.Owner());
  });
  engine::SceneObject& car = Car("car", "Player", {0, 0, -5});
  world_.Step();
  // Detached before any contact, so the first handler must never run while the second still does.
  region.OnEnterEvent.Remove(id);
  MoveTo(car, {0, 0, 0});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  world_.Step(3);  // the region is gone; nothing dangles
}

TEST_F(TriggerCheckTest, TwoCarCollidersKeepTheFlagUntilBothLeave) {
  // The region spans z from -4 to 4; the rear box trails the car's centre by 3 m.
  TriggerCheck& region = Region("r", {0, 0, 0}, {2, 2, 8});
  engine::SceneObject& car = Car("car", "Player", {0, 0, -5}, {1, 1, 1});
  // The untagged child counts through the body's "Player" tag and is a contact of its own, since
  // contacts are told apart by collider.
  auto& second = engine::SceneObject::Create("rear", car.GetTransform()).AddComponent<engine::BoxCollider>();
  second.GetTransform().SetLocalPosition({0, 0, -3});
  world_.Step();
  MoveTo(car, {0, 0, 1.5f});  // both boxes inside
  EXPECT_EQ(region.ContactCount(), 2);
  // The front box is centred at 6 and the rear at 3, so one exit removes one contact and the flag
  // stays up.
  MoveTo(car, {0, 0, 6.0f});  // front box out, rear box in
  EXPECT_EQ(region.ContactCount(), 1);
  EXPECT_TRUE(region.m_Trigger);
  // The rear box is now at 9, and its exit empties the list, which drops the flag.
  MoveTo(car, {0, 0, 12.0f});
  EXPECT_EQ(region.ContactCount(), 0);
  EXPECT_FALSE(region.m_Trigger);
}

}  // namespace
