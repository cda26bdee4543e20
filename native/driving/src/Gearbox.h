#pragma once

#include "native/driving/src/VehicleConfig.h"

namespace driving {

/// Gear selection over the ratio table: a ratio of 0 is neutral, negative ratios reverse.
/// The manual box follows the requested gear; the automatic one follows the lever and shifts
/// the forward gears by the speed they would give the engine.
class Gearbox {
 public:
  Gearbox() = default;
  explicit Gearbox(const VehicleConfig& config);

  /// Overall ratio (gear times final drive) of a gear index; 0 for neutral or a bad index.
  [[nodiscard]] double Ratio(int gear) const;
  [[nodiscard]] int Neutral() const { return neutral_; }

  /// The requested gear when it is an index of the table, else the engaged one.
  [[nodiscard]] int SelectManual(int target, int engaged) const;
  /// Gear for the lever position (DrivingAutoGear). `carrier_speed` is the differential's
  /// rad/s, `throttle` 0..1, `step` the step length; shifts are held apart in time.
  [[nodiscard]] int SelectAutomatic(int lever, int engaged, double carrier_speed, double throttle,
                                    double step);

 private:
  [[nodiscard]] bool IsForward(int gear) const { return gear >= first_ && gear <= top_; }

  double idle_speed_ = 80.0;
  double max_speed_ = 600.0;
  double final_drive_ = 1.0;
  double ratios_[DRIVING_GEAR_COUNT] = {};
  int neutral_ = 1;
  int reverse_ = -1;
  int first_ = -1;
  int top_ = -1;
  double since_shift_ = 10.0;
};

}  // namespace driving
