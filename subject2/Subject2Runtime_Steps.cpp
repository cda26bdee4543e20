/*
 * Carries a session from one teaching step to the next. A success may be answered with speech;
 * StepComplete then either repeats the step or starts the NextStep coroutine, which clears the old
 * step, raises step_index and lets CheckComplete swap in the next field or subject before InitStep
 * prepares the new step. CheckShowStep and CheckShowState switch the marked regions from the
 * distances and flags that InitStep reset. The members step, steps and step_index tie these
 * together, and step is replaced only after step_index has been checked against steps.
 */
#include "app/framework/CtrTintColor.h"
#include "persistence/context/RuntimeApplication.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/teaching/SpeechUtility.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "scene/DriveEventLogic.h"
#include "scene/GroupTrigger.h"
#include "scene/RuntimeResources.h"
#include "scene/TriggerCheck.h"
#include "subject2/Subject2Runtime.h"
#include "vehicle/CarStateInfo.h"

namespace {

engine::SceneObject* EntityById(std::int32_t id) {
  if (id == 0 || !RuntimeContext::GetEntityByID) return nullptr;
  return RuntimeContext::GetEntityByID(id, false);
}

TriggerCheck* TriggerById(std::int32_t id) {
  RuntimeResources* registry = RuntimeResources::Instance.Get();
  return id != 0 && registry != nullptr ? registry->GetTriggerByID(id) : nullptr;
}

bool EngineOn() {
  const CarStateInfo* info = CarStateInfo::Instance.Get();
  return info != nullptr && info->StateEngine();
}

bool Completed(const std::shared_ptr<TriggerCond>& condition) {
  return condition && condition->completed;
}

void ClearCompleted(const std::shared_ptr<TriggerCond>& condition) {
  if (condition) condition->completed = false;
}

/// Shows or hides a region: a polyline by its component, a box by its renderer, with the
/// blinking tint following the renderer. Outside play the editor keeps every region on.
void ApplyVisible(TriggerCheck& trigger, bool show, bool tint, bool flash) {
  const bool playing = RuntimeApplication::IsPlaying;
  const bool on = playing ? show : true;
  if (auto* group = trigger.Owner().GetComponent<GroupTrigger>()) {
    group->SetEnabled(on);
    if (flash) group->SetFlashable(on);
  } else if (auto* renderer = trigger.Owner().GetComponent<engine::MeshRenderer>()) {
    renderer->SetEnabled(on);
    if (tint) {
      auto* blink = trigger.Owner().GetComponent<CtrTintColor>();
      if (blink == nullptr) blink = &trigger.Owner().AddComponent<CtrTintColor>();
      blink->SetEnabled(on);
    } else if (auto* blink = trigger.Owner().GetComponent<CtrTintColor>()) {
      if (flash) blink->SetEnabled(on);
    }
  }
  // hasTriggered latches on showing: CheckShowStep and CheckShowState refuse to show a region
  // again until it is cleared. Outside play neither flag is raised, although the region is on.
  trigger.isVisible = playing && show;
  if (playing && show) trigger.hasTriggered = true;
}

}  // namespace

// While a voice plays it does nothing and returns true. When a success speech must be heard first,
// it returns false and leaves StepComplete to the speech callback; otherwise StepComplete runs
// here, and the result is true once waiting_success is cleared.
bool Subject2Runtime::OnStepSuccess() {
  if (VoicePlaying()) return true;
  if (!step || step->speech_success_id == 0) {
    waiting_success = false;
  } else if (waiting_speak) {
    ScrollLine(SpeechUtility::GetSpeechById(step->speech_success_id));
  } else {
    // Cleared before StepComplete can run, which would otherwise take its error branch and repeat
    // the step.
    step_error_reset = false;
    waiting_speak = true;
    StopVoice();
    if (!step->dont_wait_speech) {
      SpeakVoice(step->speech_success_id, [this] { StepComplete(); });
      return false;
    }
    SpeakVoice(step->speech_success_id, [this] { SpeechComplete(); });
  }
  StepComplete();
  return !waiting_success;
}

// step_error_reset turns completion into a repetition: exams, and practice without playback, hand
// step_index to DelayResetStep with 0.2 s, while practice with playback remembers the step and
// enters the replay. waiting_success stays as it was on this path.
void Subject2Runtime::StepComplete() {
  if (step_error_reset) {
    if (IsExam() || !school_data.practice_cond.enable_playback) {
      DelayResetStep(0.2f, step_index);
    } else {
      error_step_index = step_index;
      EnterReplay();
    }
    return;
  }
  waiting_success = false;
  const float wait_s = step ? step->wait_time : 0.0f;
  StartNextStep(wait_s > 0.0f ? engine::Wait::Seconds(wait_s) : ZeroSeconds);
  if (!VoicePlaying()) waiting_speak = false;
}

void Subject2Runtime::StartNextStep(engine::Wait wait) {
  StartRoutine("NextStep", NextStep(std::move(wait)));
}

// Everything after the wait reads the members as they are then, not as they were when the routine
// was started. The old step is reset while step still points at it; only then does the index move.
engine::Routine Subject2Runtime::NextStep(engine::Wait wait) {
  co_await wait;
  waiting_success = false;
  if (!IsExam()) driving_logic->Stop();
  if (step) {
    if (step->trigger_id != 0 && driving_stopped &&
        (step->step_type == StepType::LinePark || step->step_type == StepType::BoxePark)) {
      waiting_car_move = true;
    }
    if (reminder_speaking && VoicePlaying()) {
      reminder_speaking = false;
      waiting_speak = false;
      last_remind_state = -1;
      StopVoice();
    }
    ResetStep(step, false);
    step_flag_settled = false;
  }
  wait_step_skiping = false;
  if (!VoicePlaying()) waiting_speak = false;
  step_trigger = nullptr;
  step_look_trigger = nullptr;
  flag_trigger = nullptr;
  ++step_index;
  CheckComplete();
  // CheckComplete may have replaced steps and step_index, so the range is tested afterwards. In
  // practice with 5 steps, index 4 becomes 5, the next field's list is loaded with index 0, and
  // its first step is taken. An index of -1 leaves step unchanged.
  if (step_index >= 0 && step_index < static_cast<int>(steps.size())) {
    step = steps[static_cast<std::size_t>(step_index)];
    OnNextStep();
  }
}

// Acts only when step_index has passed the end of steps. An exam then marks the active field and
// subject completed; practice moves to the next field, then to the next subject, and calls
// WhenComplete when no subject is left.
void Subject2Runtime::CheckComplete() {
  const std::shared_ptr<TeachingData>& teaching = TeachingData::Instance();
  if (IsExam()) {
    if (step_index < static_cast<int>(steps.size())) return;
    waiting_field = true;
    if (active_field) active_field->completed = true;
    if (active_subject) active_subject->completed = true;
    // waiting_field stays true only while some subject is still open; null entries do not count as
    // open.
    bool any_left = false;
    if (teaching->subjects) {
      for (const auto& subject : *teaching->subjects) any_left = any_left || (subject && !subject->completed);
    }
    if (!any_left) waiting_field = false;
    return;
  }
  if (steps.empty() || step_index < static_cast<int>(steps.size())) return;
  ++field_index;
  if (active_subject && field_index < static_cast<int>(active_subject->subject_fields.size())) {
    active_field = active_subject->subject_fields[static_cast<std::size_t>(field_index)];
    steps = active_field ? RecordsOf<TeachingStep>(active_field->steps) : decltype(steps){};
    step_index = steps.empty() ? -1 : 0;
  } else {
    ++subject_index;
    const int subjects = teaching->subjects ? static_cast<int>(teaching->subjects->size()) : 0;
    if (subject_index >= subjects) {
      step_index = -1;
      // Both counters go back by one, so they stay on the last subject and field. With 2 subjects,
      // subject_index goes from 1 to 2, meets the count and returns to 1.
      --subject_index;
      --field_index;
      WhenComplete(false);
      return;
    }
    active_subject = (*teaching->subjects)[static_cast<std::size_t>(subject_index)];
    if (!active_subject || active_subject->subject_fields.empty()) {
      step_index = -1;
      active_field = nullptr;
      field_index = -1;
      WhenComplete(false);
      return;
    }
    active_field = active_subject->subject_fields.front();
    steps = active_field ? RecordsOf<TeachingStep>(active_field->steps) : decltype(steps){};
    field_index = 0;
    step_index = 0;
    UpdateMirrors();
  }
  if (step_index < 0) WhenComplete(false);
}

void Subject2Runtime::OnNextStep() {
  if (!step) return;
  if (step->step_type == StepType::SpeechStep) {
    if (step_index == static_cast<int>(steps.size()) - 1 && step->speech_prior_id != 0) {
      // A final speech step ends the session once it has been spoken.
      step_index = -1;
      waiting_speak = true;
      waiting_begin = true;  // nothing more to judge; the speech's end closes the session
      SpeakVoice(step->speech_prior_id, [this] {
        waiting_speak = false;
        if (!teaching_completed) WhenComplete(false);
      });
    }
    return;
  }
  InitStep(step);
  if (step->detect_slip) {
    slip_step = step;
    if (select_car.Get() != nullptr) reference_slip_pos = select_car->Position();
  }
}

// Call it with step already set to new_step: CheckTimer, InitAssistLook and ShowStepPoints work on
// the member, not on the argument.
void Subject2Runtime::InitStep(const std::shared_ptr<TeachingStep>& new_step) {
  if (!new_step) return;
  distance_from_step = 0.0f;
  // A far value keeps tests such as distance_to_step <= trigger_show_dis false until a real
  // distance has been measured.
  distance_to_step = 9999.0f;
  flag_trigger = nullptr;
  if (select_car.Get() != nullptr) last_record.position = select_car->Position();
  ClearCompleted(new_step->prev_condition);
  ClearCompleted(new_step->when_condition);
  // CheckTimer does not start a timer marked completed, so the flag is cleared before the call.
  new_step->timer_condition.completed = false;
  CheckTimer();
  step_trigger = TriggerById(new_step->trigger_id);
  if (IsExam() && step && step->step_type == StepType::EndStep) steps_end_trigger = step_trigger;
  if (step_trigger.Get() != nullptr) flag_trigger = TriggerById(new_step->flag_trigger);
  if (new_step->detect_slip) {
    slip_step = new_step;
    if (select_car.Get() != nullptr) reference_slip_pos = select_car->Position();
  }
  step_look_trigger = nullptr;
  if (new_step->look_condition.notify_trigger != 0 && new_step->look_condition.enable) {
    step_look_trigger = TriggerById(new_step->look_condition.notify_trigger);
    if (step_look_trigger.Get() != nullptr) InitAssistLook();
  }
  if (new_step->step_type == StepType::LightStep) {
    // The former light step is cleared as well as the new one, so neither carries a fulfilled
    // light condition into a repeat.
    if (lights_step) lights_step->light_condition.completed = false;
    new_step->light_condition.completed = false;
    lights_action_step = -1;
    lights_step = new_step;
    CheckLightsAction();
    step_record = CarPose();
  }
  step_states = RecordsOf<TeachingState>(new_step->step_states);
  SetStateTriggers(false);
  step_start_time = engine::Time::UnscaledTime();
  ShowStepPoints(true);
  if (!IsExam()) driving_logic->InitForSubject2(active_subject.get(), *new_step);
}

// A point whose hide flag is 1 stays on even when visible is false; otherwise it follows visible.
void Subject2Runtime::ShowStepPoints(bool visible) {
  if (!step || !step->look_condition.enable) return;
  const LookingCond& look = step->look_condition;
  if (engine::SceneObject* inner = EntityById(look.inner_point_id))
    inner->SetActive(visible || look.when_inner_hide == 1);
  if (engine::SceneObject* outer = EntityById(look.outter_point_id))
    outer->SetActive(visible || look.when_outer_hide == 1);
}

// Practice only. With the engine off the region is left as it is unless force_hide is set, and
// trigger_show_by 0 takes the step out of this control altogether.
void Subject2Runtime::CheckShowStep(bool force_hide) {
  if (IsExam() || !step || step->trigger_id == 0 || (!EngineOn() && !force_hide) ||
      step->trigger_show_by == 0)
    return;
  TriggerCheck* trigger = step_trigger.Get();
  const CarStateInfo* info = CarStateInfo::Instance.Get();
  if (trigger == nullptr || info == nullptr) return;
  const bool reverse = info->StateGear() == 0;
  const engine::Vector3 lead = reverse ? info->TailPoint() : info->FrontPoint();
  const engine::Vector3 direction = reverse ? info->BodyForward() : -info->BodyForward();
  const float distance = trigger->DistaceTo(lead, direction, false);
  const bool step_done = Completed(step->when_condition);
  if (trigger->isVisible) {
    if (!force_hide && !step_done) {
      // Hiding by distance leaves hasTriggered set, so the region does not come back: with
      // trigger_hide_dis 2 and a distance of 1.5 it is hidden here, and the next call returns at
      // the hasTriggered test. A forced hide or a finished step clears the flag.
      if (step->trigger_hide_by == 0 || distance > step->trigger_hide_dis) return;
    } else {
      trigger->hasTriggered = false;
    }
    ApplyVisible(*trigger, false, step->step_type != StepType::BoxePark, false);
    return;
  }
  if (force_hide) trigger->hasTriggered = false;
  if (step_done || trigger->hasTriggered || force_hide) return;
  bool show = false;
  // Value 2 shows by distance: near the region if from_point_type is set, otherwise after driving
  // far enough. With trigger_show_dis 5 and from_point_type 0 it appears once distance_from_step
  // reaches 5. Other values wait until step_prev_speaking is false.
  if (step->trigger_show_by == 2) {
    show = step->from_point_type != 0 ? distance <= step->trigger_show_dis
                                      : distance_from_step >= step->trigger_show_dis;
  } else {
    show = !step_prev_speaking;
  }
  if (show) ApplyVisible(*trigger, true, step->step_type != StepType::BoxePark, false);
}

// Works like CheckShowStep for the sub-states, but they share distance_to_step and
// distance_from_step instead of measuring their own region. During a replay it also runs with the
// engine off.
void Subject2Runtime::CheckShowState(bool force_hide) {
  if (IsExam() || !step || step->trigger_id == 0 || !state_triggers) return;
  if (!EngineOn() && !force_hide && !replay_step_show) return;
  const bool step_done = Completed(step->when_condition);
  for (std::size_t i = 0; i < state_triggers->size(); ++i) {
    StateTrigger& entry = (*state_triggers)[i];
    TriggerCheck* trigger = entry.trigger.Get();
    if (trigger == nullptr || !entry.state) continue;
    const TeachingState& state = *entry.state;
    if (trigger->isVisible) {
      bool hide = false;
      if (force_hide) {
        trigger->hasTriggered = false;
        hide = true;
      } else if (state.trigger_hide_by != 0) {
        // A state with its own hide distance ignores a finished step; it goes only by that
        // distance or by force_hide.
        hide = distance_to_step <= state.trigger_hide_dis;
      } else if (step_done) {
        trigger->hasTriggered = false;
        hide = true;
      }
      if (hide) ApplyVisible(*trigger, false, false, true);
      continue;
    }
    if (force_hide || !RuntimeApplication::IsPlaying) trigger->hasTriggered = false;
    if (state.trigger_show_by == 0 || trigger->hasTriggered || step_done || force_hide) continue;
    bool show = false;
    if (state.trigger_show_by == 2) {
      show =
          !state_error_reset && (step->from_point_type != 0 ? distance_to_step <= state.trigger_show_dis
                                                            : distance_from_step >= state.trigger_show_dis);
    } else if (state.trigger_show_by == 1) {
      show = !state_error_reset;
    } else {
      // Values other than 0, 1 and 2 appear only in a replay, and only for the state at
      // error_state_index.
      show = replay_step_show && static_cast<int>(i) == error_state_index;
    }
    if (show) {
      ApplyVisible(*trigger, true, false, true);
      if (RuntimeApplication::IsPlaying) has_state_visible = true;
    }
  }
}

void Subject2Runtime::ResetSubjects() {
  const std::shared_ptr<TeachingData>& teaching = TeachingData::Instance();
  if (!teaching->subjects) return;
  for (const auto& subject : *teaching->subjects) {
    if (!subject) continue;
    subject->completed = false;
    for (const auto& field : subject->subject_fields) {
      if (field) field->completed = false;
    }
  }
}

// A negative start_subject means none was chosen: the first is taken and the result tells whether
// the data has one. A start already set is accepted without looking at the data.
bool Subject2Runtime::LocateExamStep() {
  if (start_subject >= 0) return true;
  start_subject = 0;
  const std::shared_ptr<TeachingData>& teaching = TeachingData::Instance();
  return teaching->subjects && !teaching->subjects->empty();
}
