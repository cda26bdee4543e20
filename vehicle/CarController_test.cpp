#include "vehicle/CarController.h"

#include <gtest/gtest.h>

#include <string>

#include "vehicle/CarControllerTransmit.h"
#include "vehicle/ClutchCurve.h"
#include "vehicle/testing/CarTestRig.h"

using vehicle_testing::CarTestRig;
using vehicle_testing::RigOptions;

namespace {

// A holder without a car, to drive the smoothing directly.
class ProbeHolder : public CarController {
 public:
  using CarController::SmoothBrake;
  using CarController::SmoothSteering;

 protected:
  void GetInput(Input& input, int& target_gear) override {
    (void)input;
    (void)target_gear;
  }
};

// Physics steps until pred holds (at most limit).
template <class Pred>
int StepsUntil(CarTestRig& rig, Pred pred, int limit) {
  for (int i = 1; i <= limit; ++i) {
    rig.Frames(1);
    if (pred()) return i;
  }
  return -1;
}

TEST(ClutchCurve, DefaultKeysAndHermiteKeys) {
  const ClutchCurve curve;
  // Pedal input 0.5, 1 and 0 through the curve at (1 - input).
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f - 0.5f), 0.375f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f - 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f - 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(-3.0f), 0.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(7.0f), 1.0f);

  ClutchCurve linear;
  linear.SetKeys({{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 1.0f, 1.0f}});
  for (const float t : {0.1f, 0.25f, 0.6f, 0.9f}) EXPECT_NEAR(linear.Evaluate(t), t, 1e-6f);
}

TEST(InputSmoothing, BrakeAndSteeringRates) {
  engine::World world;
  auto& holder = engine::SceneObject::Create("Holder").AddComponent<ProbeHolder>();
  const float dt = 0.02f;
  struct SteerCase {
    const char* name;
    float velo;
    int steps;  // to go from 0 to full lock
  };
  for (const SteerCase& c : {SteerCase{"standing", 0.0f, 5}, SteerCase{"10 m/s", 10.0f, 30},
                             SteerCase{"10 m/s backwards", -10.0f, 30}}) {
    SCOPED_TRACE(c.name);
    holder.steering = 0.0f;
    holder.steerInput = 1.0f;
    holder.velo = c.velo;
    int steps = 0;
    while (holder.steering < 1.0f && steps < 100) {
      holder.SmoothSteering(dt);
      ++steps;
    }
    EXPECT_NEAR(steps, c.steps, 1);
  }
  // Crossing the centre back toward the other side uses the release rate.
  holder.velo = 0.0f;
  holder.steering = 0.5f;
  holder.steerInput = -1.0f;
  holder.SmoothSteering(dt);
  EXPECT_NEAR(holder.steering, 0.3f, 1e-5f);

  holder.brake = 0.0f;
  holder.brakeInput = 1.0f;
  for (int i = 0; i < 4; ++i) holder.SmoothBrake(dt);
  EXPECT_NEAR(holder.brake, 0.8f, 1e-5f);
  holder.SmoothBrake(dt);
  EXPECT_NEAR(holder.brake, 1.0f, 1e-5f);  // 0.1 s
  holder.SmoothBrake(dt);
  EXPECT_FLOAT_EQ(holder.brake, 1.0f);
  holder.brakeInput = 0.3f;
  holder.SmoothBrake(dt);
  EXPECT_NEAR(holder.brake, 0.8f, 1e-5f);
  holder.brakeInput = 0.0f;
  for (int i = 0; i < 10; ++i) holder.SmoothBrake(dt);
  EXPECT_LT(holder.brake, 0.0f);  // the step's clamp stops it at 0, not the smoothing
}

TEST(EngineKey, HoldTimesToStartAndStop) {
  CarTestRig rig;
  rig.Set("ClutchBar", 1.0f);
  rig.Set("Brake", 1.0f);
  rig.Set("ManualGearx", 1.0f);
  rig.Frames(5);
  ASSERT_FALSE(rig.facade->StateEngine());
  int indicator_on = 0;
  VehicleContext::Current().set_engine_indicator = [&](bool on) { indicator_on += on ? 1 : 0; };

  rig.Press("StartEngine", true);
  rig.Frames(1);  // the key is read in this frame's update
  const int to_start = StepsUntil(
      rig, [&] { return rig.facade->StateEngine(); }, 100);
  EXPECT_EQ(to_start, 40);  // 0.8 s of 20 ms steps; 0.78 s was not enough
  EXPECT_EQ(indicator_on, 1);

  const int to_stop = StepsUntil(
      rig, [&] { return !rig.facade->StateEngine(); }, 100);
  EXPECT_EQ(to_stop, 50);  // a further second
  rig.Seconds(2.0f);
  EXPECT_FALSE(rig.facade->StateEngine());  // not again until released

  rig.Press("StartEngine", false);
  rig.Frames(2);
  rig.Press("StartEngine", true);
  rig.Frames(1);
  EXPECT_EQ(StepsUntil(
                rig, [&] { return rig.facade->StateEngine(); }, 100),
            40);
}

TEST(EngineKey, AutomaticLeverMustBeInPOrN) {
  struct Case {
    float lever_axis;  // lever = whole part + 1
    bool starts;
  };
  for (const Case& c : {Case{3.0f, false}, Case{1.0f, false}, Case{0.0f, true}, Case{2.0f, true}}) {
    SCOPED_TRACE(c.lever_axis);
    CarTestRig rig(RigOptions{.automatic = true});
    std::string shown;
    VehicleContext::Current().show_scroll_message = [&](std::string_view text) { shown = std::string(text); };
    rig.Set("Brake", 1.0f);
    rig.Set("AutolGear", c.lever_axis);
    rig.Press("StartEngine", true);
    rig.Seconds(1.2f);
    EXPECT_EQ(rig.facade->StateEngine(), c.starts);
    EXPECT_EQ(shown, c.starts ? "" : "当前挡位，不能点火!");
  }
}

TEST(ClutchMonitor, ReleasingTooFastThenStallingIsRemembered) {
  CarTestRig rig;
  rig.StartAndSettle();
  rig.Set("ManualGearx", 2.0f);
  rig.Frames(10);
  rig.Set("Brake", 0.0f);
  rig.Frames(5);
  ASSERT_FALSE(rig.player->clutchTooFast);
  rig.Set("ClutchBar", 0.0f);  // clutch released in one frame
  rig.Seconds(1.5f);
  EXPECT_FALSE(rig.facade->StateEngine());
  EXPECT_TRUE(rig.player->clutchTooFast);
}

// In first gear with the brake held, lets the pedal up from pressed to 0.6 (clutch position
// about 0.26) over one second and holds it for half a second; returns the frames during
// which the release was marked seen.
int ReleaseSlowlyInFirst(CarTestRig& rig) {
  rig.StartAndSettle();
  rig.Set("ManualGearx", 2.0f);
  rig.Frames(10);
  EXPECT_TRUE(rig.player->detect_state) << "a pressed clutch in gear arms the monitor";
  int end_frames = 0;
  for (int i = 1; i <= 50; ++i) {
    rig.Set("ClutchBar", 1.0f - 0.4f * static_cast<float>(i) / 50.0f);
    rig.Frames(1);
    if (rig.player->detect_end) ++end_frames;
  }
  for (int i = 0; i < 25; ++i) {  // held there
    rig.Frames(1);
    if (rig.player->detect_end) ++end_frames;
  }
  return end_frames;
}

TEST(ClutchMonitor, ReleaseSeenForAFifthOfASecondAndResetByAGearChange) {
  CarTestRig rig;
  const int end_frames = ReleaseSlowlyInFirst(rig);
  CarController& holder = *rig.player;
  ASSERT_TRUE(rig.facade->StateEngine());
  // Marked at the position 0.2 and cleared once 0.2 s of real time have passed (20 ms frames).
  EXPECT_GE(end_frames, 10);
  EXPECT_LE(end_frames, 11);
  EXPECT_FALSE(holder.detect_end);
  EXPECT_TRUE(holder.disengaging);
  EXPECT_FALSE(holder.clutch_queue.IsEmpty());
  EXPECT_LT(holder.GetAveClutchDiff(), 0.25f);
  EXPECT_FALSE(holder.clutchTooFast);
  // Another gear with the clutch still slipping starts the watch afresh.
  rig.Set("ManualGearx", 3.0f);
  rig.Frames(2);
  EXPECT_TRUE(holder.clutch_queue.IsEmpty());
  EXPECT_TRUE(holder.clutch_diff.IsEmpty());
  EXPECT_FALSE(holder.disengaging);
  EXPECT_FLOAT_EQ(holder.max_clutch_pos, 0.0f);
}

TEST(ClutchMonitor, NeutralMidReleaseWaitsForTheClutchToPassTheBitePoint) {
  CarTestRig rig;
  ReleaseSlowlyInFirst(rig);
  CarController& holder = *rig.player;
  rig.Set("ManualGearx", 1.0f);
  rig.Frames(5);
  ASSERT_EQ(rig.facade->StateGear(), 1);
  EXPECT_TRUE(holder.waiting_clutch) << "below the bite point the release is not over yet";
  EXPECT_FALSE(holder.clutch_queue.IsEmpty()) << "kept while waiting";
  EXPECT_FALSE(holder.clutchTooFast);
  for (int i = 1; i <= 50; ++i) {  // on up to released, gently
    rig.Set("ClutchBar", 0.6f - 0.6f * static_cast<float>(i) / 50.0f);
    rig.Frames(1);
  }
  EXPECT_FALSE(holder.waiting_clutch);
  EXPECT_FALSE(holder.detect_state);
  EXPECT_TRUE(holder.clutch_queue.IsEmpty());
}

TEST(InputHolders, ReadOnceLockCopyAndTheCodeFedLamps) {
  CarTestRig rig;
  rig.StartAndSettle();
  rig.Set("ManualGearx", 3.0f);
  rig.Set("Throttle", 1.7f);
  const int gear_before = rig.player->targetGear;
  rig.player->ReadInputOnce();
  EXPECT_EQ(rig.player->targetGear, gear_before);
  EXPECT_FLOAT_EQ(rig.player->throttleInput, 1.0f);

  rig.player->LockCarInput(true);
  rig.Frames(1);
  EXPECT_FLOAT_EQ(rig.player->clutchInput, 1.0f);
  EXPECT_FLOAT_EQ(rig.player->brakeInput, 1.0f);
  EXPECT_FLOAT_EQ(rig.player->throttleInput, 0.0f);
  EXPECT_FALSE(rig.player->startEngineInput);
  rig.player->LockCarInput(false);

  auto& fed = rig.car->AddComponent<CarControllerTransmit>();
  fed.SetEnabled(false);  // only the player's holder drives this car
  struct LampCase {
    float steer;
    bool left;
    bool right;
  };
  for (const LampCase& c :
       {LampCase{-0.2f, true, false}, LampCase{0.05f, false, false}, LampCase{0.3f, false, true}}) {
    fed.TransmitCarInput(2.0f, -1.0f, c.steer, true, 0.5f, 2);
    fed.ReadInputOnce();
    EXPECT_EQ(fed.lightsInput.turnLeftLightsInput, c.left) << c.steer;
    EXPECT_EQ(fed.lightsInput.turnRightLightsInput, c.right) << c.steer;
  }
  EXPECT_FLOAT_EQ(fed.throttleAxis, 1.0f);
  EXPECT_FLOAT_EQ(fed.brakeAxis, 0.0f);

  rig.player->lightsInput.fogLightsInput = true;
  rig.player->gearShiftError = true;
  fed.CopyFromOther(*rig.player);
  EXPECT_TRUE(fed.lightsInput.fogLightsInput);
  EXPECT_TRUE(fed.gearShiftError);
  EXPECT_EQ(fed.gearInput, rig.player->gearInput);
}

}  // namespace
