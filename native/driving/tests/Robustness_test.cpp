// Long runs, hostile input and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "native/driving/testing/DrivingHarness.h"
#include "native/driving/testing/MixedDriving.h"

namespace driving::rig {
namespace {

// Runs the car for minutes on the MixedDriving script, feeds it damaged records, and compares two
// identical runs bit for bit. FirstBadFloat and BodyIsSane are the common yardstick: one looks for
// NaN or infinity in the record, the other for a body that has flown off or is spinning wildly.
// They are checked after every step of the long and the hostile runs, so a failure names the step
// where trouble began and not a later consequence.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// First non-finite float of the record (by byte offset), or -1.
int FirstBadFloat(const EngineInout& io) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&io);
  // Walks a half-open byte range in 4-byte strides. Copying through memcpy reads each float
  // without breaking the aliasing rules.
  const auto scan = [&](size_t begin, size_t end) {
    for (size_t offset = begin; offset + 4 <= end; offset += 4) {
      float value;
      std::memcpy(&value, bytes + offset, sizeof value);
      if (!std::isfinite(value)) return int(offset);
    }
    return -1;
  };
  // The scan begins at idlethrottle because the flags and gear integers before it are not floats:
  // an integer -1 has the bits 0xFFFFFFFF, which read as a NaN.
  if (int bad = scan(offsetof(EngineInout, idlethrottle), offsetof(EngineInout, wheel_inout)); bad >= 0)
    return bad;
  for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
    // Wheel 2 starts at 156 + 2 * 180 = 516, so a bad brake value there is returned as 520, its
    // offset in the whole record.
    const size_t base = offsetof(EngineInout, wheel_inout) + i * sizeof(WheelInout);
    // Each wheel is scanned in two parts to step over surfaceType, an integer that one of the
    // hostile cases sets to -1.
    if (int bad = scan(base + offsetof(WheelInout, brake), base + offsetof(WheelInout, surfaceType));
        bad >= 0)
      return bad;
    if (int bad = scan(base + offsetof(WheelInout, groundNormal), base + sizeof(WheelInout)); bad >= 0)
      return bad;
  }
  return -1;
}

bool BodyIsSane(const DrivingHarness& car) {
  const V3 v = car.Velocity();
  const V3 p = car.CenterOfMass();
  // One sum is enough for the position, since a NaN or infinity in any term makes it non-finite. A
  // NaN velocity or spin fails too, because comparing NaN with < is false.
  return std::isfinite(p.x + p.y + p.z) && v.Length() < 60.0 && car.AngularVelocity().Length() < 20.0;
}

TEST(RobustnessTest, TenMinutesOfMixedDrivingStayValid) {
  DrivingHarness car(CompactCar(), 0.05);  // a gentle slope: gravity in every manoeuvre
  car.Settle();
  MixedDriving script;
  int stalls = 0;
  bool was_running = false;
  double distance = 0.0;
  double top_speed = 0.0;
  V3 last = car.CenterOfMass();
  // 600 s are 30000 steps, or six lessons of the script.
  const int steps = int(600.0 / DrivingHarness::kStep);
  for (int i = 0; i < steps; ++i) {
    script.Step(car);
    ASSERT_EQ(car.LastResult(), 1);
    ASSERT_EQ(FirstBadFloat(car.Record()), -1) << "at step " << i;
    ASSERT_TRUE(BodyIsSane(car)) << "at step " << i;
    ASSERT_LE(car.Rpm(), 1.1f * car.Param().maxRPM);
    ASSERT_GE(car.Rpm(), 0.0f);
    // A stall is a running engine found off one step later without a stop request; the script's
    // own switch-off is not meant to count.
    if (was_running && !car.EngineRunning() && !car.Record().stoppingEngine) ++stalls;
    was_running = car.EngineRunning();
    distance += (car.CenterOfMass() - last).Length();
    last = car.CenterOfMass();
    top_speed = std::max(top_speed, car.ForwardSpeed());
  }
  // Lessons are numbered from 0 and the odd ones dump the clutch, so 1, 3 and 5 supply the three
  // stalls.
  EXPECT_GE(stalls, 3) << "the dumped clutch stalls in every other lesson";
  EXPECT_GT(distance, 500.0);
  EXPECT_GT(top_speed, 10.0);
  // Upright and on its wheels at the end.
  EXPECT_GT(car.Rotation().Rotate({0.0, 1.0, 0.0}).y, 0.9);
}

TEST(RobustnessTest, HostileInputGivesFiniteOutputAndTheCarRecovers) {
  struct Tamper {
    std::string name;
    std::function<void(EngineInout&)> apply;
  };
  const std::vector<Tamper> cases = {
      {"velocity NaN", [](EngineInout& io) { io.velocity.x = kNaN; }},
      {"velocity huge", [](EngineInout& io) { io.velocity.z = 1e30f; }},
      {"position infinite", [](EngineInout& io) { io.position.y = kInf; }},
      {"rotation zero",
       [](EngineInout& io) {
         // A zero quaternion has no length to divide by, so plain normalising would turn it into
         // NaN.
         io.rotation = {0, 0, 0, 0};
       }},
      {"rotation NaN", [](EngineInout& io) { io.rotation.w = kNaN; }},
      {"rpm NaN", [](EngineInout& io) { io.rpm = kNaN; }},
      {"rpm negative huge", [](EngineInout& io) { io.rpm = -1e9f; }},
      {"delta time NaN", [](EngineInout& io) { io.deltaTime = kNaN; }},
      {"delta time huge", [](EngineInout& io) { io.deltaTime = 1e6f; }},
      {"delta time negative", [](EngineInout& io) { io.deltaTime = -1.0f; }},
      {"pedals NaN",
       [](EngineInout& io) { io.throttleInput = io.brakeInput = io.clutchInput = io.steerInput = kNaN; }},
      {"pedals out of range",
       [](EngineInout& io) {
         io.throttleInput = 50.0f;
         io.brakeInput = -3.0f;
         io.steerInput = 9.0f;
       }},
      {"bite point NaN", [](EngineInout& io) { io.clutchPoint = kNaN; }},
      {"gear out of range",
       [](EngineInout& io) {
         io.targetGear = 42;
         io.gear = -7;
         io.auto_gear = 99;
       }},
      {"wheel spin infinite", [](EngineInout& io) { io.wheel_inout[1].angularVelocity = -kInf; }},
      {"hit distance NaN", [](EngineInout& io) { io.wheel_inout[0].hitDistance = kNaN; }},
      {"hit distance negative", [](EngineInout& io) { io.wheel_inout[2].hitDistance = -5.0f; }},
      {"ground normal zero",
       [](EngineInout& io) {
         // Finite, yet it has no direction; normalising it unguarded would divide by zero.
         io.wheel_inout[3].groundNormal = {0, 0, 0};
       }},
      {"wheel pose NaN",
       [](EngineInout& io) {
         io.wheel_inout[0].pos.x = kNaN;
         io.wheel_inout[0].rotation.y = kNaN;
       }},
      {"wheel velocity infinite", [](EngineInout& io) { io.wheel_inout[1].wheelVelo.y = kInf; }},
      {"surface garbage",
       [](EngineInout& io) {
         io.wheel_inout[0].gripMaterial = -5.0f;
         io.wheel_inout[1].rollingFriction = kNaN;
         io.wheel_inout[2].staticFriction = 1e20f;
         io.wheel_inout[3].surfaceType = -1;
       }},
  };
  for (const Tamper& tamper : cases) {
    SCOPED_TRACE(tamper.name);
    DrivingHarness car(CompactCar());
    car.Settle();
    car.StartEngine();
    Controls c;
    c.clutch = 1.0;
    car.Run(c, 1.0);
    c.gear = 2;
    car.Run(c, 0.5);
    // A slipping clutch in first keeps torque flowing and the car moving, so the damaged values
    // meet a working drivetrain and not an idle one.
    c.clutch = car.Record().clutchPoint - 0.1;
    car.Run(c, 3.0);
    car.SetTamper(tamper.apply);
    // The hook stays set for all ten steps, 0.2 s of repeated bad input.
    for (int i = 0; i < 10; ++i) {
      car.Step(c);
      ASSERT_EQ(FirstBadFloat(car.Record()), -1) << "step " << i;
      ASSERT_TRUE(BodyIsSane(car)) << "step " << i;
    }
    car.SetTamper(nullptr);
    c.clutch = 1.0;
    c.brake = 1.0;
    // Three seconds of intact input show whether anything bad was kept inside the vehicle: a
    // stored NaN would outlast the tampering and the car would not brake to rest.
    car.Run(c, 3.0);
    EXPECT_TRUE(BodyIsSane(car));
    EXPECT_NEAR(car.ForwardSpeed(), 0.0, 0.05) << "brakes still stop it";
  }
}

TEST(RobustnessTest, TwoRunsAreBitIdentical) {
  DrivingHarness a(CompactCar(), 0.05);
  DrivingHarness b(CompactCar(), 0.05);
  MixedDriving script_a;
  MixedDriving script_b;
  for (int i = 0; i < int(120.0 / DrivingHarness::kStep); ++i) {
    // The two cars are stepped in turn, so state shared between vehicles would also make them
    // drift apart.
    script_a.Step(a);
    script_b.Step(b);
    // Bytes are compared, not values, so even 0.0 against -0.0 counts as a difference. The 6000
    // steps cover one whole lesson and the first 20 s of the next.
    ASSERT_EQ(std::memcmp(&a.Record(), &b.Record(), sizeof(EngineInout)), 0) << "step " << i;
  }
  const V3 pa = a.CenterOfMass();
  const V3 pb = b.CenterOfMass();
  EXPECT_EQ(std::memcmp(&pa, &pb, sizeof pa), 0);
}

}  // namespace
}  // namespace driving::rig
