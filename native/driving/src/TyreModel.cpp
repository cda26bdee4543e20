#include "native/driving/src/TyreModel.h"

#include <algorithm>
#include <cmath>

namespace driving {
namespace {
// Slip stiffness per newton of load: longitudinal per unit slip ratio, lateral per radian.
constexpr double kLongitudinalStiffness = 14.0;
constexpr double kLateralStiffness = 10.0;
// Below this rolling speed slip ratio and slip angle lose meaning as reported figures, and
// the lateral tyre is treated as stiff (the bridge's standstill force holds it across a slope).
constexpr double kReferenceSpeed = 0.5;
// Loads below this are a wheel barely touching; keeps the compliance finite.
constexpr double kMinLoad = 1.0;
}  // namespace

double TyreModel::LongitudinalStiffness(double load, double speed) {
  return kLongitudinalStiffness * std::max(load, 0.0) / std::max(std::fabs(speed), kReferenceSpeed);
}

double TyreModel::LongitudinalCompliance(double load, double speed) {
  // Above the reference speed this is exactly 1 / LongitudinalStiffness. Below it a floor
  // would leave a standing car a slip velocity under any held force: a car held by its
  // drivetrain alone would slide down a slope over its tyres.
  return std::fabs(speed) / (kLongitudinalStiffness * std::max(load, kMinLoad));
}

double TyreModel::LateralStiffness(double load, double speed) {
  return kLateralStiffness * std::max(load, 0.0) / std::max(std::fabs(speed), kReferenceSpeed);
}

double TyreModel::SlideFactor(double slip_speed) {
  return 1.0 - 0.15 * std::clamp((std::fabs(slip_speed) - 0.5) / 5.0, 0.0, 1.0);
}

}  // namespace driving
