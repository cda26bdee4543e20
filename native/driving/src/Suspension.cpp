#include "native/driving/src/Suspension.h"

#include <algorithm>
#include <cmath>

namespace driving {
namespace {
// Damper speed above which the fast factor applies to the slope.
constexpr double kDamperKnee = 0.2;
// The bump stop is this much stiffer than the spring.
constexpr double kBumpStopStiffness = 10.0;

double Damper(double rate, double fast_factor, double velocity) {
  const double speed = std::fabs(velocity);
  const double force =
      speed <= kDamperKnee ? rate * speed : rate * (kDamperKnee + fast_factor * (speed - kDamperKnee));
  return std::copysign(force, velocity);
}
}  // namespace

double Suspension::Force(const VehicleConfig::Axle& axle, double compression, double velocity,
                         double corner_mass, double step) {
  const double spring = axle.spring_rate * std::clamp(compression, 0.0, axle.travel);
  double damper = velocity > 0.0 ? Damper(axle.bump_rate, axle.fast_bump_factor, velocity)
                                 : Damper(axle.rebound_rate, axle.fast_rebound_factor, velocity);
  const double bound = corner_mass * std::fabs(velocity) / step;
  damper = std::clamp(damper, -bound, bound);
  return std::max(spring + damper, 0.0);
}

double Suspension::BumpStop(const VehicleConfig::Axle& axle, double penetration, double velocity,
                            double corner_mass, double step) {
  if (penetration <= 0.0) return 0.0;
  const double stiffness = kBumpStopStiffness * axle.spring_rate;
  const double damping = 2.0 * std::sqrt(stiffness * corner_mass);
  double force = stiffness * penetration + damping * velocity;
  // Never more than what stops the penetration within one step.
  force = std::min(force, corner_mass * (penetration / step + std::max(velocity, 0.0)) / step);
  return std::max(force, 0.0);
}

}  // namespace driving
