/*
 * Plays back a failure before the car is reset, and fills the field with parked cars. EnterReplay
 * takes the car from the learner, ProcessReplay moves replay_status forward from 0 to 4 as time
 * passes, and ExitReplay gives the car back and queues OnTeachingReset. The stages wait on
 * replay_timer and on waiting_speak. Separately, PlaceAICars creates cars and records them in
 * placed_ai_cars, from which DestroyAICars removes them.
 */
#include "persistence/context/RuntimeContext.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/base/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "subject2/Subject2Runtime.h"
#include "vehicle/CarStateInfo.h"

void Subject2Runtime::EnterReplay() {
  replay_status = 0;
  replay_step_show = true;
  CarStateInfo* info = CarStateInfo::Instance.Get();
  // Read before the car is taken, since that stops the engine and the earlier state would be lost.
  reset_engine_on = info != nullptr && info->StateEngine();
  if (info != nullptr) info->StateCarOtherInput();
  // Taking the car stops its engine; that is no stall.
  last_engine_on = info != nullptr && info->StateEngine();
  for (const auto* view : {&left_look_view, &right_look_view, &god_look_view}) {
    if (engine::SceneObject* live = view->Get()) live->SetActive(false);
  }
}

void Subject2Runtime::ProcessReplay() {
  if (playback_skipped) {
    ExitReplay(true);
    return;
  }
  const float dt = engine::Time::DeltaTime();
  switch (replay_status) {
    case 0:
      // Stages 1 and 3 do not go on while waiting_speak is set, so an old prompt is ended first.
      if (waiting_speak) {
        StopVoice();
        waiting_speak = false;
      }
      replay_status = 1;
      break;
    case 1:
      replay_timer += dt;
      if (replay_timer > 0.1f && !waiting_speak) {
        result_coroutine = StartRoutine("ShowResultParking", ShowResultParking());
        replay_timer = 0.0f;
        replay_status = 2;
      }
      break;
    case 2:
      replay_timer = 0.0f;
      replay_status = 3;
      break;
    case 3:
      replay_timer += dt;
      if (replay_timer > 2.0f && !waiting_speak) {
        if (CarStateInfo* info = CarStateInfo::Instance.Get()) info->SetStateEngine(false);
        last_engine_on = false;  // stopped for the replay, not stalled
        // No callback is needed: the timer of the next stage ends the replay.
        PlayClip(kResetSoonText, nullptr);
        replay_timer = 0.0f;
        replay_status = 4;
      }
      break;
    default:
      replay_timer += dt;
      if (replay_timer > 0.5f) ExitReplay(true);
      break;
  }
}

// Returns the status and timer to zero for the next replay. Clearing replay_step_show also lets
// SpeechComplete request resets again.
void Subject2Runtime::ExitReplay(bool do_reset) {
  if (engine::Camera* top = top_show_camera.Get()) top->Owner().SetActive(false);
  replay_timer = 0.0f;
  replay_status = 0;
  playback_skipped = false;
  replay_step_show = false;
  if (CarStateInfo* info = CarStateInfo::Instance.Get()) info->StateCarUNLock(false);
  last_engine_on = CarStateInfo::Instance.Get() != nullptr && CarStateInfo::Instance->StateEngine();
  if (do_reset) Invoke("OnTeachingReset", 1.5f, [this] { OnTeachingReset(); });
  if (has_state_visible) CheckShowState(true);
}

void Subject2Runtime::PlaceAICars() {
  placed_ai_cars.clear();
  const std::shared_ptr<TeachingData>& teaching = TeachingData::Instance();
  const engine::SceneObject* prefab = aiCarPrefab.Get();
  if (!teaching->subjects) return;
  for (const auto& subject : *teaching->subjects) {
    if (!subject) continue;
    subject->completed = false;
    const int fields = static_cast<int>(subject->subject_fields.size());
    if (fields == 0) continue;
    // The upper bound is excluded, as the pose index below also needs. Three fields give one or
    // two cars, so at least one field stays free; a single field gets none.
    const int wanted = fields > 1 ? engine::Random::Range(1, fields) : 0;
    const auto poses = aiCarposes.find(subject->subject_type);
    if (poses == aiCarposes.end() || poses->second.empty() || prefab == nullptr) continue;
    int placed = 0;
    for (const auto& field : subject->subject_fields) {
      if (placed >= wanted) break;
      // Fields that don't qualify are passed over without counting, so fewer cars than wanted may
      // be placed.
      if (!field || !field->place_ai || field->bind_area_id == 0 || !RuntimeContext::GetEntityByID) continue;
      engine::SceneObject* area = RuntimeContext::GetEntityByID(field->bind_area_id, false);
      if (area == nullptr) continue;
      const AICarPose& pose = poses->second[static_cast<std::size_t>(
          engine::Random::Range(0, static_cast<int>(poses->second.size())))];
      engine::SceneObject& car = engine::SceneObject::Instantiate(*prefab);
      const engine::Transform& frame = area->GetTransform();
      // The pose is relative to the area: its position goes through the area's frame and its
      // angles are added to the area's rotation. Zero angles leave the car aligned with the area.
      car.GetTransform().SetPositionAndRotation(
          frame.TransformPoint(pose.position),
          frame.Rotation() * engine::Quaternion::Euler(pose.rotation.x, pose.rotation.y, pose.rotation.z));
      placed_ai_cars.emplace_back(&car);
      ++placed;
    }
  }
}

void Subject2Runtime::DestroyAICars() {
  for (auto it = placed_ai_cars.rbegin(); it != placed_ai_cars.rend(); ++it) {
    // A car that is already gone yields null and is skipped.
    if (engine::SceneObject* car = it->Get()) engine::Object::Destroy(car);
  }
  placed_ai_cars.clear();
}
