#pragma once

namespace driving {

/// Slip characteristics of a tyre. Forces grow linearly with slip (stiffness proportional to
/// the load) up to the grip limit; sliding fast lowers the grip a little.
class TyreModel {
 public:
  /// N of longitudinal force per m/s of slip velocity, at rolling speed `speed` (m/s).
  [[nodiscard]] static double LongitudinalStiffness(double load, double speed);
  /// N of lateral force per m/s of lateral velocity, at rolling speed `speed` (m/s).
  [[nodiscard]] static double LateralStiffness(double load, double speed);
  /// Multiplier of the peak grip while the contact slides at `slip_speed` (m/s).
  [[nodiscard]] static double SlideFactor(double slip_speed);
};

}  // namespace driving
