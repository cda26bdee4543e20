#pragma once

#include "vehicle/CarController.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/LightsInput.h"

/// Where the light controls write: the lamp inputs of the input holder bound to the
/// car-state facade.
class PlayerLampInputs {
 public:
  PlayerLampInputs() = delete;

  /// The bound holder's lamp inputs; null without a facade or a bound holder.
  [[nodiscard]] static LightsInput* Get() {
    CarStateInfo* facade = CarStateInfo::Instance.Get();
    CarController* holder = facade != nullptr ? facade->carController.Get() : nullptr;
    return holder != nullptr ? &holder->lightsInput : nullptr;
  }

  /// Sets both indicator inputs (nothing without a bound holder).
  static void SetIndicators(bool left, bool right) {
    if (LightsInput* inputs = Get()) {
      inputs->turnLeftLightsInput = left;
      inputs->turnRightLightsInput = right;
    }
  }
};
