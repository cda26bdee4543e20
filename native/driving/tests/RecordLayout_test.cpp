// The records' byte layout is fixed by the callers; every field's offset is pinned here.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "native/driving/driving.h"
#include "native/driving/testing/DrivingHarness.h"

namespace driving {
namespace {

// Pins the binary layout of the records at compile time and then checks at run time how the C
// calls treat their contents. PIN compares one field's offset with a fixed number and names the
// type and field when the build fails, and the size checks catch growth at the end that no offset
// would show. The tests below cover null handles and records, the correction of bad parameters,
// and flag bytes other than 0 and 1. Moving, resizing or inserting a field requires the callers'
// definitions to change in step with these numbers.
#define PIN(type, field, offset) static_assert(offsetof(type, field) == (offset), #type "." #field)

PIN(WheelParam, wheel_pos, 0);
PIN(WheelParam, tirePressureEnabled, 4);
PIN(WheelParam, mass, 8);
PIN(WheelParam, width, 12);
PIN(WheelParam, radius, 16);
PIN(WheelParam, rimRadius, 20);
PIN(WheelParam, localScale, 24);
PIN(WheelParam, up, 28);
// The up vector starts at 28 and fills the last 12 bytes, giving 40. AxleParam embeds this record,
// so a change here shifts everything behind it.
static_assert(sizeof(WheelParam) == 40);

PIN(AxleParam, powered, 0);
PIN(AxleParam, maxSteeringAngle, 4);
PIN(AxleParam, antiRollBarRate, 8);
PIN(AxleParam, suspensionTravel, 12);
PIN(AxleParam, suspensionRate, 16);
PIN(AxleParam, bumpRate, 20);
PIN(AxleParam, reboundRate, 24);
PIN(AxleParam, fastBumpFactor, 28);
PIN(AxleParam, fastReboundFactor, 32);
PIN(AxleParam, brakeFrictionTorque, 36);
PIN(AxleParam, handbrakeFrictionTorque, 40);
PIN(AxleParam, forwardGripFactor, 44);
PIN(AxleParam, sidewaysGripFactor, 48);
PIN(AxleParam, camber, 52);
PIN(AxleParam, tiresPressure, 56);
PIN(AxleParam, optimalTiresPressure, 60);
PIN(AxleParam, tireType, 64);
// Two 40-byte wheels follow from here: 68 + 2 * 40 = 148, the size checked below.
PIN(AxleParam, wheels, 68);
static_assert(sizeof(AxleParam) == 148);

// The flags lie one byte apart, so widening one to a 4-byte bool would move every field after it.
PIN(EngineParam, canStall, 0);
PIN(EngineParam, automatic, 1);
PIN(EngineParam, revLimiter, 2);
PIN(EngineParam, enableForceFeedback, 3);
PIN(EngineParam, powerOnStart, 4);
PIN(EngineParam, maxPower, 8);
PIN(EngineParam, maxPowerRPM, 12);
PIN(EngineParam, maxTorque, 16);
PIN(EngineParam, maxTorqueRPM, 20);
PIN(EngineParam, minRPM, 24);
PIN(EngineParam, maxRPM, 28);
PIN(EngineParam, handbrakeThreshold, 32);
PIN(EngineParam, rpmThreshold, 36);
PIN(EngineParam, engineInertia, 40);
PIN(EngineParam, engineFrictionFactor, 44);
PIN(EngineParam, drivetrainInertia, 48);
PIN(EngineParam, differentialLock, 52);
PIN(EngineParam, frontRearBrakeBalance, 56);
PIN(EngineParam, frontRearHandBrakeBalance, 60);
PIN(EngineParam, revLimiterTime, 64);
PIN(EngineParam, fixedDeltaTime, 68);
PIN(EngineParam, finalDriveRatio, 72);
PIN(EngineParam, airDensity, 76);
PIN(EngineParam, minClutchPos, 80);
PIN(EngineParam, bodyMass, 84);
PIN(EngineParam, otherAxelCount, 88);
PIN(EngineParam, centerPos, 92);
PIN(EngineParam, controller, 104);
PIN(EngineParam, transmission, 108);
PIN(EngineParam, frontAxle, 112);
// The front axle takes 148 bytes, so the rear one starts at 112 + 148 = 260 and the other axles at
// 408.
PIN(EngineParam, rearAxle, 260);
// Room for two more axles: 408 + 2 * 148 = 704, where the gear ratios begin.
PIN(EngineParam, otherAxles, 408);
// 28 bytes remain up to 732, which is seven floats, indices 0 to 6.
PIN(EngineParam, gearRatios, 704);
static_assert(sizeof(EngineParam) == 732);

PIN(WheelInout, hitOnGround, 0);
PIN(WheelInout, findMaterial, 1);
PIN(WheelInout, rimScraping, 2);
PIN(WheelInout, tirePuncture, 3);
PIN(WheelInout, brake, 4);
PIN(WheelInout, handbrake, 8);
PIN(WheelInout, compression, 12);
PIN(WheelInout, radiusLoaded, 16);
PIN(WheelInout, lateralSlip, 20);
PIN(WheelInout, longitudinalSlip, 24);
PIN(WheelInout, angularVelocity, 28);
PIN(WheelInout, wheelTireVelo, 32);
PIN(WheelInout, hitDistance, 36);
PIN(WheelInout, slipVelo, 40);
PIN(WheelInout, bumpStopForce, 44);
PIN(WheelInout, forwardTorque, 48);
PIN(WheelInout, gripMaterial, 52);
PIN(WheelInout, rollingFriction, 56);
PIN(WheelInout, staticFriction, 60);
PIN(WheelInout, surfaceType, 64);
PIN(WheelInout, groundNormal, 68);
PIN(WheelInout, pos, 80);
// Four floats rather than three: 92 + 16 = 108.
PIN(WheelInout, rotation, 92);
PIN(WheelInout, wheelVelo, 108);
PIN(WheelInout, modelPos, 120);
PIN(WheelInout, pureRoadForce, 132);
PIN(WheelInout, finalRoadForce, 144);
PIN(WheelInout, gravityForward, 156);
PIN(WheelInout, gravitylateral, 168);
static_assert(sizeof(WheelInout) == 180);

PIN(EngineInout, startingEngine, 0);
PIN(EngineInout, stoppingEngine, 1);
PIN(EngineInout, enginePowerOn, 2);
PIN(EngineInout, enableAutoFire, 3);
PIN(EngineInout, startEngineSucceed, 4);
PIN(EngineInout, revLimiterTriggered, 5);
PIN(EngineInout, revLimiterReleased, 6);
PIN(EngineInout, sloping_state, 7);
PIN(EngineInout, shiftTriggered, 8);
PIN(EngineInout, soundPlayed, 9);
PIN(EngineInout, espTriggered, 10);
PIN(EngineInout, tcsTriggered, 11);
PIN(EngineInout, absTriggered, 12);
PIN(EngineInout, gearShifting, 13);
// Fourteen fields start one byte apart at 0 to 13, and the 4-byte fields begin at the next
// multiple of four, which is 16.
PIN(EngineInout, auto_gear, 16);
PIN(EngineInout, gear, 20);
PIN(EngineInout, targetGear, 24);
PIN(EngineInout, constraints, 28);
PIN(EngineInout, deviceType, 32);
PIN(EngineInout, idlethrottle, 36);
PIN(EngineInout, unscaledTime, 40);
PIN(EngineInout, time, 44);
PIN(EngineInout, deltaTime, 48);
PIN(EngineInout, rpm, 52);
PIN(EngineInout, ratio, 56);
PIN(EngineInout, velo, 60);
PIN(EngineInout, wheelTireVelo, 64);
PIN(EngineInout, clutchPoint, 68);
PIN(EngineInout, clutchPos, 72);
PIN(EngineInout, steerInput, 76);
PIN(EngineInout, clutchInput, 80);
PIN(EngineInout, brakeInput, 84);
PIN(EngineInout, handbrake, 88);
PIN(EngineInout, throttleInput, 92);
PIN(EngineInout, dragForce, 96);
PIN(EngineInout, differentialSpeed, 100);
PIN(EngineInout, local_euler, 104);
PIN(EngineInout, position, 116);
PIN(EngineInout, velocity, 128);
PIN(EngineInout, rotation, 140);
// Four wheels of 180 bytes end the record: 156 + 4 * 180 = 876. Any change in WheelInout's size
// therefore also changes this record's size.
PIN(EngineInout, wheel_inout, 156);
static_assert(sizeof(EngineInout) == 876);

// The offsets above rest on these three sizes, so a changed basic type is reported here by itself.
static_assert(sizeof(DrivingBool) == 1 && sizeof(DrivingVector3) == 12 && sizeof(DrivingQuaternion) == 16);

#undef PIN

TEST(RecordLayoutTest, CallsWithBadHandlesOrRecordsDoNothing) {
  EngineParam param = rig::CompactCar();
  EngineInout io{};
  // Setup returns nothing that could be checked; getting past this call without a crash is the
  // test.
  SetupVehicle(nullptr, &param);
  EXPECT_EQ(UpdateVehicle(nullptr, &io), 0);
  EXPECT_EQ(DestroyVehicle(nullptr), 0);

  void* handle = InstantiateVehicle();
  ASSERT_NE(handle, nullptr);
  // A null parameter record must not count as a setup, which the refused step further down
  // confirms.
  SetupVehicle(handle, nullptr);
  // Never set up: the step does not run and the record stays as it was.
  io.rpm = 1234.0f;
  io.velocity = {1.0f, 2.0f, 3.0f};
  EngineInout before = io;
  EXPECT_EQ(UpdateVehicle(handle, &io), 0);
  // Comparing the raw bytes covers every field at once, the wheels included, so a partial write
  // before the refusal would be noticed.
  EXPECT_EQ(std::memcmp(&before, &io, sizeof io), 0);
  SetupVehicle(handle, &param);
  // Even on a vehicle that is set up, a null record gives 0; the next call shows that 1 means the
  // step ran.
  EXPECT_EQ(UpdateVehicle(handle, nullptr), 0);
  EXPECT_EQ(UpdateVehicle(handle, &io), 1);
  // Destroying ends the handle's life, so it comes last and the handle is not used again.
  EXPECT_EQ(DestroyVehicle(handle), 1);
}

TEST(RecordLayoutTest, SetupWritesBackTheValuesTheCallerReads) {
  EngineParam param = rig::CompactCar();
  param.fixedDeltaTime = 0.0f;    // unset
  param.finalDriveRatio = -2.0f;  // absurd
  // The last of the seven ratios, so a clean-up loop that stops one short would leave the NaN
  // behind.
  param.gearRatios[6] = std::numeric_limits<float>::quiet_NaN();
  param.automatic = 7;  // any non-zero byte is true
  void* handle = InstantiateVehicle();
  SetupVehicle(handle, &param);
  // Setup replaces unusable values in the caller's own record instead of rejecting it: a step time
  // of 0 becomes 0.02 s, the 50 Hz step.
  EXPECT_FLOAT_EQ(param.fixedDeltaTime, 0.02f);
  EXPECT_FLOAT_EQ(param.finalDriveRatio, 1.0f);
  EXPECT_EQ(param.gearRatios[6], 0.0f);
  // A valid ratio has to come through unchanged; only the bad entries are replaced.
  EXPECT_FLOAT_EQ(param.gearRatios[2], 3.55f);
  EXPECT_EQ(param.automatic, 1);
  DestroyVehicle(handle);
}

TEST(RecordLayoutTest, BooleansReadAsNonZeroAndComeBackAsZeroOrOne) {
  rig::DrivingHarness car(rig::CompactCar());
  car.Settle();
  // A start request whose flag byte is 0x80 still starts the engine; flags come back 0/1.
  car.StartEngine();
  // Written after StartEngine so that it overrides the ordinary request. 0x80 has its lowest bit
  // clear, so a test for == 1 or for bit 0 would miss it.
  car.MutableRecord().startingEngine = 0x80;
  car.MutableRecord().enginePowerOn = 0x02;
  // The hook alters the record on its way into the step. It keeps a zero as zero, so only a real
  // ground contact is turned into the odd value 0x40.
  car.SetTamper(
      [](EngineInout& io) { io.wheel_inout[0].hitOnGround = io.wheel_inout[0].hitOnGround ? 0x40 : 0; });
  rig::Controls c;
  c.clutch = 1.0;
  car.Step(c);
  const EngineInout& io = car.Record();
  EXPECT_EQ(io.enginePowerOn, 1);
  EXPECT_EQ(io.startEngineSucceed, 1);
  // The same byte went in as 0x40, so reading 1 shows that the step writes the flag back in normal
  // form.
  EXPECT_EQ(io.wheel_inout[0].hitOnGround, 1);
  EXPECT_GT(io.wheel_inout[0].compression, 0.0f) << "the wheel counted as on the ground";
}

}  // namespace
}  // namespace driving
