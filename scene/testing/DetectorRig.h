#pragma once

// Test support for the operating-mistake detector: a car whose state the test writes frame
// by frame through the car-state facade (its components never run), the speech output, the
// message line, the scene settings and a recorder of what the learner would hear or see.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/media/SpeechManager.h"
#include "app/services/AppTestScene.h"
#include "app/services/SubjectInfo.h"
#include "persistence/teaching/GlobalData.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Text.h"
#include "scene/DriveEventLogic.h"
#include "scene/MessageTemplates.h"
#include "scene/RuntimeEditor.h"
#include "scene/RuntimeMessage.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/InputMapping.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/SteeringWheelLink.h"

namespace detectortest {

/// A steering-wheel model with a settable full lock.
class FakeWheel : public engine::Component, public SteeringWheelLink {
 public:
  [[nodiscard]] float MaxSteeringAngle() const override { return max_angle; }
  void FollowCarController(CarController*) override {}
  float max_angle = 120.0f;
};

/// The car's state in one frame. The steering angle is in wheel degrees.
struct CarFrame {
  bool engine = true;
  int gear = 2;
  AutoGear lever = AutoGear::N;
  float kmh = 0.0f;
  float clutch_pos = 1.0f;
  float clutch_input = 0.0f;
  float brake = 0.0f;
  float throttle = 0.0f;
  bool handbrake = false;
  float steer = 0.0f;
  /// Seconds the start key has been held; negative leaves the holder's value alone.
  float keep_fire = -1.0f;
};

/// Ids of the fixed prompt lists: Subject 2 entry i speaks 500000 + i, Subject 3 600000 + i.
inline int S2(int position) {
  return 500000 + position;
}
inline int S3(int position) {
  return 600000 + position;
}

class DetectorRig {
 public:
  explicit DetectorRig(bool automatic = false) {
    engine::Time::SetTimeScale(1.0f);
    InputMapping::autoClutch = false;
    DriveEventLogic::DetectThtrottleClutch = false;
    SubjectInfo::current = SubjectInfo{};
    GameContext::teaching_audios.clear();
    GameContext::configVoice.clear();
    SpeechUtility::ClearSpeeches(false);

    auto data = std::make_shared<GlobalData>(false);
    std::vector<TextIdPair> s2;
    std::vector<TextIdPair> s3;
    for (int i = 0; i < 12; ++i) s2.push_back({"s2", S2(i)});
    for (int i = 0; i < 9; ++i) s3.push_back({"s3", S3(i)});
    data->school2_data.speech_ids = s2;
    data->school3_data.speech_ids = s3;
    data->school3_data.detect_events.assign(11, false);
    RuntimeEditor::scene_data = data;

    engine::SceneObject& speaker = engine::SceneObject::Create("Speech");
    source = &speaker.AddComponent<engine::AudioSource>();
    speech = &speaker.AddComponent<SpeechManager>();
    speech->SetAudioSource(source);

    MessageTemplates::Register();
    const auto line_template =
        engine::Templates::Get(MessageTemplates::Key(ManagerTools::TypeFullName<RuntimeMessage>()));
    line = engine::SceneObject::Instantiate(*line_template, &scene.GetCanvas().GetTransform())
               .GetComponent<RuntimeMessage>();

    // The car's components stay asleep on an inactive object: the facade reads their fields.
    engine::SceneObject& car_object = engine::SceneObject::Create("Car");
    car_object.SetActive(false);
    drivetrain = &car_object.AddComponent<Drivetrain>();
    drivetrain->engine_param.automatic = automatic ? 1 : 0;
    holder = &car_object.AddComponent<PlayerCarController>();
    wheel = &car_object.AddComponent<FakeWheel>();
    facade = &engine::SceneObject::Create("CarStateInfo").AddComponent<CarStateInfo>();
    facade->Init(&car_object);
    Apply(CarFrame{});
    // Start the traces away from the clock's origin, as a session does.
    scene.GetWorld().Step(150);
  }
  ~DetectorRig() {
    RuntimeEditor::scene_data.reset();
    InputMapping::autoClutch = false;
    DriveEventLogic::DetectThtrottleClutch = false;
    SubjectInfo::current = SubjectInfo{};
    GameContext::teaching_audios.clear();
    SpeechUtility::ClearSpeeches(false);
  }
  DetectorRig(const DetectorRig&) = delete;
  DetectorRig& operator=(const DetectorRig&) = delete;

  GlobalData& Data() { return *RuntimeEditor::scene_data; }

  void Apply(const CarFrame& f) {
    drivetrain->engine_inout.enginePowerOn = f.engine ? 1 : 0;
    drivetrain->engine_inout.gear = f.gear;
    drivetrain->engine_inout.auto_gear = static_cast<int>(f.lever);
    drivetrain->engine_inout.velo = f.kmh / 3.6f;
    drivetrain->clutch.clutchPosition = f.clutch_pos;
    holder->clutchInput = f.clutch_input;
    holder->brakeInput = f.brake;
    holder->throttleInput = f.throttle;
    holder->handbrakeInput = f.handbrake ? 1.0f : 0.0f;
    holder->steering = f.steer / wheel->max_angle;
    if (f.keep_fire >= 0.0f) holder->keepFireTime = f.keep_fire;
  }

  /// A prompt sounds until stopped: the detector sees a busy speaker.
  void Busy() { speech->Speak(engine::AudioClip::Create("busy", 1, 100, std::vector<float>(60000, 0.1f))); }

  /// Runs frames 1..count: the frame's state, one 20 ms step, one detector frame. Each
  /// prompt is recorded as "<frame> speak <id>", "<frame> clip <name>" or "<frame> show
  /// <text>", and a true result of Run as "<frame> skip".
  template <class Trace>
  std::vector<std::string> Run(DriveEventLogic& detector, int count, Trace&& trace) {
    std::vector<std::string> events;
    engine::LogCapture logs;
    const std::string voice_mark = std::string(GameContext::kNoVoiceClip) + "speech id ";
    for (int frame = 1; frame <= count; ++frame) {
      Apply(trace(frame));
      const auto* clip_before = source->Clip().get();
      scene.GetWorld().Step();
      const bool skip = detector.Run();
      const std::string at = std::to_string(frame) + " ";
      for (const auto& entry : logs.Lines()) {
        const std::size_t mark = entry.text.find(voice_mark);
        if (mark != std::string::npos)
          events.push_back(at + "speak " + entry.text.substr(mark + voice_mark.size()));
      }
      logs.Clear();
      if (source->Clip() && source->Clip().get() != clip_before && source->Clip()->Name() != "busy") {
        events.push_back(at + "clip " + source->Clip()->Name());
      }
      if (line->message && !line->message->GetText().empty()) {
        events.push_back(at + "show " + line->message->GetText());
        line->message->SetText("");
      }
      if (skip) events.push_back(at + "skip");
    }
    return events;
  }

  apptest::AppScene scene;
  engine::AudioSource* source = nullptr;
  SpeechManager* speech = nullptr;
  RuntimeMessage* line = nullptr;
  Drivetrain* drivetrain = nullptr;
  PlayerCarController* holder = nullptr;
  FakeWheel* wheel = nullptr;
  CarStateInfo* facade = nullptr;
};

}  // namespace detectortest
