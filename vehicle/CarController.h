#pragma once

#include <vector>

#include "app/framework/NearQueque.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "vehicle/ClutchCurve.h"
#include "vehicle/LightsInput.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

class Drivetrain;
class Wheel;

/// Base of the input holders: the one enabled holder of a car gathers the driver's inputs
/// each frame, watches the clutch release and the engine key, smooths steering and brake
/// each physics step, turns the clutch pedal into a clutch position and runs the vehicle
/// bridge's step. Derived holders say where the inputs come from (GetInput).
class CarController : public engine::Behaviour {
 public:
  /// What one GetInput call delivers.
  struct Input {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
    float clutch = 0.0f;
    bool engine_key = false;
    bool horn = false;
    int wiper_level = 0;
  };

  ~CarController() override;

  void RemapReferences(const engine::CloneMap& map) override;
  /// Reads the inputs once while the holder is disabled; the gear request is dropped.
  void ReadInputOnce();
  /// Takes the state of the holder that drove the car before.
  void CopyFromOther(const CarController& other);
  /// Holds (true) or releases (false) the car: pedals held, engine key cleared.
  bool LockCarInput(bool lock);
  /// Mean of the recent clutch release increments; 1 when there are none.
  [[nodiscard]] float GetAveClutchDiff() const;
  void ResetClutchState();
  /// Spin angle of the first wheel, degrees 0..360; 0 without a wheel.
  [[nodiscard]] float wheelRot() const;
  [[nodiscard]] bool powerStoping() const { return power_stoping_; }
  [[nodiscard]] bool powerBusying() const { return power_busying_; }

  engine::Ref<engine::Transform> myTransform;
  std::vector<engine::Ref<Wheel>> allWheels;
  bool brakeKey = false;
  bool accelKey = false;
  float steerInput = 0.0f;
  float brakeInput = 0.0f;
  float throttleInput = 0.0f;
  float handbrakeInput = 0.0f;
  bool pullHandBrake = false;
  bool startEngineInput = false;
  bool clutchTooShort = false;
  bool clutchTooFast = false;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<Drivetrain> drivetrain;
  bool smoothInput = true;
  bool horn = false;
  bool safetyBelt = false;
  bool enableLightsInput = true;
  float clutchInput = 0.0f;
  int wiper_level = 0;
  int gearInput = 1;
  float throttleTime = 0.1f;
  float throttleReleaseTime = 0.1f;
  float maxThrottleInReverse = 1.0f;
  float brakesTime = 0.1f;
  float brakesReleaseTime = 0.1f;
  float steerTime = 0.1f;
  float steerReleaseTime = 0.1f;
  float veloSteerTime = 0.05f;
  float veloSteerReleaseTime = 0.05f;
  float steerCorrectionFactor = 0.0f;
  bool steerAssistance = true;
  float SteerAssistanceMinVelocity = 20.0f;
  ClutchCurve clutchCurve;
  /// Seconds the engine key has been held.
  float keepFireTime = 0.0f;
  float velo = 0.0f;
  float veloKmh = 0.0f;
  /// Smoothed values sent to the bridge.
  float brake = 0.0f;
  float throttle = 0.0f;
  float steering = 0.0f;
  LightsInput lightsInput;
  float startEngineTime = 0.0f;
  float stopEngineTime = 0.0f;
  /// Seconds to hold the key to start, and (engine running) to stop.
  float start = 0.8f;
  float stop = 1.0f;
  bool prohibitOperating = false;
  bool disableBySetting = false;
  engine::Ref<Wheel> wheel;
  bool gearShiftError = false;
  bool detect_state = false;
  bool detect_end = false;
  bool disengaging = false;
  bool waiting_clutch = false;
  float max_clutch_pos = 0.0f;
  float detect_end_time = 0.0f;
  float last_clutch_pos = -100.0f;
  int last_gear_input = 1;
  NearQueque<float> clutch_queue{5};
  NearQueque<float> clutch_diff{5};
  std::vector<float> records;
  int targetGear = 1;
  float angle = 0.0f;

 protected:
  CarController();
  CarController(const CarController& other) = default;

  /// Hook kept for derived holders; the base reads nothing.
  virtual void ReadInitGear() {}
  /// The driver's inputs now; target_gear comes in as the gear asked for so far.
  virtual void GetInput(Input& input, int& target_gear) = 0;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  /// One physics step of the steering and brake smoothing toward the raw inputs.
  void SmoothSteering(float dt);
  void SmoothBrake(float dt);

 private:
  void StoreInput(const Input& input);
  void MonitorClutchRelease();
  void MonitorWhileEngaged();
  void MonitorWhileIdle();
  void RunEngineKey(float dt);
  [[nodiscard]] bool BridgeReady() const;

  bool power_stoping_ = false;
  bool power_busying_ = false;
};
