/*
 * Checks rigid bodies by building small scenes, stepping them and comparing the outcome with
 * values worked out by hand. The fixture supplies a fresh World for each test, and the scene
 * helpers take no world argument, so a World has to exist before objects are made. Single steps
 * are compared tightly against formulas, while long runs only check where things end up, with
 * tolerances of a few centimetres for contact. Table-driven tests either destroy their body after
 * each case or open a new World, so that cases cannot touch each other.
 */
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTestScene.h"

namespace engine {
namespace {
using physicstest::MakeBox;
using physicstest::MakeMovingSphere;

// Must equal the step length that world_.Step() uses, since the expected values are derived from
// it.
constexpr float kStep = 0.02f;

class RigidbodyTest : public ::testing::Test {
 protected:
  World world_;
  // Declared after world_ because members are initialised in declaration order and this one is
  // looked up from it.
  PhysicsWorld& physics_ = PhysicsWorld::Of(world_);
};

// The collider keeps its default size, a unit cube, so a box lying flat on ground at y = 0 has its
// centre at y = 0.5. That is the resting height the tests look for.
Rigidbody& MakeFallingBox(const Vector3& position) {
  SceneObject& object = SceneObject::Create("falling");
  object.GetTransform().SetPosition(position);
  object.AddComponent<BoxCollider>();
  return object.AddComponent<Rigidbody>();
}

TEST_F(RigidbodyTest, FallsOntoABoxAndComesToRest) {
  // One metre thick and centred at -0.5, so its top face is at y = 0.
  MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody& body = MakeFallingBox({0, 3, 0});
  world_.Step();
  // One step of free fall, semi-implicit: v = g dt, x = v dt.
  EXPECT_NEAR(body.Velocity().y, -9.81f * kStep, 1e-5f);
  // The new speed already moves the body within the same step: v = -0.1962 m/s, so y = 3 -
  // 0.003924 = 2.996076. Explicit integration would leave it at 3.
  EXPECT_NEAR(body.GetTransform().Position().y, 3.0f - 9.81f * kStep * kStep, 1e-5f);
  // 150 steps are 3 s. The 2.5 m drop takes about 0.71 s, which leaves over 2 s to settle.
  world_.Step(150);
  EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(body.Velocity().Magnitude(), 0.0f, 0.01f);
  EXPECT_TRUE(Quaternion::Approximately(body.GetTransform().Rotation(), Quaternion::kIdentity, 0.5f));
}

TEST_F(RigidbodyTest, RestsOnBakedGroundShapes) {
  struct Case {
    const char* name;
    std::function<void()> make_ground;
  };
  const std::vector<Case> cases = {
      {"triangle mesh",
       [] {
         const std::vector<Vector3> quad = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
         // The two triangles share the diagonal from corner 0 to corner 2, and both are wound so
         // that the cross product of their edges points to +y.
         SceneObject::Create("road").AddComponent<MeshCollider>().SetMesh(quad,
                                                                          std::vector<int>{0, 1, 2, 0, 2, 3});
       }},
      {"unit box squashed flat by its scale",
       [] {
         SceneObject& plate = SceneObject::Create("plate");
         // Zero height scale leaves a box without thickness, with its surface at y = 0. The
         // collision shape has to cope with that and still carry a body.
         plate.GetTransform().SetLocalScale({10, 0, 10});
         plate.AddComponent<BoxCollider>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A separate world per case keeps the two grounds apart. It is also why the ray goes through
    // PhysicsWorld::Current(): physics_ belongs to the fixture's world, which holds none of these
    // objects.
    World world;
    c.make_ground();
    // At x = z = 1 the ray runs down exactly onto the mesh's shared diagonal, as does the centre
    // of the box dropped at the origin, so a gap along that edge would show here.
    const auto hit = PhysicsWorld::Current().Raycast({1, 1, 1}, Vector3::kDown);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 1.0f, 1e-5f);
    Rigidbody& body = MakeFallingBox({0, 2, 0});
    world.Step(150);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.03f);
  }
}

TEST_F(RigidbodyTest, ForcesAndTorquesOverOneStep) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody&)> apply;
    Vector3 velocity;
    Vector3 angular_velocity;
  };
  // Sphere of radius 0.5 and 2 kg: inertia 0.4 m r^2 = 0.2 about every axis.
  const std::vector<Case> cases = {
      {"force",
       [](Rigidbody& b) {
         // 10 N on 2 kg for 0.02 s gives 10 / 2 * 0.02 = 0.1 m/s.
         b.AddForce({10, 0, 0});
       },
       {0.1f, 0, 0},
       {}},
      {"acceleration",
       [](Rigidbody& b) {
         b.AddForce({10, 0, 0}, ForceMode::Acceleration);
       },
       {0.2f, 0, 0},
       {}},
      {"impulse",
       [](Rigidbody& b) {
         // An impulse does not depend on the step length: 10 / 2 = 5 m/s.
         b.AddForce({10, 0, 0}, ForceMode::Impulse);
       },
       {5, 0, 0},
       {}},
      {"velocity change",
       [](Rigidbody& b) {
         b.AddForce({10, 0, 0}, ForceMode::VelocityChange);
       },
       {10, 0, 0},
       {}},
      {"torque",
       [](Rigidbody& b) {
         // 1 N m on an inertia of 0.2 is 5 rad/s^2, hence 0.1 rad/s after one step. The impulse
         // case below gets the full 5 rad/s, which is still under the default cap of 7.
         b.AddTorque({0, 1, 0});
       },
       {},
       {0, 0.1f, 0}},
      {"torque impulse",
       [](Rigidbody& b) {
         b.AddTorque({0, 1, 0}, ForceMode::Impulse);
       },
       {},
       {0, 5, 0}},
      {"angular acceleration",
       [](Rigidbody& b) {
         // Inertia must cancel out here: 2 rad/s^2 * 0.02 s = 0.04 rad/s.
         b.AddTorque({0, 0, 2}, ForceMode::Acceleration);
       },
       {},
       {0, 0, 0.04f}},
      {"force off the centre turns it",
       [](Rigidbody& b) {
         // Moves the body as if pushed at the centre, 1 / 2 * 0.02 = 0.01 m/s, and also turns it:
         // (1, 0, 0) x (0, 0, 1) = (0, -1, 0), over 0.2 and times 0.02 gives -0.1 rad/s.
         b.AddForceAtPosition({0, 0, 1}, b.WorldCenterOfMass() + Vector3{1, 0, 0});
       },
       {0, 0, 0.01f},
       {0, -0.1f, 0}},
      {"relative force follows the body",
       [](Rigidbody& b) {
         // The rotation has to reach the physics at once, because the relative force on the next
         // line reads it without a step in between. A quarter turn about y takes local +z to world
         // +x.
         b.SetRotation(Quaternion::Euler(0, 90, 0));
         b.AddRelativeForce({0, 0, 10}, ForceMode::VelocityChange);
       },
       {10, 0, 0},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected velocities contain no fall, so these cases rely on the helper's sphere not
    // being pulled by gravity.
    Rigidbody& body = MakeMovingSphere("ball", {0, 0, 0}, Vector3::kZero);
    body.SetMass(2.0f);
    // The default angular drag of 0.05 would scale the spin by 1 - 0.05 * 0.02 = 0.999, turning
    // 0.1 into 0.0999 and missing the 1e-5 tolerance.
    body.SetAngularDrag(0.0f);
    c.apply(body);
    world_.Step();
    EXPECT_TRUE(Vector3::Approximately(body.Velocity(), c.velocity, 1e-5f)) << body.Velocity();
    EXPECT_TRUE(Vector3::Approximately(body.AngularVelocity(), c.angular_velocity, 1e-5f))
        << body.AngularVelocity();
    // Forces last one step only.
    const Vector3 settled = body.Velocity();
    world_.Step();
    EXPECT_TRUE(Vector3::Approximately(body.Velocity(), settled, 1e-5f));
    // The next case puts its ball at the same spot, so this one has to be gone first or the two
    // would collide.
    Object::DestroyImmediate(body.Owner());
  }
}

TEST_F(RigidbodyTest, PointVelocityDragAndInertia) {
  Rigidbody& body = MakeMovingSphere("ball", {0, 0, 0}, {2, 0, 0});
  body.SetAngularVelocity({0, 1, 0});
  // v + w x r: turning about +y moves the +x side toward -z.
  EXPECT_TRUE(Vector3::Approximately(body.GetPointVelocity(body.WorldCenterOfMass() + Vector3{1, 0, 0}),
                                     {2, 0, -1}, 1e-5f));
  // The mass is still the default 1 kg: 0.4 * 1 * 0.5^2 = 0.1.
  EXPECT_TRUE(Vector3::Approximately(body.InertiaTensor(), Vector3::kOne * 0.1f, 1e-5f));
  body.SetDrag(5.0f);
  body.SetAngularDrag(0.0f);
  world_.Step();
  // Drag takes away a tenth in one step: 2 * (1 - 5 * 0.02) = 1.8 m/s.
  EXPECT_NEAR(body.Velocity().x, 2.0f * (1.0f - 5.0f * kStep), 1e-5f);
  // Spin beyond the cap is cut back to it.
  body.SetAngularVelocity({0, 100, 0});
  world_.Step();
  EXPECT_NEAR(body.AngularVelocity().Magnitude(), Rigidbody::kDefaultMaxAngularVelocity, 1e-4f);
}

TEST_F(RigidbodyTest, ConstraintsHold) {
  struct Case {
    const char* name;
    int bits;
    Vector3 velocity;
    Vector3 torque;
    std::function<void(const Rigidbody&, const Vector3& start)> check;
  };
  const std::vector<Case> cases = {
      {"frozen height ignores gravity and upward speed",
       kFreezePositionY,
       {1, 3, 0},
       {},
       [](const Rigidbody& b, const Vector3& start) {
         // No tolerance on purpose of the check: a frozen axis may not drift even slightly under
         // ten steps of gravity.
         EXPECT_EQ(b.GetTransform().Position().y, start.y);
         EXPECT_EQ(b.Velocity().y, 0.0f);
         EXPECT_GT(b.GetTransform().Position().x, start.x);
       }},
      {"frozen rotation ignores torque",
       kFreezeRotation,
       {},
       {0, 5, 5},
       [](const Rigidbody& b, const Vector3&) {
         EXPECT_EQ(b.AngularVelocity(), Vector3::kZero);
         EXPECT_TRUE(Quaternion::Approximately(b.GetTransform().Rotation(), Quaternion::kIdentity));
       }},
      {"only yaw free",
       kFreezeRotationX | kFreezeRotationZ,
       {},
       {3, 5, 3},
       [](const Rigidbody& b, const Vector3&) {
         EXPECT_EQ(b.AngularVelocity().x, 0.0f);
         EXPECT_EQ(b.AngularVelocity().z, 0.0f);
         EXPECT_GT(b.AngularVelocity().y, 0.0f);
       }},
      {"everything frozen",
       kFreezeAll,
       {4, 4, 4},
       {1, 1, 1},
       [](const Rigidbody& b, const Vector3& start) { EXPECT_EQ(b.GetTransform().Position(), start); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 start{0, 5, 0};
    Rigidbody& body = MakeFallingBox(start);
    // Set before the velocity, so the frozen components are already dropped when SetVelocity
    // stores it.
    body.SetConstraints(c.bits);
    body.SetVelocity(c.velocity);
    for (int i = 0; i < 10; ++i) {
      // Repeated inside the loop because a torque lasts for one step only. Ten steps are 0.2 s, in
      // which a free box falls about 0.22 m, so no ground is needed.
      body.AddTorque(c.torque);
      world_.Step();
    }
    c.check(body, start);
    EXPECT_EQ(body.Constraints(), c.bits);
    Object::DestroyImmediate(body.Owner());
  }
}

// Resting objects keep their bounds between steps; one moved by code is met where it went.
TEST_F(RigidbodyTest, MovedStaticAndKinematicCollidersAreMetWhereTheyWent) {
  // A static box slid in under a falling body catches it.
  BoxCollider& shelf = MakeBox("shelf", {20, -0.5f, 0}, {4, 1, 4});
  Rigidbody& body = MakeFallingBox({0, 2, 0});
  // The body has fallen only about 0.06 m after these five steps, so the shelf still arrives well
  // below it.
  world_.Step(5);
  shelf.GetTransform().SetPosition({0, -0.5f, 0});
  world_.Step(150);
  EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.03f);
  // Taken away from under the body, now at rest, it lets the body fall.
  shelf.GetTransform().SetPosition({20, -0.5f, 0});
  // In 0.5 s of free fall the body drops about 1.3 m from its resting 0.5, well below 0. If it
  // stayed asleep after losing its support, it would still hang at 0.5.
  world_.Step(25);
  EXPECT_LT(body.GetTransform().Position().y, 0.0f);

  // A kinematic body moved by code brings its solid part to a ball in its new place.
  SceneObject& pusher = SceneObject::Create("pusher");
  pusher.GetTransform().SetPosition({-20, 10, 0});
  pusher.AddComponent<BoxCollider>().SetSize({1, 4, 4});
  Rigidbody& kinematic = pusher.AddComponent<Rigidbody>();
  kinematic.SetIsKinematic(true);
  Rigidbody& ball = MakeMovingSphere("ball", {1.2f, 10, 0}, Vector3::kZero);
  world_.Step(5);
  // By now the pusher has been stepped far away, so collision bounds left at x = -20 would miss
  // the ball.
  pusher.GetTransform().SetPosition({0, 10, 0});
  for (int i = 1; i <= 25; ++i) {
    kinematic.MovePosition({0.04f * static_cast<float>(i), 10, 0});
    world_.Step();
  }
  // The pusher ends at x = 1 with its face at 1.5, so a ball of radius 0.5 must be near 2.0 or
  // beyond; 1.9 leaves room for slight overlap.
  EXPECT_GT(ball.GetTransform().Position().x, 1.9f);
}

TEST_F(RigidbodyTest, KinematicBodiesMoveOnlyByCodeAndPushOthers) {
  SceneObject& pusher = SceneObject::Create("pusher");
  pusher.AddComponent<BoxCollider>().SetSize({1, 4, 4});
  Rigidbody& kinematic = pusher.AddComponent<Rigidbody>();
  kinematic.SetIsKinematic(true);
  kinematic.AddForce({1000, 0, 0});
  world_.Step(5);
  EXPECT_EQ(pusher.GetTransform().Position(), Vector3::kZero);  // no gravity, no force

  // The gap is 0.2 m at first: the pusher's face is at 0.5 and the ball's near side at 0.7. The
  // ball is therefore struck by a moving face, not pushed out of an initial overlap.
  Rigidbody& ball = MakeMovingSphere("ball", {1.2f, 0, 0}, Vector3::kZero);
  for (int i = 1; i <= 25; ++i) {
    // 0.04 m per step is 2 m/s, and 25 steps cover 1 m.
    kinematic.MovePosition({0.04f * static_cast<float>(i), 0, 0});
    world_.Step();
  }
  EXPECT_NEAR(pusher.GetTransform().Position().x, 1.0f, 1e-5f);
  EXPECT_GT(ball.GetTransform().Position().x, 1.9f);  // pushed ahead of the moving face
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBody) {
  SceneObject& car = SceneObject::Create("car");
  car.GetTransform().SetPosition({0, 2, 0});
  Rigidbody& body = car.AddComponent<Rigidbody>();
  body.SetMass(1200.0f);
  SceneObject& chassis = SceneObject::Create("chassis", car.GetTransform());
  chassis.GetTransform().SetLocalPosition({0, 0.5f, 0});
  // Added after the Rigidbody and on a child object, so the body has to take up a collider that
  // appears later. The checks below read the result without a step.
  chassis.AddComponent<BoxCollider>().SetSize({2, 1, 4});
  // Volume-weighted centre: the collider's centre.
  EXPECT_TRUE(Vector3::Approximately(body.CenterOfMass(), {0, 0.5f, 0}, 1e-4f));
  const Vector3 inertia = body.InertiaTensor();
  // The box is 2 x 1 x 4, so about x it is 100 * (1 + 16) = 1700 and about y 100 * (4 + 16) =
  // 2000.
  EXPECT_NEAR(inertia.x, 1200.0f / 12.0f * (1 + 16), 1.0f);  // box: m (h^2 + d^2) / 12
  EXPECT_NEAR(inertia.y, 1200.0f / 12.0f * (4 + 16), 1.0f);

  body.SetCenterOfMass({0, 0.2f, 0.1f});
  EXPECT_TRUE(Vector3::Approximately(body.WorldCenterOfMass(), {0, 2.2f, 0.1f}, 1e-4f));
  body.SetInertiaTensor(inertia * 2.0f);
  EXPECT_EQ(body.InertiaTensor(), inertia * 2.0f);

  // A part moved by code moves the body's shape with it.
  chassis.GetTransform().SetLocalPosition({0, 0.5f, 1.0f});
  const auto hit = physics_.Raycast({0, 10, 2.8f}, Vector3::kDown);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->rigidbody.Get(), &body);
  chassis.GetTransform().SetLocalPosition({0, 0.5f, 0});

  MakeBox("ground", {0, -0.5f, 0}, {20, 1, 20});
  world_.Step(150);
  // Rests on the chassis box, whose bottom is 0 m below the car's origin.
  EXPECT_NEAR(car.GetTransform().Position().y, 0.0f, 0.03f);
  EXPECT_EQ(chassis.GetComponent<BoxCollider>()->AttachedRigidbody(), &body);

  // Without the body, the chassis is static where it stands.
  Object::DestroyImmediate(&body);
  EXPECT_EQ(chassis.GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
  EXPECT_EQ(physics_.BodyCount(), 0u);
}

TEST_F(RigidbodyTest, ANewRunRepeatsTheOldOneBitForBit) {
  const auto run = [] {
    World world;
    MakeBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& a = MakeFallingBox({0, 2, 0});
    // The spin and the tilted, offset second box make for uneven contacts, as b comes down on a. A
    // change in the order in which contacts are solved would then alter the final poses.
    a.SetAngularVelocity({1, 2, 3});
    Rigidbody& b = MakeFallingBox({0.3f, 4, 0.2f});
    b.GetTransform().SetRotation(Quaternion::Euler(10, 20, 30));
    world.Step(120);
    return std::vector<Vector3>{a.GetTransform().Position(), b.GetTransform().Position(),
                                b.GetTransform().EulerAngles()};
  };
  // Each call builds and destroys its own World, so state carried over from the first run would
  // make the second one differ.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine
