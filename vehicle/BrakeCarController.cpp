/*
 * Fills the input record with fixed braking values on each request and passes through only the
 * stored steering.
 */
#include "vehicle/BrakeCarController.h"

void BrakeCarController::GetInput(Input& input, int& target_gear) {
  input.throttle = -1.0f;
  input.brake = 1.0f;
  input.steer = steeringInput;
  input.handbrake = 1.0f;
  input.clutch = -1.0f;
  input.engine_key = false;
  input.horn = false;
  input.wiper_level = 0;
  target_gear = 1;
}
