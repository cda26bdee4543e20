#pragma once

#include <string>

#include "persistence/geometry/AnyBounds.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "vehicle/CarEvent.h"
#include "vehicle/CarLamps.h"
#include "vehicle/ComponentLink.h"
#include "vehicle/SteeringWheelLink.h"
#include "vehicle/VehicleEnums.h"

class CarController;
class Drivetrain;
class PlayerCarController;
class Setup;
class SoundController;
struct MirrorData;

/// The one facade through which the rest of the system reads the player's car. Every
/// member is evaluated on the bound car's components when read; the input and gear
/// getters give -100 while no car is bound. Besides the reads: bind a car (Init), take it
/// from the player (StateCarOtherInput) and give it back (StateCarUNLock).
class CarStateInfo : public engine::Behaviour {
 public:
  /// The scene's facade: set on creation when no live one is set; never cleared.
  static engine::Ref<CarStateInfo> Instance;
  /// The value of the input getters without a bound input holder.
  static constexpr float kNoCar = -100.0f;

  /// Binds the car whose root object this is; null is ignored, the same car changes nothing.
  void Init(engine::SceneObject* car);
  /// Takes the car from the player: sound muted, engine off, car held. Always true.
  bool StateCarOtherInput();
  /// Gives the car back: sound on; from a held car the engine starts when the stick is in
  /// neutral and isFlameOut is false. Always true.
  bool StateCarUNLock(bool isFlameOut);

  // Inputs.
  [[nodiscard]] float StateClutchInput() const;
  [[nodiscard]] float StateBrakeInput() const;
  /// Handbrake input above 0.5; requires a bound car.
  [[nodiscard]] bool StateHandbrake() const;
  [[nodiscard]] float StateHandbrakeFloat() const;
  /// Gear index chosen on the manual stick (neutral 1); -100 without a car.
  [[nodiscard]] int StateGearInput() const;
  [[nodiscard]] bool startEngineInput() const;
  [[nodiscard]] bool StateCarHorn() const;
  [[nodiscard]] bool StateWiper() const;
  [[nodiscard]] int WiperLevel() const;
  [[nodiscard]] int RainBrushLevel() const { return WiperLevel(); }
  [[nodiscard]] float StateSteerInput() const;
  [[nodiscard]] float StateThrottleInput() const;
  [[nodiscard]] float StateWheelRot() const;
  [[nodiscard]] bool ClutchToEnd() const { return StateClutchInput() == 1.0f; }

  // Engine and gear.
  [[nodiscard]] bool StateEngine() const;
  /// Starts or stops the engine; a stopped engine also reports speed 0.
  void SetStateEngine(bool on);
  /// Engaged gear index (R 0, neutral 1, first 2); -100 without a car.
  [[nodiscard]] int StateGear() const;
  void SetStateGear(int gear);
  void SetTargetGear(int gear);
  [[nodiscard]] int StateAutoGear() const;
  [[nodiscard]] bool isAutoGear() const;
  /// Clutch bite point, 0..1 of clutch input.
  [[nodiscard]] float ClutchPoint() const;
  void SetClutchPoint(float point);
  [[nodiscard]] float StateRPM() const;
  [[nodiscard]] Controller ControllerType() const;
  /// "axis", "external", "transmit", "lockaxis", "auto"; "Null" without a car.
  [[nodiscard]] std::string DynamicsController() const;
  /// The last gear change was made with too little clutch; requires a bound car.
  [[nodiscard]] bool ShiftGearError() const;
  void SetShiftGearError(bool error);
  [[nodiscard]] bool FirstGear() const { return StateGear() == 2; }
  [[nodiscard]] bool NeutralGear() const { return StateGear() == 1; }

  // Speed.
  /// m/s while the engine runs and the car moves faster than 0.0005215 m/s; else 0.
  [[nodiscard]] float StateVeloMs() const;
  /// Reported speed x 3.6, ungated.
  [[nodiscard]] float StateVeloKMh() const;
  [[nodiscard]] bool CarMotionless() const;

  // Steering.
  /// Smoothed steering x the steering wheel's maximum angle, degrees (right positive).
  [[nodiscard]] float StateSteerAngle() const;
  /// The front right wheel's maximum steering angle; 540 without a car.
  [[nodiscard]] float MaxSteeringAngle() const;

  // Lamps and belt (require a bound car with a lamp controller).
  [[nodiscard]] bool FarLightsOn() const { return Lamps().farLightsOn; }
  [[nodiscard]] bool NearLightsOn() const { return Lamps().nearLightsOn; }
  [[nodiscard]] bool DoubleFlashLightsOn() const { return Lamps().doubleFlashLightsOn; }
  [[nodiscard]] bool OutlineLightOn() const { return Lamps().outlineLightOn; }
  [[nodiscard]] bool FogLightsOn() const { return Lamps().fogLightsOn; }
  [[nodiscard]] bool TurnLeftLightsOn() const { return Lamps().turnLeftLightsOn; }
  [[nodiscard]] bool TurnRightLightsOn() const { return Lamps().turnRightLightsOn; }
  [[nodiscard]] bool TurnLeftLightSignal() const { return TurnLeftLightsOn(); }
  [[nodiscard]] bool TurnRightLightSignal() const { return TurnRightLightsOn(); }
  [[nodiscard]] bool CautionLightOn() const;
  [[nodiscard]] bool BeltStateOff() const { return !Lamps().belt_safety; }
  [[nodiscard]] bool AllLightsOff() const;
  [[nodiscard]] bool HandbrakeLightsOn() const { return Lamps().handbrakeLightsOn; }
  /// Sets the input holder's handbrake lamp flag.
  void SetHandbrakeLightsOn(bool on);
  /// Writes the lamp controller's flag of the named state.
  void SetLampState(bool LampStates::*state, bool on);
  void SetBeltStateOff(bool off) { SetLampState(&LampStates::belt_safety, !off); }

  // Reference points and body (require a bound car with a set-up).
  [[nodiscard]] engine::Vector3 FrontPoint() const;
  [[nodiscard]] engine::Vector3 TailPoint() const;
  [[nodiscard]] engine::Vector3 LeftPoint() const;
  [[nodiscard]] engine::Vector3 RightPoint() const;
  [[nodiscard]] engine::Vector3 FLWPoint() const;
  [[nodiscard]] engine::Vector3 FRWPoint() const;
  [[nodiscard]] engine::Vector3 RLWPoint() const;
  [[nodiscard]] engine::Vector3 RRWPoint() const;
  [[nodiscard]] engine::Vector3 driverEye() const;
  [[nodiscard]] engine::Vector3 godEye() const;
  /// Forward axis of the car; world forward without a car.
  [[nodiscard]] engine::Vector3 BodyForward() const;
  /// Right axis of the car; world right without a car.
  [[nodiscard]] engine::Vector3 BodyRight() const;
  /// The car's oriented body box: the root's axes, centred on the body collider, sized by
  /// the renderers' local bounds; requires a bound car with a set-up.
  [[nodiscard]] AnyBounds BodyBounds() const;
  /// The driver camera's acceleration of the car; zero without a camera.
  [[nodiscard]] engine::Vector3 CarAccel() const;

  // Mirrors.
  void SetMiniMirrorL(int id);
  void SetMiniMirrorR(int id);
  [[nodiscard]] int MiniMirrorL() const;
  [[nodiscard]] int MiniMirrorR() const;
  [[nodiscard]] engine::Ref<engine::Transform> LeftMirror() const;
  [[nodiscard]] engine::Ref<engine::Transform> RightMirror() const;
  /// The set-up's default (initial) or current (preferred) mirror data of one side.
  void GetInitMirrorData(MirrorData& out, bool left) const;
  void GetPreferMirrorData(MirrorData& out, bool left) const;

  /// Mutes or unmutes the car's sound.
  void SetCarMute(bool mute);

  bool checkStall = false;
  engine::Ref<engine::SceneObject> SelectCar;
  engine::Ref<Drivetrain> drivetrain;
  engine::Ref<CarController> carController;
  engine::Ref<PlayerCarController> axiscarController;
  engine::Ref<SoundController> soundController;
  ComponentLink<SteeringWheelLink> steeringWheel;
  engine::Ref<engine::Component> carCameraController;
  ComponentLink<CarLamps> lightsController;
  float last_clutch_point = 0.0f;
  int ERR = 0;
  /// While set, each frame holds the car; cleared on the first frame the engine is off.
  bool brakeCar = false;
  engine::Ref<Setup> car_setup;
  /// Raised by a car's bridge with the other object: true on touch, false when it ends.
  CarEvent<engine::SceneObject&, bool> OnCollisionEvent;
  engine::Ref<engine::Transform> myTransform;
  engine::Ref<engine::Transform> carTransform;
  /// Local bounds of the car's renderers at Init.
  engine::Bounds carLocalBounds;
  bool stateCarLock = false;
  bool stateCarOtherInput = false;
  bool stateCarUNLock = false;
  bool stateCarStall = false;

 protected:
  void Awake() override;
  void Update() override;

 private:
  [[nodiscard]] LampStates& Lamps() const;
  [[nodiscard]] engine::Vector3 PointOf(const engine::Ref<engine::Transform>& node) const;

  mutable LampStates no_lamps_;
};
