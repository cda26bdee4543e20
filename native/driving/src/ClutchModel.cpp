#include "native/driving/src/ClutchModel.h"

#include <algorithm>

#include "native/driving/src/Numeric.h"

namespace driving {
namespace {
// Torque at the bite point as a share of the engine's peak: enough to move the car off.
constexpr double kBiteTorqueShare = 0.06;
// Pedal travel past the bite point over which the bite torque sets in.
constexpr double kBiteRamp = 0.02;
// Slip speed at which a barely engaged clutch reaches its capacity, relative to idle speed;
// nearly engaged it is effectively locked.
constexpr double kOpenSlip = 1.3;
constexpr double kLockedSlip = 0.5;
// Over this last share of engagement the remaining slip goes: a clamped clutch sticks up to
// its capacity, so a stopped engine holds a car parked in gear instead of letting it creep.
constexpr double kClampRamp = 0.05;
}  // namespace

ClutchModel::ClutchModel(const VehicleConfig& config)
    : capacity_(config.clutch_capacity),
      bite_torque_(kBiteTorqueShare * config.max_torque),
      idle_speed_(config.idle_speed),
      min_engagement_(config.min_clutch) {}

ClutchModel::Engagement ClutchModel::FromPedal(double pedal, double bite_point) const {
  const double released = bite_point - pedal;  // pedal travel past the bite point
  const double open_slip = kOpenSlip * idle_speed_ + kLockedSlip;
  if (released <= 0.0) return {0.0, open_slip};
  // Engagement builds over the whole travel from the bite point to the released pedal.
  const double e = std::min(released / std::max(bite_point, 0.05), 1.0);
  const double open = 1.0 - e;
  // Cubic: fine control just past the bite point, where creeping happens.
  const double bite = bite_torque_ * std::min(released / kBiteRamp, 1.0);
  const double locked_slip = kLockedSlip * std::min(open / kClampRamp, 1.0);
  return {bite + (capacity_ - bite_torque_) * e * e * e, kOpenSlip * idle_speed_ * open * open + locked_slip};
}

ClutchModel::Engagement ClutchModel::FromEngagement(double engagement) const {
  const double e = Clamp01(engagement);
  const double open = 1.0 - e;
  return {capacity_ * e * e, kOpenSlip * idle_speed_ * open * open + kLockedSlip};
}

double ClutchModel::AutomaticEngagement(double engine_speed, double pedal) const {
  const double closing = SmoothStep(1.05 * idle_speed_, 1.8 * idle_speed_, engine_speed);
  const double engagement = std::max(min_engagement_, closing);
  return engagement * (1.0 - Clamp01(pedal));
}

}  // namespace driving
