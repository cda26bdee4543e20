/*
 * Assembles a complete car from code: body, wheels, input holders, sound and reference points.
 * FillTemplate has to run before the wheels are made, because Build reads the suspension travel
 * back from the axle records to size the tyre boxes. Activation is deferred throughout, so no hook
 * sees a half-wired car. Several dimensions depend on one another, some through shared constants
 * and some as repeated literals, and have to be changed together.
 */
#include "vehicle/TrainingCar.h"

#include <array>

#include "platform/core/LayerMask.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/BrakeCarController.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/Setup.h"
#include "vehicle/SoundController.h"
#include "vehicle/Wheel.h"

namespace {

// Used for both the physics body and the vehicle model's engine record, which have to agree.
constexpr float kMass = 1200.0f;
// Half the distance between left and right wheels, so the track is 1.5 m; kAxleZ likewise gives a
// wheelbase of 2.6 m.
constexpr float kTrackHalf = 0.75f;
constexpr float kAxleZ = 1.3f;
// Equal to the wheel radius set in Build, so a tyre with no suspension droop just touches the
// ground at y = 0.
constexpr float kWheelY = 0.3f;

// The front axle drives and steers, the rear one alone takes the handbrake. The record is reset
// first, so a field not set here gets its default and not an earlier value.
void FillAxle(driving::AxleParam& axle, bool front) {
  axle = driving::AxleParam{};
  axle.powered = front ? 1 : 0;
  axle.maxSteeringAngle = front ? 28.0f : 0.0f;
  axle.antiRollBarRate = 5000.0f;
  axle.suspensionTravel = 0.2f;
  axle.suspensionRate = front ? 25000.0f : 20000.0f;
  axle.bumpRate = 3000.0f;
  axle.reboundRate = 3500.0f;
  axle.fastBumpFactor = 0.3f;
  axle.fastReboundFactor = 0.3f;
  axle.brakeFrictionTorque = front ? 1600.0f : 900.0f;
  axle.handbrakeFrictionTorque = front ? 0.0f : 1400.0f;
  axle.forwardGripFactor = 1.0f;
  axle.sidewaysGripFactor = 1.0f;
  axle.tireType = front ? driving::DRIVING_TIRE_TOURING_FRONT : driving::DRIVING_TIRE_TOURING_REAR;
}

// Adds an empty child that only marks a place; local is measured from the parent, so the point
// moves with the car.
engine::Transform& Point(const char* name, engine::Transform& parent, const engine::Vector3& local) {
  engine::SceneObject& point = engine::SceneObject::Create(name, parent);
  point.GetTransform().SetLocalPosition(local);
  return point.GetTransform();
}

/// The tyre's box on the wheel node, tagged "Wheel", so that regions counting tyres see the
/// car. A trigger: it never touches the ground or the body, and the body's mass and shape
/// come from its solid parts alone. The node neither spins nor steers, so the box keeps its
/// reach as the wheel turns; the tyre hangs below the node by up to the suspension travel,
/// and the box spans the tyre over that travel.
void AddTyreContact(engine::SceneObject& node, const driving::WheelParam& param, float travel) {
  node.SetTag("Wheel");
  auto& tyre = node.AddComponent<engine::BoxCollider>();
  tyre.SetIsTrigger(true);
  // With radius 0.3 and travel 0.2 the box is 0.8 high and centred 0.1 below the node. It spans
  // from 0.3 above the node to 0.5 below it, which is tyre top to tyre bottom at full droop.
  tyre.SetSize({param.width, 2.0f * param.radius + travel, 2.0f * param.radius});
  tyre.SetCenter({0.0f, -0.5f * travel, 0.0f});
}

}  // namespace

// Unlike the axle records, the engine record is not reset, so fields not listed here keep their
// values.
void TrainingCar::FillTemplate(Drivetrain& drivetrain) {
  driving::EngineParam& p = drivetrain.engine_param;
  p.canStall = 1;
  p.revLimiter = 1;
  p.maxPower = 80.0f;
  p.maxPowerRPM = 6000.0f;
  p.maxTorque = 140.0f;
  p.maxTorqueRPM = 4000.0f;
  p.minRPM = 800.0f;
  p.maxRPM = 3200.0f;
  p.rpmThreshold = 120.0f;
  p.engineInertia = 0.15f;
  p.engineFrictionFactor = 0.25f;
  p.drivetrainInertia = 0.02f;
  p.frontRearBrakeBalance = 0.6f;
  p.fixedDeltaTime = 0.02f;
  p.finalDriveRatio = 3.5f;
  p.airDensity = 1.2f;
  p.minClutchPos = 0.2f;
  p.bodyMass = kMass;
  // Reverse is negative, neutral is 0, and the forward gears start at index 2.
  const std::array<float, driving::DRIVING_GEAR_COUNT> ratios = {-6.6f, 0.0f, 6.6f, 5.1f, 4.1f, 2.5f, 1.9f};
  for (int i = 0; i < driving::DRIVING_GEAR_COUNT; ++i) p.gearRatios[i] = ratios[static_cast<std::size_t>(i)];
  drivetrain.gear_count = driving::DRIVING_GEAR_COUNT;
  // Has to match the powered flags that FillAxle sets: front 1, rear 0.
  drivetrain.transmission = Transmissions::FWD;
  FillAxle(drivetrain.vehicle_axles.frontAxle.axleParam, true);
  FillAxle(drivetrain.vehicle_axles.rearAxle.axleParam, false);
}

engine::SceneObject& TrainingCar::Build(const engine::Vector3& position, const engine::Quaternion& rotation) {
  engine::World& world = engine::World::Current();
  // Every part exists before the first hook runs, as for a car made from a template.
  engine::World::DeferActivation defer(world);
  const int car_layer = engine::LayerMask::NameToLayer("Car");
  const int wheel_layer = engine::LayerMask::NameToLayer("Wheel");

  engine::SceneObject& car = engine::SceneObject::Create("TrainingCar");
  car.SetTag("Player");
  // A negative index means that the project has no such layer; the object then stays on its
  // default one.
  if (car_layer >= 0) car.SetLayer(car_layer);
  engine::Transform& root = car.GetTransform();
  root.SetPositionAndRotation(position, rotation);

  auto& body = car.AddComponent<engine::Rigidbody>();
  body.SetMass(kMass);
  body.SetAngularDrag(0.05f);
  // Keeps the body simulated while the car stands still.
  body.SetSleepingAllowed(false);

  engine::SceneObject& shell = engine::SceneObject::Create("Body", root);
  if (car_layer >= 0) shell.SetLayer(car_layer);
  auto& box = shell.AddComponent<engine::BoxCollider>();
  box.SetSize({1.7f, 1.0f, 4.2f});
  // The box reaches from 0.45 to 1.45 above the ground, so the wheels carry the car and not the
  // shell. Its half extents, 0.85 and 2.1, return below in the side, front and tail points.
  box.SetCenter({0.0f, 0.95f, 0.0f});

  auto& drivetrain = car.AddComponent<Drivetrain>();
  FillTemplate(drivetrain);
  struct WheelSpec {
    const char* name;
    float x;
    float z;
  };
  // The order matters: the first two entries take the front axle's values, and the axle links
  // below pick the wheels by index.
  const std::array<WheelSpec, 4> specs = {{{"FL", -kTrackHalf, kAxleZ},
                                           {"FR", kTrackHalf, kAxleZ},
                                           {"RL", -kTrackHalf, -kAxleZ},
                                           {"RR", kTrackHalf, -kAxleZ}}};
  std::array<Wheel*, 4> wheels{};
  for (std::size_t i = 0; i < specs.size(); ++i) {
    engine::SceneObject& node = engine::SceneObject::Create(std::string("Wheel") + specs[i].name, root);
    if (wheel_layer >= 0) node.SetLayer(wheel_layer);
    node.GetTransform().SetLocalPosition({specs[i].x, kWheelY, specs[i].z});
    // Kept apart from the node, which must not turn, or the tyre box would turn with it.
    engine::SceneObject& model = engine::SceneObject::Create("model", node.GetTransform());
    auto& wheel = node.AddComponent<Wheel>();
    wheel.model = &model;
    wheel.wheel_param.mass = 18.0f;
    wheel.wheel_param.width = 0.185f;
    wheel.wheel_param.radius = 0.3f;
    wheel.wheel_param.rimRadius = 0.19f;
    wheel.wheel_param.localScale = 1.0f;
    const driving::AxleParam& axle =
        i < 2 ? drivetrain.vehicle_axles.frontAxle.axleParam : drivetrain.vehicle_axles.rearAxle.axleParam;
    AddTyreContact(node, wheel.wheel_param, axle.suspensionTravel);
    wheels[i] = &wheel;
  }
  drivetrain.vehicle_axles.frontAxle.leftWheel = wheels[0];
  drivetrain.vehicle_axles.frontAxle.rightWheel = wheels[1];
  drivetrain.vehicle_axles.rearAxle.leftWheel = wheels[2];
  drivetrain.vehicle_axles.rearAxle.rightWheel = wheels[3];

  car.AddComponent<PlayerCarController>();
  // Starts disabled, so that the player's holder is the only one of the two enabled at first.
  car.AddComponent<BrakeCarController>().SetEnabled(false);
  // No clips are assigned here. A caller that wants sound assigns them under its own deferral
  // around Build, as the hooks may otherwise run before Build returns.
  car.AddComponent<SoundController>();

  auto& setup = car.AddComponent<Setup>();
  setup.FrontPos = &Point("FrontPos", root, {0.0f, 0.5f, 2.1f});
  setup.TailPos = &Point("TailPos", root, {0.0f, 0.5f, -2.1f});
  setup.LeftPos = &Point("LeftPos", root, {-0.85f, 0.5f, 0.0f});
  setup.RightPos = &Point("RightPos", root, {0.85f, 0.5f, 0.0f});
  // The wheel points lie on the ground straight below the wheel nodes, hence y = 0 and not
  // kWheelY.
  setup.FLWheelPos = &Point("FLWheelPos", root, {-kTrackHalf, 0.0f, kAxleZ});
  setup.FRWheelPos = &Point("FRWheelPos", root, {kTrackHalf, 0.0f, kAxleZ});
  setup.RLWheelPos = &Point("RLWheelPos", root, {-kTrackHalf, 0.0f, -kAxleZ});
  setup.RRWheelPos = &Point("RRWheelPos", root, {kTrackHalf, 0.0f, -kAxleZ});
  setup.DriveViewPoint = &Point("DriveViewPoint", root, {-0.35f, 1.2f, 0.1f});
  // At the height of the view point and 0.2 m ahead of it, which makes the driver's view level and
  // straight forward.
  setup.drive_look_point = &Point("drive_look_point", root, {-0.35f, 1.2f, 0.3f});
  setup.god_look_point = &Point("god_look_point", root, {0.0f, 8.0f, -6.0f});
  setup.body_collider = &box;
  return car;
}
