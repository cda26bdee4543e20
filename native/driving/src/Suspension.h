#pragma once

#include "native/driving/src/VehicleConfig.h"

namespace driving {

/// Spring, damper and bump stop of one corner. Forces act along the wheel's up direction and
/// never pull the body down.
class Suspension {
 public:
  /// Spring and damper force, N. `compression` in m (0..travel), `velocity` in m/s positive
  /// while compressing. `corner_mass` and `step` bound the damper so it cannot reverse the
  /// motion within one explicit step.
  [[nodiscard]] static double Force(const VehicleConfig::Axle& axle, double compression, double velocity,
                                    double corner_mass, double step);
  /// Bump-stop force once the travel is used up, N; `penetration` in m beyond full travel.
  [[nodiscard]] static double BumpStop(const VehicleConfig::Axle& axle, double penetration, double velocity,
                                       double corner_mass, double step);
};

}  // namespace driving
