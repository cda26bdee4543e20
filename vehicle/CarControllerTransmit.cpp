/*
 * Keeps inputs set by code until the car reads them: TransmitCarInput stores the values in the
 * axis fields, and GetInput hands the same values out on each read until the next transmit.
 */
#include "vehicle/CarControllerTransmit.h"

#include "platform/math/Mathf.h"
#include "vehicle/CarStateInfo.h"

engine::Ref<CarControllerTransmit> CarControllerTransmit::instance;

void CarControllerTransmit::Awake() {
  // A later holder does not replace a first one that is still set.
  if (!instance) instance = this;
}

void CarControllerTransmit::TransmitCarInput(float throttle_value, float brake_value, float steer,
                                             bool handbrake, float clutch_value, int target_gear) {
  throttleAxis = engine::Mathf::Clamp01(throttle_value);
  brakeAxis = engine::Mathf::Clamp01(brake_value);
  steerAxis = steer;
  handbrakeAxis = handbrake;
  clutchAxis = engine::Mathf::Clamp01(clutch_value);
  targetGearAxis = target_gear;
}

void CarControllerTransmit::RegainAxisInput() {
  if (CarStateInfo* facade = CarStateInfo::Instance.Get()) facade->StateCarUNLock(false);
}

void CarControllerTransmit::GetInput(Input& input, int& target_gear) {
  input.throttle = throttleAxis;
  input.brake = brakeAxis;
  input.steer = steerAxis;
  input.handbrake = 0.0f;
  input.clutch = clutchAxis;
  input.engine_key = false;
  input.horn = false;
  input.wiper_level = 0;
  target_gear = targetGearAxis;
  // Steering from -0.1 to 0.1 sets neither lamp input: 0.05 leaves both off, -0.2 sets the left
  // one and 0.3 the right one.
  lightsInput.turnLeftLightsInput = steerAxis < -0.1f;
  lightsInput.turnRightLightsInput = !lightsInput.turnLeftLightsInput && steerAxis > 0.1f;
}
