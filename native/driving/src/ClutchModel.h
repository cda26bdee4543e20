#pragma once

#include "native/driving/src/VehicleConfig.h"

namespace driving {

/// Dry clutch between engine and gearbox. A partly engaged clutch transmits torque that grows
/// with its slip speed up to its capacity (the positive friction gradient real facings are
/// made with); that is what lets the car creep steadily on the bite point. Fully engaged, it
/// locks up to its full capacity.
class ClutchModel {
 public:
  struct Engagement {
    double capacity = 0.0;    ///< N m the clutch can transmit at this engagement
    double slip_speed = 1.0;  ///< rad/s of slip at which the capacity is reached
  };

  ClutchModel() = default;
  explicit ClutchModel(const VehicleConfig& config);

  /// Manual clutch from the pedal (0 released .. 1 pressed) and the bite point (the pedal
  /// input where it starts to transmit).
  [[nodiscard]] Engagement FromPedal(double pedal, double bite_point) const;
  /// Clutch at engagement 0 (open) .. 1 (closed), as the automatic gearbox drives it.
  [[nodiscard]] Engagement FromEngagement(double engagement) const;
  /// Engagement the automatic gearbox chooses: its creep engagement at idle, closing as the
  /// engine speeds up; a pressed pedal opens it.
  [[nodiscard]] double AutomaticEngagement(double engine_speed, double pedal) const;

 private:
  double capacity_ = 245.0;
  double bite_torque_ = 8.4;
  double idle_speed_ = 80.0;
  double min_engagement_ = 0.0;
};

}  // namespace driving
