#pragma once

// Test support for the road-test item judges: the checklist rig with a car that has its
// reference points (local: forward +z, right +x) and a steering wheel, a session set up
// from a start trigger, and the items built through the session's own factory.

#include <memory>
#include <string>
#include <vector>

#include "persistence/teaching/SpeechUtility.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "subject3/NormalConfig.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/RoadEditUnitInfo.h"
#include "subject3/Subject3ActionNormal.h"
#include "subject3/Subject3RTLogic.h"
#include "subject3/testing/ChecklistRig.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Setup.h"
#include "vehicle/SteeringWheelLink.h"

namespace itemstest {

/// A steering wheel with a fixed full lock.
class FakeWheel : public engine::Component, public SteeringWheelLink {
 public:
  [[nodiscard]] float MaxSteeringAngle() const override { return 540.0f; }
  void FollowCarController(CarController*) override {}
};

/// One settings row.
struct RowSpec {
  int on = 1;
  int n1 = 0;
  int n2 = 0;
  int marks = 0;
  int n4 = 0;
  int n5 = 0;
  int err_speech = 0;
  int tip_speech = 0;
  /// m_ID and m_SubjectID (trigger ids of rows keyed by an item).
  int id = 0;
  int subject = 0;
};

class ItemsRig : public checklisttest::ChecklistRig {
 protected:
  /// Seconds per test frame.
  static constexpr float kFrame = 0.02f;

  /// The panel, the session (practice unless exam) and its start trigger at the origin.
  void SetUpSession(bool exam = false) {
    setup = &car->AddComponent<::Setup>();
    facade->car_setup = setup;
    wheel = &car->AddComponent<FakeWheel>();
    facade->steeringWheel = ComponentLink<SteeringWheelLink>(wheel);
    const auto point = [this](engine::Ref<engine::Transform>& slot, const char* name,
                              const engine::Vector3& at) {
      engine::SceneObject& node = engine::SceneObject::Create(name);
      node.GetTransform().SetParent(&car->GetTransform(), false);
      node.GetTransform().SetLocalPosition(at);
      slot = &node.GetTransform();
    };
    point(setup->FrontPos, "front", {0.0f, 0.5f, 2.0f});
    point(setup->TailPos, "tail", {0.0f, 0.5f, -2.0f});
    point(setup->LeftPos, "left", {-0.9f, 0.5f, 0.0f});
    point(setup->RightPos, "right", {0.9f, 0.5f, 0.0f});
    point(setup->FLWheelPos, "flw", {-0.8f, 0.0f, 1.3f});
    point(setup->FRWheelPos, "frw", {0.8f, 0.0f, 1.3f});
    point(setup->RLWheelPos, "rlw", {-0.8f, 0.0f, -1.3f});
    point(setup->RRWheelPos, "rrw", {0.8f, 0.0f, -1.3f});
    Open(exam, true);
    runtime->m_PracticeUI = list;
    runtime->normal = normal;
    Trigger(1, "车辆起步", {0.0f, 0.0f, -20.0f});
    Engine(true);
    lamps->states.belt_safety = true;
  }

  /// Builds the session from the placed triggers (the first played frame's restart).
  Subject3RTLogic& Start() {
    Subject3RTLogic& started = Begin();
    started.m_NormalConfig->m_ActiveTips = true;
    // A practice restart switches the engine off; the items are judged with it running.
    Engine(true);
    return started;
  }

  /// A settings group of the given rows, registered under name.
  std::shared_ptr<RoadEditSubject> Group(const std::string& name, const std::vector<RowSpec>& rows) {
    auto group = Settings(name);
    for (const RowSpec& spec : rows) {
      auto row = std::make_shared<RoadEditUnitInfo>();
      row->m_Number0 = spec.on;
      row->m_Number1 = spec.n1;
      row->m_Number2 = spec.n2;
      row->m_Number4 = spec.n4;
      row->m_Number5 = spec.n5;
      row->m_DeductMarks = spec.marks;
      row->m_ID = spec.id;
      row->m_SubjectID = spec.subject;
      // Row i reads "提示i" on the checklist and "错误i" as its error text unless told.
      const int i = static_cast<int>(group->m_UnitList.size());
      row->m_TipSpeech =
          spec.tip_speech != 0 ? spec.tip_speech : Speech(next_speech_++, "提示" + std::to_string(i));
      row->m_ErrSpeech =
          spec.err_speech != 0 ? spec.err_speech : Speech(next_speech_++, "错误" + std::to_string(i));
      group->m_UnitList.push_back(row);
    }
    return group;
  }

  /// The item of trigger id, built and made current as the session does on entering it.
  template <class T>
  T& Item(int id) {
    Subject3ActionNormal* made = logic->AddAction(id, false);
    EXPECT_NE(made, nullptr);
    logic->m_CurAct = made;
    T* item = dynamic_cast<T*>(made);
    EXPECT_NE(item, nullptr);
    return *item;
  }

  /// Puts the car at (x, 0, z) heading +z.
  void Place(float x, float z) { MoveCar({x, 0.0f, z}); }
  /// Wheel degrees, negative to the left.
  void Steer(float degrees) { holder->steering = degrees / 540.0f; }
  void Indicators(bool left, bool right) {
    lamps->states.turnLeftLightsOn = left;
    lamps->states.turnRightLightsOn = right;
  }
  /// One frame of the item: the physics step, the distance of the frame, the item's run and
  /// the checklist's update.
  void Tick(Subject3ActionNormal& item, float metres = 0.0f) {
    world_.Step();
    logic->m_TickRunDist = metres;
    item.Run();
    list->Run();
  }
  /// Frames for the given seconds.
  void RunFor(Subject3ActionNormal& item, float seconds, float metres_per_frame = 0.0f) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) Tick(item, metres_per_frame);
  }

  static int Speech(int id, const std::string& text) { return SpeechUtility::RecordSpeech(id, text, ""); }

  ::Setup* setup = nullptr;
  FakeWheel* wheel = nullptr;

 private:
  int next_speech_ = 210000;
};

}  // namespace itemstest
