#pragma once

#include <vector>

#include "native/driving/driving.h"
#include "platform/core/Ref.h"

class Wheel;

/// One axle of a car: its wheels (either may be absent) and its set-up values. The axle's
/// wheel slots in axleParam follow `wheels`, left first.
struct Axle {
  engine::Ref<Wheel> leftWheel;
  engine::Ref<Wheel> rightWheel;
  /// The present wheels, left first.
  std::vector<engine::Ref<Wheel>> wheels;
  driving::AxleParam axleParam{};
};

/// The axles of a car: front and rear carry two wheels each; further axles never reach the
/// vehicle model.
struct VehicleAxles {
  Axle frontAxle;
  Axle rearAxle;
  std::vector<Axle> otherAxles;
};
