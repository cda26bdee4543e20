#pragma once

// Test support for the Subject 2 judging: the trigger test world, a car whose state and
// reference points the test writes (its vehicle components never run), a runtime with one
// step, the scene's trigger registry and the session's error list.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/framework/GameContext.h"
#include "hud/SummaryPanel.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/teaching/SpeechUtility.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Bounds.h"
#include "scene/RuntimeEditor.h"
#include "scene/RuntimeResources.h"
#include "scene/TriggerTestScene.h"
#include "subject2/Subject2Runtime.h"
#include "vehicle/CarLamps.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/InputMapping.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/Setup.h"

namespace s2test {

/// A lamp controller whose states the test writes.
class FakeLamps : public engine::Component, public CarLamps {
 public:
  LampStates& States() override { return states; }
  void CopyStateFrom(CarLamps&) override {}
  void NotifyAxisReset() override {}
  void SetMuteAudios(bool) override {}
  LampStates states;
};

/// Car reference points, local to the car (metres; forward +z, right +x).
struct CarShape {
  engine::Vector3 front{0.0f, 0.5f, 2.0f};
  engine::Vector3 tail{0.0f, 0.5f, -2.0f};
  engine::Vector3 left{-0.9f, 0.5f, 0.0f};
  engine::Vector3 right{0.9f, 0.5f, 0.0f};
  engine::Vector3 flw{-0.8f, 0.0f, 1.3f};
  engine::Vector3 frw{0.8f, 0.0f, 1.3f};
  engine::Vector3 rlw{-0.8f, 0.0f, -1.3f};
  engine::Vector3 rrw{0.8f, 0.0f, -1.3f};
  engine::Vector3 body_size{1.8f, 1.5f, 4.4f};
};

class JudgingTest : public triggertest::TriggerScene {
 protected:
  JudgingTest() {
    engine::Time::SetTimeScale(1.0f);
    InputMapping::autoClutch = false;
    GameContext::teaching_audios.clear();
    SpeechUtility::ClearSpeeches(false);
    RuntimeEditor::scene_data.reset();
    auto teaching = std::make_shared<TeachingData>();
    teaching->total_score = 100;
    teaching->pass_score = 90;
    TeachingData::SetInstance(teaching);

    resources = &engine::SceneObject::Create("Resources").AddComponent<RuntimeResources>();

    car = &engine::SceneObject::Create("Car");
    car->SetActive(false);
    drivetrain = &car->AddComponent<Drivetrain>();
    holder = &car->AddComponent<PlayerCarController>();
    lamps = &car->AddComponent<FakeLamps>();
    facade = &engine::SceneObject::Create("CarStateInfo").AddComponent<CarStateInfo>();
    facade->Init(car);
    // Bound after Init: with a set-up at Init the facade would load the vehicle model.
    setup = &car->AddComponent<::Setup>();
    facade->car_setup = setup;
    Shape(CarShape{});
    facade->carLocalBounds = engine::Bounds(engine::Vector3::kZero, CarShape{}.body_size);
    drivetrain->engine_inout.enginePowerOn = 1;
    drivetrain->engine_inout.gear = 2;
    lamps->states.belt_safety = true;

    host = &engine::SceneObject::Create("Host");
    runtime = &host->AddComponent<Subject2Runtime>();
    runtime->select_car = &car->GetTransform();
    runtime->drivertrain = drivetrain;
    runtime->carController = holder;
    runtime->school_data.InitDatas();
    runtime->state_triggers = std::make_unique<std::vector<Subject2Runtime::StateTrigger>>();

    step = std::make_shared<TeachingStep>();
    step->name = "step";
    step->speech_prior_id = 0;
    step->speech_success_id = 0;
    runtime->steps = {step};
    runtime->step = step;
    runtime->step_index = 0;
    world_.Step(10);
  }
  ~JudgingTest() override {
    TeachingData::SetInstance(nullptr);
    InputMapping::autoClutch = false;
    GameContext::teaching_audios.clear();
    SpeechUtility::ClearSpeeches(false);
  }

  /// Sets the car's reference points.
  void Shape(const CarShape& shape) {
    const auto point = [this](engine::Ref<engine::Transform>& slot, const char* name,
                              const engine::Vector3& at) {
      if (!slot) {
        engine::SceneObject& node = engine::SceneObject::Create(name);
        node.GetTransform().SetParent(&car->GetTransform(), false);
        slot = &node.GetTransform();
      }
      slot->SetLocalPosition(at);
    };
    point(setup->FrontPos, "front", shape.front);
    point(setup->TailPos, "tail", shape.tail);
    point(setup->LeftPos, "left", shape.left);
    point(setup->RightPos, "right", shape.right);
    point(setup->FLWheelPos, "flw", shape.flw);
    point(setup->FRWheelPos, "frw", shape.frw);
    point(setup->RLWheelPos, "rlw", shape.rlw);
    point(setup->RRWheelPos, "rrw", shape.rrw);
  }

  /// Puts the car's origin at (x, 0, z) heading +z.
  void PlaceCar(float z, float x = 0.0f) { car->GetTransform().SetPosition({x, 0.0f, z}); }

  /// A box region registered under id, as the scene's registry gives it out.
  TriggerCheck& Registered(std::int32_t id, const std::string& name, const engine::Vector3& centre,
                           const engine::Vector3& size) {
    TriggerCheck& region = Region(name, centre, size);
    resources->Id_To_Objs[id] = &region.Owner();
    return region;
  }

  TriggerCond& When() { return *step->when_condition; }
  TriggerCond& Prev() { return *step->prev_condition; }

  std::vector<ErrorScore>& Errors() { return Common::SummaryPanel::Instance().GetErrorScore(); }
  /// The error texts recorded, in order.
  std::vector<std::string> ErrorTexts() {
    std::vector<std::string> texts;
    for (const ErrorScore& error : Errors()) texts.push_back(error.error);
    return texts;
  }

  RuntimeResources* resources = nullptr;
  engine::SceneObject* car = nullptr;
  Drivetrain* drivetrain = nullptr;
  PlayerCarController* holder = nullptr;
  ::Setup* setup = nullptr;
  FakeLamps* lamps = nullptr;
  CarStateInfo* facade = nullptr;
  engine::SceneObject* host = nullptr;
  Subject2Runtime* runtime = nullptr;
  std::shared_ptr<TeachingStep> step;
};

}  // namespace s2test
