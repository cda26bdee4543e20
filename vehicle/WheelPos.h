#pragma once

#include "native/driving/driving.h"

/// Where a wheel sits on the car; the values are those of the native wheel record.
enum class WheelPos : int { FRONT_LEFT = 0, FRONT_RIGHT = 1, REAR_LEFT = 2, REAR_RIGHT = 3 };

static_assert(static_cast<int>(WheelPos::FRONT_LEFT) == driving::DRIVING_WHEEL_FRONT_LEFT);
static_assert(static_cast<int>(WheelPos::FRONT_RIGHT) == driving::DRIVING_WHEEL_FRONT_RIGHT);
static_assert(static_cast<int>(WheelPos::REAR_LEFT) == driving::DRIVING_WHEEL_REAR_LEFT);
static_assert(static_cast<int>(WheelPos::REAR_RIGHT) == driving::DRIVING_WHEEL_REAR_RIGHT);
