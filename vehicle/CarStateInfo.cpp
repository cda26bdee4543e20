/*
 * Answers questions about the player's car by reading its components at call time, through links
 * that Init looks up when a new car is bound. Init must run first: some getters return a fallback
 * while nothing is bound, but others dereference the holder, drivetrain or set-up directly. Input
 * reads go to carController, engine, gear and speed reads to the drivetrain's engine_inout, lamp
 * reads to the lamp controller. StateCarOtherInput and StateCarUNLock swap carController between
 * the brake holder and the player's holder and switch the drivetrain's controller mode to match,
 * so the input getters report whichever holder is current.
 */
#include "vehicle/CarStateInfo.h"

#include "persistence/entities/RuntimeUtility.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "vehicle/BrakeCarController.h"
#include "vehicle/CarCameras.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/Setup.h"
#include "vehicle/SoundController.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/Wheel.h"

engine::Ref<CarStateInfo> CarStateInfo::Instance;

namespace {

// Both limits are in metres per second. StateVeloMs gives 0 below the first, and CarMotionless
// accepts speeds up to the second, so at 0.01 the car counts as motionless and still has a
// non-zero StateVeloMs while the engine runs.
constexpr float kMovingSpeed = 0.0005215f;
constexpr float kMotionlessSpeed = 0.015215f;

// First component implementing Interface in the subtree of root (depth first).
template <class Interface>
ComponentLink<Interface> FindInTree(const engine::SceneObject& root) {
  // The root is tried before its children, and each child's whole subtree before the next sibling,
  // so with several matches the first on this path wins. No match gives an empty link.
  if (auto link = ComponentLink<Interface>::FindOn(root)) return link;
  for (engine::Transform* child : root.GetTransform().Children()) {
    if (auto link = FindInTree<Interface>(child->Owner())) return link;
  }
  return {};
}

}  // namespace

void CarStateInfo::Awake() {
  myTransform = &GetTransform();
  if (!Instance) Instance = this;
}

// ---- binding --------------------------------------------------------------------------

void CarStateInfo::Init(engine::SceneObject* car) {
  if (car == nullptr) return;
  SelectCar = car;
  const engine::Ref<Drivetrain> previous_drivetrain = drivetrain;
  drivetrain = car->GetComponent<Drivetrain>();
  // The drivetrain decides whether this is a new car: binding the same one again must not reload
  // the set-up or copy state from the car to itself. SelectCar has already been updated at this
  // point.
  if (drivetrain == previous_drivetrain) return;

  // Saved before the lookups below overwrite the fields, because the new car takes over state from
  // these.
  const engine::Ref<PlayerCarController> previous_player = axiscarController;
  const ComponentLink<CarLamps> previous_lamps = lightsController;
  carController = car->GetComponent<CarController>();
  axiscarController = car->GetComponent<PlayerCarController>();
  carCameraController = nullptr;
  soundController = car->GetComponent<SoundController>();
  steeringWheel = FindInTree<SteeringWheelLink>(*car);
  lightsController = FindInTree<CarLamps>(*car);

  // Each transfer needs both an old and a new component, so on the first binding the car keeps its
  // own state.
  if (axiscarController && previous_player) axiscarController->CopyFromOther(*previous_player);
  if (auto* lamps = lightsController.Get(); lamps != nullptr && previous_lamps)
    lamps->CopyStateFrom(*previous_lamps.Get());
  // The engaged gear and the power flag carry over: changing cars in gear index 2 with the power
  // on leaves the new car in 2 with the power on.
  if (Drivetrain* now = drivetrain.Get(); now != nullptr && previous_drivetrain) {
    now->engine_inout.gear = previous_drivetrain->engine_inout.gear;
    now->engine_inout.enginePowerOn = previous_drivetrain->engine_inout.enginePowerOn;
  }

  car_setup = car->GetComponent<Setup>();
  carTransform = &car->GetTransform();
  last_clutch_point = car_setup ? car_setup->clutchPoint : 0.0f;

  // A side without a mirror, camera or texture stays null. The hook is called even then, so the
  // previous car's textures are not the last ones it was given.
  engine::RenderTexture* left = nullptr;
  engine::RenderTexture* right = nullptr;
  if (Setup* setup = car_setup.Get()) {
    if (setup->leftMirror) {
      if (auto* camera = setup->leftMirror->Owner().GetComponent<engine::Camera>())
        left = camera->TargetTexture().get();
    }
    if (setup->rightMirror) {
      if (auto* camera = setup->rightMirror->Owner().GetComponent<engine::Camera>())
        right = camera->TargetTexture().get();
    }
  }
  if (const auto& hook = VehicleContext::Current().set_mirror_pictures) hook(left, right);

  // Measured once per binding; BodyBounds uses this size until another car is bound.
  carLocalBounds = RuntimeUtility::CalculateLocalBounds(car->GetTransform(), false);
  if (Setup* setup = car_setup.Get()) {
    setup->torque = 0.3f;
    setup->LoadSetup(false);
  }
}

// ---- taking and giving back -----------------------------------------------------------

bool CarStateInfo::StateCarOtherInput() {
  // Muting comes before the mode check, so a call on a car already in lockaxis mode repeats the
  // mute and does nothing else.
  SetCarMute(true);
  if (DynamicsController() == "lockaxis") return true;
  if (drivetrain) drivetrain->StopEngine(false);
  // The current holder is locked before carController is redirected below; afterwards the player's
  // holder could no longer be reached through it. Writing the smoothed brake directly applies it
  // in full instead of ramping it up at the brakesTime rate.
  if (CarController* holder = carController.Get()) {
    holder->clutchInput = 0.0f;
    holder->brake = 1.0f;
    holder->LockCarInput(true);
  }
  if (SelectCar && drivetrain) {
    // Without a BrakeCarController the mode and carController stay as they were and the car is
    // held by the lock alone. StateCarUNLock then still finds axis mode, if that was the mode, and
    // only lifts the lock.
    if (auto* brake_holder = SelectCar->GetComponent<BrakeCarController>()) {
      drivetrain->SetController(Controller::lockaxis, false);
      carController = brake_holder;
    }
  }
  return true;
}

bool CarStateInfo::StateCarUNLock(bool isFlameOut) {
  SetCarMute(false);
  // In axis mode the player's control was never switched away, so only the lock is lifted. The
  // engine is left as it is, whatever isFlameOut says.
  if (DynamicsController() == "axis") {
    if (CarController* holder = carController.Get()) holder->LockCarInput(false);
    return true;
  }
  PlayerCarController* player = SelectCar ? SelectCar->GetComponent<PlayerCarController>() : nullptr;
  carController = player;
  if (drivetrain) {
    // The car is not handed back running in gear: with isFlameOut false, gearInput 1 starts the
    // engine and gearInput 2 stops it. Without a player holder there is no stick to check, and
    // isFlameOut alone decides.
    if (isFlameOut || (player != nullptr && player->gearInput != 1)) {
      drivetrain->StopEngine(false);
    } else {
      drivetrain->StartEngine();
    }
  }
  if (player != nullptr) player->LockCarInput(false);
  if (drivetrain) drivetrain->SetController(Controller::axis, false);
  if (auto* lamps = lightsController.Get()) lamps->NotifyAxisReset();
  return true;
}

void CarStateInfo::Update() {
  if (!brakeCar) return;
  // The lock is renewed every frame while brakeCar is set, including the frame that finds the
  // engine off. Clearing brakeCar does not lift the lock; StateCarUNLock does that.
  if (CarController* holder = carController.Get()) holder->LockCarInput(true);
  if (!StateEngine()) brakeCar = false;
}

void CarStateInfo::SetCarMute(bool mute) {
  if (SoundController* sound = soundController.Get()) sound->SetMute(mute);
}

// ---- inputs ---------------------------------------------------------------------------

float CarStateInfo::StateClutchInput() const {
  return carController ? carController->clutchInput : kNoCar;
}
float CarStateInfo::StateBrakeInput() const {
  return carController ? carController->brakeInput : kNoCar;
}
bool CarStateInfo::StateHandbrake() const {
  return carController->handbrakeInput > 0.5f;
}
float CarStateInfo::StateHandbrakeFloat() const {
  return carController ? carController->handbrakeInput : kNoCar;
}
int CarStateInfo::StateGearInput() const {
  // The result is exactly -100, which is no gear index, so callers can tell an unbound car from
  // reverse (0).
  return carController ? carController->gearInput : static_cast<int>(kNoCar);
}
bool CarStateInfo::startEngineInput() const {
  // Requires a bound holder; there is no fallback value here.
  return carController->startEngineInput;
}
bool CarStateInfo::StateCarHorn() const {
  return carController && carController->horn;
}
bool CarStateInfo::StateWiper() const {
  return carController && carController->wiper_level != 0;
}
int CarStateInfo::WiperLevel() const {
  return carController ? carController->wiper_level : 0;
}
float CarStateInfo::StateSteerInput() const {
  return carController ? carController->steerInput : kNoCar;
}
float CarStateInfo::StateThrottleInput() const {
  return carController ? carController->throttleInput : kNoCar;
}
float CarStateInfo::StateWheelRot() const {
  return carController ? carController->wheelRot() : 0.0f;
}

// ---- engine and gear ------------------------------------------------------------------

bool CarStateInfo::StateEngine() const {
  return drivetrain && drivetrain->EngineRunning();
}

void CarStateInfo::SetStateEngine(bool on) {
  Drivetrain* bridge = drivetrain.Get();
  if (bridge == nullptr || bridge->EngineRunning() == on) return;
  if (on) {
    bridge->StartEngine();
  } else {
    bridge->StopEngine(false);
  }
  // Tests the state after the call, so the speed is also cleared when a requested start did not
  // leave the engine running.
  if (!bridge->EngineRunning()) bridge->engine_inout.velo = 0.0f;
}

int CarStateInfo::StateGear() const {
  return drivetrain ? drivetrain->engine_inout.gear : static_cast<int>(kNoCar);
}
void CarStateInfo::SetStateGear(int gear) {
  // Writes the engaged gear itself, the value StateGear reads back; SetTargetGear writes only the
  // requested gear.
  if (drivetrain) drivetrain->engine_inout.gear = gear;
}
void CarStateInfo::SetTargetGear(int gear) {
  if (drivetrain) drivetrain->engine_inout.targetGear = gear;
}
int CarStateInfo::StateAutoGear() const {
  return drivetrain ? drivetrain->engine_inout.auto_gear : static_cast<int>(AutoGear::N);
}
bool CarStateInfo::isAutoGear() const {
  return drivetrain && drivetrain->IsAutomatic();
}
float CarStateInfo::ClutchPoint() const {
  return drivetrain ? drivetrain->engine_inout.clutchPoint : 0.0f;
}
void CarStateInfo::SetClutchPoint(float point) {
  if (drivetrain) drivetrain->engine_inout.clutchPoint = point;
}
float CarStateInfo::StateRPM() const {
  return drivetrain ? drivetrain->engine_inout.rpm : 0.0f;
}
Controller CarStateInfo::ControllerType() const {
  // An unbound car reads as lockaxis here but as "Null" in DynamicsController, so only the latter
  // tells it from a held car.
  return drivetrain ? drivetrain->controller : Controller::lockaxis;
}
std::string CarStateInfo::DynamicsController() const {
  return drivetrain ? ControllerName(drivetrain->controller) : "Null";
}
bool CarStateInfo::ShiftGearError() const {
  return carController->gearShiftError;
}
void CarStateInfo::SetShiftGearError(bool error) {
  if (carController) carController->gearShiftError = error;
}

// ---- speed and steering ---------------------------------------------------------------

float CarStateInfo::StateVeloMs() const {
  if (!drivetrain) return 0.0f;
  const float velo = drivetrain->engine_inout.velo;
  // A car rolling with the engine off reads 0 here but keeps its speed in StateVeloKMh: a velo of
  // 10 gives 0 here and 36 there.
  return (velo >= kMovingSpeed && drivetrain->EngineRunning()) ? velo : 0.0f;
}

float CarStateInfo::StateVeloKMh() const {
  return drivetrain ? drivetrain->engine_inout.velo * 3.6f : 0.0f;
}

bool CarStateInfo::CarMotionless() const {
  return drivetrain->engine_inout.velo <= kMotionlessSpeed;
}

float CarStateInfo::StateSteerAngle() const {
  if (!carController) return kNoCar;
  const SteeringWheelLink* wheel = steeringWheel.Get();
  // Steering 0.5 with a maximum of 540 gives 270 degrees. A car without a steering wheel link
  // gives 0, unlike the -100 of a missing holder.
  return carController->steering * (wheel != nullptr ? wheel->MaxSteeringAngle() : 0.0f);
}

float CarStateInfo::MaxSteeringAngle() const {
  if (!drivetrain) return 540.0f;
  const Wheel* right = drivetrain->vehicle_axles.frontAxle.rightWheel.Get();
  // A bound car whose front right wheel is not set gives 0, not 540, so a caller that divides by
  // this angle must allow for it.
  return right != nullptr ? right->maxSteeringAngle : 0.0f;
}

// ---- lamps ----------------------------------------------------------------------------

LampStates& CarStateInfo::Lamps() const {
  // A car without lamp controller (the bare training car) reads as all lamps off.
  if (auto* lamps = lightsController.Get()) return lamps->States();
  // Reset on each call, so a value written through the returned reference does not last into the
  // next read. The defaults apply: the belt reads as off and handbrakeLightsOn as true.
  no_lamps_ = LampStates{};
  return no_lamps_;
}

bool CarStateInfo::CautionLightOn() const {
  // The driver's switch counts as well as the lamp state, so this can be true on a car without a
  // lamp controller.
  return Lamps().cautionLightOn || (carController && carController->lightsInput.cautionLightInput);
}

bool CarStateInfo::AllLightsOff() const {
  const LampStates& lamps = Lamps();
  // Caution, belt and handbrake states are left out, while a running wiper counts: with every lamp
  // off and wiper level 1 the result is false.
  const bool any = lamps.nearLightsOn || lamps.farLightsOn || lamps.turnLeftLightsOn ||
                   lamps.turnRightLightsOn || lamps.fogLightsOn || lamps.outlineLightOn ||
                   lamps.doubleFlashLightsOn;
  const int wiper = carController ? carController->wiper_level : 0;
  return !any && wiper <= 0;
}

void CarStateInfo::SetHandbrakeLightsOn(bool on) {
  // This sets the holder's flag, while HandbrakeLightsOn reads the lamp controller's, so reading
  // back right after the call need not show the new value.
  if (carController) carController->pullHandBrake = on;
}

void CarStateInfo::SetLampState(bool LampStates::*state, bool on) {
  // The member pointer picks the flag to write; without a lamp controller the write is dropped.
  if (auto* lamps = lightsController.Get()) lamps->States().*state = on;
}

// ---- reference points -----------------------------------------------------------------

engine::Vector3 CarStateInfo::PointOf(const engine::Ref<engine::Transform>& node) const {
  // A marker that is not set gives the world origin, which callers cannot tell from a marker
  // placed there.
  return node ? node->Position() : engine::Vector3::kZero;
}

engine::Vector3 CarStateInfo::FrontPoint() const {
  return PointOf(car_setup->FrontPos);
}
engine::Vector3 CarStateInfo::TailPoint() const {
  return PointOf(car_setup->TailPos);
}
engine::Vector3 CarStateInfo::LeftPoint() const {
  return PointOf(car_setup->LeftPos);
}
engine::Vector3 CarStateInfo::RightPoint() const {
  return PointOf(car_setup->RightPos);
}
engine::Vector3 CarStateInfo::FLWPoint() const {
  return PointOf(car_setup->FLWheelPos);
}
engine::Vector3 CarStateInfo::FRWPoint() const {
  return PointOf(car_setup->FRWheelPos);
}
engine::Vector3 CarStateInfo::RLWPoint() const {
  return PointOf(car_setup->RLWheelPos);
}
engine::Vector3 CarStateInfo::RRWPoint() const {
  return PointOf(car_setup->RRWheelPos);
}
engine::Vector3 CarStateInfo::driverEye() const {
  return PointOf(car_setup->drive_look_point);
}
engine::Vector3 CarStateInfo::godEye() const {
  return PointOf(car_setup->god_look_point);
}

engine::Vector3 CarStateInfo::BodyForward() const {
  return drivetrain ? drivetrain->GetTransform().Forward() : engine::Vector3::kForward;
}

engine::Vector3 CarStateInfo::BodyRight() const {
  return drivetrain ? drivetrain->GetTransform().Right() : engine::Vector3::kRight;
}

AnyBounds CarStateInfo::BodyBounds() const {
  const engine::Transform& root = *carTransform;
  // The axes are taken at the moment of the call, so the box turns with the car. Its centre
  // follows the body collider, which may sit away from the root; the root's position serves when
  // there is no collider.
  AnyBounds bounds(root.Forward(), root.Right());
  const engine::Collider* collider = car_setup->body_collider.Get();
  bounds.SetCenter(collider != nullptr ? collider->WorldBounds().center : root.Position());
  bounds.SetSize(carLocalBounds.Size());
  return bounds;
}

engine::Vector3 CarStateInfo::CarAccel() const {
  // Comes from the scene's CarCameras instance and not from the components Init bound, so no car
  // is required here.
  const CarCameras* camera = CarCameras::Instance.Get();
  return camera != nullptr ? camera->CarAccel() : engine::Vector3::kZero;
}

// ---- mirrors --------------------------------------------------------------------------

void CarStateInfo::SetMiniMirrorL(int id) {
  // The ids are kept in the bound car's set-up, so binding another car switches to that car's own
  // ids.
  car_setup->LMirrorId = id;
}
void CarStateInfo::SetMiniMirrorR(int id) {
  car_setup->RMirrorId = id;
}
int CarStateInfo::MiniMirrorL() const {
  return car_setup->LMirrorId;
}
int CarStateInfo::MiniMirrorR() const {
  return car_setup->RMirrorId;
}
engine::Ref<engine::Transform> CarStateInfo::LeftMirror() const {
  return car_setup->leftMirror;
}
engine::Ref<engine::Transform> CarStateInfo::RightMirror() const {
  return car_setup->rightMirror;
}

void CarStateInfo::GetInitMirrorData(MirrorData& out, bool left) const {
  // Requires a bound set-up; true selects the left mirror and false the right, as in
  // GetPreferMirrorData.
  out = left ? car_setup->initLeftData : car_setup->initRightData;
}

void CarStateInfo::GetPreferMirrorData(MirrorData& out, bool left) const {
  out = left ? car_setup->leftMirrorData : car_setup->rightMirrorData;
}
