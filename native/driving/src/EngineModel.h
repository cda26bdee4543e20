#pragma once

#include "native/driving/src/VehicleConfig.h"

namespace driving {

/// Torque characteristics of a combustion engine; speeds in rad/s, torques in N m.
class EngineModel {
 public:
  EngineModel() = default;
  explicit EngineModel(const VehicleConfig& config);

  /// Combustion torque at `throttle` (0..1): the rated curve is the net torque at full
  /// throttle, so friction is added back. Zero above the fuel-cut speed, and (for an engine
  /// that can stall) at speeds too low for it to keep itself running.
  [[nodiscard]] double CombustionTorque(double speed, double throttle) const;
  /// Net torque at full throttle: the rated curve, without the fade at low speed.
  [[nodiscard]] double RatedTorque(double speed) const;
  /// Magnitude of the internal friction (pumping, compression) torque; also acts when off.
  [[nodiscard]] double FrictionTorque(double speed) const;
  /// Magnitude of the extra torque a standing engine needs to be turned over (the charge of
  /// the cylinder nearest its top dead centre); gone once the crank turns, since the charge
  /// gives its work back. What holds a car parked in gear beyond the friction alone.
  [[nodiscard]] double BreakawayTorque(double speed) const;
  /// Throttle the idle governor asks for at `speed`: exactly balances friction at idle and
  /// rises to full throttle a little below it; its gain is bounded by the step length `step`
  /// so the explicit update stays stable.
  [[nodiscard]] double GovernorThrottle(double speed, double step) const;

 private:
  double idle_speed_ = 80.0;
  double max_speed_ = 600.0;
  double max_torque_ = 140.0;
  double max_torque_speed_ = 400.0;
  double power_torque_ = 120.0;
  double power_speed_ = 600.0;
  double friction_factor_ = 0.25;
  double inertia_ = 0.15;
  bool fades_ = true;
};

}  // namespace driving
