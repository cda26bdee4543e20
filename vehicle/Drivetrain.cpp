/*
 * Runs one car: it wires the car's parts, fills the parameter record of a native vehicle model,
 * and in a physics step hands inputs and body state to that model and applies what comes back.
 * InitComponents does its wiring once, and SetupEngine must follow before the model is stepped.
 * Two records carry the shared state: engine_param holds the settings sent at set-up, engine_inout
 * the values exchanged in a step. SetController chooses the input holder whose pedals and steering
 * FillInputs copies, and points the instruments and other followers at it.
 */
#include "vehicle/Drivetrain.h"

#include <cmath>

#include "app/services/StateController.h"
#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/BrakeCarController.h"
#include "vehicle/CarCameras.h"
#include "vehicle/CarControllerTransmit.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/DashBoard.h"
#include "vehicle/DrivingLibrary.h"
#include "vehicle/InputMapping.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/SoundController.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/Wheel.h"

namespace {

// Clutch point for a transmit car when neither a facade nor a car bound to it can supply one.
constexpr float kDefaultTransmitClutchPoint = 0.72f;

void NotifyDriverCameraOfForceStop() {
  if (CarCameras* camera = CarCameras::Instance.Get()) camera->NotifyForceStop();
}

void TellApplicationStateOfCollision(bool touching) {
  if (StateController* state = StateController::Instance()) state->CheckCollision(touching);
}

bool Finite(const engine::Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const engine::Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

driving::DrivingVector3 ToRecord(const engine::Vector3& v) {
  return {v.x, v.y, v.z};
}
driving::DrivingQuaternion ToRecord(const engine::Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
engine::Vector3 FromRecord(const driving::DrivingVector3& v) {
  return {v.x, v.y, v.z};
}

// First component in the car's subtree implementing Interface and accepted by keep.
template <class Interface, class Keep>
ComponentLink<Interface> FindLinkInTree(const engine::SceneObject& root, Keep keep) {
  // The walk is depth first, with an object's own components before its children's, and the first
  // match in that order wins. The visitor receives itself as a parameter because a lambda has no
  // name to call itself by.
  ComponentLink<Interface> found;
  const auto visit = [&](const auto& self, const engine::SceneObject& object) -> void {
    for (const auto& component : object.Components()) {
      if (found || !component->IsAlive()) continue;
      if (auto* link = dynamic_cast<Interface*>(component.get()); link != nullptr && keep(*link)) {
        found = ComponentLink<Interface>(component.get());
      }
    }
    for (engine::Transform* child : object.GetTransform().Children()) {
      if (!found) self(self, child->Owner());
    }
  };
  visit(visit, root);
  return found;
}

}  // namespace

Drivetrain::Drivetrain() : physicMaterials(4) {}

Drivetrain::~Drivetrain() = default;

// A copy is a new car: settings only. The native vehicle, the wiring and the set-up are
// made again for it, so two cars never share a model handle.
Drivetrain::Drivetrain(const Drivetrain& other)
    : engine::Behaviour(other),
      disable_automatic(other.disable_automatic),
      transmission(other.transmission),
      controller(other.controller),
      centerOfMass(other.centerOfMass),
      vehicle_axles(other.vehicle_axles),
      engine_param(other.engine_param),
      gear_count(other.gear_count),
      inertiaFactor(other.inertiaFactor),
      physicMaterials(other.physicMaterials) {}

// A wheel is held twice, by its left or right link and in the axle's wheel list, so both are
// remapped; otherwise a copied car would still point at the source car's wheels.
void Drivetrain::RemapReferences(const engine::CloneMap& map) {
  map.Remap(centerOfMass);
  for (Axle* axle : {&vehicle_axles.frontAxle, &vehicle_axles.rearAxle}) {
    map.Remap(axle->leftWheel);
    map.Remap(axle->rightWheel);
    for (auto& wheel : axle->wheels) map.Remap(wheel);
  }
  for (Axle& axle : vehicle_axles.otherAxles) {
    map.Remap(axle.leftWheel);
    map.Remap(axle.rightWheel);
    for (auto& wheel : axle.wheels) map.Remap(wheel);
  }
}

void Drivetrain::Awake() {
  InitComponents();
}

// ---- wiring ---------------------------------------------------------------------------

void Drivetrain::InitComponents() {
  // Guards the wiring so that it happens once, although SetupEngine and SetCenterOfMass may call
  // this again.
  if (!has_init) {
    library_ = DrivingLibrary::Get();
    // A handle that is already there is kept. Without a library it stays null, and SetupEngine
    // then makes the body kinematic.
    if (vehicle_handle == nullptr && library_ != nullptr) vehicle_handle = library_->InstantiateVehicle();
    clutch = Clutch{};
    const engine::SceneObject& car = Owner();
    myTransform = &GetTransform();
    body = GetComponent<engine::Rigidbody>();
    carController = GetComponent<CarController>();
    axisCarController = GetComponent<PlayerCarController>();
    // A steering-wheel link can be a HolderFollower too, so it is filtered out here; otherwise it
    // could be taken for the brake lights.
    brakeLights = FindLinkInTree<HolderFollower>(
        car, [](HolderFollower& link) { return dynamic_cast<SteeringWheelLink*>(&link) == nullptr; });
    soundController = GetComponent<SoundController>();
    dashBoard = GetComponentInChildren<DashBoard>(true);
    steeringWheel = FindLinkInTree<SteeringWheelLink>(car, [](SteeringWheelLink&) { return true; });

    // AI and traffic cars take the transmit mode whatever controller is set on them.
    const bool code_fed = car.CompareTag("AICar") || car.CompareTag("TrafficCar");
    const Controller mode = code_fed ? Controller::transmit : controller;
    // Forced, because the mode may equal the stored one, and SetController would then return
    // without enabling a holder or pointing the followers at it.
    SetController(mode, true);

    WireAxle(vehicle_axles.frontAxle, driving::DRIVING_WHEEL_FRONT_LEFT, driving::DRIVING_WHEEL_FRONT_RIGHT);
    WireAxle(vehicle_axles.rearAxle, driving::DRIVING_WHEEL_REAR_LEFT, driving::DRIVING_WHEEL_REAR_RIGHT);

    allWheels.clear();
    allWheels.reserve(4);
    if (body) engine_param.bodyMass = body->Mass();
    // The automatic follows the shared InputMapping switch, and just in axis mode; SetupEngine
    // works it out again from the mode in force by then.
    engine_param.automatic =
        (disable_automatic || mode != Controller::axis) ? false : InputMapping::autoClutch;
    ScanGearRatios();
    // Front before rear and left before right. The position in allWheels is also the index into
    // engine_inout.wheel_inout, so this order must not change on its own.
    for (const auto& wheel : vehicle_axles.frontAxle.wheels) allWheels.push_back(wheel);
    for (const auto& wheel : vehicle_axles.rearAxle.wheels) allWheels.push_back(wheel);
    engine_param.otherAxelCount = static_cast<std::int32_t>(vehicle_axles.otherAxles.size());
    has_init = true;
  }
  // Outside the guard on purpose: a repeated call also pulls the handbrake, until FillInputs
  // copies the holder's value over it.
  engine_inout.handbrake = 1.0f;
}

// Rebuilds the wheel list from the two links and tells each wheel its position. A missing wheel
// makes the list shorter, which later keeps CanStep from passing.
void Drivetrain::WireAxle(Axle& axle, int left_pos, int right_pos) {
  axle.wheels.clear();
  if (Wheel* left = axle.leftWheel.Get()) {
    left->wheel_param.wheel_pos = left_pos;
    axle.wheels.emplace_back(left);
  }
  if (Wheel* right = axle.rightWheel.Get()) {
    right->wheel_param.wheel_pos = right_pos;
    axle.wheels.emplace_back(right);
  }
}

// Takes the slot with ratio 0 as neutral and its neighbours as first and first reverse: ratios -3,
// 0, 3, 2 give neutral 1, first 2 and first reverse 0. With several zeros the last one wins, so
// the scan has to stop at gear_count, before the zeros that SetupEngine pads with.
void Drivetrain::ScanGearRatios() {
  for (int i = 0; i < gear_count && i < driving::DRIVING_GEAR_COUNT; ++i) {
    if (engine_param.gearRatios[i] == 0.0f) {
      neutral = i;
      first = i + 1;
      firstReverse = i - 1;
    }
  }
}

// ---- input mode -----------------------------------------------------------------------

template <class T>
T* Drivetrain::EnableHolder() {
  // Uses the holder on the car or adds one, so a mode can be chosen on a car that never had its
  // holder. The result becomes carController, from which FillInputs reads.
  T* holder = GetComponent<T>();
  if (holder == nullptr) holder = &Owner().AddComponent<T>();
  holder->SetEnabled(true);
  carController = holder;
  return holder;
}

void Drivetrain::DisableHolder(CarController* holder) {
  if (holder != nullptr) holder->SetEnabled(false);
}

// Lamps, dashboard and steering wheel are told in each case. The transmit mode leaves the sound
// out, so the sound controller keeps its earlier holder.
void Drivetrain::PointFollowersAt(CarController* holder, bool include_sound) {
  if (auto* lights = brakeLights.Get()) lights->FollowCarController(holder);
  if (auto* board = dashBoard.Get()) board->carController = holder;
  if (auto* wheel = steeringWheel.Get()) wheel->FollowCarController(holder);
  if (include_sound) {
    if (auto* sound = soundController.Get()) sound->carController = holder;
  }
}

void Drivetrain::SetController(Controller mode, bool force) {
  if (mode == controller && !force) return;
  const Controller before = controller;
  // Looked up on each switch, so a holder added since the last one is found and can be disabled.
  axisCarController = GetComponent<PlayerCarController>();
  axisCarControllerTransmit = GetComponent<CarControllerTransmit>();
  if (!axisBrakeController) axisBrakeController = GetComponent<BrakeCarController>();
  switch (mode) {
    case Controller::axis: {
      auto* holder = EnableHolder<PlayerCarController>();
      axisCarController = holder;
      PointFollowersAt(holder, true);
      DisableHolder(axisCarControllerTransmit.Get());
      DisableHolder(axisBrakeController.Get());
      break;
    }
    case Controller::transmit: {
      auto* holder = EnableHolder<CarControllerTransmit>();
      axisCarControllerTransmit = holder;
      PointFollowersAt(holder, false);
      DisableHolder(axisCarController.Get());
      DisableHolder(axisBrakeController.Get());
      break;
    }
    case Controller::lockaxis: {
      auto* holder = EnableHolder<BrakeCarController>();
      axisBrakeController = holder;
      PointFollowersAt(holder, true);
      DisableHolder(axisCarController.Get());
      DisableHolder(axisCarControllerTransmit.Get());
      break;
    }
    // These modes enable no holder of their own. carController keeps its last holder, and
    // FillInputs goes on copying that holder's values even though it is disabled.
    case Controller::external:
    case Controller::auto_:
      DisableHolder(axisCarController.Get());
      DisableHolder(axisCarControllerTransmit.Get());
      DisableHolder(axisBrakeController.Get());
      break;
  }
  controller = mode;
  // Drops the throttle of the previous holder; the next FillInputs takes the new one's.
  engine_inout.throttleInput = 0.0f;
  // A forced call with an unchanged mode wires the holders again without raising the event.
  if (mode != before) controllerChanged.Raise();
}

// ---- set-up ---------------------------------------------------------------------------

void Drivetrain::SetupEngine(bool force) {
  // Done once unless forced. The order below matters: wiring comes first, then mode, mass,
  // transmission, centre of mass and wheels are written to engine_param before SetupVehicle passes
  // it on.
  if (has_setup_ && !force) return;
  SetEnabled(true);
  InitComponents();
  if (controller == Controller::transmit) {
    engine_param.powerOnStart = 1;
    // A clutch point that is already set is kept; otherwise the transmit car takes over that of
    // the car bound to the facade.
    if (engine_inout.clutchPoint == 0.0f) {
      const CarStateInfo* facade = CarStateInfo::Instance.Get();
      const Drivetrain* player = facade != nullptr ? facade->drivetrain.Get() : nullptr;
      engine_inout.clutchPoint =
          player != nullptr ? player->engine_inout.clutchPoint : kDefaultTransmitClutchPoint;
    }
  }
  engine_param.handbrakeThreshold = 0.5f;
  engine_param.controller = static_cast<std::int32_t>(controller);
  engine_param.automatic =
      (controller == Controller::axis && !disable_automatic) ? InputMapping::autoClutch : false;
  // The parameter file may have changed the body's mass since the wiring.
  if (body) engine_param.bodyMass = body->Mass();
  // Must come before SetWheelsParams, which copies the whole axle records into engine_param and so
  // takes along the powered flags set here.
  SetTransmission(transmission);
  SetCenterOfMass(std::nullopt);
  SetWheelsParams();
  if (engine_param.powerOnStart != 0) StartEngine();

  // Ratios past the valid count go out as 0 (never garbage), so a short gear list is sent
  // padded rather than not at all.
  for (int i = gear_count; i < driving::DRIVING_GEAR_COUNT; ++i) engine_param.gearRatios[i] = 0.0f;
  if (library_ != nullptr && vehicle_handle != nullptr) library_->SetupVehicle(vehicle_handle, &engine_param);
  // Written as a negated comparison so that NaN is caught as well as zero and negative steps; the
  // value is a divisor below.
  if (!(engine_param.fixedDeltaTime > 0.0f) || !std::isfinite(engine_param.fixedDeltaTime)) {
    engine_param.fixedDeltaTime = kDefaultStepSeconds;
  }

  // A set-up puts the car back to gear 1 with the lever in N, so a gear that is to be kept has to
  // be written afterwards.
  engine_inout.auto_gear = static_cast<std::int32_t>(AutoGear::N);
  engine_inout.gear = 1;
  engine_inout.targetGear = 1;
  // 1 at a step of 0.02 s; a step of 0.01 s gives 2.
  fixedTimeStepScalar = 0.02f / engine_param.fixedDeltaTime;
  invAllWheelsLength = allWheels.empty() ? 1.0f : 1.0f / static_cast<float>(allWheels.size());
  // Index of the highest valid gear, held inside the array; a gear_count of 0 still gives index 0.
  const int last = std::max(0, std::min(gear_count, static_cast<int>(driving::DRIVING_GEAR_COUNT)) - 1);
  maxGearRatio = engine_param.gearRatios[last] * engine_param.finalDriveRatio;
  if (engine_param.automatic != 0) clutch.clutchPosition = 1.0f;
  for (std::size_t i = 0; i < allWheels.size() && i < driving::DRIVING_WHEEL_COUNT; ++i) {
    // Starts the loaded radius at the wheel's own radius, so the record does not begin with an
    // unset one.
    if (const Wheel* wheel = allWheels[i].Get())
      engine_inout.wheel_inout[i].radiusLoaded = wheel->wheel_param.radius;
  }
  if (engine::Rigidbody* rigid = body.Get()) {
    // Without the model nothing holds the car up or drives it: it is held where it stands.
    rigid->SetIsKinematic(library_ == nullptr || vehicle_handle == nullptr);
    rigid->SetSleepingAllowed(false);
    if (!base_inertia_) base_inertia_ = rigid->InertiaTensor();
    // From the tensor before the first set-up: a repeated set-up must not compound it.
    rigid->SetInertiaTensor(
        engine::Vector3::Scale(*base_inertia_, engine::Vector3(inertiaFactor, inertiaFactor, inertiaFactor)));
  }
  has_setup_ = true;
}

// Marks the driven axles and rebuilds poweredWheels, which OnGround and GetSteerRotation read.
// RWD, FWD and AWD overwrite the front and rear flags, while XWD keeps the flags as configured and
// just collects the wheels of the axles that have them.
void Drivetrain::SetTransmission(Transmissions type, bool force) {
  (void)force;
  poweredWheels.clear();
  engine_param.transmission = static_cast<std::int32_t>(type);
  Axle& front = vehicle_axles.frontAxle;
  Axle& rear = vehicle_axles.rearAxle;
  const auto add_wheels = [this](const Axle& axle) {
    for (const auto& wheel : axle.wheels) poweredWheels.push_back(wheel);
  };
  switch (type) {
    case Transmissions::RWD:
      front.axleParam.powered = 0;
      rear.axleParam.powered = 1;
      add_wheels(rear);
      break;
    case Transmissions::FWD:
      front.axleParam.powered = 1;
      rear.axleParam.powered = 0;
      add_wheels(front);
      break;
    case Transmissions::AWD:
      front.axleParam.powered = 1;
      rear.axleParam.powered = 1;
      add_wheels(front);
      add_wheels(rear);
      for (Axle& other : vehicle_axles.otherAxles) {
        other.axleParam.powered = 1;
        add_wheels(other);
      }
      break;
    case Transmissions::XWD:
      if (front.axleParam.powered != 0) add_wheels(front);
      if (rear.axleParam.powered != 0) add_wheels(rear);
      for (const Axle& other : vehicle_axles.otherAxles) {
        if (other.axleParam.powered != 0) add_wheels(other);
      }
      break;
  }
  engine_param.frontAxle.powered = front.axleParam.powered;
  engine_param.rearAxle.powered = rear.axleParam.powered;
}

// Keeps the marker transform, the rigid body and engine_param.centerPos in step. A given position
// goes to all three. Without one, an existing marker decides and sets the body, while a newly made
// marker takes over the body's own centre.
void Drivetrain::SetCenterOfMass(std::optional<engine::Vector3> position) {
  // The body link comes from the wiring; without it an early call would move the marker but not
  // the body.
  if (!has_init) InitComponents();
  engine::Rigidbody* rigid = body.Get();
  if (!centerOfMass) {
    engine::SceneObject& cog = engine::SceneObject::Create("COG", GetTransform());
    centerOfMassObject = &cog;
    centerOfMass = &cog.GetTransform();
    if (position) {
      centerOfMass->SetLocalPosition(*position);
      if (rigid != nullptr) rigid->SetCenterOfMass(*position);
    } else if (rigid != nullptr) {
      centerOfMass->SetLocalPosition(rigid->CenterOfMass());
    }
  } else if (position) {
    centerOfMass->SetLocalPosition(*position);
    if (rigid != nullptr) rigid->SetCenterOfMass(*position);
  } else if (rigid != nullptr) {
    rigid->SetCenterOfMass(centerOfMass->LocalPosition());
  }
  engine_param.centerPos = ToRecord(centerOfMass->LocalPosition());
}

void Drivetrain::SetWheelsParams() {
  // The whole-axle copies come first, since they would overwrite the wheel slots that fill writes
  // below.
  engine_param.frontAxle = vehicle_axles.frontAxle.axleParam;
  engine_param.rearAxle = vehicle_axles.rearAxle.axleParam;
  const float car_scale_y = GetTransform().LocalScale().y;
  const auto fill = [car_scale_y](Axle& axle, driving::AxleParam& record) {
    const driving::AxleParam& values = axle.axleParam;
    for (std::size_t i = 0; i < axle.wheels.size() && i < driving::DRIVING_WHEELS_PER_AXLE; ++i) {
      Wheel* wheel = axle.wheels[i].Get();
      if (wheel == nullptr) continue;
      wheel->maxSteeringAngle = values.maxSteeringAngle;
      wheel->suspensionTravel = values.suspensionTravel;
      wheel->suspensionRate = values.suspensionRate;
      wheel->bumpRate = values.bumpRate;
      wheel->reboundRate = values.reboundRate;
      wheel->fastBumpFactor = values.fastBumpFactor;
      wheel->fastReboundFactor = values.fastReboundFactor;
      wheel->camber = values.camber;
      const float scale = car_scale_y * wheel->GetTransform().LocalScale().y;
      // Inverse of the combined vertical scale: car scale 2 and wheel scale 1 give 0.5. A scale of
      // 0 falls back to 1 instead of dividing by it.
      wheel->localScale = scale != 0.0f ? 1.0f / scale : 1.0f;
      wheel->wheel_param.localScale = wheel->localScale;
      wheel->wheel_param.up = ToRecord(wheel->GetTransform().Up());
      // Copied by value, so the wheel's scale and up vector have to be current before this line.
      record.wheels[i] = wheel->wheel_param;
    }
  };
  fill(vehicle_axles.frontAxle, engine_param.frontAxle);
  fill(vehicle_axles.rearAxle, engine_param.rearAxle);
  for (auto& other : engine_param.otherAxles) other = driving::AxleParam{};
}

// ---- physics step ---------------------------------------------------------------------

bool Drivetrain::CanStep() const {
  // The record has a fixed number of wheel slots, so exactly that many live wheels are needed. The
  // loops in RunFixedUpdate index and dereference allWheels without checks of their own and rely
  // on this.
  if (allWheels.size() != driving::DRIVING_WHEEL_COUNT) return false;
  for (const auto& wheel : allWheels) {
    if (!wheel) return false;
  }
  return true;
}

// Stores the state that CheckNaNError goes back to. The body must exist, and the caller must have
// found its values finite.
void Drivetrain::TakeSnapshot() {
  const engine::Rigidbody& rigid = *body;
  last_valid_pos = rigid.Position();
  last_valid_velo = rigid.Velocity();
  last_valid_ang = rigid.AngularVelocity();
  last_valid_eul = GetTransform().LocalEulerAngles();
  // Forward speed: the z part of the world velocity once turned into the car's own frame.
  last_velo = GetTransform().InverseTransformDirection(last_valid_velo).z;
}

// Returns true if the state had to be restored. A finite state becomes the new snapshot; if any
// part of the body's or the transform's state is not finite, the last snapshot is written back,
// before FillInputs could pass a NaN to the model.
bool Drivetrain::CheckNaNError() {
  engine::Rigidbody& rigid = *body;
  const bool valid = Finite(rigid.Position()) && Finite(rigid.Rotation()) && Finite(rigid.Velocity()) &&
                     Finite(rigid.AngularVelocity()) && Finite(GetTransform().Position()) &&
                     Finite(GetTransform().Rotation());
  if (valid) {
    TakeSnapshot();
    return false;
  }
  // The restore also lifts a height below 0 to 0 and, further down, drops a downward velocity: a
  // snapshot at y = -0.3 moving at -2 comes back at 0 and 0.
  if (last_valid_pos.y < 0.0f) last_valid_pos.y = 0.0f;
  rigid.SetPosition(last_valid_pos);
  GetTransform().SetPosition(last_valid_pos);
  if (last_valid_velo.y < 0.0f) last_valid_velo.y = 0.0f;
  // The angles go to the transform first, because the body's rotation is then read from it.
  GetTransform().SetLocalEulerAngles(last_valid_eul);
  rigid.SetRotation(GetTransform().Rotation());
  rigid.SetVelocity(last_valid_velo);
  rigid.SetAngularVelocity(last_valid_ang);
  return true;
}

void Drivetrain::FillInputs() {
  // Without a holder the input fields keep the values they had.
  if (const CarController* holder = carController.Get()) {
    engine_inout.clutchInput = holder->clutchInput;
    engine_inout.brakeInput = holder->brake;
    engine_inout.throttleInput = holder->throttle;
    engine_inout.steerInput = holder->steering;
    engine_inout.handbrake = holder->handbrakeInput;
  }
  engine_inout.clutchPos = clutch.clutchPosition;
  const engine::Transform& node = GetTransform();
  const engine::Rigidbody& rigid = *body;
  engine_inout.position = ToRecord(node.Position());
  // World frame on the way in; the model returns this same field in the car's own frame, and
  // ApplyResults turns it back.
  engine_inout.velocity = ToRecord(rigid.Velocity());
  engine_inout.local_euler = ToRecord(node.LocalEulerAngles());
  engine_inout.rotation = ToRecord(node.Rotation());
  engine_inout.dragForce = rigid.Drag();
  engine_inout.constraints = rigid.Constraints();
  engine_inout.time = engine::Time::ScaledTime();
  engine_inout.unscaledTime = engine::Time::UnscaledTime();
  engine_inout.deltaTime = engine::Time::DeltaTime();
}

void Drivetrain::ApplyResults() {
  engine::Rigidbody& rigid = *body;
  const engine::Vector3 local_velocity = FromRecord(engine_inout.velocity);
  rigid.SetVelocity(GetTransform().TransformDirection(local_velocity));
  rigid.SetDrag(engine_inout.dragForce);
  rigid.SetConstraints(engine_inout.constraints);
}

// One physics step: check the body's state, fill the record, let the model advance it, then apply
// velocity and wheel forces. Without a full set of live wheels it warns once per car and returns
// before touching the body.
void Drivetrain::RunFixedUpdate() {
  engine::Rigidbody* rigid = body.Get();
  if (rigid == nullptr) return;
  if (!CanStep()) {
    if (!warned_wheels_)
      engine::Log::Warning("Drivetrain: car \"" + Owner().Name() + "\" needs four wheels to be driven");
    warned_wheels_ = true;
    return;
  }
  CheckNaNError();
  FillInputs();
  // Read before the model runs, so both values belong to the previous step.
  RPM = engine_inout.rpm;
  veloKmh = engine_inout.velo * 3.6f;
  // Each wheel gets its slot twice: here, before the model reads the record, and after the step to
  // apply the results.
  for (std::size_t i = 0; i < driving::DRIVING_WHEEL_COUNT; ++i)
    allWheels[i]->PrevPhysicsUpdate(engine_inout.wheel_inout[i]);
  // Short-circuits, so the model is not called until a library, a handle and a finished set-up are
  // all there.
  const bool stepped = library_ != nullptr && vehicle_handle != nullptr && has_setup_ &&
                       library_->UpdateVehicle(vehicle_handle, &engine_inout) != 0;
  // An untouched record still holds the world-frame input velocity: applying it as a
  // local one would turn the car's motion.
  if (!stepped) return;
  ApplyResults();
  for (std::size_t i = 0; i < driving::DRIVING_WHEEL_COUNT; ++i)
    allWheels[i]->RunAddResultForce(engine_inout.wheel_inout[i]);
  // Kept for the next FillInputs, which sends it to the model again.
  clutch.clutchPosition = engine_inout.clutchPos;
}

// ---- driver requests ------------------------------------------------------------------

void Drivetrain::ProcessInput(int target) {
  // A request for the current gear changes nothing here. If waiting_gear is set, the clutch check
  // is skipped for this one change and the flag is cleared.
  if (target != engine_inout.gear) {
    engine_inout.targetGear = target;
    if (!waiting_gear) {
      if (CarController* holder = carController.Get()) {
        // Wrong if the engine runs and the clutch input is below the clutch point: with a point of
        // 0.72, an input of 0.5 is an error and 0.8 is not. Going to gear 1 needs no clutch.
        holder->gearShiftError =
            EngineRunning() && target != 1 && holder->clutchInput < engine_inout.clutchPoint;
      }
    }
    waiting_gear = false;
  }
  // Pitch about the lateral axis as a signed angle: nose up beyond 8 degrees or down
  // beyond 6.5 degrees counts as standing on a slope.
  float pitch = GetTransform().LocalEulerAngles().x;
  // Brings angles just below 360 to negative ones: 355 becomes -5 and counts as level, 350 becomes
  // -10 and counts as a slope.
  if (pitch > 300.0f) pitch -= 360.0f;
  engine_inout.sloping_state = (pitch > 8.0f || pitch < -6.5f) ? 1 : 0;
}

// Writes requests to the record and leaves the work to the model's next step. The success flag
// goes back to 0 so that the result of an earlier start is not taken for this one.
void Drivetrain::StartEngine() {
  engine_inout.startingEngine = 1;
  engine_inout.stoppingEngine = 0;
  engine_inout.dragForce = 0.0f;
  engine_inout.startEngineSucceed = 0;
  engine_inout.enginePowerOn = 1;
  engine_inout.constraints = 0;
}

void Drivetrain::StopEngine(bool force) {
  (void)force;
  // A repeated stop ends here, so it neither clears the holder's fire time nor runs an extra step.
  if (!EngineRunning()) return;
  engine_inout.startingEngine = 0;
  engine_inout.stoppingEngine = 1;
  engine_inout.rpm = 0.0f;
  engine_inout.enginePowerOn = 0;
  if (CarController* holder = carController.Get()) holder->keepFireTime = 0.0f;
  // Steps at once, so the model learns of the stop without waiting for the next physics step.
  // Skipped once OnDestroy has given up the native vehicle.
  if (!native_disposing) RunFixedUpdate();
}

// Halts the car on the spot. The record's speed is cleared along with the body's, since readers of
// the record would otherwise see the old speed until the model writes it again.
void Drivetrain::ForbiddenMove() {
  engine::Rigidbody* rigid = body.Get();
  if (rigid == nullptr) return;
  engine_inout.velo = 0.0f;
  rigid->SetVelocity(engine::Vector3::kZero);
  NotifyDriverCameraOfForceStop();
}

// Looks at the driven wheels alone: a rear-driven car touching the ground just with its front
// wheels reads as off the ground.
bool Drivetrain::OnGround() const {
  for (const auto& wheel : poweredWheels) {
    if (wheel && wheel->wheel_inout.hitOnGround != 0) return true;
  }
  return false;
}

// Angle of the first live driven wheel, which is the left front one on a complete front-driven
// car. With no such wheel the car's own heading is returned instead.
float Drivetrain::GetSteerRotation() const {
  for (const auto& wheel : poweredWheels) {
    if (wheel) return wheel->GetSteerAngle();
  }
  return GetTransform().EulerAngles().y;
}

// Mean of the wheels' y road force divided by the mass: four wheels at 1500 on a mass of 1000 give
// 6000 * 0.25 / 1000 = 1.5. A destroyed wheel adds nothing but still counts in the mean, because
// the divisor was fixed at set-up.
float Drivetrain::GetCentrifugalAccel() const {
  const engine::Rigidbody* rigid = body.Get();
  if (rigid == nullptr) return 0.0f;
  float sum = 0.0f;
  for (const auto& wheel : allWheels) {
    if (wheel) sum += wheel->wheel_inout.pureRoadForce.y;
  }
  return sum * invAllWheelsLength / rigid->Mass();
}

void Drivetrain::ResetWheels() {
  for (const auto& wheel : allWheels) {
    if (wheel) wheel->ResetTransform();
  }
}

// ---- lifecycle ------------------------------------------------------------------------

void Drivetrain::OnDisable() {
  // Before the set-up there is no driving state to reset. Afterwards the body and wheel speeds are
  // cleared, so the car does not resume its old motion when enabled again; a car that is not
  // automatic keeps its gear.
  if (!has_setup_) return;
  if (IsAutomatic()) {
    engine_inout.auto_gear = static_cast<std::int32_t>(AutoGear::N);
    engine_inout.gear = 1;
    engine_inout.targetGear = 1;
  }
  if (engine::Rigidbody* rigid = body.Get()) rigid->SetVelocity(engine::Vector3::kZero);
  for (auto& slot : engine_inout.wheel_inout) {
    slot.wheelVelo = {0.0f, 0.0f, 0.0f};
    slot.angularVelocity = 0.0f;
    slot.wheelTireVelo = 0.0f;
  }
  NotifyDriverCameraOfForceStop();
}

// The native vehicle belongs to this object: it is destroyed once and the handle is cleared. The
// flag also keeps a later StopEngine from running a step.
void Drivetrain::OnDestroy() {
  if (!native_disposing && vehicle_handle != nullptr && library_ != nullptr) {
    library_->DestroyVehicle(vehicle_handle);
  }
  native_disposing = true;
  vehicle_handle = nullptr;
}

// Reports the contact to the application state and to the facade's listeners, then selects
// continuous detection, which costs more but helps keep a fast body from passing through others.
void Drivetrain::OnCollisionEnter(const engine::Collision& collision) {
  TellApplicationStateOfCollision(true);
  if (CarStateInfo* facade = CarStateInfo::Instance.Get())
    facade->OnCollisionEvent.Raise(collision.OtherObject(), true);
  if (engine::Rigidbody* rigid = body.Get())
    rigid->SetDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
}

// Counterpart of the enter handler: it reports false to the same receivers and goes back to the
// cheaper discrete detection.
void Drivetrain::OnCollisionExit(const engine::Collision& collision) {
  TellApplicationStateOfCollision(false);
  if (CarStateInfo* facade = CarStateInfo::Instance.Get())
    facade->OnCollisionEvent.Raise(collision.OtherObject(), false);
  if (engine::Rigidbody* rigid = body.Get())
    rigid->SetDetectionMode(engine::CollisionDetectionMode::Discrete);
}
