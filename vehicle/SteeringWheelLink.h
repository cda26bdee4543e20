#pragma once

#include "vehicle/HolderFollower.h"

/// The 3D steering-wheel model of a car as the car-state facade sees it.
class SteeringWheelLink : public HolderFollower {
 public:
  /// Steering-wheel angle at full steering input, degrees.
  [[nodiscard]] virtual float MaxSteeringAngle() const = 0;
};
