#include "native/driving/src/EngineModel.h"

#include <algorithm>
#include <cmath>

#include "native/driving/src/Numeric.h"

namespace driving {
namespace {
// Torque at idle relative to the peak; typical of a small naturally aspirated engine.
constexpr double kIdleTorqueShare = 0.7;
// Below these fractions of idle speed combustion fades out: the engine cannot pull itself
// back up, which is what makes a clutch dumped at idle stall it.
constexpr double kFadeStart = 0.62;
constexpr double kFadeEnd = 0.95;
// Fuel is cut over this fraction above the maximum speed.
constexpr double kFuelCutBand = 0.03;
// The governor reaches full throttle this fraction below idle...
constexpr double kGovernorBand = 0.08;
// ...unless that gain would make the explicit update ring: gain * step / inertia <= this.
constexpr double kGovernorMaxGain = 0.5;
// Breakaway torque of a standing engine relative to its peak, and the crank speed (rad/s,
// about 20 rpm) by which turning over has evened it out.
constexpr double kBreakawayShare = 0.25;
constexpr double kBreakawayFadeSpeed = 2.0;
}  // namespace

EngineModel::EngineModel(const VehicleConfig& config)
    : idle_speed_(config.idle_speed),
      max_speed_(config.max_speed),
      max_torque_(config.max_torque),
      max_torque_speed_(config.max_torque_speed),
      power_torque_(config.power_torque),
      power_speed_(config.power_speed),
      friction_factor_(config.friction_factor),
      inertia_(config.engine_inertia),
      fades_(config.can_stall) {}

double EngineModel::RatedTorque(double speed) const {
  if (speed <= 0.0) return 0.0;
  const double idle_torque = kIdleTorqueShare * max_torque_;
  double torque;
  if (speed <= idle_speed_) {
    torque = idle_torque;
  } else if (speed <= max_torque_speed_) {
    torque = idle_torque + (max_torque_ - idle_torque) * SmoothStep(idle_speed_, max_torque_speed_, speed);
  } else if (speed <= power_speed_) {
    const double t = (speed - max_torque_speed_) / std::max(power_speed_ - max_torque_speed_, 1e-6);
    torque = max_torque_ + (power_torque_ - max_torque_) * t;
  } else {
    // Past peak power the torque falls off towards the maximum speed.
    const double t = std::clamp((speed - power_speed_) / std::max(max_speed_ - power_speed_, 1e-6), 0.0, 1.0);
    torque = power_torque_ * (1.0 - 0.2 * t);
  }
  return torque;
}

double EngineModel::CombustionTorque(double speed, double throttle) const {
  if (speed <= 0.0) return 0.0;
  const double t = std::clamp(throttle, 0.0, 1.0);
  // The throttle plate opens the torque progressively: half pedal gives three quarters.
  const double opening = 1.0 - (1.0 - t) * (1.0 - t);
  const double fade = fades_ ? SmoothStep(kFadeStart * idle_speed_, kFadeEnd * idle_speed_, speed) : 1.0;
  const double cut = 1.0 - SmoothStep(max_speed_, max_speed_ * (1.0 + kFuelCutBand), speed);
  return opening * (RatedTorque(speed) + FrictionTorque(speed)) * fade * cut;
}

double EngineModel::FrictionTorque(double speed) const {
  const double relative = std::min(std::fabs(speed) / max_speed_, 1.5);
  return friction_factor_ * max_torque_ * (0.4 + 0.6 * relative);
}

double EngineModel::BreakawayTorque(double speed) const {
  return kBreakawayShare * max_torque_ * (1.0 - SmoothStep(0.0, kBreakawayFadeSpeed, std::fabs(speed)));
}

double EngineModel::GovernorThrottle(double speed, double step) const {
  const double full_at_idle = CombustionTorque(idle_speed_, 1.0);
  if (full_at_idle <= 0.0) return 0.0;
  // Throttle whose torque exactly balances friction at idle (inverting the plate opening).
  const double opening = std::min(FrictionTorque(idle_speed_) / full_at_idle, 1.0);
  const double balance = 1.0 - std::sqrt(1.0 - opening);
  // Near idle the opening grows at twice the throttle's rate at most; bound the gain on that.
  const double min_band = 2.0 * full_at_idle * step / (kGovernorMaxGain * inertia_);
  const double band = std::max(kGovernorBand * idle_speed_, min_band);
  return std::clamp(balance + (idle_speed_ - speed) / band, 0.0, 1.0);
}

}  // namespace driving
