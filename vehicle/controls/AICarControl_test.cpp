/*
 * Checks how the lead car follows a learner, by reading what it leaves in its input holder. One
 * test lets the rig's frames run the component; the others build the rig stepped, write the lead
 * car's engine state by hand, place the learner and call the control law once per step. The first
 * step of a run sends a fixed start input, so tests of the following behaviour spend one step on
 * it before they check anything. Distances come from positions along z, with the lead car starting
 * at 8 and the learner at 0.
 */
#include "vehicle/controls/AICarControl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "vehicle/CarControllerTransmit.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/Setup.h"
#include "vehicle/TrainingCar.h"
#include "vehicle/controls/AIRaodTrigger.h"
#include "vehicle/testing/CarTestRig.h"

using vehicle_testing::CarTestRig;

namespace {

/// Runs the control law on demand (the component itself stays disabled).
class SteppedLeadCar : public AICarControl {
 public:
  using AICarControl::Update;
};

/// The learner's training car at the origin and a second one 8 m ahead as the lead car,
/// with a straight path of points ahead of it.
struct LeadRig {
  explicit LeadRig(bool stepped = false) {
    lead = &TrainingCar::Build({0.0f, 0.08f, 8.0f});
    lead->SetTag("AICar");
    engine::SceneObject& sensor = engine::SceneObject::Create("Sensor", lead->GetTransform());
    sensor_trigger = &sensor.AddComponent<AIRaodTrigger>();
    lead->GetComponent<Setup>()->LoadSetup(false);
    engine::SceneObject& path = engine::SceneObject::Create("LeadPath");
    for (int i = 1; i <= 6; ++i) {
      // The points stand at z 18, 28 and so on up to 68, ten metres apart and all ahead of the
      // lead car at z 8.
      engine::SceneObject::Create("Point", path.GetTransform())
          .GetTransform()
          .SetPosition({0.0f, 0.0f, 8.0f + 10.0f * i});
    }
    control = stepped ? &path.AddComponent<SteppedLeadCar>() : &path.AddComponent<AICarControl>();
    // Disabled before the frames below run, so that they cannot use up the first-frame step that
    // the tests trigger themselves.
    if (stepped) control->SetEnabled(false);
    control->InstallConfig(&rig.car->GetTransform(), &lead->GetTransform());
    input = lead->GetComponent<CarControllerTransmit>();
    rig.Frames(2);
  }
  /// Puts the lead car's engine state as the model would report it.
  void Running(float speed_ms, float bite = 0.6f) {
    // Written straight into the model's outputs, so a step sees exactly this speed and bite point
    // without any simulation. The drivetrain reference is there because the constructor has
    // already installed the control.
    Drivetrain& car = *control->drivetrain;
    car.engine_inout.enginePowerOn = 1;
    car.engine_inout.startEngineSucceed = 1;
    car.engine_inout.clutchPoint = bite;
    car.engine_inout.velo = speed_ms;
  }
  // Valid only on a rig built with stepped set; otherwise the control is a plain AICarControl and
  // this cast is undefined behaviour.
  void Step() { static_cast<SteppedLeadCar*>(control)->Update(); }

  CarTestRig rig;
  engine::SceneObject* lead = nullptr;
  AIRaodTrigger* sensor_trigger = nullptr;
  AICarControl* control = nullptr;
  CarControllerTransmit* input = nullptr;
};

// Uses the enabled component, so two seconds of rig frames drive the real update. The lead car's
// own engine runs while the learner's stays off, and the car may drift less than 5 cm.
TEST(AICarControl, WaitsWithBrakeAndClutchDownWhileTheLearnersEngineIsOff) {
  LeadRig rig;
  ASSERT_EQ(rig.control->pointLen, 6);
  ASSERT_EQ(rig.control->drivetrain->controller, Controller::transmit);
  const engine::Vector3 start = rig.lead->GetTransform().Position();
  rig.rig.Seconds(2.0f);
  EXPECT_TRUE(rig.control->drivetrain->EngineRunning());
  EXPECT_FLOAT_EQ(rig.input->brakeAxis, 1.0f);
  EXPECT_FLOAT_EQ(rig.input->clutchAxis, 1.0f);
  EXPECT_FLOAT_EQ(rig.input->throttleAxis, 0.0f);
  EXPECT_LT(engine::Vector3::Distance(rig.lead->GetTransform().Position(), start), 0.05f);
}

TEST(AICarControl, KeepsItsDistanceToTheLearner) {
  LeadRig rig(true);
  rig.rig.facade->SetStateEngine(true);
  rig.Running(0.6f);
  rig.Step();  // the first frame of a run: clutch down, brake off
  EXPECT_FLOAT_EQ(rig.input->clutchAxis, 1.0f);
  EXPECT_FLOAT_EQ(rig.input->brakeAxis, 0.0f);

  struct Case {
    float learner_z;
    bool coasting;
    float brake;
  };
  // Gaps of 15, 20 and 6 m fall on either side of the 12 m coasting and 18 m braking limits: 15
  // only coasts, 20 also brakes, and 6 goes back to creeping, which shows that neither state
  // sticks.
  for (const Case c :
       {Case{8.0f - 15.0f, true, 0.0f}, Case{8.0f - 20.0f, true, 1.0f}, Case{8.0f - 6.0f, false, 0.0f}}) {
    rig.rig.car->GetTransform().SetPosition({0.0f, 0.08f, c.learner_z});
    rig.Running(0.6f);
    rig.Step();
    EXPECT_NEAR(rig.control->spaceBetween, 8.0f - c.learner_z, 1e-3f);
    EXPECT_FLOAT_EQ(rig.input->brakeAxis, c.brake) << c.learner_z;
    if (c.coasting) {
      EXPECT_FLOAT_EQ(rig.input->clutchAxis, 1.0f) << c.learner_z;
    } else {
      // The pedal starts coming up toward an aim in [bite - 0.25, bite - 0.03].
      EXPECT_LT(rig.input->clutchAxis, 1.0f) << c.learner_z;
      EXPECT_GE(rig.control->randClutch, 0.6f - 0.25f - 1e-4f);
      EXPECT_LE(rig.control->randClutch, 0.6f - 0.03f + 1e-4f);
    }
  }
  // The last case left a 6 m gap, and taking off the car length of 4.52 m reports 1.48 m.
  EXPECT_NEAR(rig.control->getSpaceBetween(), 6.0f - 4.52f, 1e-3f);
}

TEST(AICarControl, TheCreepClutchReactsToTheLeadCarsSpeed) {
  struct Case {
    float speed;
    float clutch;
  };
  // With the bite point at 0.6, a lead car at 1.0 m/s gets the pedal pushed to 0.65 to shed drive,
  // and one at 0.3 m/s gets it raised to 0.5 to gain some. A new rig per case keeps the clutch aim
  // of one from reaching the next.
  for (const Case c : {Case{1.0f, 0.6f + 0.05f}, Case{0.3f, 0.6f - 0.1f}}) {
    LeadRig rig(true);
    rig.rig.facade->SetStateEngine(true);
    rig.Running(c.speed);
    rig.Step();
    // A gap of 6 m stays below the coasting limit, so the second step reaches the creep clutch.
    rig.rig.car->GetTransform().SetPosition({0.0f, 0.08f, 2.0f});
    rig.Step();
    EXPECT_NEAR(rig.input->clutchAxis, c.clutch, 1e-5f) << c.speed;
    EXPECT_FLOAT_EQ(rig.control->randClutch, 1.0f);  // forces a new aim next frame
  }
}

TEST(AICarControl, SteersOnlyPastTheDeadBand) {
  struct Case {
    float offset;
    float steer;
  };
  // The target sits 6 cm aside at 10 m, just past the 5 cm dead band. The expected steer is about
  // 0.000018 times 5.5, or 0.0001, which is still ten times the tolerance used below.
  const float theta = std::atan(0.06f / 10.0f);
  for (const Case c : {Case{0.04f, 0.0f}, Case{0.06f, (1.0f - std::cos(theta)) * 5.5f},
                       Case{-0.06f, -(1.0f - std::cos(theta)) * 5.5f}}) {
    LeadRig rig(true);
    rig.control->GetTransform().GetChild(0)->SetPosition(
        rig.lead->GetTransform().TransformPoint({c.offset, 0.0f, 10.0f}));
    // Installed again because the first point has moved since the constructor read the path.
    rig.control->InstallConfig(&rig.rig.car->GetTransform(), &rig.lead->GetTransform());
    rig.rig.facade->SetStateEngine(true);
    rig.Running(0.6f);
    rig.Step();
    rig.Step();
    EXPECT_NEAR(rig.control->curSteer, c.steer, 1e-5f) << c.offset;
  }
}

TEST(AICarControl, TheEndOfTheRoadStopsTheLeadCarForGood) {
  LeadRig rig(true);
  engine::SceneObject& wall = engine::SceneObject::Create("Wall");
  wall.SetTag(AIRaodTrigger::kWallTag);
  auto& wall_collider = wall.AddComponent<engine::BoxCollider>();
  // Calls the sensor's handler directly, so the wall needs no position and no physics step has to
  // run.
  rig.sensor_trigger->OnTriggerEnter(wall_collider);
  ASSERT_TRUE(rig.sensor_trigger->Check());
  rig.rig.facade->SetStateEngine(true);
  rig.Running(0.6f);
  rig.Step();
  rig.input->brakeAxis = 0.25f;  // a marker: nothing further is sent
  rig.Step();
  EXPECT_EQ(rig.control->partIndex, -1);
  EXPECT_FALSE(rig.control->drivetrain->EngineRunning());
  EXPECT_FLOAT_EQ(rig.input->brakeAxis, 0.25f);
  // Leaving the wall clears the sensor's own flag; the stop itself is held in the control's
  // negative part index.
  rig.sensor_trigger->OnTriggerExit(wall_collider);
  EXPECT_FALSE(rig.sensor_trigger->Check());
}

TEST(AICarControl, PutCarStraightPlacesTheLearnerTenMetresBehind) {
  struct Case {
    float lead_z;  // the lead car on the leg from point 2 (z 38) to point 3 (z 48), or just past it
  };
  // From 45 the learner's place is 35, which lies behind point 2 on the leg before; from 48.5 it
  // is 38.5, although the lead car has already passed its target point. Both have to be measured
  // along the path.
  for (const Case c : {Case{45.0f}, Case{48.5f}}) {
    LeadRig rig(true);
    // No step has run, so the target point is set by hand.
    rig.control->aiPointIndex = 3;
    rig.control->aiPoint = rig.control->pathPoints[3]->Position();
    rig.lead->GetTransform().SetPosition({0.0f, 0.08f, c.lead_z});
    rig.control->PutCarStraight();
    EXPECT_NEAR(rig.rig.car->GetTransform().Position().z, c.lead_z - 10.0f, 1e-3f) << c.lead_z;
    EXPECT_TRUE(engine::Vector3::Approximately(rig.rig.car->GetTransform().Forward(),
                                               engine::Vector3::kForward, 1e-4f));
    EXPECT_FLOAT_EQ(rig.control->spaceBetween, 10.0f);
  }
}

}  // namespace
