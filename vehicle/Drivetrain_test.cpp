/*
 * Checks the car's bridge to the native model through its public fields and calls, mostly by
 * planting a value that a passing call must overwrite. Tests of wiring or settings alone build a
 * bare car and call the setup methods directly, while the others let a rig create, start and step
 * a whole car. Input goes in through the rig's named controls, the input holder's fields or the
 * shared step record, and results are read back from that record, the body and the wheels. Order
 * matters throughout: wiring comes before setup, and the engine must run before gear errors or
 * stopping can be observed. The last two tests cover loading the model library, the final one in a
 * child process.
 */
#include "vehicle/Drivetrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/base/Settings.h"
#include "vehicle/BrakeCarController.h"
#include "vehicle/CarCameras.h"
#include "vehicle/CarControllerTransmit.h"
#include "vehicle/DrivingLibrary.h"
#include "vehicle/Setup.h"
#include "vehicle/Wheel.h"
#include "vehicle/testing/CarTestRig.h"

using vehicle_testing::CarTestRig;
using vehicle_testing::RigOptions;

namespace {

// Neutral is the index of the last 0.0 ratio, with first gear one above it and reverse one below.
// In the third row zeros stand at 1 and 3, so neutral is 3, first 4 and reverse 2. With neutral at
// index 0 the reverse index becomes -1, meaning the box has none.
TEST(Drivetrain, NeutralAndFirstComeFromTheRatios) {
  struct Case {
    float ratios[7];
    int neutral, first, reverse;
  };
  const Case cases[] = {
      {{-3.3f, 0.0f, 3.5f, 2.0f, 1.3f, 1.0f, 0.8f}, 1, 2, 0},
      {{0.0f, 3.5f, 2.0f, 1.3f, 1.0f, 0.8f, 0.7f}, 0, 1, -1},
      {{-3.3f, 0.0f, 3.5f, 0.0f, 1.3f, 1.0f, 0.8f}, 3, 4, 2},  // the last 0.0 wins
  };
  CarTestRig rig(RigOptions{.with_car = false});
  Drivetrain& bridge = *TrainingCar::Build().GetComponent<Drivetrain>();
  for (const Case& c : cases) {
    for (int i = 0; i < 7; ++i) bridge.engine_param.gearRatios[i] = c.ratios[i];
    // Wiring happens once per car, so the flag is cleared for each row; otherwise the second and
    // third rows would still show the indices found for the first.
    bridge.has_init = false;
    bridge.InitComponents();
    EXPECT_EQ(bridge.neutral, c.neutral);
    EXPECT_EQ(bridge.first, c.first);
    EXPECT_EQ(bridge.firstReverse, c.reverse);
    EXPECT_FLOAT_EQ(bridge.engine_inout.handbrake, 1.0f);
  }
}

// Walks through the precedence of the three sources: a given position beats the node, the node
// beats the body, and the body's own centre counts only when there is neither node nor position.
TEST(Drivetrain, CentreOfMassNodeBodyAndRecord) {
  CarTestRig rig(RigOptions{.with_car = false});
  Drivetrain& bridge = *TrainingCar::Build().GetComponent<Drivetrain>();
  rig.world.Step();
  engine::Rigidbody& body = *bridge.GetComponent<engine::Rigidbody>();
  // Reads the record afresh at each call, so one lambda serves before and after every change.
  const auto record = [&bridge] {
    const auto& c = bridge.engine_param.centerPos;
    return engine::Vector3(c.x, c.y, c.z);
  };
  const auto near = [](const engine::Vector3& a, const engine::Vector3& b) {
    return (a - b).Magnitude() < 1e-5f;
  };
  // No node, no position: a "COG" node where the body has its centre.
  bridge.centerOfMass.Reset();
  // Three different components, so that swapped axes on the way to the node or the record would
  // show.
  body.SetCenterOfMass({0.1f, 0.3f, 0.2f});
  bridge.SetCenterOfMass(std::nullopt);
  ASSERT_TRUE(bridge.centerOfMass);
  EXPECT_EQ(bridge.centerOfMass->Owner().Name(), "COG");
  EXPECT_EQ(bridge.centerOfMass->Parent(), &bridge.GetTransform());
  EXPECT_TRUE(near(bridge.centerOfMass->LocalPosition(), {0.1f, 0.3f, 0.2f}));
  EXPECT_TRUE(near(record(), {0.1f, 0.3f, 0.2f}));
  // A position moves node, body and record together.
  bridge.SetCenterOfMass(engine::Vector3(0.0f, 0.45f, 0.26f));
  EXPECT_TRUE(near(body.CenterOfMass(), {0.0f, 0.45f, 0.26f}));
  EXPECT_TRUE(near(record(), {0.0f, 0.45f, 0.26f}));
  // The node wins over a body moved behind its back.
  body.SetCenterOfMass({0.0f, 0.0f, 0.0f});
  bridge.SetCenterOfMass(std::nullopt);
  EXPECT_TRUE(near(body.CenterOfMass(), {0.0f, 0.45f, 0.26f}));
  // No position and no node, but given a position: created there.
  bridge.centerOfMass.Reset();
  bridge.SetCenterOfMass(engine::Vector3(0.0f, 0.5f, -0.1f));
  EXPECT_TRUE(near(bridge.centerOfMass->LocalPosition(), {0.0f, 0.5f, -0.1f}));
  EXPECT_TRUE(near(body.CenterOfMass(), {0.0f, 0.5f, -0.1f}));
}

// The scale handed to the model is the inverse of the car's and the wheel's vertical scales
// multiplied together. The front left wheel has 2 x 2 and gets 0.25; the rear right keeps its own
// scale of 1 and gets 1 / 2 = 0.5.
TEST(Drivetrain, WheelParametersTakeTheAxleScaleAndUpAndDropOtherAxles) {
  CarTestRig rig(RigOptions{.with_car = false});
  Drivetrain& bridge = *TrainingCar::Build().GetComponent<Drivetrain>();
  rig.world.Step();
  bridge.GetTransform().SetLocalScale({1.0f, 2.0f, 1.0f});
  Wheel& front_left = *bridge.vehicle_axles.frontAxle.wheels.at(0);
  Wheel& rear_right = *bridge.vehicle_axles.rearAxle.wheels.at(1);
  front_left.GetTransform().SetLocalScale({1.0f, 2.0f, 1.0f});
  // A 10 degree roll brings the up vector's y down to about 0.985, enough to tell the wheel's own
  // up from the upright car's.
  rear_right.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 10.0f));
  bridge.vehicle_axles.frontAxle.axleParam.maxSteeringAngle = 33.0f;
  bridge.vehicle_axles.frontAxle.axleParam.camber = -1.5f;
  bridge.vehicle_axles.rearAxle.axleParam.suspensionTravel = 0.17f;
  // Non-zero values are planted in an extra axle so that the zeros expected below prove the call
  // clears these entries.
  bridge.engine_param.otherAxles[1].powered = 1;
  bridge.engine_param.otherAxles[1].suspensionRate = 123.0f;
  bridge.SetWheelsParams();

  EXPECT_FLOAT_EQ(front_left.maxSteeringAngle, 33.0f);
  EXPECT_FLOAT_EQ(front_left.camber, -1.5f);
  EXPECT_FLOAT_EQ(rear_right.suspensionTravel, 0.17f);
  EXPECT_FLOAT_EQ(bridge.engine_param.frontAxle.maxSteeringAngle, 33.0f);
  EXPECT_FLOAT_EQ(front_left.localScale, 0.25f);  // 1 / (2 x 2)
  EXPECT_FLOAT_EQ(rear_right.localScale, 0.5f);
  EXPECT_FLOAT_EQ(bridge.engine_param.frontAxle.wheels[0].localScale, 0.25f);
  const engine::Vector3 up = rear_right.GetTransform().Up();
  const auto& recorded = bridge.engine_param.rearAxle.wheels[1].up;
  EXPECT_NEAR(recorded.x, up.x, 1e-6f);
  EXPECT_NEAR(recorded.y, up.y, 1e-6f);
  EXPECT_LT(recorded.y, 0.999f) << "the tilted node's own up";
  for (const driving::AxleParam& other : bridge.engine_param.otherAxles) {
    EXPECT_EQ(other.powered, 0);
    EXPECT_FLOAT_EQ(other.suspensionRate, 0.0f);
  }
}

// Both ways of stopping must zero the body's velocity and pass it on to the camera. Disabling also
// zeroes the wheel spin and moves an automatic's lever to N, while a manual's lever value stays as
// it was.
TEST(Drivetrain, ForbiddenMoveAndDisableStopTheCarAndTellTheDriverCamera) {
  struct Case {
    const char* name;
    bool disable;  // else ForbiddenMove
    bool automatic;
  };
  for (const Case& c : {Case{"forbidden move", false, false}, Case{"disable, manual", true, false},
                        Case{"disable, automatic", true, true}}) {
    SCOPED_TRACE(c.name);
    CarTestRig rig(RigOptions{.automatic = c.automatic});
    rig.StartAndSettle();
    auto& camera = engine::SceneObject::Create("Main Camera").AddComponent<CarCameras>();
    camera.NotifyCarChanged(rig.car);
    Drivetrain& bridge = *rig.drivetrain;
    ASSERT_EQ(bridge.IsAutomatic(), c.automatic);
    // The lever starts in D so that finding N afterwards is a real change.
    if (c.automatic) bridge.engine_inout.auto_gear = static_cast<std::int32_t>(AutoGear::D);
    rig.body->SetVelocity(rig.car->GetTransform().Forward() * 3.0f);
    // Speed and wheel spin are written by hand because the settled car is at rest, and zeros read
    // later would otherwise prove nothing.
    bridge.engine_inout.velo = 3.0f;
    for (auto& slot : bridge.engine_inout.wheel_inout) slot.angularVelocity = 10.0f;
    camera.velocity = {9.0f, 9.0f, 9.0f};
    const std::int32_t lever = bridge.engine_inout.auto_gear;
    if (c.disable) {
      bridge.SetEnabled(false);
    } else {
      bridge.ForbiddenMove();
      EXPECT_FLOAT_EQ(bridge.engine_inout.velo, 0.0f);
    }
    EXPECT_LT(rig.body->Velocity().Magnitude(), 1e-6f);
    EXPECT_LT(camera.velocity.Magnitude(), 1e-6f) << "the camera took the stopped car's velocity";
    if (c.disable) {
      for (const auto& slot : bridge.engine_inout.wheel_inout) EXPECT_FLOAT_EQ(slot.angularVelocity, 0.0f);
      EXPECT_EQ(bridge.engine_inout.auto_gear, c.automatic ? static_cast<std::int32_t>(AutoGear::N) : lever);
    }
  }
}

TEST(Drivetrain, CodeFedCarTakesThePlayersBitePoint) {
  struct Case {
    const char* name;
    bool player_car;
    float own_point;
    float expected;
  };
  for (const Case& c : {Case{"from the player", true, 0.0f, 0.5f}, Case{"no facade car", false, 0.0f, 0.72f},
                        Case{"own point kept", true, 0.4f, 0.4f}}) {
    SCOPED_TRACE(c.name);
    CarTestRig rig(RigOptions{.with_car = c.player_car});
    // Must be set before the lead car's setup below, which is when the player's value is taken
    // over.
    if (c.player_car) rig.drivetrain->engine_inout.clutchPoint = 0.5f;
    engine::SceneObject& lead = TrainingCar::Build({5.0f, 0.1f, 0.0f});
    lead.SetTag("AICar");
    Drivetrain& bridge = *lead.GetComponent<Drivetrain>();
    bridge.has_init = false;
    bridge.InitComponents();  // the tag is read at wiring
    ASSERT_EQ(bridge.controller, Controller::transmit);
    bridge.engine_inout.clutchPoint = c.own_point;
    // Forced, because setup is skipped on a car that already had it and the bite point just
    // written would not be looked at.
    bridge.SetupEngine(true);
    EXPECT_FLOAT_EQ(bridge.engine_inout.clutchPoint, c.expected);
    EXPECT_TRUE(bridge.EngineRunning());  // a lead car runs from the start
    EXPECT_TRUE(lead.GetComponent<CarControllerTransmit>()->Enabled());
    EXPECT_FALSE(lead.GetComponent<PlayerCarController>()->Enabled());
  }
}

// Pitch is read as 0 to 360 degrees, so nose angles on the other side of level appear just below
// 360: 354 is -6 and 353 is -7. The limits are not symmetric, since 7 is still level while -7
// already counts as a slope.
TEST(Drivetrain, SlopeFlagFromThePitch) {
  CarTestRig rig;
  struct Case {
    float pitch;
    bool slope;
  };
  for (const Case& c : {Case{7.0f, false}, Case{9.0f, true}, Case{354.0f, false}, Case{353.0f, true}}) {
    rig.car->GetTransform().SetLocalEulerAngles({c.pitch, 0.0f, 0.0f});
    // Requests the gear already engaged, so the call changes nothing but the slope flag.
    rig.drivetrain->ProcessInput(rig.drivetrain->engine_inout.gear);
    EXPECT_EQ(rig.drivetrain->engine_inout.sloping_state != 0, c.slope) << c.pitch;
  }
}

TEST(Drivetrain, ControllerSwitching) {
  CarTestRig rig;
  Drivetrain& bridge = *rig.drivetrain;
  int raised = 0;
  bridge.controllerChanged.Add([&] { ++raised; });
  bridge.SetController(Controller::axis, false);
  // Forcing the current mode applies it again but raises no event, since the mode did not change.
  bridge.SetController(Controller::axis, true);
  EXPECT_EQ(raised, 0);

  bridge.SetController(Controller::lockaxis, false);
  EXPECT_EQ(raised, 1);
  auto* brake_holder = rig.car->GetComponent<BrakeCarController>();
  EXPECT_TRUE(brake_holder->Enabled());
  EXPECT_FALSE(rig.player->Enabled());
  EXPECT_EQ(bridge.carController.Get(), brake_holder);

  // In this mode neither of the two input holders may stay enabled.
  bridge.SetController(Controller::external, false);
  EXPECT_EQ(raised, 2);
  EXPECT_FALSE(brake_holder->Enabled());
  EXPECT_FALSE(rig.player->Enabled());

  bridge.SetController(Controller::axis, false);
  EXPECT_EQ(raised, 3);
  EXPECT_TRUE(rig.player->Enabled());
  EXPECT_EQ(bridge.carController.Get(), rig.player);
}

// A shift error needs a running engine, a target other than neutral and too little clutch. Each
// request below removes one of these conditions, and the flag must clear again on the next good
// request.
TEST(Drivetrain, GearShiftErrorNeedsTheClutch) {
  CarTestRig rig;
  rig.StartAndSettle();
  Drivetrain& bridge = *rig.drivetrain;
  rig.player->clutchInput = 0.0f;
  bridge.ProcessInput(2);  // the first request after creation is never judged
  EXPECT_FALSE(rig.player->gearShiftError);
  EXPECT_FALSE(bridge.waiting_gear);
  rig.player->clutchInput = 0.2f;  // below the bite point
  bridge.ProcessInput(3);
  EXPECT_TRUE(rig.player->gearShiftError);
  // The engaged gear is set by hand so that the next request is a real change from 3 to neutral,
  // with the clutch still at 0.2.
  bridge.engine_inout.gear = 3;
  bridge.ProcessInput(1);  // into neutral
  EXPECT_FALSE(rig.player->gearShiftError);
  rig.player->clutchInput = 1.0f;
  bridge.ProcessInput(4);
  EXPECT_FALSE(rig.player->gearShiftError);
  bridge.StopEngine();
  rig.player->clutchInput = 0.0f;
  bridge.ProcessInput(2);  // engine off
  EXPECT_FALSE(rig.player->gearShiftError);
}

// A negative step time serves as the marker: a model step overwrites it with a positive one, so an
// untouched -1 proves that no step ran.
TEST(Drivetrain, StopEngineStepsOnceOnlyWhenRunning) {
  CarTestRig rig;
  Drivetrain& bridge = *rig.drivetrain;
  bridge.engine_inout.deltaTime = -1.0f;
  bridge.StopEngine();
  EXPECT_FLOAT_EQ(bridge.engine_inout.deltaTime, -1.0f);  // stopped already: no step

  rig.StartAndSettle();
  bridge.engine_inout.deltaTime = -1.0f;
  bridge.StopEngine();
  EXPECT_FALSE(bridge.EngineRunning());
  EXPECT_GT(bridge.engine_inout.deltaTime, 0.0f);
  EXPECT_FLOAT_EQ(bridge.engine_inout.rpm, 0.0f);
}

TEST(Drivetrain, AllWheelDriveCountsEveryWheel) {
  CarTestRig rig;
  Drivetrain& bridge = *rig.drivetrain;
  bridge.SetTransmission(Transmissions::AWD);
  ASSERT_EQ(bridge.poweredWheels.size(), 4u);
  EXPECT_TRUE(bridge.OnGround());
  for (std::size_t i = 0; i < 3; ++i) bridge.poweredWheels[i]->wheel_inout.hitOnGround = 0;
  EXPECT_TRUE(bridge.OnGround());  // the rear right wheel still touches
  bridge.poweredWheels[3]->wheel_inout.hitOnGround = 0;
  EXPECT_FALSE(bridge.OnGround());
  bridge.engine_inout.steerInput = 0.5f;
  EXPECT_FLOAT_EQ(bridge.GetSteerRotation(), 14.0f);  // front left: 28 degrees x 0.5
  bridge.SetTransmission(Transmissions::RWD);
  // The first driven wheel is now a rear one, which does not steer, so the steering input of 0.5
  // no longer shows.
  EXPECT_FLOAT_EQ(bridge.GetSteerRotation(), 0.0f);
}

TEST(Drivetrain, InvalidNumbersRestoreTheLastValidStep) {
  CarTestRig rig;
  rig.StartAndSettle();
  rig.Set("ManualGearx", 2.0f);
  rig.Frames(10);
  rig.Set("Brake", 0.0f);
  rig.Set("Throttle", 0.3f);
  rig.Set("ClutchBar", 0.3f);
  rig.Seconds(3.0f);
  // The car must have left its start, or a restore to the origin would pass the distance check
  // below.
  ASSERT_GT(rig.Position().z, 1.0f);
  const engine::Vector3 before = rig.Position();

  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Only y is made invalid, yet the whole position is expected back from the snapshot.
  rig.car->GetTransform().SetPosition({before.x, nan, before.z});
  rig.drivetrain->RunFixedUpdate();
  const engine::Vector3 restored = rig.Position();
  EXPECT_TRUE(std::isfinite(restored.y));
  EXPECT_NEAR((restored - before).Magnitude(), 0.0f, 0.5f);  // the last step, not the origin
  // Running on shows that no invalid number lingered in the record or the body to resurface in
  // later steps.
  rig.Seconds(2.0f);
  EXPECT_TRUE(std::isfinite(rig.Position().x) && std::isfinite(rig.Position().y) &&
              std::isfinite(rig.Position().z));
  EXPECT_TRUE(std::isfinite(rig.body->Velocity().SqrMagnitude()));
}

// Every reference in the copy must lead into the copy's own tree, and it must hold its own model
// vehicle, so that it still drives after the original is destroyed.
TEST(Drivetrain, AnInstantiatedCarIsACarOfItsOwn) {
  CarTestRig rig(RigOptions{.with_car = false});
  engine::SceneObject& original = TrainingCar::Build({0.0f, 0.08f, 0.0f});
  engine::SceneObject& copy =
      engine::SceneObject::Instantiate(original, {6.0f, 0.08f, 0.0f}, engine::Quaternion::kIdentity);
  rig.world.Step();
  Drivetrain& bridge = *copy.GetComponent<Drivetrain>();
  const Drivetrain& template_bridge = *original.GetComponent<Drivetrain>();
  ASSERT_EQ(bridge.allWheels.size(), 4u);
  for (const auto& wheel : bridge.allWheels)
    EXPECT_TRUE(wheel->GetTransform().IsChildOf(copy.GetTransform()));
  EXPECT_NE(bridge.vehicle_handle, template_bridge.vehicle_handle);
  // The leading :: is needed because the test base class of GoogleTest has a member named Setup
  // that would hide the component type.
  EXPECT_TRUE(copy.GetComponent<::Setup>()->FrontPos->IsChildOf(copy.GetTransform()));

  // Facade and rig are pointed at the copy before the start, so the engine speed checked at the
  // end is the copy's.
  rig.facade->Init(&copy);
  rig.car = &copy;
  rig.drivetrain = &bridge;
  rig.body = copy.GetComponent<engine::Rigidbody>();
  engine::Object::Destroy(original);  // the copy keeps its own model vehicle
  rig.StartAndSettle();
  EXPECT_NEAR(rig.facade->StateRPM(), 800.0f, 30.0f);
}

TEST(DrivingLibraryLoad, RelativeAndMissingPathsAreRefused) {
  std::string error;
  EXPECT_FALSE(DrivingLibrary::Open("libdriving.so", error).has_value());
  EXPECT_NE(error.find("not absolute"), std::string::npos);
  EXPECT_FALSE(DrivingLibrary::Open("/nonexistent/libdriving.so", error).has_value());
  EXPECT_NE(error.find("cannot load"), std::string::npos);
  EXPECT_TRUE(DrivingLibrary::Open(DrivingLibrary::LibraryPath(), error).has_value()) << error;
}

TEST(DrivingLibraryLoad, WithoutTheLibraryTheCarStandsStill) {
  // This style starts the test program anew for the child instead of only forking, so a model
  // library loaded by earlier tests is not carried over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 only if the car has not moved despite gear and full throttle, and its
  // body is kinematic. The changed library setting dies with the child, and the load error must
  // appear on its standard error.
  EXPECT_EXIT(
      {
        engine::Settings::Set("vehicle.driving_library", "/nonexistent/libdriving.so");
        CarTestRig rig;
        const engine::Vector3 start = rig.Position();
        rig.Set("ManualGearx", 2.0f);
        rig.Set("Throttle", 1.0f);
        rig.facade->SetStateEngine(true);
        rig.Seconds(2.0f);
        const bool still = (rig.Position() - start).Magnitude() < 1e-4f;
        std::exit(still && rig.body->IsKinematic() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "cannot load \"/nonexistent/libdriving.so\"");
}

}  // namespace
