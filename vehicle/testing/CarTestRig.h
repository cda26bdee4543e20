#pragma once

// Test-only: a headless scene with ground, the driving panel's named controls, the car-state
// facade and the training car, stepped in frames of 20 ms with one physics step each.

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/InputMapping.h"
#include "vehicle/InputValueSource.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/TrainingCar.h"
#include "vehicle/VehicleContext.h"

namespace vehicle_testing {

/// An on-screen control whose state the test sets.
class FakeControl : public engine::Behaviour, public InputValueSource {
 public:
  [[nodiscard]] bool Pressing() const override { return pressing; }
  [[nodiscard]] bool Triggered() const override { return value > 0.25f; }
  [[nodiscard]] float Value() const override { return value; }

  bool pressing = false;
  float value = 0.0f;
};

struct RigOptions {
  /// Rise over run of the ground under the car (0.1 = 10 %); the car faces uphill (+Z).
  float grade = 0.0f;
  bool automatic = false;
  /// Build the car and bind it to the facade (which loads the parameter file).
  bool with_car = true;
};

class CarTestRig {
 public:
  explicit CarTestRig(RigOptions options = {}) : options_(options) {
    InputMapping::autoClutch = options.automatic;
    VehicleContext& context = VehicleContext::Current();
    context.engine_cfg = options.automatic ? "auto_gear" : "manual_gear";
    context.gear_layout = 1;
    BuildGround();
    BuildPanel();
    engine::SceneObject& holder = engine::SceneObject::Create("CarStateInfo");
    facade = &holder.AddComponent<CarStateInfo>();
    if (options.with_car) {
      const float pitch = -std::atan(options.grade) * engine::Mathf::kRad2Deg;
      const engine::Quaternion rotation = engine::Quaternion::Euler(pitch, 0.0f, 0.0f);
      car = &TrainingCar::Build(rotation * engine::Vector3(0.0f, 0.08f, 0.0f), rotation);
      drivetrain = car->GetComponent<Drivetrain>();
      player = car->GetComponent<PlayerCarController>();
      body = car->GetComponent<engine::Rigidbody>();
      facade->Init(car);
    }
    world.Step();
  }

  /// Sets a named control's value (pedals, steering, gear sticks, handbrake).
  void Set(const std::string& key, float value) { controls.at(key)->value = value; }
  /// Holds or releases a named button.
  void Press(const std::string& key, bool pressed) { controls.at(key)->pressing = pressed; }
  void Frames(int count) { world.Step(count); }
  void Seconds(float seconds) { world.Step(static_cast<int>(std::lround(seconds / 0.02f))); }

  /// Engine on through the facade, then the clutch pressed, neutral, brake held for 1 s so
  /// the car stands settled on its wheels.
  void StartAndSettle() {
    Set("ClutchBar", 1.0f);
    Set("Brake", 1.0f);
    Set("ManualGearx", 1.0f);
    Set("Handbrake", 0.0f);
    facade->SetStateEngine(true);
    Seconds(1.0f);
  }

  [[nodiscard]] engine::Vector3 Position() const { return car->GetTransform().Position(); }
  /// Forward speed of the body, m/s.
  [[nodiscard]] float ForwardSpeed() const {
    return engine::Vector3::Dot(body->Velocity(), car->GetTransform().Forward());
  }

  engine::World world;
  CarStateInfo* facade = nullptr;
  InputMapping* table = nullptr;
  engine::SceneObject* ground = nullptr;
  engine::SceneObject* car = nullptr;
  Drivetrain* drivetrain = nullptr;
  PlayerCarController* player = nullptr;
  engine::Rigidbody* body = nullptr;
  std::map<std::string, FakeControl*> controls;

 private:
  void BuildGround() {
    ground = &engine::SceneObject::Create("Ground");
    ground->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    const float pitch = -std::atan(options_.grade) * engine::Mathf::kRad2Deg;
    const engine::Quaternion rotation = engine::Quaternion::Euler(pitch, 0.0f, 0.0f);
    ground->GetTransform().SetPositionAndRotation(rotation * engine::Vector3(0.0f, -0.5f, 0.0f), rotation);
    ground->AddComponent<engine::BoxCollider>().SetSize({600.0f, 1.0f, 600.0f});
  }

  void BuildPanel() {
    engine::World::DeferActivation defer(world);
    engine::SceneObject& panel = engine::SceneObject::Create("ActualCombatPanel");
    engine::SceneObject& direction = engine::SceneObject::Create("Direction", panel.GetTransform());
    engine::SceneObject& power = engine::SceneObject::Create("Power", panel.GetTransform());
    const auto add = [this](const char* name, engine::SceneObject& group) {
      engine::SceneObject& object = engine::SceneObject::Create(name, group.GetTransform());
      controls[name] = &object.AddComponent<FakeControl>();
    };
    for (const char* key : {"SteerWheel", "Trumpet", "TurnLeft", "TurnRight"}) add(key, direction);
    for (const char* key :
         {"ClutchBar", "Brake", "Throttle", "Handbrake", "ManualGearw", "ManualGearx", "AutolGear"}) {
      add(key, power);
    }
    controls["ManualGearx"]->value = 1.0f;  // the stick starts in neutral
    controls["ManualGearw"]->value = 1.0f;
    add("Safety", panel);
    add("StartEngine", panel);
    table = &panel.AddComponent<InputMapping>();
    table->directionControl = &direction.GetTransform();
    table->powerControl = &power.GetTransform();
  }

  RigOptions options_;
};

}  // namespace vehicle_testing
