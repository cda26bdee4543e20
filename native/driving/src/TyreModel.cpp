#include "native/driving/src/TyreModel.h"

#include <algorithm>
#include <cmath>

namespace driving {
namespace {
// Slip stiffness per newton of load: longitudinal per unit slip ratio, lateral per radian.
constexpr double kLongitudinalStiffness = 14.0;
constexpr double kLateralStiffness = 10.0;
// Below this rolling speed slip ratio and slip angle lose meaning; the tyre is then treated
// as stiff, which is what holds a standing car without creep.
constexpr double kReferenceSpeed = 0.5;
}  // namespace

double TyreModel::LongitudinalStiffness(double load, double speed) {
  return kLongitudinalStiffness * std::max(load, 0.0) / std::max(std::fabs(speed), kReferenceSpeed);
}

double TyreModel::LateralStiffness(double load, double speed) {
  return kLateralStiffness * std::max(load, 0.0) / std::max(std::fabs(speed), kReferenceSpeed);
}

double TyreModel::SlideFactor(double slip_speed) {
  return 1.0 - 0.15 * std::clamp((std::fabs(slip_speed) - 0.5) / 5.0, 0.0, 1.0);
}

}  // namespace driving
