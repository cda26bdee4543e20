// Braking, slopes, steering and the automatic gearbox, driven through the harness at 50 Hz.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "native/driving/testing/DrivingHarness.h"

namespace driving::rig {
namespace {

// Drives a simulated car through a harness and judges the result by how the body moved: distance
// covered, forward speed, turning radius, and a few values in the record. Every test builds its
// car, lets it settle, then passes pedal, gear and lever settings in a Controls struct that keeps
// its values between calls, so a phase changes just the fields it needs. Tests that check for
// holding or rolling first run the car briefly so transients fade, and only then take the
// reference position. Limits are bands with room for tyre and resistance effects, not exact
// results.
constexpr int kNeutral = 1;
// Gears are indices, not gear numbers: 0 is reverse, 1 neutral, 2 first. So kFirst + 1 is second,
// and the index 4 expected of the automatic is third.
constexpr int kFirst = 2;
// Rise over run, not an angle: 0.10 is about 5.7 degrees and pulls the car along the slope at
// roughly 0.98 m/s^2.
constexpr double kGrade = 0.10;

// Downhill is towards -z, falling 0.1 per metre of ground. Dividing by sqrt(1.01) gives the unit
// vector (0, -0.0995, -0.995), so a dot product with a displacement reads directly as metres along
// the slope. It is tied to kGrade and does not fit a car set on another grade.
V3 Downhill() {
  return V3{0.0, -kGrade, -1.0} * (1.0 / std::sqrt(1.0 + kGrade * kGrade));
}

// Least-squares circle through points in the ground plane (x, z); returns the radius.
double FitRadius(const std::vector<V3>& points) {
  // A circle with centre (cx, cz) and radius R satisfies x^2+z^2 = 2cx x + 2cz z + (R^2 - cx^2 -
  // cz^2). That is linear in its three coefficients, so one pass collecting these sums is enough
  // and no iteration is needed.
  double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0, sxr = 0, szr = 0, sr = 0;
  for (const V3& p : points) {
    const double r = p.x * p.x + p.z * p.z;
    sx += p.x;
    sz += p.z;
    sxx += p.x * p.x;
    szz += p.z * p.z;
    sxz += p.x * p.z;
    sxr += p.x * r;
    szr += p.z * r;
    sr += r;
  }
  const double n = double(points.size());
  // Solve [sxx sxz sx; sxz szz sz; sx sz n] [a b c] = [sxr szr sr] for x^2+z^2 = a x + b z + c.
  const double m[3][4] = {{sxx, sxz, sx, sxr}, {sxz, szz, sz, szr}, {sx, sz, n, sr}};
  double a[3][4];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) a[i][j] = m[i][j];
  // Forward elimination without row swaps. The pivots stay non-zero as long as there are at least
  // three distinct points that do not lie on one line; an empty or straight path divides by zero
  // or by rounding noise, and the radius is meaningless.
  for (int k = 0; k < 3; ++k) {
    for (int i = k + 1; i < 3; ++i) {
      const double f = a[i][k] / a[k][k];
      for (int j = k; j < 4; ++j) a[i][j] -= f * a[k][j];
    }
  }
  double x[3];
  // Back substitution has to start at the last row, since each row needs the unknowns to its right
  // already solved.
  for (int k = 2; k >= 0; --k) {
    double s = a[k][3];
    for (int j = k + 1; j < 3; ++j) s -= a[k][j] * x[j];
    x[k] = s / a[k][k];
  }
  // Undo the substitution. A circle of radius 5 about (3, 4) passes through the origin and fits a
  // = 6, b = 8, c = 0; halving gives 3 and 4, and sqrt(0 + 9 + 16) returns 5.
  const double cx = 0.5 * x[0];
  const double cz = 0.5 * x[1];
  return std::sqrt(x[2] + cx * cx + cz * cz);
}

TEST(DrivingDynamicsTest, FullBrakingFromFiftyStopsInTenToSixteenMetres) {
  DrivingHarness car(CompactCar());
  car.Settle();
  Controls c;
  c.clutch = 1.0;
  // The clutch goes down before the car is set rolling, so engine drag does not add to the braking
  // being measured.
  car.Run(c, 0.2);
  car.SetRolling(50.0 / 3.6);
  const V3 start = car.CenterOfMass();
  c.brake = 1.0;
  bool abs_seen = false;
  int steps = 0;
  // The cap of 500 steps is 10 s at 50 Hz; it ends the loop even if the car does not come to rest.
  while (car.ForwardSpeed() > 0.01 && steps < 500) {
    car.Step(c);
    // Latched over the whole stop, since a look at the record afterwards could miss a flag raised
    // in an earlier step.
    abs_seen = abs_seen || car.Record().absTriggered;
    ++steps;
  }
  // From 13.9 m/s, v^2 / 2d puts the 10 to 16 m band at a mean deceleration of about 9.6 down to
  // 6.0 m/s^2.
  const double distance = (car.CenterOfMass() - start).Length();
  EXPECT_GE(distance, 10.0);
  EXPECT_LE(distance, 16.0);
  EXPECT_TRUE(abs_seen);
  // Stopped and held: no creeping off afterwards.
  const V3 stop = car.CenterOfMass();
  car.Run(c, 2.0);
  EXPECT_LT((car.CenterOfMass() - stop).Length(), 0.01);
}

TEST(DrivingDynamicsTest, SlopeInNeutralRollsBackAndHandbrakeHolds) {
  struct SlopeCase {
    const char* name;
    bool downhill_facing;
    double handbrake;
  };
  const SlopeCase cases[] = {{"uphill free", false, 0.0},
                             {"downhill free", true, 0.0},
                             {"uphill handbrake", false, 1.0},
                             {"downhill handbrake", true, 1.0}};
  for (const SlopeCase& slope : cases) {
    SCOPED_TRACE(slope.name);
    DrivingHarness car(CompactCar(), kGrade, slope.downhill_facing);
    car.Settle(2.0);
    Controls c;
    c.gear = kNeutral;
    c.handbrake = slope.handbrake;
    car.Run(c, 0.5);  // brake released, only the handbrake (if any) left
    const V3 start = car.CenterOfMass();
    car.Run(c, 5.0);
    const V3 moved = car.CenterOfMass() - start;
    if (slope.handbrake > 0.0) {
      EXPECT_LT(moved.Length(), 0.01);
      // Held by the rear wheels' standstill force along the slope; the front ones roll free.
      const EngineInout& io = car.Record();
      for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
        // Comparing two booleans checks both directions at once: wheels 2 and 3, the rear pair,
        // must carry more than 100 and wheels 0 and 1 must not.
        EXPECT_EQ(V3::From(io.wheel_inout[i].gravityForward).Length() > 100.0, i >= 2) << "wheel " << i;
      }
    } else {
      // Without resistance, 0.98 m/s^2 over 5 s gives about 12 m, so 2 m leaves ample room for
      // rolling losses.
      EXPECT_GT(moved.Dot(Downhill()), 2.0) << "rolls down the slope";
      EXPECT_EQ(car.ForwardSpeed() < 0.0, !slope.downhill_facing) << "uphill-facing car rolls backwards";
    }
  }
}

// Engine off or stalled, a gear engaged and the clutch up: the drivetrain holds the car as
// firmly as the handbrake does, up to what the standing engine can take.
TEST(DrivingDynamicsTest, ParkedInGearHoldsOnTheSlopeUpToTheEnginesLimit) {
  constexpr int kReverse = 0;
  struct ParkCase {
    const char* name;
    EngineParam (*make)();
    double grade;
    bool downhill_facing;
    int gear;
    bool stalled;  // else never started
    bool holds;
  };
  const ParkCase cases[] = {
      {"first, uphill", CompactCar, kGrade, false, kFirst, false, true},
      {"first, downhill", CompactCar, kGrade, true, kFirst, false, true},
      {"reverse, downhill", CompactCar, kGrade, true, kReverse, false, true},
      {"file car, first, uphill", CompactCarFromFile, kGrade, false, kFirst, false, true},
      {"stalled in first", CompactCar, kGrade, false, kFirst, true, true},
      {"first, 35 % slope", CompactCar, 0.35, false, kFirst, false, false},
  };
  for (const ParkCase& park : cases) {
    SCOPED_TRACE(park.name);
    DrivingHarness car(park.make(), park.grade, park.downhill_facing);
    car.Settle(2.0);
    Controls c;
    c.brake = 1.0;
    c.clutch = 1.0;
    if (park.stalled) {
      car.StartEngine();
      car.Run(c, 1.0);
      ASSERT_TRUE(car.EngineRunning());
    }
    c.gear = park.gear;
    car.Run(c, 0.5);
    // The foot brake is still on while the clutch comes up, so a running engine stalls against a
    // standing car. Both kinds of case then reach the same state, engine off and coupled, before
    // the brake is released.
    c.clutch = 0.0;
    car.Run(c, 2.0);
    ASSERT_FALSE(car.EngineRunning());
    c.brake = 0.0;
    car.Run(c, 0.5);  // the brake fades out over 0.1 s
    const V3 start = car.CenterOfMass();
    car.Run(c, 10.0);
    const double moved = (car.CenterOfMass() - start).Length();
    if (park.holds) {
      // Half a millimetre in 10 s is far tighter than the 1 cm allowed for the handbrake: it
      // rejects even a slow creep through the clutch or tyres.
      EXPECT_LT(moved, 5e-4);
      for (const WheelInout& wheel : car.Record().wheel_inout) EXPECT_LT(std::fabs(wheel.slipVelo), 1e-4f);
    } else {
      EXPECT_GT(moved, 1.0) << "beyond the engine's breakaway torque the car rolls and turns it over";
    }
  }
}

TEST(DrivingDynamicsTest, FootBrakeHoldsOnSlopeAndReleaseLetsGo) {
  DrivingHarness car(CompactCar(), kGrade);
  car.Settle(2.0);
  Controls c;
  c.brake = 0.5;
  car.Run(c, 0.5);
  const V3 start = car.CenterOfMass();
  car.Run(c, 5.0);
  EXPECT_LT((car.CenterOfMass() - start).Length(), 0.01);
  c.brake = 0.0;
  car.Run(c, 2.0);
  EXPECT_LT(car.ForwardSpeed(), -0.5);
}

TEST(DrivingDynamicsTest, FullLockAtWalkingPaceTurnsAFiveMetreCircle) {
  for (double steer : {1.0, -1.0}) {
    SCOPED_TRACE(steer);
    DrivingHarness car(CompactCar());
    car.Settle();
    car.StartEngine();
    Controls c;
    c.clutch = 1.0;
    car.Run(c, 1.0);
    c.gear = kFirst;
    c.steer = steer;
    car.Run(c, 1.0);
    // The pedal runs from 1, pressed, to 0, up. Stopping 0.1 below the bite point leaves the
    // clutch slipping, which keeps the car at walking pace without throttle.
    const double pedal = car.Record().clutchPoint - 0.1;
    for (int i = 1; i <= 100; ++i) {
      c.clutch = 1.0 + (pedal - 1.0) * i / 100.0;
      car.Step(c);
    }
    // Keeps the pull-away spiral out of the path, which would otherwise distort the fitted radius.
    car.Run(c, 15.0);
    std::vector<V3> path;
    double speed = 0.0;
    // 1500 steps are 30 s. Even at the lowest accepted speed of 0.8 m/s that is 24 m, more than
    // half of the 41 m round the widest accepted circle, enough arc for a stable fit.
    for (int i = 0; i < 1500; ++i) {
      car.Step(c);
      path.push_back(car.CenterOfMass());
      speed += car.ForwardSpeed() / 1500.0;
    }
    EXPECT_TRUE(car.EngineRunning());
    EXPECT_GT(speed, 0.8);
    EXPECT_LT(speed, 2.0);
    const double radius = FitRadius(path);
    EXPECT_GE(radius, 4.5);
    EXPECT_LE(radius, 6.5);
    // Positive steering turns right: the yaw rate about up is positive.
    EXPECT_GT(car.AngularVelocity().y * steer, 0.0);
  }
}

TEST(DrivingDynamicsTest, AutomaticLeverPositions) {
  struct LeverCase {
    int lever;
    double throttle;
    double min_speed;  // signed along the heading after 8 s
    double max_speed;
    int min_gear;  // highest gear index reached at least
  };
  const LeverCase cases[] = {
      {DRIVING_AUTO_GEAR_D, 0.0, 0.3, 2.0, kFirst},  // creeps in D at idle
      {DRIVING_AUTO_GEAR_D, 0.6, 10.0, 40.0, 4},     // pulls away and shifts up
      {DRIVING_AUTO_GEAR_L, 0.6, 5.0, 40.0, 3},      // low range: first two gears only
      {DRIVING_AUTO_GEAR_R, 0.3, -20.0, -1.0, 0},    // reverse
      {DRIVING_AUTO_GEAR_N, 0.6, -0.01, 0.01, kNeutral}, {DRIVING_AUTO_GEAR_P, 0.6, -0.01, 0.01, kNeutral},
  };
  for (const LeverCase& lever : cases) {
    SCOPED_TRACE(::testing::Message() << "lever " << lever.lever << " throttle " << lever.throttle);
    DrivingHarness car(CompactAutomatic());
    car.Settle();
    Controls c;
    c.lever = DRIVING_AUTO_GEAR_P;
    c.brake = 1.0;
    car.StartEngine();
    car.Run(c, 1.0);
    ASSERT_TRUE(car.EngineRunning());
    c.lever = lever.lever;
    // The lever moves with the brake on, and the extra second lets the gear engage before the 8 s
    // of measured driving begin.
    car.Run(c, 1.0);
    c.brake = 0.0;
    c.throttle = lever.throttle;
    int highest = car.Record().gear;
    for (int i = 0; i < 400; ++i) {
      car.Step(c);
      // Tracked every step because the gearbox may shift down again before the run ends.
      highest = std::max(highest, car.Record().gear);
    }
    EXPECT_GE(car.ForwardSpeed(), lever.min_speed);
    EXPECT_LE(car.ForwardSpeed(), lever.max_speed);
    EXPECT_GE(highest, lever.min_gear);
    if (lever.lever == DRIVING_AUTO_GEAR_L) {
      EXPECT_LE(highest, 3);
    }
    // The highest gear alone says little here, as the lower limit of 0 is met by any gear; the
    // current gear must be reverse.
    if (lever.lever == DRIVING_AUTO_GEAR_R) {
      EXPECT_EQ(car.Record().gear, 0);
    }
    EXPECT_TRUE(car.EngineRunning());
  }
}

TEST(DrivingDynamicsTest, ParkHoldsAnAutomaticOnTheSlope) {
  DrivingHarness car(CompactAutomatic(), kGrade);
  car.Settle(2.0);
  Controls c;
  c.lever = DRIVING_AUTO_GEAR_P;
  // The engine is not started, so the hold cannot come from idle torque.
  car.Run(c, 0.5);
  const V3 start = car.CenterOfMass();
  car.Run(c, 5.0);
  EXPECT_LT((car.CenterOfMass() - start).Length(), 0.01);
}

TEST(DrivingDynamicsTest, ManualPullAwayAndShiftUp) {
  DrivingHarness car(CompactCar());
  car.Settle();
  car.StartEngine();
  Controls c;
  c.clutch = 1.0;
  car.Run(c, 1.0);
  c.gear = kFirst;
  car.Run(c, 0.5);
  c.throttle = 0.3;
  for (int i = 1; i <= 75; ++i) {
    c.clutch = 1.0 - double(i) / 75.0;
    car.Step(c);
  }
  c.throttle = 0.8;
  car.Run(c, 2.0);
  ASSERT_TRUE(car.EngineRunning());
  const double in_first = car.ForwardSpeed();
  EXPECT_GT(in_first, 4.0);
  // Second gear: clutch down, shift, clutch up; the shift is flagged once.
  c.throttle = 0.0;
  // The throttle closes together with the clutch opening; left open, the unloaded engine would
  // race up during the shift.
  c.clutch = 1.0;
  car.Run(c, 0.3);
  c.gear = kFirst + 1;
  car.Step(c);
  EXPECT_TRUE(car.Record().shiftTriggered);
  car.MutableRecord().shiftTriggered = 0;  // the engine sound clears it after playing
  car.Step(c);
  EXPECT_FALSE(car.Record().shiftTriggered);
  for (int i = 1; i <= 25; ++i) {
    c.clutch = 1.0 - double(i) / 25.0;
    car.Step(c);
  }
  c.throttle = 0.8;
  car.Run(c, 3.0);
  EXPECT_TRUE(car.EngineRunning());
  EXPECT_GT(car.ForwardSpeed(), in_first + 2.0);
  // The record holds the overall ratio: second gear 1.95 times final drive 4.1, about 8.0.
  EXPECT_NEAR(car.Record().ratio, 1.95f * 4.1f, 1e-3);
}

}  // namespace
}  // namespace driving::rig
