// Field entry, move-off and the checks that belong to no step: braking zones, look points,
// steering, collisions and the car's input mode.
#include <string>

#include "hud/MessageNotify.h"
#include "persistence/context/RuntimeApplication.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/teaching/SubjectData.h"
#include "persistence/teaching/SubjectField.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/core/SceneObject.h"
#include "scene/RuntimeResources.h"
#include "scene/TriggerCheck.h"
#include "subject2/PromptText.h"
#include "subject2/Subject2Runtime.h"
#include "subject2/TriggerFuncRule.h"
#include "vehicle/CarCameras.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/InputMapping.h"

namespace {

// An id of 0 means no trigger, and a missing registry gives null as well, so callers test the
// result before use.
TriggerCheck* TriggerOf(std::int32_t id) {
  const RuntimeResources* registry = RuntimeResources::Instance.Get();
  return id != 0 && registry != nullptr ? registry->GetTriggerByID(id) : nullptr;
}

}  // namespace

bool Subject2Runtime::CheckCommon() {
  CheckPower();
  // While a field is awaited and none is entered, the frame ends here and neither stops nor the
  // move-off are judged. Once CheckEnterField succeeds, CheckCarStop runs in the same frame.
  if ((waiting_field && !CheckEnterField()) || CheckCarStop()) return true;
  // The move-off is judged once; after that the flag is set and only the engine and stop checks
  // above keep running.
  if (driving_start_checked) return false;
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr) return false;
  // Rolling in neutral is not a move-off: the clutch must be up and a gear engaged.
  if (car->StateClutchInput() <= car->ClutchPoint() + 0.02f &&
      car->StateVeloMs() > school_data.min_start_velo && car->StateGear() != 1) {
    // OnCarMove returns true when driving may go on, hence the negation: true from here means that
    // the belt check ended the run.
    return !OnCarMove();
  }
  return false;
}

bool Subject2Runtime::OnCarMove() {
  // Set first, so the move-off is not handled twice and the stop checks that depend on it become
  // active.
  driving_start_checked = true;
  if (lights_step) CheckLightsResult();
  // Practice only: a gear that does not match the step gives a reminder, spoken if no prompt is
  // pending and scrolled otherwise. No points are taken.
  if (!IsExam() && !CheckIsTargetGear(step.get())) {
    if (waiting_speak) {
      ScrollLine(gear_remind_speech);
    } else {
      waiting_speak = true;
      PlayClip(gear_remind_speech, Call<&Subject2Runtime::SpeechComplete>());
    }
  }
  return !CheckBelty();
}

// True only when the missing belt resets the session, which happens in an exam or when practice
// demands the belt, and only the first time. In other cases the driver gets a scrolled line.
bool Subject2Runtime::CheckBelty() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr || !car->BeltStateOff()) return false;
  if ((IsExam() || school_data.practice_cond.check_belty) && !safety_belt_checked) {
    safety_belt_checked = true;
    DeductScore("不系安全带", total_score, "车辆起步前必须系上安全带，请牢记于心。");
    step_index = -1;
    ResetForError("车辆起步后没有按要求系安全带，不及格", true);
    ScrollLine("车辆起步后没有按要求系安全带，不及格");
    return true;
  }
  // One unfastened belt is one mistake: it is not recorded again at every later move-off.
  if (!safety_belt_checked) DeductScore("不系安全带", total_score, "车辆起步前必须系上安全带，请牢记于心。");
  // Later move-offs without the belt therefore repeat the scrolled line but take no more points.
  safety_belt_checked = true;
  ScrollLine("车辆起步后没有按要求系安全带");
  return false;
}

bool Subject2Runtime::CheckPrevStepError() {
  // last_error_step is never set to a step, so there is nothing to re-examine.
  return false;
}

// Searches the unfinished subjects for a field whose entry trigger the car touches and makes it
// the active one. The first match in list order wins, and a true result means that steps and step
// are set.
bool Subject2Runtime::CheckEnterField() {
  const std::shared_ptr<TeachingData>& teaching = TeachingData::Instance();
  if (!teaching || !teaching->subjects) return false;
  // The trigger is evaluated before its value is read. The front of the car touching it is enough,
  // even if m_GetValue is false.
  const auto touches = [this](TriggerCheck& trigger) {
    trigger.Check();
    return trigger.m_GetValue || CheckContainPart(TriggerPart::车头, &trigger);
  };
  // The announcement is re-armed once the car has left the start region.
  if (TriggerCheck* announced = announced_start.Get(); announced != nullptr && !touches(*announced)) {
    announced_start = nullptr;
  }
  const bool automatic = InputMapping::autoClutch;
  for (const std::shared_ptr<SubjectData>& subject : *teaching->subjects) {
    if (!subject || subject->completed) continue;
    if (!SpeechText(subject->speech_id).empty()) {
      TriggerCheck* start = TriggerOf(subject->start_trigger);
      // announced_start remembers the region already announced; without it the speech would
      // restart on each frame the car stays inside.
      if (start != nullptr && announced_start.Get() != start && touches(*start)) {
        announced_start = start;
        StopVoice();
        SpeakVoice(subject->speech_id, nullptr);
      }
    }
    for (const std::shared_ptr<SubjectField>& field : subject->subject_fields) {
      if (!field || field->completed) continue;
      // A usage_tag of 1 is left out with the automatic clutch and 2 with the manual one; other
      // values serve both.
      if ((automatic && field->usage_tag == 1) || (!automatic && field->usage_tag == 2)) continue;
      std::vector<std::shared_ptr<TeachingStep>> field_steps = RecordsOf<TeachingStep>(field->steps);
      // Skipping fields without steps keeps steps.front() below valid.
      if (field_steps.empty()) continue;
      TriggerCheck* enter = TriggerOf(field->enter_trigger);
      if (enter == nullptr || !touches(*enter)) continue;

      active_subject = subject;
      active_field = field;
      // Stop and waiting states from before the entry are cleared, so they are not held against
      // the new field.
      waiting_field = false;
      driving_stopped = false;
      waiting_car_move = false;
      steps = std::move(field_steps);
      // The index, the step and the list must agree before OnNextStep runs, since it is called on
      // this new state.
      step_index = 0;
      step = steps.front();
      OnNextStep();
      UpdateMirrors();
      // The field's entry trigger can also be the first step's trigger. The car is already
      // touching it, so the step's previous condition is marked as met and the step is checked at
      // once.
      if (step && field->enter_trigger == step->trigger_id) {
        TriggerFuncRule::Condition(step->prev_condition).completed = true;
        CheckStep(true);
      }
      CarCameras::SetSteerMode(subject->steer_follow_enable, subject->steer_follow_speed);
      return true;
    }
  }
  return false;
}

// Completes a step without waiting for its speech to end: the voice gets no callback. The
// completed flag of the previous condition makes later calls return early.
void Subject2Runtime::RunSpeechStep() {
  if (!step) return;
  TriggerCond& prev = TriggerFuncRule::Condition(step->prev_condition);
  if (prev.completed) return;
  prev.completed = true;
  TriggerFuncRule::Condition(step->when_condition).completed = true;
  StopVoice();
  if (step->speech_prior_id != 0) SpeakVoice(step->speech_prior_id, nullptr);
  StepComplete();
}

// Sorts the trigger by the name prefix of its entity into look points and braking zones; other
// prefixes are ignored. Each trigger is marked and unhooked once its condition is found, so it
// fires once.
void Subject2Runtime::OnTriggerCheck(TriggerCheck& trigger) {
  if (!RuntimeApplication::IsPlaying) return;
  const RuntimeEntity* entity = trigger.Owner().GetComponentInParent<RuntimeEntity>(true);
  const std::shared_ptr<TeachingData>& teaching = TeachingData::Instance();
  if (entity == nullptr || !teaching) return;
  const std::string prefix = entity->NamePrefix();
  if (prefix == "看点触发器") {
    // A region that has fired leaves the watch on the current look point alone.
    if (trigger.hasTriggered) return;
    // The lookup writes into curr_look_cond and returns its index; a negative index means no
    // condition, and the trigger then stays armed.
    global_look_index = teaching->GetLookCondByID(entity->InstanceId, curr_look_cond);
    if (global_look_index < 0) return;
    if (curr_look_cond.speech_id != 0) {
      StopVoice();
      SpeakVoice(curr_look_cond.speech_id, nullptr);
    }
    if (TriggerCheck* end = TriggerOf(curr_look_cond.end_trigger)) {
      // Only one end trigger is listened to at a time. The previous one is unhooked and reset
      // before its reference is replaced, or it would go on reporting the end of an old look
      // point.
      if (TriggerCheck* previous = look_end_trigger.Get()) {
        UnhookEnter(*previous, Listener::LookEnd);
        previous->hasTriggered = false;
      }
      look_end_trigger = end;
      // Cleared before hooking, so an end trigger that fired earlier can fire again for this look
      // point.
      end->hasTriggered = false;
      HookEnter(*end, Listener::LookEnd);
    } else if (MessageNotify* notice = MessageNotify::Instance.Get()) {
      notice->Show("该消息表示，当前看点触发器，没有对应的结束触发器!", 5.0f);
    }
    curr_look_cond.has_been_showed = true;
    trigger.hasTriggered = true;
    UnhookEnter(trigger, Listener::Scene);
    if (curr_look_cond.show_side != 3) ShowAssistLook(true);
  } else if (prefix == "刹车触发器") {
    if (trigger.hasTriggered) return;
    global_brake_index = teaching->GetBrakingCondByID(entity->InstanceId, curr_braking_cond);
    if (global_brake_index < 0) return;
    if (curr_braking_cond.notify_speech != 0) {
      StopVoice();
      SpeakVoice(curr_braking_cond.notify_speech, nullptr);
    }
    curr_braking_cond.has_triggered = true;
    trigger.hasTriggered = true;
    UnhookEnter(trigger, Listener::Scene);
    // The driving distance at entry is the zero point from which CheckBraking measures the zone.
    brake_detect_dis = distance_from_step;
    // Every zone is judged afresh: braking in an earlier zone does not pass this one.
    brake_has_signaled = false;
  }
}

void Subject2Runtime::CheckBraking() {
  if (global_brake_index < 0) return;
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  // Entered at 12 m with a zone of 20 m, the zone stays open until 32 m. One brake input above 0.1
  // on the way is enough and is remembered.
  if (distance_from_step - brake_detect_dis < curr_braking_cond.distance) {
    if (car != nullptr && car->StateBrakeInput() > 0.1f) brake_has_signaled = true;
    return;
  }
  // The zone is closed before the result is looked at, so it is judged exactly once, passed or
  // not.
  global_brake_index = -1;
  if (brake_has_signaled) return;
  const int score = curr_braking_cond.score;
  DeductScore("没有在规定距离内刹车减速", score, "请按要求刹车减速");
  const int failed = curr_braking_cond.failed_speech;
  // The failure is spoken only if no prompt is pending and the zone has a speech for it; otherwise
  // it is scrolled with the score.
  if (!waiting_speak && failed != 0) {
    waiting_speak = true;
    StopVoice();
    SpeakVoice(failed, Call<&Subject2Runtime::SpeechComplete>());
  } else {
    ScrollLine(PromptText::Fill("{0}，扣{1}分", {SpeechText(failed), PromptText::Number(score)}));
  }
}

void Subject2Runtime::CheckSteering() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (!step || car == nullptr) return;
  const float angle = car->StateSteerAngle();
  // turn_left means the driver should steer left but is turning the other way: positive angles are
  // to the right. With a limit of 30, a step of direction 1 objects to an angle of 45 but not to
  // -45.
  const bool turn_left = step->steer_diretion == 1 && angle > school_data.steer_angle;
  const bool turn_right = step->steer_diretion == 2 && angle < -school_data.steer_angle;
  if (!turn_left && !turn_right) return;
  // Wrong steering only brings a message and takes no points. A pending prompt reduces it to a
  // scrolled line.
  if (waiting_speak) {
    ScrollLine(turn_left ? "您方向盘打反了，应该向左打方向！" : "您方向盘打反了，应该向右打方向！");
  } else {
    waiting_speak = true;
    ResetForError(turn_left ? "您方向盘打反了，应该向左打方向" : "您方向盘打反了，应该向右打方向", false);
  }
}

void Subject2Runtime::OnCollisionCheck(engine::SceneObject& collision, bool isEnter) {
  if (!isEnter) {
    // Leaving an object clears the record only if it is the one touched last, so a newer contact
    // is not forgotten.
    if (last_collide_with.Get() == &collision) last_collide_with = nullptr;
    return;
  }
  if (collision.Layer() == 5) return;
  last_collide_with = &collision;
  // Only cars tagged AICar count as a crash, and none is handled while a voice plays. The contact
  // has already been recorded at this point.
  if (!collision.CompareTag("AICar") || VoicePlaying()) return;
  // In an exam the crash ends the run as failed; in practice the step is remembered in
  // error_step_index and the session is reset.
  if (IsExam()) {
    WhenComplete(false);
    return;
  }
  step_error_reset = true;
  error_step_index = step_index;
  ResetForError("撞车了", true);
}

void Subject2Runtime::OnControllerChanged() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr || car->ControllerType() != Controller::axis) return;
  // Takes over the present engine and gear state as already known. Otherwise CheckPower could take
  // a running engine for a fresh ignition, and CheckGear could take the engaged gear for a change.
  last_engine_on = car->StateEngine();
  last_gear = car->StateGear();
}

void Subject2Runtime::SceneErrorWarning(int index) {
  // The warning is dropped, not queued, while another voice plays. Otherwise waiting_speak is
  // claimed before speaking, with SpeechComplete as the callback.
  if (VoicePlaying()) return;
  waiting_speak = true;
  SpeakVoice(index, Call<&Subject2Runtime::SpeechComplete>());
}
