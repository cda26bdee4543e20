/*
 * Finds neutral, reverse, first and top in the ratio table once, at construction; both selectors
 * then return indices into that table. The engaged gear comes in with each call and is not stored,
 * so the time since the last shift is the only state that changes afterwards. SelectAutomatic
 * settles the lever first, then forced changes, and weighs engine speed last.
 */
#include "native/driving/src/Gearbox.h"

#include <algorithm>
#include <cmath>

namespace driving {
namespace {
// Minimum time between two automatic shifts, so one shift settles before the next is judged.
constexpr double kShiftHold = 0.8;
}  // namespace

Gearbox::Gearbox(const VehicleConfig& config)
    : idle_speed_(config.idle_speed), max_speed_(config.max_speed), final_drive_(config.final_drive) {
  for (int i = 0; i < DRIVING_GEAR_COUNT; ++i) ratios_[i] = config.gear_ratios[i];
  for (int i = 0; i < DRIVING_GEAR_COUNT; ++i) {
    if (ratios_[i] == 0.0) {
      neutral_ = i;
      break;
    }
  }
  for (int i = 0; i < DRIVING_GEAR_COUNT && reverse_ < 0; ++i) {
    if (ratios_[i] < 0.0) reverse_ = i;
  }
  // First is the lowest positive ratio after neutral; in a table without a zero ratio, any
  // position qualifies.
  for (int i = 0; i < DRIVING_GEAR_COUNT && first_ < 0; ++i) {
    if (ratios_[i] > 0.0 && (i > neutral_ || ratios_[neutral_] != 0.0)) first_ = i;
  }
  if (first_ >= 0) {
    // The automatic only shifts up into a gear that really is taller.
    top_ = first_;
    while (top_ + 1 < DRIVING_GEAR_COUNT && ratios_[top_ + 1] > 0.0 && ratios_[top_ + 1] < ratios_[top_])
      ++top_;
  }
}

double Gearbox::Ratio(int gear) const {
  if (gear < 0 || gear >= DRIVING_GEAR_COUNT) return 0.0;
  return ratios_[gear] * final_drive_;
}

int Gearbox::SelectManual(int target, int engaged) const {
  if (target >= 0 && target < DRIVING_GEAR_COUNT) return target;
  return engaged >= 0 && engaged < DRIVING_GEAR_COUNT ? engaged : neutral_;
}

int Gearbox::SelectAutomatic(int lever, int engaged, double carrier_speed, double throttle, double step) {
  since_shift_ = std::min(since_shift_ + step, 10.0);
  switch (lever) {
    case DRIVING_AUTO_GEAR_R:
      return reverse_ >= 0 ? reverse_ : neutral_;
    case DRIVING_AUTO_GEAR_D:
    case DRIVING_AUTO_GEAR_L:
    case DRIVING_AUTO_GEAR_S:
      break;
    default:  // P, N and X hold no gear
      return neutral_;
  }
  if (first_ < 0) return neutral_;
  const int top = lever == DRIVING_AUTO_GEAR_L ? std::min(first_ + 1, top_) : top_;
  if (!IsForward(engaged)) {
    since_shift_ = 0.0;
    return first_;
  }
  // Moving the lever to L in a high gear shifts down at once, without waiting for the hold time.
  if (engaged > top) {
    since_shift_ = 0.0;
    return top;
  }
  if (since_shift_ < kShiftHold) return engaged;

  const double speed = std::fabs(carrier_speed);
  const double t = std::clamp(throttle, 0.0, 1.0);
  const double sport = lever == DRIVING_AUTO_GEAR_S ? 1.25 : 1.0;
  const double span = max_speed_ - idle_speed_;
  // With idle 80 and maximum 600, D shifts up above 210 rad/s at closed throttle and 470 at full;
  // S at full would give 567.5 and is capped at 552.
  const double up = std::min(idle_speed_ + span * (0.25 + 0.5 * t) * sport, 0.92 * max_speed_);
  const double down = 1.25 * idle_speed_ + 0.3 * t * span;
  const auto engine_speed_in = [&](int gear) { return speed * Ratio(gear); };

  // The margins on both shifts stop one from undoing the other: at unchanged speed and throttle,
  // the new gear lies outside the opposite shift's threshold.
  if (engaged < top && engine_speed_in(engaged) > up && engine_speed_in(engaged + 1) > 1.05 * down) {
    since_shift_ = 0.0;
    return engaged + 1;
  }
  if (engaged > first_ && engine_speed_in(engaged) < down && engine_speed_in(engaged - 1) < 0.9 * up) {
    since_shift_ = 0.0;
    return engaged - 1;
  }
  return engaged;
}

}  // namespace driving
