#include "native/driving/src/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "native/driving/src/Numeric.h"
#include "native/driving/src/Suspension.h"
#include "native/driving/src/TyreModel.h"

namespace driving {
namespace {
// Bounds on outside numbers that no car reaches; beyond them the input is garbage.
constexpr double kMaxSpeed = 150.0;   // m/s
constexpr double kMaxSpin = 1000.0;   // rad/s
constexpr double kMaxPosition = 1e6;  // m
// Inner step of the drivetrain: engine torque and governor are explicit.
constexpr double kSubstep = 0.005;
constexpr int kMaxSubsteps = 20;
// A freshly started engine is reported running at least this long before a stall can show.
constexpr double kMinRunBeforeStall = 0.2;
// Anti-lock braking works above this speed; below it the wheels may lock to stop the car.
constexpr double kAbsMinSpeed = 2.0;
// Parking lock of the automatic gearbox, per driven wheel.
constexpr double kParkingTorque = 10000.0;
// Bridge rule for the standstill holding forces: lateral up to 2 m/s, forward below 1 m/s.
constexpr double kHoldLateralSpeedSq = 4.0;
constexpr double kHoldForwardSpeedSq = 1.0;

const Vec3 kGravityVector{0.0, -kGravity, 0.0};

bool IsSet(DrivingBool value) {
  return value != 0;
}

// Replaces every non-finite float of the record's float runs by 0, on the raw bytes so that
// nothing reads a field through a pointer into its neighbours.
void ScrubFloats(unsigned char* bytes, size_t begin, size_t end) {
  for (size_t offset = begin; offset + sizeof(float) <= end; offset += sizeof(float)) {
    float value;
    std::memcpy(&value, bytes + offset, sizeof value);
    if (!std::isfinite(value)) {
      value = 0.0f;
      std::memcpy(bytes + offset, &value, sizeof value);
    }
  }
}

void ScrubRecord(EngineInout& io) {
  auto* bytes = reinterpret_cast<unsigned char*>(&io);
  ScrubFloats(bytes, offsetof(EngineInout, idlethrottle), offsetof(EngineInout, wheel_inout));
  for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
    auto* wheel = reinterpret_cast<unsigned char*>(&io.wheel_inout[i]);
    ScrubFloats(wheel, offsetof(WheelInout, brake), offsetof(WheelInout, surfaceType));
    ScrubFloats(wheel, offsetof(WheelInout, groundNormal), sizeof(WheelInout));
  }
}

DrivingBool Normalised(DrivingBool value) {
  return value != 0 ? 1 : 0;
}
}  // namespace

void Vehicle::Setup(EngineParam& param) {
  config_ = VehicleConfig::FromParam(param);
  engine_ = EngineModel(config_);
  clutch_ = ClutchModel(config_);
  gearbox_ = Gearbox(config_);
  running_ = false;
  run_time_ = 0.0;
  has_setup_ = true;
}

bool Vehicle::Step(EngineInout& io) {
  if (!has_setup_) return false;
  const double dt = StepLength(io.deltaTime);
  const Inputs in = ReadInputs(io);
  Wheels wheels{};
  const Frame frame = ReadFrame(io);
  ReadWheels(io, frame, dt, wheels);
  ApplyAntiRoll(wheels);
  SteerWheels(frame, in.steer, wheels);

  // The record carries the engine's speed between steps; the caller zeroes it on a stop.
  double engine_speed =
      FiniteClamp(io.rpm * kRpmToRadPerSec, -config_.max_speed, 3.0 * config_.max_speed, 0.0);
  UpdateIgnition(io, in.lever, engine_speed);
  Drive drive = SelectDrive(io, in, wheels, engine_speed, dt);
  SetBrakes(in, frame, drive, wheels);
  ComputeHolding(frame, wheels);
  Simulate(frame, in, drive, dt, engine_speed, wheels);
  CheckStall(engine_speed, dt);
  WriteResults(io, frame, drive, engine_speed, dt, wheels);
  return true;
}

double Vehicle::StepLength(float delta_time) const {
  const double dt = delta_time;
  return std::isfinite(dt) && dt > 1e-4 ? std::min(dt, 0.1) : config_.fixed_dt;
}

Vehicle::Inputs Vehicle::ReadInputs(const EngineInout& io) {
  Inputs in;
  in.throttle = Clamp01(io.throttleInput);
  in.brake = Clamp01(io.brakeInput);
  in.clutch_pedal = Clamp01(io.clutchInput);
  in.handbrake = Clamp01(io.handbrake);
  in.steer = FiniteClamp(io.steerInput, -1.0, 1.0, 0.0);
  const double bite = io.clutchPoint;
  // An unset or absurd bite point falls back to the usual one rather than a clutch that never
  // or always bites.
  in.bite_point = std::isfinite(bite) && bite > 0.05 && bite <= 1.0 ? bite : 0.675;
  in.lever = io.auto_gear >= DRIVING_AUTO_GEAR_X && io.auto_gear <= DRIVING_AUTO_GEAR_S ? io.auto_gear
                                                                                        : DRIVING_AUTO_GEAR_N;
  return in;
}

Vehicle::Frame Vehicle::ReadFrame(const EngineInout& io) const {
  Frame f;
  f.rotation = Quat::From(io.rotation);
  f.right = f.rotation.Right();
  f.up = f.rotation.Up();
  f.forward = f.rotation.Forward();
  f.position = Vec3::From(io.position).Clamped(kMaxPosition);
  // A body velocity no car reaches is garbage, not a state to carry on from: the safe
  // answer is a car at rest.
  const DrivingVector3& v = io.velocity;
  const bool velocity_ok = std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
                           Vec3{v.x, v.y, v.z}.LengthSquared() <= kMaxSpeed * kMaxSpeed;
  f.velocity = velocity_ok ? Vec3{v.x, v.y, v.z} : Vec3{};
  f.center_of_mass = f.position + f.rotation.Rotate(config_.center_of_mass);

  // Yaw rate and inertia from where the wheels are and how fast they move.
  double numerator = 0.0;
  double denominator = 0.0;
  for (const WheelInout& w : io.wheel_inout) {
    const Vec3 arm = (Vec3::From(w.pos).Clamped(kMaxPosition) - f.center_of_mass).ProjectedOnPlane(f.up);
    const Vec3 lever = f.up.Cross(arm);
    const Vec3 relative = Vec3::From(w.wheelVelo).Clamped(kMaxSpeed) - f.velocity;
    numerator += relative.Dot(lever);
    denominator += lever.LengthSquared();
  }
  f.yaw_rate = denominator > 1e-6 ? std::clamp(numerator / denominator, -20.0, 20.0) : 0.0;
  // A car's yaw inertia is close to its mass times the mean squared distance of its wheels;
  // erring low keeps the contact impulses from overshooting on the real body.
  const double mean_arm_sq = denominator / static_cast<double>(DRIVING_WHEEL_COUNT);
  f.yaw_inertia = config_.body_mass * std::clamp(0.7 * mean_arm_sq, 0.3, 50.0);
  return f;
}

void Vehicle::ReadWheels(const EngineInout& io, const Frame& frame, double dt, Wheels& wheels) const {
  const double corner_mass = 0.25 * config_.body_mass;
  for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
    const WheelInout& in = io.wheel_inout[i];
    const VehicleConfig::Wheel& wc = config_.wheels[i];
    const VehicleConfig::Axle& axle = config_.axles[wc.axle];
    Wheel& w = wheels[i];
    const Quat rotation = Quat::From(in.rotation);
    w.node = Vec3::From(in.pos).Clamped(kMaxPosition);
    w.up = rotation.Up();
    w.heading = rotation.Forward();
    w.node_velocity = Vec3::From(in.wheelVelo).Clamped(kMaxSpeed);
    w.spin = FiniteClamp(in.angularVelocity, -kMaxSpin, kMaxSpin, 0.0);
    const Vec3 local = frame.rotation.InverseRotate(w.node - frame.position);
    w.local_x = local.x;
    w.local_z = local.z;
    w.normal = Vec3::From(in.groundNormal).NormalizedOr(w.up);
    w.grip_forward = axle.grip_forward * FiniteClamp(in.gripMaterial, 0.0, 5.0, 1.0);
    w.grip_sideways = axle.grip_sideways * FiniteClamp(in.gripMaterial, 0.0, 5.0, 1.0);
    w.static_friction = FiniteClamp(in.staticFriction, 0.0, 5.0, 1.0);
    w.rolling_friction = FiniteClamp(in.rollingFriction, 0.0, 1.0, 0.018) * axle.rolling_factor;

    const double cos_normal = w.normal.Dot(w.up);
    const double distance = in.hitDistance;
    const double ray_length = axle.travel + wc.radius;
    w.grounded = IsSet(in.hitOnGround) && std::isfinite(distance) && distance >= 0.0 &&
                 distance <= ray_length + 0.05 && cos_normal > 0.1;
    const Vec3 contact = w.grounded ? w.node - w.up * distance : w.node - w.up * ray_length;
    w.arm = (contact - frame.center_of_mass).ProjectedOnPlane(frame.up);
    if (!w.grounded) continue;
    w.hit_distance = distance;
    const double raw = ray_length - distance;
    w.compression = std::clamp(raw, 0.0, axle.travel);
    w.penetration = std::max(raw - axle.travel, 0.0);
    w.compression_velocity = std::clamp(-w.node_velocity.Dot(w.normal) / cos_normal, -kMaxSpeed, kMaxSpeed);
    w.spring_force = Suspension::Force(axle, w.compression, w.compression_velocity, corner_mass, dt);
    w.bump_force = Suspension::BumpStop(axle, w.penetration, w.compression_velocity, corner_mass, dt);
  }
}

void Vehicle::ApplyAntiRoll(Wheels& wheels) const {
  for (int axle = 0; axle < 2; ++axle) {
    Wheel& left = wheels[2 * axle];
    Wheel& right = wheels[2 * axle + 1];
    const double rate = config_.axles[axle].anti_roll_rate;
    if (rate <= 0.0 || !left.grounded || !right.grounded) continue;
    const double transfer = rate * (left.compression - right.compression);
    left.spring_force = std::max(left.spring_force + transfer, 0.0);
    right.spring_force = std::max(right.spring_force - transfer, 0.0);
  }
  for (Wheel& w : wheels) {
    w.load = w.grounded ? w.spring_force + w.bump_force : 0.0;
  }
}

void Vehicle::SteerWheels(const Frame& frame, double steer, Wheels& wheels) const {
  const double wheelbase =
      0.5 * (wheels[0].local_z + wheels[1].local_z) - 0.5 * (wheels[2].local_z + wheels[3].local_z);
  for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
    Wheel& w = wheels[i];
    const int axle = config_.wheels[i].axle;
    const double centre = config_.axles[axle].max_steer_rad * steer;
    double angle = centre;
    // Ackermann geometry for a steered front axle: both wheels roll around one centre on the
    // rear axle's line, the inner one turned more.
    const bool ackermann = axle == 0 && config_.axles[1].max_steer_rad == 0.0 && wheelbase > 0.3;
    if (ackermann && std::fabs(centre) > 1e-6) {
      const double track = std::fabs(wheels[1].local_x - wheels[0].local_x);
      const double radius = wheelbase / std::tan(std::fabs(centre));
      const bool inner = (centre > 0.0) == (i == 1);
      const double offset = inner ? std::max(radius - 0.5 * track, 0.05) : radius + 0.5 * track;
      angle = std::copysign(std::atan(wheelbase / offset), centre);
    }
    const Vec3 right = w.up.Cross(w.heading);
    w.heading = w.heading * std::cos(angle) + right * std::sin(angle);
    w.forward = w.heading.ProjectedOnPlane(w.normal).NormalizedOr(frame.forward);
    w.side = w.normal.Cross(w.forward);
  }
}

bool Vehicle::StartAllowed(int lever) const {
  // An automatic box lets the starter crank only with no drive selected.
  return !config_.automatic || lever == DRIVING_AUTO_GEAR_P || lever == DRIVING_AUTO_GEAR_N ||
         lever == DRIVING_AUTO_GEAR_X;
}

void Vehicle::UpdateIgnition(EngineInout& io, int lever, double& engine_speed) {
  const bool start_pending = IsSet(io.startingEngine) && !IsSet(io.startEngineSucceed);
  bool start = start_pending || (IsSet(io.enginePowerOn) && !running_);
  if (IsSet(io.stoppingEngine)) {
    running_ = false;
    start = false;
  } else if (!IsSet(io.enginePowerOn) && !start_pending) {
    running_ = false;
  }
  if (!start) return;
  // The request is taken either way, so a refused start does not fire later by itself.
  io.startingEngine = 0;
  if (!StartAllowed(lever)) {
    running_ = false;
    io.startEngineSucceed = 0;
    return;
  }
  running_ = true;
  run_time_ = 0.0;
  engine_speed = std::max(engine_speed, config_.idle_speed);
  io.startEngineSucceed = 1;
}

Vehicle::Drive Vehicle::SelectDrive(EngineInout& io, const Inputs& in, const Wheels& wheels,
                                    double engine_speed, double dt) {
  Drive d;
  double carrier = 0.0;
  for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
    d.driven[i] = config_.axles[config_.wheels[i].axle].powered;
    if (!d.driven[i]) continue;
    ++d.driven_count;
    carrier += wheels[i].spin;
  }
  if (d.driven_count > 0) carrier /= d.driven_count;

  if (config_.automatic) {
    d.gear = gearbox_.SelectAutomatic(in.lever, io.gear, carrier, in.throttle, dt);
    d.clutch_position = clutch_.AutomaticEngagement(engine_speed, in.clutch_pedal);
    d.clutch = clutch_.FromEngagement(d.clutch_position);
  } else {
    d.gear = gearbox_.SelectManual(io.targetGear, io.gear);
    d.clutch_position = Clamp01(io.clutchPos);
    d.clutch = clutch_.FromPedal(in.clutch_pedal, in.bite_point);
  }
  if (d.gear != io.gear) io.shiftTriggered = 1;
  d.ratio = d.driven_count > 0 ? gearbox_.Ratio(d.gear) : 0.0;
  d.rev_limited = running_ && config_.rev_limiter && engine_speed >= config_.max_speed;
  return d;
}

void Vehicle::SetBrakes(const Inputs& in, const Frame& frame, Drive& drive, Wheels& wheels) const {
  const double handbrake = in.handbrake > config_.handbrake_threshold ? in.handbrake : 0.0;
  const bool parked = config_.automatic && in.lever == DRIVING_AUTO_GEAR_P;
  const double speed = frame.velocity.ProjectedOnPlane(frame.up).Length();
  for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
    Wheel& w = wheels[i];
    const VehicleConfig::Axle& axle = config_.axles[config_.wheels[i].axle];
    const double radius = config_.wheels[i].radius;
    double service = axle.brake_torque * in.brake;
    if (in.brake > 0.0 && w.grounded && speed > kAbsMinSpeed) {
      // Anti-lock: never more brake torque than the tyre can turn into grip.
      const double limit = w.grip_forward * w.load * radius;
      if (service > limit) {
        service = limit;
        drive.abs = true;
      }
    }
    w.brake_capacity = service + axle.handbrake_torque * handbrake;
    w.brake_out = axle.brake_torque > 0.0 ? in.brake : 0.0;
    w.handbrake_out = axle.handbrake_torque > 0.0 ? handbrake : 0.0;
    if (parked && drive.driven[i]) {
      w.brake_capacity += kParkingTorque;
      w.brake_out = 1.0;
    }
    w.rolling_capacity = w.rolling_friction * w.load * radius;
  }
}

void Vehicle::ComputeHolding(const Frame& frame, Wheels& wheels) const {
  // The caller applies these only in its own standstill window; computing them under the same
  // rule keeps what the car feels equal to what the model planned with.
  const double speed_sq = frame.velocity.LengthSquared();
  const bool lateral = speed_sq <= kHoldLateralSpeedSq;
  const bool forward_window = speed_sq < kHoldForwardSpeedSq;
  double total_load = 0.0;
  double braked_load = 0.0;
  for (const Wheel& w : wheels) {
    if (!w.grounded || w.load <= 0.0) continue;
    total_load += w.load;
    const bool braked = ToRecord(w.brake_out) != 0.0f || ToRecord(w.handbrake_out) != 0.0f;
    if (braked) braked_load += w.load;
  }
  const double mass = config_.body_mass;
  for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
    Wheel& w = wheels[i];
    w.hold_forward = {};
    w.hold_lateral = {};
    if (!w.grounded || w.load <= 0.0) continue;
    const double static_limit = w.static_friction * w.load;
    if (lateral && total_load > 0.0) {
      const double force =
          std::clamp(-mass * kGravityVector.Dot(w.side) * w.load / total_load, -static_limit, static_limit);
      w.hold_lateral = w.side * force;
    }
    const bool braked = ToRecord(w.brake_out) != 0.0f || ToRecord(w.handbrake_out) != 0.0f;
    if (forward_window && braked && braked_load > 0.0) {
      const double limit = std::min(static_limit, w.brake_capacity / config_.wheels[i].radius);
      const double force =
          std::clamp(-mass * kGravityVector.Dot(w.forward) * w.load / braked_load, -limit, limit);
      w.hold_forward = w.forward * force;
    }
  }
}

void Vehicle::Simulate(const Frame& frame, const Inputs& in, const Drive& drive, double dt,
                       double& engine_speed, Wheels& wheels) {
  using Term = ContactSolver::Term;
  const int substeps = std::clamp(static_cast<int>(std::ceil(dt / kSubstep - 1e-9)), 1, kMaxSubsteps);
  const double h = dt / substeps;
  const double mass = config_.body_mass;

  // Degrees of freedom: body velocity along the car's right and forward, yaw rate, engine
  // speed, then the four wheel spins.
  constexpr int kRight = 0, kForward = 1, kYaw = 2, kEngine = 3, kWheel = 4;
  ContactSolver::Velocities v{};
  v[kRight] = frame.velocity.Dot(frame.right);
  v[kForward] = frame.velocity.Dot(frame.forward);
  v[kYaw] = frame.yaw_rate;
  v[kEngine] = engine_speed;
  ContactSolver::Velocities inverse_mass{};
  inverse_mass[kRight] = inverse_mass[kForward] = 1.0 / mass;
  inverse_mass[kYaw] = 1.0 / frame.yaw_inertia;
  inverse_mass[kEngine] = 1.0 / config_.engine_inertia;
  const bool coupled = drive.ratio != 0.0 && drive.driven_count > 0;
  for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
    v[kWheel + i] = wheels[i].spin;
    double inertia = config_.wheels[i].inertia;
    if (coupled && drive.driven[i])
      inertia += config_.drivetrain_inertia * drive.ratio * drive.ratio / drive.driven_count;
    inverse_mass[kWheel + i] = 1.0 / inertia;
  }

  // What gravity leaves for the tyres to handle in the car's plane once the ground's normal
  // forces and the holding forces have taken their share (a car pitched on its springs on
  // flat ground feels no pull along its own axis).
  Vec3 residual = kGravityVector * mass;
  double residual_yaw = 0.0;
  for (const Wheel& w : wheels) {
    const Vec3 push = w.normal * w.spring_force + w.up * w.bump_force + w.hold_forward + w.hold_lateral;
    residual += push;
    residual_yaw += w.arm.Cross(push).Dot(frame.up);
  }
  const double accel_right = residual.Dot(frame.right) / mass;
  const double accel_forward = residual.Dot(frame.forward) / mass;
  const double accel_yaw = residual_yaw / frame.yaw_inertia;

  // The rows keep their coupling for the whole step; each substep only updates what moves
  // with the speeds (engine friction, tyre stiffness and grip).
  solver_.Begin(inverse_mass, kWheel + DRIVING_WHEEL_COUNT);
  const Term friction{kEngine, 1.0};
  const int friction_row = solver_.AddBoxRow(&friction, 1, 0.0, 0.0, 0.0);
  if (coupled && drive.clutch.capacity > 0.0) {
    // Engine speed against gearbox input speed; the open differential splits the torque
    // equally over the driven wheels.
    Term terms[ContactSolver::kMaxTerms];
    int count = 0;
    terms[count++] = {kEngine, 1.0};
    for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
      if (drive.driven[i]) terms[count++] = {kWheel + i, -drive.ratio / drive.driven_count};
    }
    const double capacity = drive.clutch.capacity * h;
    solver_.AddBoxRow(terms, count, drive.clutch.slip_speed / capacity, -capacity, capacity);
    if (config_.diff_lock > 0.0 && drive.driven_count == 2) {
      int pair[2];
      int n = 0;
      for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
        if (drive.driven[i]) pair[n++] = i;
      }
      const Term lock[2] = {{kWheel + pair[0], 1.0}, {kWheel + pair[1], -1.0}};
      const double bias = config_.diff_lock * drive.clutch.capacity * std::fabs(drive.ratio) * h;
      solver_.AddBoxRow(lock, 2, 0.0, -bias, bias);
    }
  }
  for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
    const double capacity = (wheels[i].brake_capacity + wheels[i].rolling_capacity) * h;
    if (capacity <= 0.0) continue;
    const Term brake{kWheel + i, 1.0};
    solver_.AddBoxRow(&brake, 1, 0.0, -capacity, capacity);
  }
  std::array<int, DRIVING_WHEEL_COUNT> tyre_row{};
  std::array<std::array<double, 3>, DRIVING_WHEEL_COUNT> long_body{};  // along right, forward, yaw
  std::array<std::array<double, 3>, DRIVING_WHEEL_COUNT> lat_body{};
  for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
    Wheel& w = wheels[i];
    tyre_row[i] = -1;
    if (!w.grounded || w.load <= 1.0) continue;
    const Vec3 lever = frame.up.Cross(w.arm);
    long_body[i] = {w.forward.Dot(frame.right), w.forward.Dot(frame.forward), lever.Dot(w.forward)};
    lat_body[i] = {w.side.Dot(frame.right), w.side.Dot(frame.forward), lever.Dot(w.side)};
    const Term longitudinal[4] = {{kRight, long_body[i][0]},
                                  {kForward, long_body[i][1]},
                                  {kYaw, long_body[i][2]},
                                  {kWheel + i, -config_.wheels[i].radius}};
    const Term lateral[3] = {{kRight, lat_body[i][0]}, {kForward, lat_body[i][1]}, {kYaw, lat_body[i][2]}};
    tyre_row[i] = solver_.AddEllipsePair(longitudinal, 4, lateral, 3, 0.0, 0.0, 0.0, 0.0);
  }

  const auto along = [&v](const std::array<double, 3>& j) {
    return j[0] * v[kRight] + j[1] * v[kForward] + j[2] * v[kYaw];
  };
  for (int step = 0; step < substeps; ++step) {
    // Rolling speeds as the last substep left them: gravity's kick of this substep is for
    // the rows to take, not a speed at which the tyres roll.
    for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
      if (tyre_row[i] >= 0) wheels[i].rolling_speed = along(long_body[i]);
    }
    if (running_) {
      const double governor = engine_.GovernorThrottle(v[kEngine], h);
      const double throttle = drive.rev_limited ? 0.0 : std::max(in.throttle, governor);
      v[kEngine] += h * engine_.CombustionTorque(v[kEngine], throttle) / config_.engine_inertia;
    }
    v[kRight] += accel_right * h;
    v[kForward] += accel_forward * h;
    v[kYaw] += accel_yaw * h;

    const double engine_friction =
        (engine_.FrictionTorque(v[kEngine]) + engine_.BreakawayTorque(v[kEngine])) * h;
    solver_.SetBounds(friction_row, -engine_friction, engine_friction);
    for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
      if (tyre_row[i] < 0) continue;
      Wheel& w = wheels[i];
      const double slip_long = along(long_body[i]) - config_.wheels[i].radius * v[kWheel + i];
      const double slip_lat = along(lat_body[i]);
      const double slide = TyreModel::SlideFactor(std::hypot(slip_long, slip_lat));
      solver_.SetCompliance(tyre_row[i], TyreModel::LongitudinalCompliance(w.load, w.rolling_speed) / h);
      solver_.SetCompliance(tyre_row[i] + 1,
                            1.0 / (TyreModel::LateralStiffness(w.load, w.rolling_speed) * h));
      solver_.SetEllipse(tyre_row[i], w.grip_forward * slide * w.load * h,
                         w.grip_sideways * slide * w.load * h);
    }

    solver_.Solve(v);

    for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
      const int row = tyre_row[i];
      if (row < 0) continue;
      Wheel& w = wheels[i];
      w.impulse_long += solver_.Impulse(row);
      w.impulse_lat += solver_.Impulse(row + 1);
      w.slip_long = solver_.RowVelocity(row, v);
      w.slip_lat = solver_.RowVelocity(row + 1, v);
      // The force the remaining slip asks of the tyre, before its grip limit.
      w.pure_long -= TyreModel::LongitudinalStiffness(w.load, w.rolling_speed) * w.slip_long * h;
      w.pure_lat -= TyreModel::LateralStiffness(w.load, w.rolling_speed) * w.slip_lat * h;
    }
  }

  engine_speed = std::clamp(v[kEngine], -config_.max_speed, 3.0 * config_.max_speed);
  for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i)
    wheels[i].spin = std::clamp(v[kWheel + i], -kMaxSpin, kMaxSpin);
}

void Vehicle::CheckStall(double engine_speed, double dt) {
  if (!running_) return;
  run_time_ = std::min(run_time_ + dt, 1e6);
  if (config_.can_stall && run_time_ >= kMinRunBeforeStall && engine_speed < config_.stall_speed)
    running_ = false;
}

void Vehicle::WriteResults(EngineInout& io, const Frame& frame, const Drive& drive, double engine_speed,
                           double dt, const Wheels& wheels) const {
  io.enginePowerOn = running_ ? 1 : 0;
  io.revLimiterTriggered = drive.rev_limited ? 1 : 0;
  io.revLimiterReleased = 0;
  io.espTriggered = 0;
  io.tcsTriggered = 0;
  io.absTriggered = drive.abs ? 1 : 0;
  io.gearShifting = 0;
  for (DrivingBool* flag : {&io.startingEngine, &io.stoppingEngine, &io.enableAutoFire,
                            &io.startEngineSucceed, &io.sloping_state, &io.shiftTriggered, &io.soundPlayed}) {
    *flag = Normalised(*flag);
  }
  io.gear = drive.gear;
  io.rpm = ToRecord(std::max(engine_speed, 0.0) * 60.0 / (2.0 * kPi));
  io.ratio = ToRecord(drive.ratio);
  io.idlethrottle = ToRecord(running_ ? engine_.GovernorThrottle(engine_speed, dt / kMaxSubsteps) : 0.0);
  io.clutchPos = ToRecord(drive.clutch_position);

  const Vec3 local_velocity = frame.rotation.InverseRotate(frame.velocity);
  io.velocity = local_velocity.ToRecord();
  io.velo = ToRecord(std::hypot(local_velocity.x, local_velocity.z));

  double carrier = 0.0;
  double tyre_speed = 0.0;
  for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
    if (!drive.driven[i]) continue;
    carrier += wheels[i].spin;
    tyre_speed += wheels[i].spin * config_.wheels[i].radius;
  }
  if (drive.driven_count > 0) {
    carrier /= drive.driven_count;
    tyre_speed /= drive.driven_count;
  }
  io.differentialSpeed = ToRecord(carrier);
  io.wheelTireVelo = ToRecord(tyre_speed);

  for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
    WheelInout& out = io.wheel_inout[i];
    const Wheel& w = wheels[i];
    const double radius = config_.wheels[i].radius;
    out.hitOnGround = Normalised(out.hitOnGround);
    out.findMaterial = Normalised(out.findMaterial);
    out.tirePuncture = 0;
    out.rimScraping = w.grounded && w.hit_distance < config_.wheels[i].rim_radius ? 1 : 0;
    out.brake = ToRecord(w.brake_out);
    out.handbrake = ToRecord(w.handbrake_out);
    out.compression = ToRecord(w.compression);
    out.radiusLoaded = ToRecord(radius);
    const double reference = std::max(std::fabs(w.rolling_speed), 0.5);
    out.lateralSlip = ToRecord(w.grounded ? std::atan2(w.slip_lat, reference) : 0.0);
    out.longitudinalSlip = ToRecord(w.grounded ? -w.slip_long / reference : 0.0);
    out.angularVelocity = ToRecord(w.spin);
    out.wheelTireVelo = ToRecord(w.spin * radius);
    out.slipVelo = ToRecord(w.grounded ? std::hypot(w.slip_long, w.slip_lat) : 0.0);
    out.bumpStopForce = ToRecord(w.bump_force);
    out.forwardTorque = 0.0f;
    out.pureRoadForce = Vec3{w.pure_long / dt, w.pure_lat / dt, w.load}.ToRecord();
    // The ground pushes along its normal: a body pitched on its springs gets no push along
    // the road from them.
    const Vec3 road =
        w.normal * w.spring_force + (w.forward * w.impulse_long + w.side * w.impulse_lat) * (1.0 / dt);
    out.finalRoadForce = road.ToRecord();
    out.gravityForward = w.hold_forward.ToRecord();
    out.gravitylateral = w.hold_lateral.ToRecord();
  }
  ScrubRecord(io);
}

}  // namespace driving
