#pragma once

namespace driving {

/// Slip characteristics of a tyre. Forces grow linearly with slip (stiffness proportional to
/// the load) up to the grip limit; sliding fast lowers the grip a little.
class TyreModel {
 public:
  /// N of longitudinal force per m/s of slip velocity, at rolling speed `speed` (m/s), as the
  /// slip ratio reports it (with its floor of reference speed).
  [[nodiscard]] static double LongitudinalStiffness(double load, double speed);
  /// m/s of longitudinal slip velocity per N of force at rolling speed `speed` (m/s). The
  /// slip ratio grows with the force, so the slip velocity vanishes with the rolling speed:
  /// a tyre that does not roll sticks (static friction) until the grip limit.
  [[nodiscard]] static double LongitudinalCompliance(double load, double speed);
  /// N of lateral force per m/s of lateral velocity, at rolling speed `speed` (m/s).
  [[nodiscard]] static double LateralStiffness(double load, double speed);
  /// Multiplier of the peak grip while the contact slides at `slip_speed` (m/s).
  [[nodiscard]] static double SlideFactor(double slip_speed);
};

}  // namespace driving
