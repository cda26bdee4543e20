/*
 * Checks the wheel's visual motion, ground ray, surface lookup and force application, then the
 * drag and wing forces. Most tests use a car floating in empty space and write its fields or
 * record slots by hand, so each expected value follows from a few known inputs. The ground ray
 * test uses a rig with a real ground. World steps drive the frame and physics callbacks, while
 * some tests call the wheel's physics methods directly.
 */
#include "vehicle/Wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/AerodynamicResistance.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/TrainingCar.h"
#include "vehicle/Wing.h"
#include "vehicle/testing/CarTestRig.h"

using vehicle_testing::CarTestRig;
using vehicle_testing::RigOptions;

namespace {

// A car floating without gravity and without a model step, so that only the forces a test
// applies move it.
struct FloatingCar {
  FloatingCar() {
    car = &TrainingCar::Build({0.0f, 20.0f, 0.0f});
    world.Step();
    drivetrain = car->GetComponent<Drivetrain>();
    body = car->GetComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    wheel = drivetrain->allWheels.front().Get();
  }

  // A member, so it is constructed before the constructor body builds the car.
  engine::World world;
  engine::SceneObject* car = nullptr;
  Drivetrain* drivetrain = nullptr;
  engine::Rigidbody* body = nullptr;
  Wheel* wheel = nullptr;
};

// Expected values come from UpdateVisual's formulas, with every input set here rather than taken
// from the built car.
TEST(Wheel, VisualModelFollowsSuspensionSpinSteerAndCamber) {
  FloatingCar rig;
  Wheel& wheel = *rig.wheel;
  engine::SceneObject& caliper = engine::SceneObject::Create("caliper", wheel.GetTransform());
  // UpdateVisual reads this transform reference, not caliperModel, which is resolved only when the
  // wheel binds.
  wheel.caliperModelTransform = &caliper.GetTransform();
  wheel.suspensionTravel = 0.2f;
  wheel.localScale = 0.5f;
  wheel.maxSteeringAngle = 30.0f;
  wheel.camber = 3.0f;
  // Starts the sum at zero so that the total after the loop is exactly the spin added by it.
  wheel.rotation = 0.0f;
  rig.drivetrain->engine_inout.steerInput = 0.5f;
  const float spin = 10.0f;  // rad/s
  const int frames = 10;
  for (int i = 0; i < frames; ++i) {
    // The record copy as the last physics step left it.
    wheel.wheel_inout.compression = 0.05f;
    wheel.wheel_inout.angularVelocity = spin;
    rig.world.Step();
  }
  const engine::Transform& model = *wheel.modelTransform;
  const float spun = spin * engine::Time::DeltaTime() * frames;
  ASSERT_GT(spun, 0.0f);
  EXPECT_NEAR(wheel.rotation, spun, 1e-4f);
  // For positive angles fmod gives the same result as the wrap in Update.
  EXPECT_NEAR(wheel.wheelRot, std::fmod(spun * engine::Mathf::kRad2Deg, 360.0f), 1e-2f);
  // (0.05 - 0.2) x 0.5 = -0.075, below the wheel node because the spring is mostly extended.
  EXPECT_NEAR(model.LocalPosition().y, (0.05f - 0.2f) * 0.5f, 1e-6f);
  EXPECT_NEAR(model.LocalPosition().x, 0.0f, 1e-6f);
  // Spin about the lateral axis first, steer (30 x 0.5) about the vertical axis last.
  const engine::Quaternion expected = engine::Quaternion::Euler(spun * engine::Mathf::kRad2Deg, 15.0f, 0.0f);
  EXPECT_LT(engine::Quaternion::Angle(model.LocalRotation(), expected), 0.05f);
  EXPECT_NEAR(wheel.GetTransform().LocalEulerAngles().z, 3.0f, 1e-3f);
  // The caliper goes up and down and steers with the wheel but does not spin.
  EXPECT_NEAR(caliper.GetTransform().LocalPosition().y, model.LocalPosition().y, 1e-6f);
  EXPECT_LT(engine::Quaternion::Angle(caliper.GetTransform().LocalRotation(),
                                      engine::Quaternion::Euler(0.0f, 15.0f, 0.0f)),
            0.05f);
}

// The cases fall on both sides of the two limits: squared speeds of 0.25, 2.25 and 6.25 against 1
// and 4. Either brake alone is enough for the forward force.
TEST(Wheel, StandstillHoldingForcesAreGatedBySpeedAndBrakes) {
  struct Case {
    float speed;
    float brake;
    float handbrake;
    bool lateral;
    bool forward;
  };
  const Case cases[] = {
      {0.5f, 0.0f, 0.0f, true, false}, {0.5f, 1.0f, 0.0f, true, true},   {0.5f, 0.0f, 0.3f, true, true},
      {1.5f, 1.0f, 1.0f, true, false}, {2.5f, 1.0f, 1.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "speed " << c.speed << " brake " << c.brake << " handbrake " << c.handbrake);
    FloatingCar rig;
    rig.body->SetVelocity({0.0f, c.speed, 0.0f});  // vertical, so the holding forces show on x and z
    rig.body->SetAngularVelocity(engine::Vector3::kZero);
    // Value-initialised, so the bump stop, torque and road force are zero and only the holding
    // forces push the car.
    driving::WheelInout slot{};
    slot.pos = {0.0f, 20.0f, 0.0f};
    slot.brake = c.brake;
    slot.handbrake = c.handbrake;
    // Each holding force gets its own axis, so the velocity after the step shows which of them was
    // applied.
    slot.gravitylateral = {1200.0f, 0.0f, 0.0f};
    slot.gravityForward = {0.0f, 0.0f, 1200.0f};
    // PrevPhysicsUpdate, which normally stores this point, is not called here. Pushing at the
    // centre of mass adds no rotation.
    rig.wheel->modelPosition = rig.body->WorldCenterOfMass();
    rig.wheel->RunAddResultForce(slot);
    // The forces change the velocity only when the physics step integrates them.
    rig.world.Step();
    const engine::Vector3 v = rig.body->Velocity();
    EXPECT_NEAR(v.x, c.lateral ? 0.02f : 0.0f, 2e-3f);  // 1200 N on 1200 kg for 20 ms
    EXPECT_NEAR(v.z, c.forward ? 0.02f : 0.0f, 2e-3f);
  }
}

// Goes from the default surface to a table match and then to layers the ray must ignore, on the
// same car, so the first distance serves as the reference for the last check.
TEST(Wheel, GroundRaySurfaceAndExcludedLayers) {
  CarTestRig rig;
  Wheel& wheel = *rig.drivetrain->allWheels.front();
  auto grass = engine::PhysicMaterial::Create("grass");
  MyPhysicMaterial entry;
  entry.physicMaterial = grass;
  entry.grip = 0.7f;
  entry.surfaceType = SurfaceType::grass;
  // The slot number does not matter to the lookup, which scans the table by material; the reported
  // type comes from the entry's surfaceType.
  rig.drivetrain->physicMaterials[2] = entry;

  // The ground has no material: the defaults.
  rig.Frames(2);
  EXPECT_TRUE(wheel.wheel_inout.hitOnGround);
  EXPECT_FALSE(wheel.wheel_inout.findMaterial);
  EXPECT_FLOAT_EQ(wheel.wheel_inout.gripMaterial, 1.0f);
  EXPECT_FLOAT_EQ(wheel.wheel_inout.rollingFriction, 0.018f);
  EXPECT_FLOAT_EQ(wheel.wheel_inout.staticFriction, 1.0f);
  EXPECT_EQ(wheel.wheel_inout.surfaceType, 0);
  const float ground_distance = wheel.wheel_inout.hitDistance;

  // The same material object as in the table, since an equal but separate one would not match.
  rig.ground->GetComponent<engine::BoxCollider>()->SetSharedMaterial(grass);
  rig.Frames(1);
  EXPECT_TRUE(wheel.wheel_inout.findMaterial);
  EXPECT_FLOAT_EQ(wheel.wheel_inout.gripMaterial, 0.7f);
  EXPECT_EQ(wheel.wheel_inout.surfaceType, static_cast<int>(SurfaceType::grass));

  // A marking line and a trigger region under the wheel are passed through.
  const engine::Vector3 under = wheel.GetTransform().Position() - engine::Vector3(0.0f, 0.2f, 0.0f);
  for (const char* layer : {"RoadLine", "RoadTrigger", "TeachTrigger"}) {
    engine::SceneObject& plate = engine::SceneObject::Create(layer);
    plate.SetLayer(engine::LayerMask::NameToLayer(layer));
    plate.GetTransform().SetPosition(under);
    plate.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.02f, 0.5f});
  }
  rig.Frames(1);
  EXPECT_NEAR(wheel.wheel_inout.hitDistance, ground_distance, 0.01f);
}

// No ground is built here, so the ray finds nothing.
TEST(Wheel, AMissKeepsTheLastHitAndANaNSpinResets) {
  FloatingCar rig;
  driving::WheelInout slot{};
  // A recognisable value that would be overwritten by any hit.
  slot.hitDistance = 0.33f;
  slot.groundNormal = {0.0f, 1.0f, 0.0f};
  slot.radiusLoaded = 0.3f;
  rig.wheel->PrevPhysicsUpdate(slot);
  EXPECT_FALSE(slot.hitOnGround);
  EXPECT_FLOAT_EQ(slot.hitDistance, 0.33f);
  EXPECT_FLOAT_EQ(slot.groundNormal.y, 1.0f);
  // The pose is filled in before the ray, so it is written on a miss too.
  EXPECT_FLOAT_EQ(slot.pos.y, rig.wheel->GetTransform().Position().y);

  rig.wheel->rotation = 1.0f;
  // The spin sum becomes NaN in the next frame, and UpdateVisual puts it back to 0 before wheelRot
  // is derived from it.
  rig.wheel->wheel_inout.angularVelocity = std::numeric_limits<float>::quiet_NaN();
  rig.world.Step();
  EXPECT_FLOAT_EQ(rig.wheel->rotation, 0.0f);
  EXPECT_FLOAT_EQ(rig.wheel->wheelRot, 0.0f);
  rig.wheel->wheel_inout.angularVelocity = engine::Mathf::kPi * 25.0f;  // half a turn per frame
  rig.world.Step();
  // 25 pi is about 78.54 rad/s; over a 20 ms frame that adds 1.571 rad, or 90 degrees, to the
  // angle reset above.
  EXPECT_NEAR(rig.wheel->wheelRot, 90.0f, 1e-3f);
}

// Falling separates the two rules: the body's drag counts vertical speed, while the wing counts
// horizontal speed alone.
TEST(AirForces, DragAndWingRules) {
  FloatingCar rig;
  rig.body->SetMass(1000.0f);
  auto& drag = rig.car->AddComponent<AerodynamicResistance>();
  engine::SceneObject& wing_node = engine::SceneObject::Create("Wing", rig.car->GetTransform());
  auto& wing = wing_node.AddComponent<Wing>();
  // The angle is a factor of the down-force but not of the drag, so one stays 0 while the other
  // can still be checked.
  wing.angleOfAttack = 0;
  rig.world.Step();  // starts both
  // The expected forces below are worked out with this density: 33.444 N of body drag and 3 N of
  // wing drag at 10 m/s.
  ASSERT_FLOAT_EQ(rig.drivetrain->engine_param.airDensity, 1.2f);

  struct Case {
    const char* name;
    engine::Vector3 velocity;
    float drag;
    float wing_drag;
  };
  const Case cases[] = {
      {"standing", {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
      {"falling", {0.0f, -10.0f, 0.0f}, 0.3f * 0.5f * 1.858f * 1.2f * 100.0f, 0.0f},
      {"forward", {0.0f, 0.0f, 10.0f}, 0.3f * 0.5f * 1.858f * 1.2f * 100.0f, 100.0f * 0.05f * 0.5f * 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Below its speed limit the wing returns without touching dragForce, so an old value would
    // remain.
    wing.dragForce = 0.0f;
    rig.body->SetVelocity(c.velocity);
    rig.world.Step();
    EXPECT_NEAR(drag.dragForce, c.drag, 1e-2f);
    EXPECT_NEAR(wing.dragForce, c.wing_drag, 1e-3f);
    EXPECT_FLOAT_EQ(wing.downForce, 0.0f);  // angle of attack 0
  }
}

}  // namespace
