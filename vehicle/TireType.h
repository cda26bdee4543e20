#pragma once

#include "native/driving/driving.h"

/// Tyre model of an axle; the values are those of the native axle record, and the names are
/// the ones the per-car parameter file spells.
enum class TireType : int {
  competition_front = 0,
  competition_rear = 1,
  supersport_front = 2,
  supersport_rear = 3,
  sport_front = 4,
  sport_rear = 5,
  touring_front = 6,
  touring_rear = 7,
  offroad_front = 8,
  offroad_rear = 9,
  truck_front = 10,
  truck_rear = 11,
};

static_assert(static_cast<int>(TireType::competition_front) == driving::DRIVING_TIRE_COMPETITION_FRONT);
static_assert(static_cast<int>(TireType::sport_front) == driving::DRIVING_TIRE_SPORT_FRONT);
static_assert(static_cast<int>(TireType::touring_front) == driving::DRIVING_TIRE_TOURING_FRONT);
static_assert(static_cast<int>(TireType::truck_rear) == driving::DRIVING_TIRE_TRUCK_REAR);
