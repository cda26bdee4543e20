#pragma once
// Test-only stand-in for the engine side of one car: a rigid body on an analytic plane with
// four wheel rays, driven through the library exactly as the vehicle bridge drives it each
// physics step (fill the record, one UpdateVehicle, apply the returned velocity and forces),
// then integrated like the physics engine (semi-implicit Euler, forces cleared each step).

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "native/driving/driving.h"

namespace driving::rig {

/// Minimal vector of the harness (independent of the library's own math on purpose).
struct V3 {
  double x = 0.0, y = 0.0, z = 0.0;
  V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  V3 operator*(double s) const { return {x * s, y * s, z * s}; }
  double Dot(const V3& o) const { return x * o.x + y * o.y + z * o.z; }
  V3 Cross(const V3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  double Length() const { return std::sqrt(Dot(*this)); }
  static V3 From(const DrivingVector3& v) { return {v.x, v.y, v.z}; }
  DrivingVector3 ToRecord() const { return {float(x), float(y), float(z)}; }
};

/// Rotation of the harness as a unit quaternion.
struct Rot {
  double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
  static Rot AboutAxis(const V3& axis, double radians) {
    const double s = std::sin(0.5 * radians);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(0.5 * radians)};
  }
  Rot operator*(const Rot& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  V3 Rotate(const V3& v) const {
    const V3 u{x, y, z};
    const V3 t = u.Cross(v) * 2.0;
    return v + t * w + u.Cross(t);
  }
  V3 Unrotate(const V3& v) const { return Rot{-x, -y, -z, w}.Rotate(v); }
  Rot Normalized() const {
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    return {x / n, y / n, z / n, w / n};
  }
  DrivingQuaternion ToRecord() const { return {float(x), float(y), float(z), float(w)}; }
};

/// Driver inputs as the input holder passes them on (clutch pedal 1 = pressed).
struct Controls {
  double throttle = 0.0;
  double brake = 0.0;
  double clutch = 0.0;
  double steer = 0.0;
  double handbrake = 0.0;
  int gear = 1;                     // manual target gear index (R 0, N 1, first 2)
  int lever = DRIVING_AUTO_GEAR_N;  // automatic lever
};

/// The compact training car of the tests: 1200 kg, front drive, 80 kW, 140 N m, 5 gears + R.
inline EngineParam CompactCar() {
  EngineParam p{};
  p.canStall = 1;
  p.revLimiter = 1;
  p.maxPower = 80.0f;
  p.maxPowerRPM = 6000.0f;
  p.maxTorque = 140.0f;
  p.maxTorqueRPM = 4000.0f;
  p.minRPM = 800.0f;
  p.maxRPM = 6200.0f;
  p.handbrakeThreshold = 0.5f;
  p.rpmThreshold = 120.0f;
  p.engineInertia = 0.15f;
  p.engineFrictionFactor = 0.25f;
  p.drivetrainInertia = 0.02f;
  p.frontRearBrakeBalance = 0.6f;
  p.fixedDeltaTime = 0.02f;
  p.finalDriveRatio = 4.1f;
  p.airDensity = 1.2f;
  p.minClutchPos = 0.2f;
  p.bodyMass = 1200.0f;
  p.centerPos = {0.0f, 0.45f, 0.26f};
  p.transmission = DRIVING_TRANSMISSION_FWD;
  const auto axle = [](AxleParam& a, bool front) {
    a.powered = front;
    a.maxSteeringAngle = front ? 28.0f : 0.0f;
    a.antiRollBarRate = 5000.0f;
    a.suspensionTravel = 0.2f;
    a.suspensionRate = front ? 25000.0f : 20000.0f;
    a.bumpRate = 3000.0f;
    a.reboundRate = 3500.0f;
    a.fastBumpFactor = 0.3f;
    a.fastReboundFactor = 0.3f;
    a.brakeFrictionTorque = front ? 1600.0f : 900.0f;
    a.handbrakeFrictionTorque = front ? 0.0f : 1400.0f;
    a.forwardGripFactor = 1.0f;
    a.sidewaysGripFactor = 1.0f;
    a.tireType = front ? DRIVING_TIRE_TOURING_FRONT : DRIVING_TIRE_TOURING_REAR;
    for (int side = 0; side < 2; ++side) {
      WheelParam& w = a.wheels[side];
      w.wheel_pos = (front ? 0 : 2) + side;
      w.mass = 18.0f;
      w.width = 0.185f;
      w.radius = 0.3f;
      w.rimRadius = 0.19f;
      w.localScale = 1.0f;
      w.up = {0.0f, 1.0f, 0.0f};
    }
  };
  axle(p.frontAxle, true);
  axle(p.rearAxle, false);
  const float ratios[DRIVING_GEAR_COUNT] = {-3.3f, 0.0f, 3.55f, 1.95f, 1.3f, 0.97f, 0.78f};
  for (int i = 0; i < DRIVING_GEAR_COUNT; ++i) p.gearRatios[i] = ratios[i];
  return p;
}

/// The same car with the values the per-car parameter file forces on it (low engine ceiling,
/// short gears).
inline EngineParam CompactCarFromFile() {
  EngineParam p = CompactCar();
  p.maxRPM = 3200.0f;
  p.finalDriveRatio = 3.5f;
  const float ratios[DRIVING_GEAR_COUNT] = {-6.6f, 0.0f, 6.6f, 5.1f, 4.1f, 2.5f, 1.9f};
  for (int i = 0; i < DRIVING_GEAR_COUNT; ++i) p.gearRatios[i] = ratios[i];
  return p;
}

/// The compact car with an automatic gearbox.
inline EngineParam CompactAutomatic() {
  EngineParam p = CompactCar();
  p.automatic = 1;
  const float ratios[DRIVING_GEAR_COUNT] = {-2.9f, 0.0f, 2.9f, 1.8f, 1.25f, 0.95f, 0.75f};
  for (int i = 0; i < DRIVING_GEAR_COUNT; ++i) p.gearRatios[i] = ratios[i];
  return p;
}

class DrivingHarness {
 public:
  static constexpr double kStep = 0.02;  // 50 physics steps per second
  static constexpr double kGravity = 9.81;

  /// A car at rest on the plane of `grade` (rise over run, climbing along world +Z), facing
  /// +Z (uphill) or, with `facing_downhill`, -Z.
  explicit DrivingHarness(const EngineParam& param, double grade = 0.0, bool facing_downhill = false)
      : param_(param), handle_(InstantiateVehicle()) {
    const double pitch = std::atan(grade);
    normal_ = V3{0.0, std::cos(pitch), -std::sin(pitch)};
    const Rot climb = Rot::AboutAxis({1.0, 0.0, 0.0}, -pitch);
    rotation_ = facing_downhill ? climb * Rot::AboutAxis({0.0, 1.0, 0.0}, std::numbers::pi) : climb;
    // The bridge's set-up: body mass, then the library set-up and its defaults.
    param_.bodyMass = float(kMass);
    SetupVehicle(handle_, &param_);
    io_.handbrake = 1.0f;
    io_.auto_gear = DRIVING_AUTO_GEAR_N;
    io_.gear = 1;
    io_.targetGear = 1;
    io_.clutchPoint = 0.675f;
    io_.clutchPos = param_.automatic ? 1.0f : 0.0f;
    for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) {
      io_.wheel_inout[i].radiusLoaded = Wheel(i).radius;
      io_.wheel_inout[i].groundNormal = normal_.ToRecord();
    }
    // Placed with the wheels near their static compression; Settle() lets it find its rest.
    const V3 com_local = V3::From(param_.centerPos);
    node_ = normal_ * 0.05;
    com_ = node_ + rotation_.Rotate(com_local);
  }
  ~DrivingHarness() { DestroyVehicle(handle_); }
  DrivingHarness(const DrivingHarness&) = delete;
  DrivingHarness& operator=(const DrivingHarness&) = delete;

  /// The bridge's engine start: the flags of a start request.
  void StartEngine() {
    io_.startingEngine = 1;
    io_.stoppingEngine = 0;
    io_.dragForce = 0.0f;
    io_.startEngineSucceed = 0;
    io_.enginePowerOn = 1;
    io_.constraints = 0;
  }
  /// The bridge's engine stop: the flags, then one extra step.
  void StopEngine(const Controls& controls) {
    if (!io_.enginePowerOn) return;
    io_.startingEngine = 0;
    io_.stoppingEngine = 1;
    io_.rpm = 0.0f;
    io_.enginePowerOn = 0;
    Step(controls);
  }
  /// Sets the car rolling at `speed` m/s along its heading, wheels turning with it.
  void SetRolling(double speed) {
    velocity_ = rotation_.Rotate({0.0, 0.0, speed});
    for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i)
      io_.wheel_inout[i].angularVelocity = float(speed / Wheel(i).radius);
  }

  /// One physics step with these inputs.
  void Step(const Controls& c) {
    FillInputs(c);
    FillBody();
    std::array<V3, DRIVING_WHEEL_COUNT> model{};
    for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) model[i] = PrepareWheel(i);
    if (tamper_) tamper_(io_);
    last_result_ = UpdateVehicle(handle_, &io_);
    velocity_ = rotation_.Rotate(V3::From(io_.velocity));
    V3 force{};
    V3 torque{};
    for (int i = 0; i < DRIVING_WHEEL_COUNT; ++i) ApplyWheel(i, model[i], force, torque);
    Integrate(force, torque);
    time_ += kStep;
  }
  /// Steps for `seconds` with the same inputs.
  void Run(const Controls& c, double seconds) {
    const int steps = int(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) Step(c);
  }
  /// Lets the car come to rest on its suspension, braked, engine as it is.
  void Settle(double seconds = 1.5) {
    Controls hold;
    hold.brake = 1.0;
    hold.handbrake = 1.0;
    hold.clutch = 1.0;
    Run(hold, seconds);
  }

  /// Called on the filled record right before each UpdateVehicle (to feed it bad input).
  void SetTamper(std::function<void(EngineInout&)> tamper) { tamper_ = std::move(tamper); }

  [[nodiscard]] const EngineInout& Record() const { return io_; }
  [[nodiscard]] EngineInout& MutableRecord() { return io_; }
  [[nodiscard]] const EngineParam& Param() const { return param_; }
  [[nodiscard]] int LastResult() const { return last_result_; }
  [[nodiscard]] double Time() const { return time_; }
  [[nodiscard]] V3 CenterOfMass() const { return com_; }
  [[nodiscard]] V3 Velocity() const { return velocity_; }
  [[nodiscard]] V3 AngularVelocity() const { return omega_; }
  [[nodiscard]] Rot Rotation() const { return rotation_; }
  /// Speed along the car's heading, m/s (negative rolling backwards).
  [[nodiscard]] double ForwardSpeed() const { return velocity_.Dot(rotation_.Rotate({0.0, 0.0, 1.0})); }
  [[nodiscard]] bool EngineRunning() const { return io_.enginePowerOn != 0; }
  [[nodiscard]] double Rpm() const { return io_.rpm; }

  /// Mirrors the input holder's clutch curve (default keys): pedal to clutch position.
  static double ClutchCurve(double pedal) {
    const double t = std::clamp(1.0 - pedal, 0.0, 1.0);
    return 2.0 * t * t - t * t * t;
  }

 private:
  static constexpr double kMass = 1200.0;
  // Box inertia of a 4.2 x 1.4 x 1.7 m body (body axes x right, y up, z forward).
  static constexpr double kInertiaX = kMass * (1.4 * 1.4 + 4.2 * 4.2) / 12.0;
  static constexpr double kInertiaY = kMass * (1.7 * 1.7 + 4.2 * 4.2) / 12.0;
  static constexpr double kInertiaZ = kMass * (1.7 * 1.7 + 1.4 * 1.4) / 12.0;

  const WheelParam& Wheel(int i) const {
    return i < 2 ? param_.frontAxle.wheels[i] : param_.rearAxle.wheels[i - 2];
  }
  const AxleParam& AxleOf(int i) const { return i < 2 ? param_.frontAxle : param_.rearAxle; }
  static V3 Anchor(int i) {
    const double x = (i % 2 == 0) ? -0.75 : 0.75;
    const double z = i < 2 ? 1.3 : -1.3;
    return {x, 0.3, z};
  }

  void FillInputs(const Controls& c) {
    // The holder's smoothing: brake rises and falls over 0.1 s; steering by its speed rule.
    const double rate = kStep / 0.1;
    brake_ = c.brake > brake_ ? std::min(brake_ + rate, c.brake) : std::max(brake_ - rate, c.brake);
    const double steer_rate = kStep / (0.1 + 0.05 * std::fabs(io_.velo));
    steer_ =
        c.steer > steer_ ? std::min(steer_ + steer_rate, c.steer) : std::max(steer_ - steer_rate, c.steer);
    io_.throttleInput = float(io_.revLimiterTriggered ? 0.0 : c.throttle);
    io_.brakeInput = float(brake_);
    io_.steerInput = float(steer_);
    io_.handbrake = float(c.handbrake);
    io_.clutchInput = float(param_.automatic ? 0.0 : c.clutch);
    if (!param_.automatic || c.clutch != 0.0)
      io_.clutchPos = float(ClutchCurve(param_.automatic ? 0.0 : c.clutch));
    if (param_.automatic) {
      io_.auto_gear = c.lever;
    } else if (c.gear != io_.gear) {
      io_.targetGear = c.gear;
    }
    io_.deltaTime = float(kStep);
    io_.time = float(time_);
    io_.unscaledTime = float(time_);
  }

  void FillBody() {
    node_ = com_ - rotation_.Rotate(V3::From(param_.centerPos));
    io_.position = node_.ToRecord();
    io_.velocity = velocity_.ToRecord();
    io_.rotation = rotation_.ToRecord();
  }

  // The wheel's share of the step before the call: pose, point velocity and its ground ray.
  V3 PrepareWheel(int i) {
    WheelInout& w = io_.wheel_inout[i];
    const V3 up = rotation_.Rotate({0.0, 1.0, 0.0});
    const V3 pos = node_ + rotation_.Rotate(Anchor(i));
    const V3 model = pos + up * (double(w.compression) - AxleOf(i).suspensionTravel);
    w.pos = pos.ToRecord();
    w.modelPos = model.ToRecord();
    w.rotation = rotation_.ToRecord();
    w.wheelVelo = (velocity_ + omega_.Cross(pos - com_)).ToRecord();
    const double length = AxleOf(i).suspensionTravel + w.radiusLoaded;
    const double facing = normal_.Dot(up);
    const double distance = facing > 1e-6 ? normal_.Dot(pos) / facing : -1.0;
    w.hitOnGround = distance >= 0.0 && distance <= length;
    if (w.hitOnGround) {
      w.hitDistance = float(distance);
      w.groundNormal = normal_.ToRecord();
      w.findMaterial = 0;
      w.gripMaterial = 1.0f;
      w.rollingFriction = 0.018f;
      w.staticFriction = 1.0f;
      w.surfaceType = DRIVING_SURFACE_TRACK;
    }
    return model;
  }

  // The wheel's forces after the call, under the bridge's rules.
  void ApplyWheel(int i, const V3& model, V3& force, V3& torque) const {
    const WheelInout& w = io_.wheel_inout[i];
    const V3 up = rotation_.Rotate({0.0, 1.0, 0.0});
    const V3 pos = V3::From(w.pos);
    const auto at = [&](const V3& f, const V3& point) {
      force = force + f;
      torque = torque + (point - com_).Cross(f);
    };
    if (w.bumpStopForce != 0.0f) at(up * w.bumpStopForce, pos);
    if (w.forwardTorque != 0.0f) torque = torque + rotation_.Rotate({0.0, 0.0, 1.0}) * w.forwardTorque;
    at(V3::From(w.finalRoadForce), model);
    const double speed_sq = velocity_.Dot(velocity_);
    if (speed_sq <= 4.0) {
      at(V3::From(w.gravitylateral), model);
      if (speed_sq < 1.0 && (w.brake != 0.0f || w.handbrake != 0.0f)) at(V3::From(w.gravityForward), model);
    }
  }

  void Integrate(const V3& force, const V3& torque) {
    velocity_ = velocity_ + (force * (1.0 / kMass) + V3{0.0, -kGravity, 0.0}) * kStep;
    // Angular momentum update in body axes, where the inertia is diagonal.
    const V3 w = rotation_.Unrotate(omega_);
    const V3 t = rotation_.Unrotate(torque);
    const V3 iw{kInertiaX * w.x, kInertiaY * w.y, kInertiaZ * w.z};
    const V3 gyro = w.Cross(iw);
    const V3 dw{(t.x - gyro.x) / kInertiaX, (t.y - gyro.y) / kInertiaY, (t.z - gyro.z) / kInertiaZ};
    omega_ = rotation_.Rotate(w + dw * kStep);
    com_ = com_ + velocity_ * kStep;
    const double angle = omega_.Length() * kStep;
    if (angle > 1e-12)
      rotation_ = (Rot::AboutAxis(omega_ * (1.0 / omega_.Length()), angle) * rotation_).Normalized();
  }

  EngineParam param_;
  void* handle_ = nullptr;
  EngineInout io_{};
  V3 normal_{0.0, 1.0, 0.0};
  Rot rotation_;
  V3 node_;
  V3 com_;
  V3 velocity_;
  V3 omega_;
  double brake_ = 0.0;
  double steer_ = 0.0;
  double time_ = 0.0;
  int last_result_ = 0;
  std::function<void(EngineInout&)> tamper_;
};

}  // namespace driving::rig
