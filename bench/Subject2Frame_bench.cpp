// bench-links: subject2 vehicle
// bench-links: bench_heap
// One Subject 2 frame: a full field of 500 regions, the car inside a bay with its step and
// eight boundary states (graded distances, contact and containment) judged, the regions the
// judging asks sampled. BM_Subject2Frame is the session's own work on a car whose state the
// bench writes; BM_Subject2WholeFrame is the whole frame as the learner drives it: the
// training car creeping backwards into the bay at idle, the engine's frame (controls, car,
// physics step) and then the session's judging. Target: under 100 microseconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/HeapCounter.h"
#include "persistence/teaching/DistanceOption.h"
#include "persistence/teaching/GlobalData.h"
#include "persistence/teaching/TeachingData.h"
#include "persistence/teaching/TeachingState.h"
#include "persistence/teaching/TeachingStep.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/math/Bounds.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/RuntimeEditor.h"
#include "scene/RuntimeResources.h"
#include "scene/TriggerCheck.h"
#include "subject2/Subject2Runtime.h"
#include "vehicle/CarLamps.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/Setup.h"
#include "vehicle/testing/CarTestRig.h"

namespace {

using engine::Vector3;

constexpr int kRegions = 500;

class BenchLamps : public engine::Component, public CarLamps {
 public:
  LampStates& States() override { return states; }
  void CopyStateFrom(CarLamps&) override {}
  void NotifyAxisReset() override {}
  void SetMuteAudios(bool) override {}
  LampStates states;
};

TriggerCheck& AddRegion(RuntimeResources& resources, std::int32_t id, const Vector3& at,
                        const Vector3& size) {
  engine::SceneObject& object = engine::SceneObject::Create("region" + std::to_string(id));
  object.GetTransform().SetPosition(at);
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(true);
  auto& trigger = object.AddComponent<TriggerCheck>();
  resources.Id_To_Objs[id] = &object;
  return trigger;
}

/// The school data and the field's regions other than the bay and its lines.
RuntimeResources& StartField() {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  RuntimeEditor::scene_data = std::make_shared<GlobalData>(false);
  auto teaching = std::make_shared<TeachingData>();
  teaching->total_score = 100;
  teaching->pass_score = 90;
  TeachingData::SetInstance(teaching);
  auto& resources = engine::SceneObject::Create("Resources").AddComponent<RuntimeResources>();
  for (int i = 0; i < kRegions - 9; ++i) {
    AddRegion(resources, 100 + i,
              {20.0f * static_cast<float>(i % 25), 0, 60.0f + 20.0f * static_cast<float>(i / 25)}, {4, 2, 4});
  }
  return resources;
}

void EndField() {
  TeachingData::SetInstance(nullptr);
  RuntimeEditor::scene_data.reset();
}

/// The bay centred at bay_z on the car's axis, and eight boundary lines along it judged by
/// graded distances, contact and containment.
std::shared_ptr<TeachingStep> AddBay(RuntimeResources& resources, float bay_z, float bay_length,
                                     float line_length) {
  AddRegion(resources, 1, {0, 0, bay_z}, {3, 2, bay_length});
  auto step = std::make_shared<TeachingStep>();
  step->name = "倒车入库";
  step->step_type = StepType::BoxePark;
  step->stop_then_check = true;
  step->trigger_id = 1;
  step->speech_prior_id = 0;
  step->speech_success_id = 0;
  step->prev_condition->completed = true;
  step->when_condition->trigger_func = TriggerFunc::Contain;
  step->when_condition->trigger_part = TriggerPart::车身;
  const TriggerFunc funcs[] = {TriggerFunc::BiggerThan, TriggerFunc::LessThan, TriggerFunc::Contact,
                               TriggerFunc::Contain};
  const TriggerPart parts[] = {TriggerPart::车左, TriggerPart::车右, TriggerPart::任意轮, TriggerPart::车尾};
  for (int i = 0; i < 8; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    AddRegion(resources, 10 + i, {side * (2.5f + 0.5f * static_cast<float>(i / 2)), 0, bay_z},
              {0.1f, 2, line_length});
    auto state = std::make_shared<TeachingState>();
    state->trigger_id = 10 + i;
    state->condition->trigger_func = funcs[i % 4];
    state->condition->trigger_part = parts[(i / 2) % 4];
    state->condition->distance = 5;
    state->condition->error_action = 2;
    state->condition->use_multi_dis = i < 4;
    for (const float d : {1.0f, 2.0f, 3.0f}) {
      auto option = std::make_shared<DistanceOption>();
      option->distance = d;
      state->distance_options.push_back(AnyObject::Share(option));
    }
    step->step_states.push_back(AnyObject::Share(state));
  }
  return step;
}

/// A session already past its start, judging step on the moving car.
Subject2Runtime& StartSession(RuntimeResources& resources, std::shared_ptr<TeachingStep> step,
                              engine::SceneObject& car, Drivetrain& drivetrain, CarController& controller) {
  auto& runtime = engine::SceneObject::Create("Host").AddComponent<Subject2Runtime>();
  runtime.select_car = &car.GetTransform();
  runtime.drivertrain = &drivetrain;
  runtime.carController = &controller;
  runtime.school_data.InitDatas();
  runtime.steps = {step};
  runtime.step = step;
  runtime.step_index = 0;
  runtime.step_states = RecordsOf<TeachingState>(step->step_states);
  runtime.step_trigger = resources.GetTriggerByID(1);
  runtime.SetStateTriggers(false);
  runtime.waiting_begin = false;
  runtime.driving_start_checked = true;
  runtime.last_engine_on = true;
  runtime.last_gear = drivetrain.engine_inout.gear;
  runtime.waiting_car_move = false;
  return runtime;
}

struct Field {
  engine::World world;
  RuntimeResources* resources = nullptr;
  engine::SceneObject* car = nullptr;
  Drivetrain* drivetrain = nullptr;
  Subject2Runtime* runtime = nullptr;

  Field() {
    (void)engine::PhysicsWorld::Of(world);
    resources = &StartField();
    car = &engine::SceneObject::Create("Car");
    car->SetActive(false);
    drivetrain = &car->AddComponent<Drivetrain>();
    auto& holder = car->AddComponent<PlayerCarController>();
    car->AddComponent<BenchLamps>().states.belt_safety = true;
    auto& facade = engine::SceneObject::Create("CarStateInfo").AddComponent<CarStateInfo>();
    facade.Init(car);
    auto& setup = car->AddComponent<::Setup>();
    facade.car_setup = &setup;
    facade.carLocalBounds = engine::Bounds(Vector3::kZero, {1.8f, 1.5f, 4.4f});
    const auto point = [this](engine::Ref<engine::Transform>& slot, const Vector3& at) {
      engine::SceneObject& node = engine::SceneObject::Create("point");
      node.GetTransform().SetParent(&car->GetTransform(), false);
      node.GetTransform().SetLocalPosition(at);
      slot = &node.GetTransform();
    };
    point(setup.FrontPos, {0, 0.5f, 2});
    point(setup.TailPos, {0, 0.5f, -2});
    point(setup.LeftPos, {-0.9f, 0.5f, 0});
    point(setup.RightPos, {0.9f, 0.5f, 0});
    point(setup.FLWheelPos, {-0.8f, 0, 1.3f});
    point(setup.FRWheelPos, {0.8f, 0, 1.3f});
    point(setup.RLWheelPos, {-0.8f, 0, -1.3f});
    point(setup.RRWheelPos, {0.8f, 0, -1.3f});
    car->GetTransform().SetPosition({0, 0, 1});
    drivetrain->engine_inout.enginePowerOn = 1;
    drivetrain->engine_inout.gear = 0;  // reversing into the bay
    drivetrain->engine_inout.velo = 0.8f;
    drivetrain->engine_inout.velocity.z = -0.8f;
    holder.clutchInput = 0.0f;

    auto step = AddBay(*resources, 0.0f, 6.0f, 8.0f);
    step->target_gear = 3;
    runtime = &StartSession(*resources, step, *car, *drivetrain, holder);
    runtime->last_move_speed = 0.8f;
    world.Step(3);
  }
  ~Field() { EndField(); }
};

void BM_Subject2Frame(benchmark::State& state) {
  Field field;
  field.runtime->RunUpdate();  // settles the first-frame work
  const long long before = bench_heap::Allocations();
  for (auto _ : state) field.runtime->RunUpdate();
  state.counters["allocs/frame"] =
      static_cast<double>(bench_heap::Allocations() - before) / static_cast<double>(state.iterations());
  if (field.runtime->step_index != 0 || field.runtime->state_triggers->size() != 8) {
    state.SkipWithError("the session left the bay step");
  }
  // The far left line lies beyond its graded distances: a reminder state, so the states
  // were judged in every frame.
  if (!field.runtime->remind_error || field.runtime->error_state_index != 0) {
    state.SkipWithError("the states were not judged");
  }
}
BENCHMARK(BM_Subject2Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

/// The rig's training car reversing at idle into a bay 40 m long among the field's regions,
/// judged by a session whose step is the bay.
struct DrivenField {
  vehicle_testing::CarTestRig rig;
  RuntimeResources* resources = nullptr;
  Subject2Runtime* runtime = nullptr;

  DrivenField() {
    resources = &StartField();
    // The bay reaches behind the car.
    auto step = AddBay(*resources, -16.0f, 40.0f, 40.0f);

    rig.StartAndSettle();
    rig.Set("Brake", 0.0f);
    rig.Set("ManualGearx", 0.0f);  // reverse
    rig.Seconds(0.5f);
    rig.Set("Throttle", 0.15f);
    for (int frame = 1; frame <= 100; ++frame) {  // the clutch eased up over 2 s
      rig.Set("ClutchBar", 1.0f - static_cast<float>(frame) / 100.0f);
      rig.Frames(1);
    }
    rig.Set("Throttle", 0.0f);

    runtime = &StartSession(*resources, step, *rig.car, *rig.drivetrain, *rig.player);
    rig.world.Step();
  }
  ~DrivenField() { EndField(); }
  /// One frame: the engine's (controls, car, physics step), then the session's judging as
  /// the scene host runs it from its update.
  void Frame() {
    rig.world.Step();
    runtime->RunUpdate();
  }
};

// A fixed count of frames per run (10 s of driving) keeps the creeping car inside the bay;
// each repetition builds the field afresh.
void BM_Subject2WholeFrame(benchmark::State& state) {
  DrivenField field;
  field.Frame();
  const float start_z = field.rig.Position().z;
  for (auto _ : state) field.Frame();
  const float travelled = start_z - field.rig.Position().z;
  state.counters["metres"] = travelled;
  if (travelled < 0.5f || !field.rig.facade->StateEngine()) {
    state.SkipWithError("the car did not creep into the bay");
  }
  if (field.runtime->step_index != 0 || field.runtime->state_triggers->size() != 8) {
    state.SkipWithError("the session left the bay step");
  }
}
BENCHMARK(BM_Subject2WholeFrame)->Unit(benchmark::kMicrosecond)->Iterations(500)->Repetitions(5);

}  // namespace
