#pragma once

#include <optional>
#include <vector>

#include "native/driving/driving.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"
#include "vehicle/Axle.h"
#include "vehicle/CarEvent.h"
#include "vehicle/Clutch.h"
#include "vehicle/ComponentLink.h"
#include "vehicle/HolderFollower.h"
#include "vehicle/MyPhysicMaterial.h"
#include "vehicle/SteeringWheelLink.h"
#include "vehicle/VehicleEnums.h"

namespace engine {
class Rigidbody;
}

class BrakeCarController;
class CarController;
class CarControllerTransmit;
class DashBoard;
class DrivingLibrary;
class PlayerCarController;
class SoundController;
class Wheel;

/// The bridge between a car and the native vehicle model, on the car's root object. It
/// owns the car's parameter and per-step records, wires the car's parts together, decides
/// which input holder drives the car, sets the car up in the model and performs the car's
/// physics step: invalid-number guard, inputs and body state into the record, one ground
/// ray per wheel, one model call, forces back onto the body.
///
/// A missing model library leaves the car standing (logged once by DrivingLibrary).
class Drivetrain : public engine::Behaviour {
 public:
  /// Physics step used when the model returns none (or a non-positive one), seconds.
  static constexpr float kDefaultStepSeconds = 0.02f;

  Drivetrain();
  ~Drivetrain() override;
  /// Copies the settings; the copy wires and sets itself up anew.
  Drivetrain(const Drivetrain& other);
  void RemapReferences(const engine::CloneMap& map) override;

  /// One-time wiring of the car's parts; every call sets the handbrake input to 1.
  void InitComponents();
  /// Switches the input mode; the same mode without force does nothing.
  void SetController(Controller mode, bool force);
  /// Sets the car up in the model; skipped once done unless forced.
  void SetupEngine(bool force);
  /// Marks the driven axles and collects their wheels.
  void SetTransmission(Transmissions type, bool force = false);
  /// Places the centre of mass (a node "COG" is made when absent); none keeps the body's.
  void SetCenterOfMass(std::optional<engine::Vector3> position);
  /// Copies the axles' values into the wheels and the parameter record.
  void SetWheelsParams();
  /// One physics step of the car.
  void RunFixedUpdate();
  /// Gear request (a gear index) and slope flag; called each frame by the input holder.
  void ProcessInput(int target);
  void StartEngine();
  /// Stops a running engine and steps the model once; does nothing on a stopped engine.
  void StopEngine(bool force = false);
  /// Stops the car dead.
  void ForbiddenMove();
  /// True when a driven wheel touches the ground.
  [[nodiscard]] bool OnGround() const;
  /// The first driven wheel's steer angle; without one, the car's world yaw. Degrees.
  [[nodiscard]] float GetSteerRotation() const;
  /// Mean lateral tyre force over the wheels divided by the body mass, m/s^2.
  [[nodiscard]] float GetCentrifugalAccel() const;
  void ResetWheels();

  [[nodiscard]] bool hasSetup() const { return has_setup_; }
  /// The gear ratios in use (the first gear_count entries of the record).
  [[nodiscard]] int GearCount() const { return gear_count; }
  /// Car speed of the last step, m/s.
  [[nodiscard]] float Velo() const { return engine_inout.velo; }
  [[nodiscard]] bool EngineRunning() const { return engine_inout.enginePowerOn != 0; }
  [[nodiscard]] bool IsAutomatic() const { return engine_param.automatic != 0; }

  // Settings (from the car template; the parameter file overwrites most of them).
  bool disable_automatic = false;
  Transmissions transmission = Transmissions::FWD;
  Controller controller = Controller::axis;
  engine::Ref<engine::Transform> centerOfMass;
  VehicleAxles vehicle_axles;
  driving::EngineParam engine_param{};
  /// Number of valid entries of engine_param.gearRatios (the rest are sent as 0), 2..7.
  int gear_count = driving::DRIVING_GEAR_COUNT;
  float inertiaFactor = 1.0f;
  /// Surface table, searched in order by the wheels.
  std::vector<MyPhysicMaterial> physicMaterials;

  // State.
  driving::EngineInout engine_inout{};
  /// Raised after the input mode changed.
  CarEvent<> controllerChanged;
  /// Car speed (km/h) and engine speed as they stood before the latest step.
  float veloKmh = 0.0f;
  float RPM = 0.0f;
  /// Front left, front right, rear left, rear right.
  std::vector<engine::Ref<Wheel>> allWheels;
  std::vector<engine::Ref<Wheel>> poweredWheels;
  Clutch clutch;
  int neutral = 1;
  int first = 0;
  int firstReverse = 0;
  /// Last gear ratio x final drive ratio (engine sound).
  float maxGearRatio = 1.0f;
  float fixedTimeStepScalar = 1.0f;
  engine::Ref<CarController> carController;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::Transform> myTransform;
  engine::Ref<engine::SceneObject> centerOfMassObject;
  engine::Ref<PlayerCarController> axisCarController;
  engine::Ref<BrakeCarController> axisBrakeController;
  engine::Ref<CarControllerTransmit> axisCarControllerTransmit;
  ComponentLink<HolderFollower> brakeLights;
  engine::Ref<DashBoard> dashBoard;
  ComponentLink<SteeringWheelLink> steeringWheel;
  engine::Ref<SoundController> soundController;
  bool waiting_gear = true;
  bool has_init = false;
  float invAllWheelsLength = 1.0f;
  void* vehicle_handle = nullptr;
  engine::Vector3 last_valid_velo;
  engine::Vector3 last_valid_pos;
  engine::Vector3 last_valid_ang;
  engine::Vector3 last_valid_eul;
  float last_velo = 0.0f;
  bool native_disposing = false;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

 private:
  void WireAxle(Axle& axle, int left_pos, int right_pos);
  void ScanGearRatios();
  void PointFollowersAt(CarController* holder, bool include_sound);
  template <class T>
  T* EnableHolder();
  void DisableHolder(CarController* holder);
  /// Restores the last valid snapshot when the body state holds an invalid number.
  bool CheckNaNError();
  void TakeSnapshot();
  void FillInputs();
  void ApplyResults();
  [[nodiscard]] bool CanStep() const;

  bool has_setup_ = false;
  std::optional<engine::Vector3> base_inertia_;
  const DrivingLibrary* library_ = nullptr;
  bool warned_wheels_ = false;
};
