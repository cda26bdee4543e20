#pragma once

#include <array>
#include <cstdint>

#include "native/driving/driving.h"
#include "native/driving/src/ClutchModel.h"
#include "native/driving/src/ContactSolver.h"
#include "native/driving/src/EngineModel.h"
#include "native/driving/src/Gearbox.h"
#include "native/driving/src/Quat.h"
#include "native/driving/src/VehicleConfig.h"

namespace driving {

/// One car of the model: its validated set-up and the little state the records do not carry.
/// Engine speed, gear, clutch and wheel spin are read back from the record at every step, so
/// a caller that resets them (engine stop, forced halt) is obeyed.
class Vehicle {
 public:
  Vehicle() = default;
  ~Vehicle() { tag_ = 0; }
  Vehicle(const Vehicle&) = delete;
  Vehicle& operator=(const Vehicle&) = delete;

  /// True for a live vehicle of this library; a guard against stale or foreign handles.
  [[nodiscard]] bool IsLive() const { return tag_ == kLiveTag; }
  /// (Re)sets the car up; validated values are written back into `param`.
  void Setup(EngineParam& param);
  /// One physics step; false, with the record untouched, when the car was never set up.
  [[nodiscard]] bool Step(EngineInout& io);

 private:
  static constexpr std::uint64_t kLiveTag = 0x31474e4956495244ULL;

  struct Frame {
    Quat rotation;
    Vec3 right, up, forward;
    Vec3 position;
    Vec3 velocity;          // body (centre of mass) velocity, world
    Vec3 center_of_mass;    // world
    double yaw_rate = 0.0;  // about `up`, from the wheels' point velocities
    double yaw_inertia = 1.0;
  };
  struct Inputs {
    double throttle = 0.0;
    double brake = 0.0;
    double clutch_pedal = 0.0;
    double handbrake = 0.0;
    double steer = 0.0;
    double bite_point = 0.675;
    int lever = DRIVING_AUTO_GEAR_N;
  };
  struct Wheel {
    bool grounded = false;
    Vec3 node, up, node_velocity;
    Vec3 normal;
    Vec3 heading;        // steered forward of the wheel node
    Vec3 forward, side;  // tyre directions in the ground plane
    Vec3 arm;            // contact point minus centre of mass, in the car's plane
    double local_x = 0.0, local_z = 0.0;
    double hit_distance = 0.0;
    double compression = 0.0, penetration = 0.0, compression_velocity = 0.0;
    double spring_force = 0.0, bump_force = 0.0, load = 0.0;
    double spin = 0.0;
    double brake_capacity = 0.0, rolling_capacity = 0.0;
    double brake_out = 0.0, handbrake_out = 0.0;
    double grip_forward = 1.0, grip_sideways = 1.0, static_friction = 1.0, rolling_friction = 0.018;
    Vec3 hold_forward, hold_lateral;
    double impulse_long = 0.0, impulse_lat = 0.0, pure_long = 0.0, pure_lat = 0.0;
    double slip_long = 0.0, slip_lat = 0.0, rolling_speed = 0.0;
  };
  struct Drive {
    int gear = 1;
    double ratio = 0.0;
    int driven_count = 0;
    std::array<bool, DRIVING_WHEEL_COUNT> driven{};
    ClutchModel::Engagement clutch;
    double clutch_position = 1.0;
    bool rev_limited = false;
    bool abs = false;
  };
  using Wheels = std::array<Wheel, DRIVING_WHEEL_COUNT>;

  [[nodiscard]] double StepLength(float delta_time) const;
  [[nodiscard]] Frame ReadFrame(const EngineInout& io) const;
  [[nodiscard]] static Inputs ReadInputs(const EngineInout& io);
  void ReadWheels(const EngineInout& io, const Frame& frame, double dt, Wheels& wheels) const;
  void ApplyAntiRoll(Wheels& wheels) const;
  void SteerWheels(const Frame& frame, double steer, Wheels& wheels) const;
  void UpdateIgnition(EngineInout& io, int lever, double& engine_speed);
  [[nodiscard]] bool StartAllowed(int lever) const;
  [[nodiscard]] Drive SelectDrive(EngineInout& io, const Inputs& in, const Wheels& wheels,
                                  double engine_speed, double dt);
  void SetBrakes(const Inputs& in, const Frame& frame, Drive& drive, Wheels& wheels) const;
  void ComputeHolding(const Frame& frame, Wheels& wheels) const;
  void Simulate(const Frame& frame, const Inputs& in, const Drive& drive, double dt, double& engine_speed,
                Wheels& wheels);
  void CheckStall(double engine_speed, double dt);
  void WriteResults(EngineInout& io, const Frame& frame, const Drive& drive, double engine_speed, double dt,
                    const Wheels& wheels) const;

  std::uint64_t tag_ = kLiveTag;
  bool has_setup_ = false;
  VehicleConfig config_;
  EngineModel engine_;
  ClutchModel clutch_;
  Gearbox gearbox_;
  ContactSolver solver_;
  bool running_ = false;
  double run_time_ = 0.0;
};

}  // namespace driving
