#pragma once

#include <array>

#include "native/driving/driving.h"
#include "native/driving/src/Vec3.h"

namespace driving {

/// Validated set-up of one vehicle, built from an EngineParam record. Speeds in rad/s.
struct VehicleConfig {
  struct Axle {
    bool powered = false;
    double max_steer_rad = 0.0;
    double anti_roll_rate = 0.0;  ///< N/m of compression difference
    double travel = 0.2;          ///< m
    double spring_rate = 20000.0;
    double bump_rate = 4000.0;
    double rebound_rate = 4000.0;
    double fast_bump_factor = 0.3;
    double fast_rebound_factor = 0.3;
    double brake_torque = 0.0;      ///< N m per wheel at full brake, balance applied
    double handbrake_torque = 0.0;  ///< N m per wheel at full handbrake, balance applied
    double grip_forward = 1.0;      ///< peak friction coefficient before the surface grip
    double grip_sideways = 1.0;
    double rolling_factor = 1.0;  ///< multiplies the surface rolling friction (pressure)
  };
  struct Wheel {
    int axle = 0;
    double radius = 0.3;
    double rim_radius = 0.2;
    double inertia = 1.2;  ///< kg m^2 of wheel and tyre
  };

  bool can_stall = true;
  bool automatic = false;
  bool rev_limiter = false;
  double idle_speed = 0.0;
  double max_speed = 0.0;
  double stall_speed = 0.0;
  double max_torque = 0.0;
  double max_torque_speed = 0.0;
  double power_torque = 0.0;  ///< torque at the speed of maximum power
  double power_speed = 0.0;
  double engine_inertia = 0.15;
  double friction_factor = 0.25;
  double drivetrain_inertia = 0.02;
  double diff_lock = 0.0;
  double handbrake_threshold = 0.5;
  double fixed_dt = 0.02;
  double final_drive = 1.0;
  double min_clutch = 0.0;
  double body_mass = 1200.0;
  double clutch_capacity = 0.0;  ///< N m when fully engaged
  Vec3 center_of_mass;
  std::array<double, DRIVING_GEAR_COUNT> gear_ratios{};
  std::array<Axle, 2> axles{};
  std::array<Wheel, DRIVING_WHEEL_COUNT> wheels{};

  /// Validates `param`; the values the caller reads back (time step, ratios, flags) are
  /// written into it as the model will use them.
  static VehicleConfig FromParam(EngineParam& param);
};

}  // namespace driving
