/*
 * Runs the camera through simulated frames, touches and wheel input, then checks the fields and
 * poses it leaves behind. CameraRig supplies a car, a touch injector and a camera whose controller
 * has already started. The head motion test builds a bare world instead, where it sets the body's
 * velocity directly. Steer follow is static state shared by all cameras, so the rig puts it back
 * when it goes.
 */
#include "vehicle/CarCameras.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/InputInjector.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/Setup.h"
#include "vehicle/cameras/CarCamerasController.h"
#include "vehicle/testing/CarTestRig.h"

using engine::Vector2;
using vehicle_testing::CarTestRig;

namespace {

struct CameraRig {
  // The rig member is complete before this body runs, so its car can be handed over here.
  CameraRig() {
    engine::SceneObject& object = engine::SceneObject::Create("MainCamera");
    camera = &object.AddComponent<CarCameras>();
    controller = &object.AddComponent<CarCamerasController>();
    camera->NotifyCarChanged(rig.car);
    rig.Frames(1);  // the controller's start puts the camera in the driver look
  }
  // A failed ASSERT leaves a test early, yet this still runs, so steer follow does not leak into
  // the next test.
  ~CameraRig() { CarCameras::SetSteerMode(false, 1.0f); }

  CarTestRig rig;
  // Declared after rig because it is built from rig.world.
  engine::InputInjector input{rig.world};
  CarCameras* camera = nullptr;
  CarCamerasController* controller = nullptr;
};

TEST(CarCameras, TheControllerStartsInTheDriverLookAndSwitchesToTheOrbit) {
  CameraRig rig;
  CarCameras& camera = *rig.camera;
  EXPECT_EQ(CarCameras::Instance.Get(), &camera);
  EXPECT_EQ(camera.mycamera, CarCameras::Cameras::DriverLook);
  EXPECT_TRUE(camera.dampFixedCamera);
  EXPECT_EQ(camera.target.Get(), rig.rig.car->GetComponent<::Setup>()->DriveViewPoint.Get());
  rig.rig.Frames(2);
  // With no distance or height offset only the sway separates the two, and its limits of 0.3, 0.2
  // and 0.01 add up to about 0.36 m at most.
  EXPECT_LT(engine::Vector3::Distance(camera.GetTransform().Position(), camera.target->Position()), 0.5f);

  rig.controller->SetCamera(1, rig.rig.car);
  EXPECT_EQ(camera.mycamera, CarCameras::Cameras::TouchMove);
  // The orbit circles the car's own transform, not the drive view point.
  EXPECT_EQ(camera.target.Get(), &rig.rig.car->GetTransform());
  EXPECT_FLOAT_EQ(camera.distance, 6.0f);
  EXPECT_FALSE(camera.dampFixedCamera);

  // Going through the orbit first makes distance 6, so the zeros below show a real reset.
  camera.SetCameraAngle(1);
  camera.SetCameraAngle(0);
  EXPECT_EQ(camera.mycamera, CarCameras::Cameras::DriverLook);
  for (const float offset :
       {camera.x, camera.y, camera.distance, camera.height, camera.yawAngle, camera.pitchAngle}) {
    EXPECT_FLOAT_EQ(offset, 0.0f);
  }
  camera.SetCameraAngle(7);  // unknown: nothing
  EXPECT_EQ(camera.mycamera, CarCameras::Cameras::DriverLook);
}

TEST(CarCameras, ACarsDriverViewChildGivesTheDriverLook) {
  CameraRig rig;
  // The view is a grandchild of the car, so the lookup has to go deeper than the direct children.
  engine::SceneObject& seat = engine::SceneObject::Create("Seat", rig.rig.car->GetTransform());
  engine::SceneObject& view =
      engine::SceneObject::Create(CarCamerasController::kDriverViewName, seat.GetTransform());
  rig.controller->SetCamera(0, rig.rig.car);
  EXPECT_EQ(rig.camera->target.Get(), &view.GetTransform());
  EXPECT_EQ(rig.controller->LookTarget(), &view);
  // The earlier look point has to survive a request without a car.
  rig.controller->SetCamera(0, nullptr);  // no car: nothing
  EXPECT_EQ(rig.camera->target.Get(), &view.GetTransform());
}

TEST(CarCameras, OrbitDragsStopAtThePitchLimitsAndTheCameraStaysAboveGround) {
  CameraRig rig;
  CarCameras& camera = *rig.camera;
  rig.controller->SetCamera(1, rig.rig.car);
  Vector2 finger{500, 500};
  rig.input.PointerDown(0, finger);
  rig.rig.Frames(1);
  // At 0.1 degrees per unit each step asks for 10 degrees, 200 in all, far past the limit.
  for (int step = 0; step < 20; ++step) {  // upward drags lower the pitch to its limit
    finger.y += 100.0f;
    rig.input.PointerMove(0, finger);
    rig.rig.Frames(1);
  }
  EXPECT_FLOAT_EQ(camera.y, -10.0f);
  // Gives the eased rotation time to reach -10 degrees. At 6 m the camera would then be 6 *
  // sin(10), about 1 m, below its target, which brings the height floor into play.
  rig.rig.Seconds(1.0f);
  EXPECT_GE(camera.GetTransform().Position().y, CarCameras::kMinOrbitHeight - 1e-4f);
  // From -10, ten steps of 10 degrees already ask for 90 and meet the upper limit; the rest check
  // that it holds.
  for (int step = 0; step < 30; ++step) {
    finger.y -= 100.0f;
    rig.input.PointerMove(0, finger);
    rig.rig.Frames(1);
  }
  EXPECT_FLOAT_EQ(camera.y, 89.0f);
  rig.input.PointerUp(0, finger);
  rig.rig.Frames(1);
}

TEST(CarCameras, PinchZoomMovesFiveMetresAStepWithinItsLimits) {
  CameraRig rig;
  CarCameras& camera = *rig.camera;
  rig.controller->SetCamera(1, rig.rig.car);
  // Starting at 10 makes the first step land inside the limits, at 5, and the second hit the lower
  // one, since 5 - 5 = 0 becomes 4.
  camera.distance = 10.0f;
  rig.input.PointerDown(0, {500, 500});
  rig.input.PointerDown(1, {600, 500});
  rig.rig.Frames(1);
  EXPECT_FLOAT_EQ(camera.distance, 10.0f);  // fingers that only landed do not zoom
  rig.input.PointerMove(1, {620, 500});
  rig.rig.Frames(1);
  EXPECT_FLOAT_EQ(camera.distance, 5.0f);
  rig.input.PointerMove(1, {640, 500});
  rig.rig.Frames(1);
  EXPECT_FLOAT_EQ(camera.distance, 4.0f);
  // The gap shrinks on every pass, so the distance runs 4, 9, 14 and then stays at 15.
  for (float x = 630; x > 520; x -= 10) {
    rig.input.PointerMove(1, {x, 500});
    rig.rig.Frames(1);
  }
  EXPECT_FLOAT_EQ(camera.distance, 15.0f);
}

TEST(CarCameras, SteerFollowTurnsAtItsRateAndReturnsSlowly) {
  CameraRig rig;
  CarCameras& camera = *rig.camera;
  const auto wheels = [&rig] { return CarCameras::WrapAngle(rig.rig.drivetrain->GetSteerRotation()); };
  rig.rig.Set("SteerWheel", 1.0f);
  rig.rig.Seconds(1.0f);  // the wheels settle at full lock before the view follows
  // Ten frames at 30 degrees per second cover 6 degrees, so the wheels must be further over than
  // that or the view would arrive early and hide the rate.
  ASSERT_GT(wheels(), 10.0f);
  CarCameras::SetSteerMode(true, 30.0f);
  rig.rig.Frames(10);
  EXPECT_NEAR(camera.curr_steer_rotation, 10 * 30.0f * 0.02f, 1e-3f);
  rig.rig.Seconds(3.0f);
  EXPECT_NEAR(camera.curr_steer_rotation, wheels(), 1e-3f);

  // Straight wheels: the view comes back at 5 degrees per second.
  rig.rig.Set("SteerWheel", 0.0f);
  rig.rig.Seconds(1.0f);
  ASSERT_LT(std::fabs(wheels()), 1.0f);
  const float returning = camera.curr_steer_rotation;
  // Ten frames at the return rate cover 1 degree; with less left to go, the view would stop short
  // of the distance checked below.
  ASSERT_GT(std::fabs(returning - wheels()), 1.0f);
  rig.rig.Frames(10);
  EXPECT_NEAR(std::fabs(returning - camera.curr_steer_rotation), 10 * 5.0f * 0.02f, 1e-3f);

  CarCameras::SetSteerMode(false, 1.0f);
  // One frame is enough because switching off does not ease.
  rig.rig.Frames(1);
  EXPECT_FLOAT_EQ(camera.curr_steer_rotation, 0.0f);
}

TEST(CarCameras, HeadMotionFollowsAVelocityChangeButNotAForcedStop) {
  engine::World world;
  engine::SceneObject& car = engine::SceneObject::Create("Car");
  car.SetTag("Car");
  auto& body = car.AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  engine::SceneObject& seat = engine::SceneObject::Create("Seat", car.GetTransform());
  engine::SceneObject& eye = engine::SceneObject::Create("Eye", seat.GetTransform());
  engine::SceneObject& object = engine::SceneObject::Create("MainCamera");
  // Kept inactive until the fields are set, because Awake derives the car from target.
  object.SetActive(false);
  auto& camera = object.AddComponent<CarCameras>();
  camera.target = &eye.GetTransform();
  camera.mycamera = CarCameras::Cameras::DriverLook;
  camera.dampFixedCamera = true;
  object.SetActive(true);
  ASSERT_EQ(camera.mtarget.Get(), &car);  // an untagged look point's grandparent is the car
  ASSERT_EQ(camera.targetBody.Get(), &body);
  // Lets the stored velocity settle at rest, so the next step sees the whole 1 m/s as its change.
  world.Step(2);
  body.SetVelocity({0, 0, 1});
  world.Step();
  // No drivetrain exists here, so the centrifugal part stays 0 and the result is 1 m/s over 0.02
  // s.
  EXPECT_NEAR(camera.accel.z, 50.0f, 0.5f);
  EXPECT_NEAR(camera.deltaMovement.z, 0.04f, 1e-3f);
  EXPECT_NEAR(camera.deltaPitchAngle, -0.8f, 0.02f);
  EXPECT_NEAR(camera.CarAccel().z, 50.0f, 0.5f);

  body.SetVelocity({0, 0, 0});
  // Called after the velocity is zeroed and before the step: the camera then compares 0 with 0
  // instead of 0 with 1.
  camera.NotifyForceStop();
  world.Step();
  EXPECT_NEAR(camera.deltaVelocity.z, 0.0f, 1e-4f);
}

TEST(CarCameras, AngleHelpers) {
  struct Case {
    float angle;
    float wrapped;
  };
  // 180 stays as it is because only larger angles lose a turn, and 725 shows that several turns
  // are dropped.
  for (const Case c :
       {Case{190.0f, -170.0f}, Case{180.0f, 180.0f}, Case{-30.0f, -30.0f}, Case{725.0f, 5.0f}}) {
    EXPECT_FLOAT_EQ(CarCameras::WrapAngle(c.angle), c.wrapped) << c.angle;
  }
  EXPECT_FLOAT_EQ(CarCameras::ClampAngle(-370.0f, -10.0f, 89.0f), -10.0f);
  EXPECT_FLOAT_EQ(CarCameras::ClampAngle(-365.0f, -10.0f, 89.0f), -5.0f);  // wrapped once, then clamped
  // Still within one turn, so it is clamped without wrapping, although it points the same way as
  // 5.
  EXPECT_FLOAT_EQ(CarCameras::ClampAngle(-355.0f, -10.0f, 89.0f), -10.0f);
  EXPECT_TRUE(CarCameras::isEnlargc({0, 0}, {100, 0}, {0, 0}, {120, 0}));
  // Equal gaps do not count as wider.
  EXPECT_FALSE(CarCameras::isEnlargc({0, 0}, {100, 0}, {0, 0}, {100, 0}));
}

}  // namespace
