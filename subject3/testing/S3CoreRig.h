#pragma once

// Test support for the road-test session engine: the trigger test world, a car whose state
// the test writes (its vehicle components never run) with a kinematic body the trigger
// regions sense, the scene host for practice or exam, the session component and typed
// trigger entities built as the scene loader builds them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/framework/GameContext.h"
#include "app/services/SubjectInfo.h"
#include "persistence/context/RuntimeApplication.h"
#include "persistence/entities/PrefabItem.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "scene/RuntimeEditor.h"
#include "scene/TriggerCheck.h"
#include "scene/TriggerTestScene.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/Subject3Config.h"
#include "subject3/Subject3RTLogic.h"
#include "subject3/Subject3Runtime.h"
#include "vehicle/CarLamps.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/InputMapping.h"
#include "vehicle/PlayerCarController.h"

namespace s3core {

/// A lamp controller whose states the test writes.
class FakeLamps : public engine::Component, public CarLamps {
 public:
  LampStates& States() override { return states; }
  void CopyStateFrom(CarLamps&) override {}
  void NotifyAxisReset() override {}
  void SetMuteAudios(bool) override {}
  LampStates states;
};

/// One settings row: switch, numbers 1 and 2, marks.
inline std::shared_ptr<RoadEditUnitInfo> Row(int on, int n1 = 0, int n2 = 0, int marks = 0) {
  auto row = std::make_shared<RoadEditUnitInfo>();
  row->m_Number0 = on;
  row->m_Number1 = n1;
  row->m_Number2 = n2;
  row->m_DeductMarks = marks;
  return row;
}

class SessionRig : public triggertest::TriggerScene {
 protected:
  explicit SessionRig(bool exam = false) {
    engine::Time::SetTimeScale(1.0f);
    InputMapping::autoClutch = false;
    GameContext::teaching_audios.clear();
    GameContext::TeachFile.clear();
    SpeechUtility::ClearSpeeches(false);
    Subject3Runtime::ResetStatics();
    Subject3Config::SetInstance(nullptr);
    RuntimeEditor::scene_data.reset();
    RuntimeApplication::IsPlaying = false;
    SubjectInfo::current.isExam = exam;

    // The car's components stay asleep (the test writes their state); a separate kinematic
    // body at the car's place is what the trigger regions sense.
    car = &engine::SceneObject::Create("Car");
    car->SetActive(false);
    body = &Car("CarBody", std::string(TriggerCheck::kPlayerTag), {0.0f, 0.0f, 0.0f}, {1.8f, 1.5f, 4.4f});
    drivetrain = &car->AddComponent<Drivetrain>();
    holder = &car->AddComponent<PlayerCarController>();
    lamps = &car->AddComponent<FakeLamps>();
    facade = &engine::SceneObject::Create("CarStateInfo").AddComponent<CarStateInfo>();
    facade->Init(car);
    drivetrain->engine_inout.enginePowerOn = 0;
    drivetrain->engine_inout.gear = 1;
    holder->gearInput = 1;

    host = &engine::SceneObject::Create("Host");
    runtime = &host->AddComponent<Subject3Runtime>();
    editor = &host->AddComponent<RuntimeEditor>();
    world_.Step();
  }
  ~SessionRig() override {
    Subject3Runtime::ResetStatics();
    Subject3Config::SetInstance(nullptr);
    InputMapping::autoClutch = false;
    GameContext::teaching_audios.clear();
    SpeechUtility::ClearSpeeches(false);
    RuntimeApplication::IsPlaying = false;
    SubjectInfo::current.isExam = false;
  }

  /// A placed trigger entity of the scene file named prefix (typed by the session), a box
  /// region of size at centre; handed to the session as the scene loader does.
  RuntimeEntity& Trigger(std::int32_t id, const std::string& prefix, const engine::Vector3& centre,
                         const engine::Vector3& size = {6.0f, 2.0f, 2.0f}) {
    TriggerCheck& region = Region(prefix + std::to_string(id), centre, size);
    engine::SceneObject& object = region.Owner();
    auto& item = object.AddComponent<PrefabItem>();
    item.prefabType = PrefabType::感应;
    item.NamePrefix = prefix;
    auto& entity = object.AddComponent<RuntimeEntity>();
    entity.prefabItem = &item;
    entity.InstanceId = id;
    runtime->OnEntityLoaded(entity);
    return entity;
  }

  /// Adds a settings group to the session's index.
  std::shared_ptr<RoadEditSubject> Settings(const std::string& name, int tag = 0, bool random = false) {
    auto group = std::make_shared<RoadEditSubject>();
    group->m_SubjectName = name;
    group->m_SubjectTag = tag;
    group->m_RandomSubject = random;
    runtime->m_FileConfigList[name] = group;
    return group;
  }

  void Engine(bool on) { drivetrain->engine_inout.enginePowerOn = on ? 1 : 0; }
  void Gear(int gear) {
    drivetrain->engine_inout.gear = gear;
    holder->gearInput = gear;
  }
  void SpeedKmh(float kmh) { drivetrain->engine_inout.velo = kmh / 3.6f; }
  void MoveCar(const engine::Vector3& at) {
    car->GetTransform().SetPosition(at);
    MoveTo(*body, at);
  }

  /// The first restart, as the first played frame runs it.
  Subject3RTLogic& Begin() {
    RuntimeApplication::IsPlaying = true;
    runtime->Restart();
    EXPECT_NE(runtime->Logic(), nullptr);
    return *runtime->Logic();
  }

  engine::SceneObject* car = nullptr;
  engine::SceneObject* body = nullptr;
  Drivetrain* drivetrain = nullptr;
  PlayerCarController* holder = nullptr;
  FakeLamps* lamps = nullptr;
  CarStateInfo* facade = nullptr;
  engine::SceneObject* host = nullptr;
  Subject3Runtime* runtime = nullptr;
  RuntimeEditor* editor = nullptr;
};

}  // namespace s3core
