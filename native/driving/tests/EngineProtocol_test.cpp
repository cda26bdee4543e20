// Engine start, idle, stall and creep through the C interface, driven as the bridge drives it.
#include <gtest/gtest.h>

#include <string>

#include "native/driving/testing/DrivingHarness.h"

namespace driving::rig {
namespace {

// Checks when the engine runs, idles, stalls, refuses to start or is cut by its limiter, by
// sending start and stop requests and pedal positions through the harness and reading the record
// back. Most tests go through StartIdling first, which leaves a settled car with a running engine,
// and those that pull away gently continue with ReleaseClutchTo, which engages first and lets the
// pedal up in small steps. The order matters: a gear goes in with the clutch pressed and gets half
// a second before the pedal moves, so that a stall comes from the clutch and not from the shift.
constexpr int kNeutral = 1;
constexpr int kFirst = 2;

// The builder is kept as a function pointer so that each car starts from a new parameter record,
// untouched by an earlier case.
struct CarCase {
  std::string name;
  EngineParam (*make)();
};

// The automatic is left out because the tests looping over this table work the clutch pedal.
const CarCase kManualCars[] = {{"compact", CompactCar}, {"file_values", CompactCarFromFile}};

// A settled car with its engine idling in neutral, clutch pressed, brakes off.
void StartIdling(DrivingHarness& car) {
  car.Settle();
  car.StartEngine();
  Controls c;
  c.clutch = 1.0;
  car.Run(c, 2.0);
  // ASSERT_TRUE needs a function returning void, and on failure it leaves just this helper: the
  // test is marked failed but the caller carries on.
  ASSERT_TRUE(car.EngineRunning());
}

// Lets the pedal up from pressed to `pedal` over `seconds` in first gear.
void ReleaseClutchTo(DrivingHarness& car, double pedal, double seconds, Controls& c) {
  // The caller's Controls are changed in place, so it can keep stepping with the pedal where the
  // ramp ended.
  c.gear = kFirst;
  c.clutch = 1.0;
  car.Run(c, 0.5);
  // 2 s at 50 Hz makes 100 steps. The time has to cover at least one step; otherwise the loop is
  // skipped and the clutch stays pressed.
  const int steps = int(seconds / DrivingHarness::kStep);
  for (int i = 1; i <= steps; ++i) {
    // With a target of 0.4 the halfway step gives 1 - 0.6 * 0.5 = 0.7, and the last one lands on
    // the target.
    c.clutch = 1.0 + (pedal - 1.0) * i / steps;
    car.Step(c);
  }
}

TEST(EngineProtocolTest, IdleSettlesAtMinimumRpm) {
  const CarCase cases[] = {
      {"compact", CompactCar}, {"file_values", CompactCarFromFile}, {"automatic", CompactAutomatic}};
  for (const CarCase& car_case : cases) {
    SCOPED_TRACE(car_case.name);
    DrivingHarness car(car_case.make());
    StartIdling(car);
    Controls c;
    c.clutch = 1.0;
    car.Run(c, 3.0);
    EXPECT_NEAR(car.Rpm(), car.Param().minRPM, 0.01 * car.Param().minRPM);
    EXPECT_EQ(car.Record().gear, kNeutral);
    EXPECT_NEAR(car.ForwardSpeed(), 0.0, 1e-3);
  }
}

TEST(EngineProtocolTest, StartInGearIsReportedRunningThenStalls) {
  DrivingHarness car(CompactCar());
  car.Settle();
  Controls c;
  c.gear = kFirst;
  c.clutch = 0.0;  // clutch up, first gear engaged, engine off
  car.Run(c, 0.5);
  ASSERT_EQ(car.Record().gear, kFirst);
  car.StartEngine();
  // Just one step, because the engine is expected to catch first and be dragged down by the
  // standing car afterwards.
  car.Step(c);
  EXPECT_TRUE(car.EngineRunning());
  EXPECT_TRUE(car.Record().startEngineSucceed);
  EXPECT_FALSE(car.Record().startingEngine) << "the start request is taken";
  car.Run(c, 2.0);
  EXPECT_FALSE(car.EngineRunning());
  EXPECT_TRUE(car.Record().startEngineSucceed) << "a stall is no failed start";
  // No restart by itself while the clutch is still up.
  car.Run(c, 1.0);
  EXPECT_FALSE(car.EngineRunning());
  EXPECT_LT(car.Rpm(), car.Param().rpmThreshold);
}

TEST(EngineProtocolTest, DumpingTheClutchFromRestInFirstStalls) {
  for (const CarCase& car_case : kManualCars) {
    SCOPED_TRACE(car_case.name);
    DrivingHarness car(car_case.make());
    StartIdling(car);
    Controls c;
    c.gear = kFirst;
    c.clutch = 1.0;
    car.Run(c, 0.5);
    // The pedal goes from pressed to up within a single step, in contrast to the ramp of
    // ReleaseClutchTo; the idling engine has no throttle to carry the load.
    c.clutch = 0.0;
    car.Run(c, 3.0);
    EXPECT_FALSE(car.EngineRunning());
    EXPECT_LT(car.Rpm(), car.Param().rpmThreshold);
  }
}

TEST(EngineProtocolTest, ClutchJustBelowBitePointCreepsWithoutStalling) {
  for (const CarCase& car_case : kManualCars) {
    SCOPED_TRACE(car_case.name);
    DrivingHarness car(car_case.make());
    StartIdling(car);
    Controls c;
    const double pedal = car.Record().clutchPoint - 0.02;
    ReleaseClutchTo(car, pedal, 2.0, c);
    bool always_running = true;
    double speed_sum = 0.0;
    int samples = 0;
    for (int i = 0; i < 1500; ++i) {  // 30 s
      car.Step(c);
      // Combined over every step, so a stall followed by a restart would still fail the test.
      always_running = always_running && car.EngineRunning();
      // Steps 1250 to 1499 are the last 5 s; the mean leaves out the pull-away and smooths small
      // oscillations.
      if (i >= 1250) {
        speed_sum += car.ForwardSpeed();
        ++samples;
      }
    }
    const double creep = speed_sum / samples;
    EXPECT_TRUE(always_running);
    EXPECT_GE(creep, 0.4);
    EXPECT_LE(creep, 1.0);
    EXPECT_NEAR(car.Record().velo, creep, 0.05) << "reported speed follows the body";
  }
}

TEST(EngineProtocolTest, PressedClutchAtRestDoesNotMoveTheCar) {
  DrivingHarness car(CompactCar());
  StartIdling(car);
  Controls c;
  const double bite = car.Record().clutchPoint;
  // 0.05 above the bite point is still on the pressed side, so first gear is engaged but should
  // pass no drive.
  ReleaseClutchTo(car, bite + 0.05, 1.0, c);
  const V3 start = car.CenterOfMass();
  car.Run(c, 5.0);
  EXPECT_LT((car.CenterOfMass() - start).Length(), 0.01);
  EXPECT_TRUE(car.EngineRunning());
}

TEST(EngineProtocolTest, StopRequestStopsTheEngine) {
  DrivingHarness car(CompactCar());
  StartIdling(car);
  Controls c;
  c.clutch = 1.0;
  car.StopEngine(c);
  // The engine must be off as soon as the stop call returns, before any further run.
  EXPECT_FALSE(car.EngineRunning());
  car.Run(c, 1.0);
  EXPECT_FALSE(car.EngineRunning());
  EXPECT_EQ(car.Rpm(), 0.0f);
  // And a new start works.
  car.StartEngine();
  car.Run(c, 1.0);
  EXPECT_TRUE(car.EngineRunning());
}

TEST(EngineProtocolTest, AutomaticCranksOnlyWithoutDriveSelected) {
  struct LeverCase {
    int lever;
    bool starts;
  };
  const LeverCase cases[] = {{DRIVING_AUTO_GEAR_P, true},
                             {DRIVING_AUTO_GEAR_N, true},
                             {DRIVING_AUTO_GEAR_D, false},
                             {DRIVING_AUTO_GEAR_R, false},
                             {DRIVING_AUTO_GEAR_L, false}};
  for (const LeverCase& lever_case : cases) {
    SCOPED_TRACE(lever_case.lever);
    DrivingHarness car(CompactAutomatic());
    car.Settle();
    Controls c;
    c.lever = lever_case.lever;
    c.brake = 1.0;
    // This step puts the lever in place before the start is requested, so the request meets the
    // selected position.
    car.Step(c);
    car.StartEngine();
    car.Step(c);
    EXPECT_EQ(car.EngineRunning(), lever_case.starts);
    EXPECT_EQ(bool(car.Record().startEngineSucceed), lever_case.starts);
    // A refused start does not fire later when the lever comes back to N.
    c.lever = DRIVING_AUTO_GEAR_N;
    // Guards against a pending request: for D, R and L the engine must remain off even in N, where
    // starting is allowed, while P and N must still be running.
    car.Run(c, 0.5);
    EXPECT_EQ(car.EngineRunning(), lever_case.starts);
  }
}

TEST(EngineProtocolTest, RevLimiterCutsAtMaximumSpeed) {
  DrivingHarness car(CompactCar());
  StartIdling(car);
  Controls c;
  c.clutch = 1.0;
  c.throttle = 1.0;
  bool triggered = false;
  double peak = 0.0;
  for (int i = 0; i < 150; ++i) {
    car.Step(c);
    triggered = triggered || car.Record().revLimiterTriggered;
    peak = std::max(peak, double(car.Rpm()));
  }
  EXPECT_TRUE(triggered);
  // The limiter may overshoot a little but not run away, and the lower bound shows the engine
  // really got there: for a maximum of 6000 the peak must lie between 5700 and 6300.
  EXPECT_LT(peak, 1.05 * car.Param().maxRPM);
  EXPECT_GT(peak, 0.95 * car.Param().maxRPM);
}

}  // namespace
}  // namespace driving::rig
