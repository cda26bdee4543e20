/*
 * Watches the wheel angle each frame and, after a turn towards a lit indicator has come back to
 * centre, writes that side's indicator input on the lamp controller's holder.
 */
#include "vehicle/lamps/CarLightsExtend.h"

#include <cmath>

#include "platform/core/CloneMap.h"
#include "vehicle/CarController.h"
#include "vehicle/controls/SteeringWheel.h"
#include "vehicle/lamps/LightsController.h"

float CarLightsExtend::WheelAngle() const {
  const SteeringWheel* wheel = steeringWheel.Get();
  if (wheel == nullptr) return 0.0f;
  const CarController* holder = wheel->carController.Get();
  return holder == nullptr ? 0.0f : holder->steering * wheel->maxSteeringAngle;
}

void CarLightsExtend::Update() {
  LightsController* lamps = lightsController.Get();
  if (lamps == nullptr || !steeringWheel) return;
  const float wheel_angle = WheelAngle();
  const bool left = lamps->turnLeftLightsOn;
  const bool right = lamps->turnRightLightsOn;
  // Only a turn towards the lit side counts; turning the other way never arms.
  const bool towards_lit =
      (left && wheel_angle <= recoveryAngleThreshold) || (right && wheel_angle >= -recoveryAngleThreshold);
  // With the default limits, a left turn to -40 passes 35 and arms; at -5 it stays armed, and at 0
  // it fires.
  if (towards_lit && std::fabs(wheel_angle) > angle) invertTriger = true;
  if (!invertTriger || std::fabs(wheel_angle) > recoveryAngleThreshold) return;
  // Disarmed before the holder is looked up, so each arming is used once even without a holder.
  invertTriger = false;
  if (CarController* holder = lamps->carController.Get()) {
    if (left) holder->lightsInput.turnLeftLightsInput = true;
    if (right) holder->lightsInput.turnRightLightsInput = true;
  }
}

void CarLightsExtend::RemapReferences(const engine::CloneMap& map) {
  // Without remapping, a cloned car would keep watching the source car's wheel and lamps.
  map.Remap(steeringWheel);
  map.Remap(lightsController);
}
