// Driving through the real bridge, Bullet and the native vehicle model, with the training
// car's parameter file, at 50 physics steps per second and scripted on-screen inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vehicle/testing/CarTestRig.h"

using vehicle_testing::CarTestRig;
using vehicle_testing::RigOptions;

namespace {

constexpr float kNeutral = 1.0f;
constexpr float kFirst = 2.0f;

// Moves the clutch pedal linearly to `pedal` over `seconds`.
void ReleaseClutch(CarTestRig& rig, float pedal, float seconds) {
  const float from = rig.controls.at("ClutchBar")->value;
  const int frames = static_cast<int>(std::lround(seconds / 0.02f));
  for (int i = 1; i <= frames; ++i) {
    rig.Set("ClutchBar", from + (pedal - from) * static_cast<float>(i) / static_cast<float>(frames));
    rig.Frames(1);
  }
}

// From standing in neutral: first gear, brake off, clutch released, then up to `gear`
// (index) at full throttle, shifting at the engine's ceiling.
void DriveUpTo(CarTestRig& rig, int gear) {
  rig.Set("ManualGearx", kFirst);
  rig.Frames(10);
  rig.Set("Brake", 0.0f);
  rig.Set("Throttle", 0.3f);
  ReleaseClutch(rig, 0.0f, 1.5f);
  for (int next = 3; next <= gear; ++next) {
    rig.Set("Throttle", 1.0f);
    rig.Seconds(3.0f);
    rig.Set("Throttle", 0.0f);
    rig.Set("ClutchBar", 1.0f);
    rig.Frames(5);
    rig.Set("ManualGearx", static_cast<float>(next));
    rig.Frames(5);
    ReleaseClutch(rig, 0.0f, 0.3f);
  }
}

bool Finite(const engine::Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

TEST(Driving, IdleSettlesAtMinimumRpm) {
  CarTestRig rig;
  rig.StartAndSettle();
  rig.Set("ClutchBar", 0.0f);  // neutral, clutch engaged: only the engine's own load
  rig.Seconds(3.0f);
  EXPECT_TRUE(rig.facade->StateEngine());
  EXPECT_NEAR(rig.facade->StateRPM(), rig.drivetrain->engine_param.minRPM, 25.0f);
  EXPECT_LT(std::fabs(rig.ForwardSpeed()), 0.01f);
}

TEST(Driving, CreepsInFirstJustBelowTheBitePointWithoutStalling) {
  CarTestRig rig;
  rig.StartAndSettle();
  rig.Set("ManualGearx", kFirst);
  rig.Frames(10);
  rig.Set("Brake", 0.0f);
  ReleaseClutch(rig, rig.facade->ClutchPoint() - 0.02f, 2.0f);
  float speed_sum = 0.0f;
  int samples = 0;
  bool always_running = true;
  for (int i = 0; i < 1000; ++i) {  // 20 s
    rig.Frames(1);
    always_running = always_running && rig.facade->StateEngine();
    if (i >= 250) {
      speed_sum += rig.ForwardSpeed();
      ++samples;
    }
  }
  const float creep = speed_sum / static_cast<float>(samples);
  RecordProperty("creep_ms", std::to_string(creep));
  EXPECT_TRUE(always_running);
  EXPECT_GE(creep, 0.4f);
  EXPECT_LE(creep, 1.0f);
}

TEST(Driving, DumpingTheClutchInFirstStalls) {
  CarTestRig rig;
  rig.StartAndSettle();
  rig.Set("ManualGearx", kFirst);
  rig.Frames(10);
  rig.Set("Brake", 0.0f);
  rig.Set("ClutchBar", 0.0f);
  rig.Seconds(1.0f);
  EXPECT_FALSE(rig.facade->StateEngine());
  EXPECT_EQ(rig.facade->StateGear(), 2);
  EXPECT_LT(rig.Position().z, 0.3f);
}

TEST(Driving, FullBrakingFromFiftyStopsWithinTenToSixteenMetres) {
  CarTestRig rig;
  rig.StartAndSettle();
  DriveUpTo(rig, 6);
  rig.Set("Throttle", 1.0f);
  for (int i = 0; i < 1500 && rig.ForwardSpeed() < 50.0f / 3.6f; ++i) rig.Frames(1);
  ASSERT_GE(rig.ForwardSpeed(), 50.0f / 3.6f);
  rig.Set("Throttle", 0.0f);
  rig.Set("ClutchBar", 1.0f);
  rig.Set("Brake", 1.0f);
  const engine::Vector3 start = rig.Position();
  for (int i = 0; i < 500 && rig.ForwardSpeed() > 0.01f; ++i) rig.Frames(1);
  const float distance = (rig.Position() - start).Magnitude();
  RecordProperty("braking_distance_m", std::to_string(distance));
  EXPECT_LT(rig.ForwardSpeed(), 0.05f);
  EXPECT_GE(distance, 10.0f);
  EXPECT_LE(distance, 16.0f);
}

// Engine off on the slope: in neutral the car rolls back; the handbrake, or first gear with
// the clutch up, hold it still (learners stop in gear on the hill-start slope).
TEST(Driving, OnATenPercentSlopeRollsBackInNeutralAndHoldsOnTheHandbrakeOrInGear) {
  struct Case {
    const char* name;
    float handbrake;
    float gear;
    bool holds;
  };
  for (const Case& c : {Case{"free", 0.0f, kNeutral, false}, Case{"handbrake", 1.0f, kNeutral, true},
                        Case{"first_gear", 0.0f, kFirst, true}}) {
    SCOPED_TRACE(c.name);
    CarTestRig rig(RigOptions{.grade = 0.1f});
    rig.StartAndSettle();
    rig.facade->SetStateEngine(false);
    rig.Set("Handbrake", c.handbrake);
    rig.Set("ManualGearx", c.gear);
    rig.Frames(10);
    ReleaseClutch(rig, 0.0f, 0.5f);
    rig.Set("Brake", 0.0f);
    rig.Frames(10);
    const engine::Vector3 start = rig.Position();
    rig.Seconds(5.0f);
    const engine::Vector3 moved = rig.Position() - start;
    const float along = engine::Vector3::Dot(moved, rig.car->GetTransform().Forward());
    RecordProperty(std::string("moved_m_") + c.name, std::to_string(moved.Magnitude()));
    EXPECT_FALSE(rig.facade->StateEngine());
    EXPECT_EQ(rig.facade->StateGear(), static_cast<int>(c.gear));
    if (c.holds) {
      EXPECT_LT(moved.Magnitude(), 1e-3f);
    } else {
      EXPECT_LT(along, -1.0f);  // backwards, downhill
    }
  }
}

TEST(Driving, FullLockAtWalkingPaceTurnsAFiveAndAHalfMetreCircle) {
  CarTestRig rig;
  rig.StartAndSettle();
  rig.Set("SteerWheel", 1.0f);
  rig.Set("ManualGearx", kFirst);
  rig.Frames(10);
  rig.Set("Brake", 0.0f);
  ReleaseClutch(rig, rig.facade->ClutchPoint() - 0.05f, 2.0f);
  rig.Seconds(3.0f);
  // Steady circle: radius from the speed and the yaw rate.
  float radius_sum = 0.0f;
  int samples = 0;
  for (int i = 0; i < 500; ++i) {
    rig.Frames(1);
    const float yaw_rate = std::fabs(rig.body->AngularVelocity().y);
    if (yaw_rate > 1e-3f) {
      radius_sum += rig.body->Velocity().Magnitude() / yaw_rate;
      ++samples;
    }
  }
  ASSERT_GT(samples, 400);
  const float radius = radius_sum / static_cast<float>(samples);
  RecordProperty("circle_radius_m", std::to_string(radius));
  EXPECT_GE(radius, 4.5f);
  EXPECT_LE(radius, 6.5f);
  EXPECT_GT(rig.body->AngularVelocity().y, 0.0f);  // steering right turns clockwise seen from above
  EXPECT_TRUE(rig.facade->StateEngine());
}

TEST(Driving, HittingAWallIsReported) {
  CarTestRig rig;
  engine::SceneObject& wall = engine::SceneObject::Create("Wall");
  wall.GetTransform().SetPosition({0.0f, 1.0f, 7.0f});
  wall.AddComponent<engine::BoxCollider>().SetSize({10.0f, 2.0f, 0.5f});
  int touches = 0;
  bool touching_now = false;
  rig.facade->OnCollisionEvent.Add([&](engine::SceneObject& other, bool touching) {
    if (&other != &wall) return;
    if (touching) ++touches;
    touching_now = touching;
  });
  rig.StartAndSettle();
  DriveUpTo(rig, 2);
  rig.Seconds(3.0f);
  EXPECT_GE(touches, 1);  // the car may bounce and touch again
  EXPECT_LT(rig.Position().z, 7.0f);
  // The stalled car may rest against the wall or just off it; detection follows the touch.
  EXPECT_EQ(rig.body->DetectionMode(), touching_now ? engine::CollisionDetectionMode::ContinuousDynamic
                                                    : engine::CollisionDetectionMode::Discrete);
}

TEST(Driving, TenMinutesOfMixedDrivingStayFinite) {
  CarTestRig rig;
  rig.StartAndSettle();
  bool finite = true;
  const auto check = [&] {
    const auto& state = rig.drivetrain->engine_inout;
    finite = finite && Finite(rig.Position()) && Finite(rig.body->Velocity()) &&
             Finite(rig.body->AngularVelocity()) && std::isfinite(state.rpm) && std::isfinite(state.velo) &&
             std::isfinite(rig.drivetrain->clutch.clutchPosition);
  };
  int frame = 0;
  while (frame < 30000 && finite) {
    const int phase = (frame / 250) % 12;  // 5 s phases
    const float t = static_cast<float>(frame) * 0.02f;
    rig.Set("SteerWheel", std::sin(t * 0.7f) * (phase % 3 == 0 ? 1.0f : 0.3f));
    switch (phase) {
      case 0:  // pull away in first
        rig.Set("ManualGearx", kFirst);
        rig.Set("Brake", 0.0f);
        rig.Set("Handbrake", 0.0f);
        rig.Set("ClutchBar", std::max(0.0f, 1.0f - static_cast<float>(frame % 250) / 100.0f));
        rig.Set("Throttle", 0.4f);
        break;
      case 1:
      case 2:  // second gear, full throttle
        rig.Set("ClutchBar", frame % 250 < 10 ? 1.0f : 0.0f);
        if (frame % 250 == 5) rig.Set("ManualGearx", 3.0f);
        rig.Set("Throttle", 1.0f);
        break;
      case 3:  // coast, then third
        rig.Set("Throttle", 0.0f);
        if (frame % 250 == 5) rig.Set("ManualGearx", 4.0f);
        rig.Set("ClutchBar", frame % 250 < 10 ? 1.0f : 0.0f);
        break;
      case 4:  // hard braking with the clutch in
        rig.Set("ClutchBar", 1.0f);
        rig.Set("Brake", 1.0f);
        break;
      case 5:  // standing, neutral, engine blips
        rig.Set("ManualGearx", kNeutral);
        rig.Set("Brake", 0.5f);
        rig.Set("Throttle", (frame / 25) % 2 == 0 ? 1.0f : 0.0f);
        break;
      case 6:  // reverse
        rig.Set("Throttle", 0.0f);
        rig.Set("ManualGearx", 0.0f);
        rig.Set("Brake", 0.0f);
        rig.Set("ClutchBar", std::max(0.3f, 1.0f - static_cast<float>(frame % 250) / 150.0f));
        rig.Set("Throttle", 0.3f);
        break;
      case 7:  // dump the clutch in first from rest: a stall
        rig.Set("Throttle", 0.0f);
        rig.Set("Brake", 1.0f);
        rig.Set("ManualGearx", kFirst);
        rig.Set("ClutchBar", frame % 250 < 100 ? 1.0f : 0.0f);
        break;
      case 8:  // restart with the handbrake on
        rig.Set("ManualGearx", kNeutral);
        rig.Set("ClutchBar", 1.0f);
        rig.Set("Handbrake", 1.0f);
        if (!rig.facade->StateEngine()) rig.facade->SetStateEngine(true);
        break;
      default:  // wander with random-ish pedals
        rig.Set("Handbrake", 0.0f);
        rig.Set("Brake", 0.0f);
        rig.Set("ManualGearx", kFirst + static_cast<float>(phase - 9));
        rig.Set("ClutchBar", frame % 250 < 15 ? 1.0f : 0.0f);
        rig.Set("Throttle", 0.5f + 0.5f * std::sin(t * 1.3f));
        break;
    }
    rig.Frames(1);
    check();
    ++frame;
  }
  EXPECT_TRUE(finite) << "invalid number after " << frame << " frames";
  EXPECT_EQ(frame, 30000);
}
