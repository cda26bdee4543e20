/*
 * Turns the caller's raw set-up record into a bounded configuration in the units the model
 * computes with, such as rad/s, radians and N m. FromParam fixes the engine speeds first, since
 * later limits are built from them, then derives torques, gearing, axles and wheels. The helpers
 * above it each convert one part and keep no state, so the result depends on the record alone. At
 * the end a few accepted values go back into that same record, which is therefore both input and
 * output.
 */
#include "native/driving/src/VehicleConfig.h"

#include <algorithm>
#include <cmath>

#include "native/driving/src/Numeric.h"

namespace driving {
namespace {

// Peak friction of the tyre families on a grip-1 surface.
double TyreFriction(int32_t tire_type) {
  switch (tire_type) {
    case DRIVING_TIRE_COMPETITION_FRONT:
    case DRIVING_TIRE_COMPETITION_REAR:
      return 1.15;
    case DRIVING_TIRE_SUPERSPORT_FRONT:
    case DRIVING_TIRE_SUPERSPORT_REAR:
      return 1.08;
    case DRIVING_TIRE_SPORT_FRONT:
    case DRIVING_TIRE_SPORT_REAR:
      return 1.0;
    case DRIVING_TIRE_OFFROAD_FRONT:
    case DRIVING_TIRE_OFFROAD_REAR:
      return 0.85;
    case DRIVING_TIRE_TRUCK_FRONT:
    case DRIVING_TIRE_TRUCK_REAR:
      return 0.8;
    default:
      return 0.93;  // touring, and any unknown value
  }
}

// Share of the full torque an axle gets from a front/rear balance. A balance outside (0, 1)
// is taken as unset: both axles keep their full torque rather than losing one axle entirely.
double BalanceFactor(double balance, bool front) {
  // An even split of 0.5 is the reference at which both axles get full torque, and moving away
  // from it only weakens the lighter side. A balance of 0.6 gives the front min(1, 1.2) = 1 and
  // the rear 0.4 / 0.5 = 0.8, so a rear brake of 900 N m becomes 720.
  if (!std::isfinite(balance) || balance <= 0.0 || balance >= 1.0) return 1.0;
  const double share = front ? balance : 1.0 - balance;
  return std::min(1.0, share / 0.5);
}

VehicleConfig::Axle AxleFrom(const AxleParam& p, double brake_factor, double handbrake_factor) {
  VehicleConfig::Axle axle;
  axle.powered = p.powered != 0;
  // The range is symmetric, so a negative angle survives and steers the axle the opposite way; 28
  // degrees becomes about 0.489 rad.
  axle.max_steer_rad = FiniteClamp(p.maxSteeringAngle, -75.0, 75.0, 0.0) * kPi / 180.0;
  axle.anti_roll_rate = FiniteClamp(p.antiRollBarRate, 0.0, 1e6, 0.0);
  axle.travel = std::min(PositiveOr(p.suspensionTravel, 0.01, 0.2), 1.0);
  axle.spring_rate = std::min(PositiveOr(p.suspensionRate, 100.0, 20000.0), 1e7);
  axle.bump_rate = std::min(PositiveOr(p.bumpRate, 0.0, 4000.0), 1e6);
  axle.rebound_rate = std::min(PositiveOr(p.reboundRate, 0.0, 4000.0), 1e6);
  axle.fast_bump_factor = FiniteClamp(p.fastBumpFactor, 0.0, 1.0, 0.3);
  axle.fast_rebound_factor = FiniteClamp(p.fastReboundFactor, 0.0, 1.0, 0.3);
  axle.brake_torque = FiniteClamp(p.brakeFrictionTorque, 0.0, 1e5, 0.0) * brake_factor;
  axle.handbrake_torque = FiniteClamp(p.handbrakeFrictionTorque, 0.0, 1e5, 0.0) * handbrake_factor;

  double pressure_grip = 1.0;
  // The flag of either wheel turns the pressure effect on for the whole axle, because pressure and
  // optimum are stored per axle. Without a positive optimum there is nothing to divide by, and
  // grip and rolling factor stay at 1.
  const bool pressure = p.wheels[0].tirePressureEnabled != 0 || p.wheels[1].tirePressureEnabled != 0;
  const double optimal = FiniteOr(p.optimalTiresPressure, 0.0);
  if (pressure && optimal > 0.0) {
    const double relative = FiniteClamp(p.tiresPressure / optimal, 0.0, 5.0, 1.0);
    // Grip falls equally on both sides of the optimum: 0.8 or 1.2 of it gives 0.9.
    pressure_grip = std::clamp(1.0 - 0.5 * std::fabs(relative - 1.0), 0.5, 1.0);
    // Rolling resistance rises only below the optimum: 0.8 of it gives 1.4, while 1.2 would give
    // 0.6 and is held at 1.
    axle.rolling_factor = std::clamp(1.0 + 2.0 * (1.0 - relative), 1.0, 3.0);
  }
  const double tyre = TyreFriction(p.tireType) * pressure_grip;
  axle.grip_forward = tyre * std::min(PositiveOr(p.forwardGripFactor, 0.0, 1.0), 3.0);
  axle.grip_sideways = tyre * std::min(PositiveOr(p.sidewaysGripFactor, 0.0, 1.0), 3.0);
  return axle;
}

VehicleConfig::Wheel WheelFrom(const WheelParam& p, int axle) {
  VehicleConfig::Wheel wheel;
  wheel.axle = axle;
  wheel.radius = std::clamp(PositiveOr(p.radius, 0.05, 0.3), 0.05, 2.0);
  // Limited by the radius validated just above, so the rim cannot come out larger than its tyre;
  // keep this order.
  wheel.rim_radius = FiniteClamp(p.rimRadius, 0.0, wheel.radius, 0.65 * wheel.radius);
  const double mass = std::clamp(PositiveOr(p.mass, 0.5, 20.0), 0.5, 500.0);
  // A solid disc would be 0.5 m r^2; tyre and rim carry their mass near the rim.
  wheel.inertia = 0.7 * mass * wheel.radius * wheel.radius;
  return wheel;
}

}  // namespace

VehicleConfig VehicleConfig::FromParam(EngineParam& param) {
  VehicleConfig c;
  c.can_stall = param.canStall != 0;
  c.automatic = param.automatic != 0;
  c.rev_limiter = param.revLimiter != 0;

  const double idle_rpm = std::clamp(PositiveOr(param.minRPM, 100.0, 800.0), 300.0, 3000.0);
  // The lower limit follows the idle speed, so the ceiling stays at least half as high again: an
  // idle of 800 rpm needs 1200 or more. That also keeps the ranges below, which run from idle to
  // maximum, from being inverted.
  const double max_rpm = std::clamp(PositiveOr(param.maxRPM, 0.0, 6000.0), 1.5 * idle_rpm, 20000.0);
  const double stall_rpm = FiniteClamp(param.rpmThreshold, 0.0, 0.9 * idle_rpm, 0.3 * idle_rpm);
  c.idle_speed = idle_rpm * kRpmToRadPerSec;
  c.max_speed = max_rpm * kRpmToRadPerSec;
  // A threshold of zero counts as unset, so the stall speed is always above zero: with an idle of
  // 800 rpm, 0 becomes 240, while 120 is kept.
  c.stall_speed = (stall_rpm > 0.0 ? stall_rpm : 0.3 * idle_rpm) * kRpmToRadPerSec;

  c.max_torque = std::clamp(PositiveOr(param.maxTorque, 1.0, 140.0), 1.0, 20000.0);
  const double torque_rpm = FiniteClamp(param.maxTorqueRPM, idle_rpm, max_rpm, 0.6 * max_rpm);
  c.max_torque_speed = torque_rpm * kRpmToRadPerSec;
  // Starts at the torque peak, so the power peak never lies below it, but it may lie above the
  // maximum engine speed.
  const double power_rpm = FiniteClamp(param.maxPowerRPM, torque_rpm, 30000.0, max_rpm);
  c.power_speed = std::max(power_rpm * kRpmToRadPerSec, c.max_torque_speed);
  const double power_w = FiniteClamp(param.maxPower, 0.0, 1e5, 0.0) * 1000.0;
  // Torque is power over angular speed: 80 kW at 6000 rpm (628 rad/s) gives about 127 N m.
  // Bounding it by the peak torque keeps inconsistent figures from making the curve rise after its
  // peak; with no power given, 85 % of the peak is used.
  c.power_torque = power_w > 0.0 ? std::clamp(power_w / c.power_speed, 0.3 * c.max_torque, c.max_torque)
                                 : 0.85 * c.max_torque;

  c.engine_inertia = std::clamp(PositiveOr(param.engineInertia, 0.0, 0.15), 0.02, 5.0);
  c.friction_factor = std::clamp(PositiveOr(param.engineFrictionFactor, 0.0, 0.25), 0.02, 1.0);
  c.drivetrain_inertia = FiniteClamp(param.drivetrainInertia, 0.0, 2.0, 0.02);
  c.diff_lock = FiniteClamp(param.differentialLock, 0.0, 1.0, 0.0);
  c.handbrake_threshold = FiniteClamp(param.handbrakeThreshold, 0.0, 0.99, 0.5);
  c.fixed_dt = std::clamp(PositiveOr(param.fixedDeltaTime, 0.0, 0.02), 0.002, 0.1);
  c.final_drive = std::min(PositiveOr(param.finalDriveRatio, 0.0, 1.0), 30.0);
  c.min_clutch = FiniteClamp(param.minClutchPos, 0.0, 0.6, 0.0);
  c.body_mass = std::clamp(PositiveOr(param.bodyMass, 1.0, 1200.0), 10.0, 1e5);
  c.center_of_mass = Vec3::From(param.centerPos).Clamped(100.0);
  // A clutch is sized with a reserve over the engine's peak torque so it only slips when
  // the driver lets it.
  c.clutch_capacity = 1.75 * c.max_torque;

  for (int i = 0; i < DRIVING_GEAR_COUNT; ++i) {
    // Zero and negative ratios must pass unchanged, since neutral is 0 and reverse is negative.
    c.gear_ratios[i] = FiniteClamp(param.gearRatios[i], -50.0, 50.0, 0.0);
  }

  const double brake_front = BalanceFactor(param.frontRearBrakeBalance, true);
  const double brake_rear = BalanceFactor(param.frontRearBrakeBalance, false);
  const double hand_front = BalanceFactor(param.frontRearHandBrakeBalance, true);
  const double hand_rear = BalanceFactor(param.frontRearHandBrakeBalance, false);
  c.axles[0] = AxleFrom(param.frontAxle, brake_front, hand_front);
  c.axles[1] = AxleFrom(param.rearAxle, brake_rear, hand_rear);
  // A single powered axle is enough to make the transmission type irrelevant here.
  if (!c.axles[0].powered && !c.axles[1].powered) {
    // Nothing marked powered: follow the transmission type, front drive when unknown.
    const int32_t t = param.transmission;
    c.axles[0].powered = t != DRIVING_TRANSMISSION_RWD;
    c.axles[1].powered = t == DRIVING_TRANSMISSION_RWD || t == DRIVING_TRANSMISSION_AWD;
  }
  // Wheels 0 and 1 belong to the front axle, 2 and 3 to the rear; the axle index stored in each
  // must match the order of the axles array.
  c.wheels[0] = WheelFrom(param.frontAxle.wheels[0], 0);
  c.wheels[1] = WheelFrom(param.frontAxle.wheels[1], 0);
  c.wheels[2] = WheelFrom(param.rearAxle.wheels[0], 1);
  c.wheels[3] = WheelFrom(param.rearAxle.wheels[1], 1);

  // Written back: the caller reads these after set-up.
  param.canStall = c.can_stall;
  param.automatic = c.automatic;
  param.revLimiter = c.rev_limiter;
  // These two flags are only normalised to 0 or 1 in the record; the configuration keeps no copy.
  param.enableForceFeedback = param.enableForceFeedback != 0;
  param.powerOnStart = param.powerOnStart != 0;
  // Narrowed to float for the record, while the model keeps the double, so the two can differ by
  // rounding.
  param.fixedDeltaTime = static_cast<float>(c.fixed_dt);
  param.finalDriveRatio = static_cast<float>(c.final_drive);
  for (int i = 0; i < DRIVING_GEAR_COUNT; ++i) param.gearRatios[i] = static_cast<float>(c.gear_ratios[i]);
  return c;
}

}  // namespace driving
