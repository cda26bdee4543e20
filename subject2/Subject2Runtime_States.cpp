// Step states: boundary lines, kerbs and areas judged while a step runs.
#include <algorithm>
#include <string>

#include "persistence/teaching/SpeechUtility.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "scene/RuntimeResources.h"
#include "scene/TriggerCheck.h"
#include "subject2/CarPoints.h"
#include "subject2/PromptText.h"
#include "subject2/Subject2Runtime.h"
#include "subject2/TriggerFuncRule.h"
#include "subject2/TriggerPartPoint.h"

namespace {

// These two functions measure a distance and can have graded options; the others test whether a
// part touches or lies inside the trigger.
bool IsDistanceFunc(TriggerFunc func) {
  return func == TriggerFunc::BiggerThan || func == TriggerFunc::LessThan;
}

}  // namespace

// Rebuilds the list of judged states from step_states. States without an id or without a trigger
// in the scene are left out, so an index into this list can differ from the state's index in
// step_states.
void Subject2Runtime::SetStateTriggers(bool debug_mode) {
  if (!state_triggers) state_triggers = std::make_unique<std::vector<StateTrigger>>();
  state_triggers->clear();
  // The remembered index refers to the old list and would point at another state in the new one.
  state_scored_index = -1;
  const RuntimeResources* resources = RuntimeResources::Instance.Get();
  for (const std::shared_ptr<TeachingState>& state : step_states) {
    if (!state || state->trigger_id == 0) continue;
    const TriggerCond& c = TriggerFuncRule::Condition(state->condition);
    // This empties the options on the shared state record itself, not on a copy. The single
    // distance of the condition then decides alone.
    if (!c.use_multi_dis) state->distance_options.clear();
    TriggerCheck* trigger = resources != nullptr ? resources->GetTriggerByID(state->trigger_id) : nullptr;
    if (trigger == nullptr) continue;
    if (debug_mode) trigger->Owner().SetActive(true);
    StateTrigger entry;
    entry.state = state;
    entry.trigger = trigger;
    if (IsDistanceFunc(c.trigger_func) && !state->distance_options.empty()) {
      entry.distance_options = RecordsOf<DistanceOption>(state->distance_options);
      // Sorted from the smallest distance up: 30, 10, 20 becomes 10, 20, 30, and equal distances
      // keep their order. The option index returned in CheckStateTrigger refers to this sorted
      // list.
      std::stable_sort(entry.distance_options.begin(), entry.distance_options.end(),
                       [](const auto& a, const auto& b) { return a->distance < b->distance; });
    }
    state_triggers->push_back(std::move(entry));
  }
}

// Judges one state against the car's present position and tells whether it is violated.
// error_option is filled for distance checks when one of the graded options applies, and is null
// otherwise.
bool Subject2Runtime::CheckStateTrigger(StateTrigger& state_trigger,
                                        std::shared_ptr<DistanceOption>& error_option) {
  error_option = nullptr;
  TriggerCheck* trigger = state_trigger.trigger.Get();
  if (trigger == nullptr || !state_trigger.state) return false;
  const TriggerCond& c = TriggerFuncRule::Condition(state_trigger.state->condition);
  const CarPoints car = ReadCarPoints();
  const TriggerPartPoint::Point p = TriggerPartPoint::Of(c.trigger_part, car);
  // Runs before the tests below, since the contact case reads the trigger's value.
  trigger->Check();
  switch (c.trigger_func) {
    case TriggerFunc::BiggerThan:
    case TriggerFunc::LessThan: {
      // Converts metres to centimetres, the unit of the configured distances and of the prompts:
      // 0.25 becomes 25.
      const float d = 100.0f * trigger->DistaceTo(p.position, p.direction, true);
      const TriggerFuncRule::StateVerdict verdict =
          TriggerFuncRule::DistanceState(c.trigger_func, d, c.distance, state_trigger.distance_options);
      // A negative index means that no option was chosen, so the list must not be accessed with
      // it.
      if (verdict.option >= 0)
        error_option = state_trigger.distance_options[static_cast<std::size_t>(verdict.option)];
      return verdict.violated;
    }
    case TriggerFunc::Contact:
      // For the body the trigger's own value is enough. Otherwise the point of the part is tested,
      // and wheels have their own test.
      if (c.trigger_part == TriggerPart::车身 && trigger->m_GetValue) return true;
      if (!TriggerPartPoint::IsWheel(c.trigger_part)) return trigger->Contains(p.position);
      return TriggerPartPoint::ContainPart(c.trigger_part, car, *trigger);
    case TriggerFunc::Contain:
      // Unlike contact, this tests the body's position for every part that is not a wheel.
      if (!TriggerPartPoint::IsWheel(c.trigger_part)) return trigger->Contains(car.body);
      return TriggerPartPoint::ContainPart(c.trigger_part, car, *trigger);
    default:
      return false;
  }
}

// Finds the first violated state in list order and fills in its name, text and index. Later states
// are not looked at, so the order decides which error is reported. need_reset reports a failure
// that calls for putting the car back.
bool Subject2Runtime::CheckStateTriggers(bool& need_reset) {
  need_reset = false;
  error_state_index = -1;
  remind_error = false;
  if (!state_triggers) return false;
  // Such a step is judged once the car has stopped. Until then certain violations are skipped with
  // continue, and the states after them still get their turn.
  const bool stop_step = step && step->stop_then_check;
  for (std::size_t i = 0; i < state_triggers->size(); ++i) {
    StateTrigger& entry = (*state_triggers)[i];
    distance_error_option = nullptr;
    std::shared_ptr<DistanceOption> option;
    if (!CheckStateTrigger(entry, option)) continue;
    distance_error_option = option;
    const TeachingState& state = *entry.state;
    const TriggerCond& c = TriggerFuncRule::Condition(entry.state->condition);
    // The action of a graded option replaces that of the condition. Here 1 asks for a reset, 0 is
    // an error reported once the car is parked, and 2 is a reminder; 3 is a deduction, taken in
    // CheckState.
    const int action = option ? option->error_action : c.error_action;
    if (action == 1 && option) {
      if (stop_step && !brake_and_parked) continue;
      error_content = SpeechText(option->speech_id);
      // The configured speech comes first. Without it the sentence is built from the option, so a
      // distance of 30 gives "超过30厘米".
      if (error_content.empty()) {
        error_content =
            PromptText::Fill("边线距离超过{0}厘米,不及格。", {PromptText::Number(option->distance)});
      }
      error_name = option->error_name;
      need_reset = true;
    } else if (action == 1) {
      // Only distance checks wait for the stop. A touched line fails the step at once, even while
      // the car is moving.
      if (stop_step && !brake_and_parked && IsDistanceFunc(c.trigger_func)) continue;
      need_reset = true;
    } else if (action == 0 && stop_step && brake_and_parked) {
      // Returns from inside the branch, so the general texts further down do not replace those
      // built here.
      if (option) {
        const std::string distance = PromptText::Number(option->distance);
        error_name = option->error_name.empty() ? PromptText::Fill("边线距离超过{0}厘米", {distance})
                                                : option->error_name;
        error_content = SpeechText(option->speech_id);
        if (error_content.empty()) {
          error_content = PromptText::Fill("边线距离超过{0}厘米,扣{1}[分:芬]",
                                           {distance, PromptText::Number(option->score)});
        }
      }
      error_state_index = static_cast<int>(i);
      return true;
    } else if (action == 2) {
      remind_error = true;
      remind_interval = state.remind_interval;
    }
    if (option) {
      error_name = option->error_name;
    } else {
      error_name = state.GetErrorName();
      error_content = SpeechText(state.speech_id);
      // The text falls back in steps: the speech, then the state's name, then a sentence made from
      // the name of the trigger's object.
      if (error_content.empty()) error_content = state.GetErrorName();
      if (error_content.empty()) {
        const std::string& line = entry.trigger->Owner().Name();
        error_content =
            PromptText::Fill(c.trigger_part == TriggerPart::车身 ? "车身过{0}" : "车轮压{0}", {line});
      }
      // Adds the points to the text. With a score of 10, "扣10" follows the error's description.
      if (c.error_score > 0) {
        error_content =
            PromptText::Fill("{0},扣{1}[分:芬]。", {error_content, PromptText::Number(c.error_score)});
      }
    }
    error_state_index = static_cast<int>(i);
    return true;
  }
  // A violation skipped because the car had not stopped has already set the option, so it must be
  // cleared when nothing is reported.
  distance_error_option = nullptr;
  remind_error = false;
  return false;
}

// Judges the states of the running step and acts on the first violation: failure, reminder or
// deduction. A true result means that a failure has been handled here or that the exam can no
// longer be passed.
bool Subject2Runtime::CheckState() {
  CheckShowState(false);
  // Before the learner has moved off the triggers are not evaluated. state_error_reset is passed
  // in as need_reset, so each evaluation writes it anew.
  const bool violated = driving_start_checked && CheckStateTriggers(state_error_reset);
  // A deduction repeated while the line stays touched is taken once per contact.
  if (!violated || error_state_index != state_scored_index) state_scored_index = -1;
  if (!violated || !state_triggers || error_state_index < 0 ||
      error_state_index >= static_cast<int>(state_triggers->size())) {
    return CheckUnPass();
  }
  StateTrigger& entry = (*state_triggers)[static_cast<std::size_t>(error_state_index)];
  const TeachingState& state = *entry.state;
  const std::string t = SpeechText(state.speech_id);
  const float now = engine::Time::UnscaledTime();

  if (state_error_reset) {
    // Keeps the step to resume, because the reset sets step_index to -1.
    error_step_index = step_index;
    const std::string text = DeductStateFailure();
    // An exam, or practice without playback, goes straight to the reset. Otherwise the failure is
    // replayed first, and ExitReplay requests the reset later.
    if (IsExam() || !school_data.practice_cond.enable_playback) {
      ResetWhenError();
      return true;
    }
    error_content = text;
    EnterReplay();
    StopVoice();
    // No callback is given, as ProcessReplay moves the replay along by its own timer.
    PlayClip(error_content, nullptr);
    return true;
  }

  if (remind_error) {
    if (const std::shared_ptr<DistanceOption> option = distance_error_option) {
      // A reminder needs both waits to be over: the delay since the step began and the interval
      // since this state's last reminder ended. With an interval of 5 seconds, one that ended at
      // second 10 is followed no earlier than second 15.
      if (option->remind_times >= remind_times && option->speech_id != 0 && !reminder_speaking &&
          now - step_start_time >= option->remind_delay &&
          now - entry.last_speak_time >= option->remind_interval) {
        remind_times += 1;
        // While another prompt is running the reminder is only scrolled, so that prompt is not cut
        // off.
        if (waiting_speak) {
          ScrollLine(t.empty() ? SpeechText(option->speech_id) : t);
        } else {
          waiting_speak = true;
          reminder_speaking = true;
          // The violated state may change before the voice ends, so the one that spoke is
          // remembered for OnOptionReminderEnd.
          last_remind_state = error_state_index;
          SpeakVoice(option->speech_id, Call<&Subject2Runtime::OnOptionReminderEnd>());
        }
      }
    } else if (state.remind_times >= remind_times && !t.empty() && !reminder_speaking &&
               now - step_start_time >= state.remind_delay &&
               now - entry.last_speak_time >= remind_interval) {
      remind_times += 1;
      if (waiting_speak) {
        ScrollLine(t);
      } else {
        waiting_speak = true;
        reminder_speaking = true;
        PlayClip(t, Call<&Subject2Runtime::OnStateReminderEnd>());
      }
    }
    // A reminder costs no points, but a score lowered earlier can still end the exam.
    return CheckUnPass();
  }

  const TriggerCond& c = TriggerFuncRule::Condition(entry.state->condition);
  // Action 3 takes points without failing the whole step. state_scored_index blocks a second
  // deduction while the same state stays violated.
  if (!distance_error_option && c.error_action == 3 && c.error_score > 0 &&
      state_scored_index != error_state_index) {
    state_scored_index = error_state_index;
    // Practice also puts the car back, unless a prompt is running; then the error is only
    // scrolled. An exam loses the points and drives on.
    if (!IsExam() && !error_content.empty()) {
      if (waiting_speak) {
        ScrollLine(error_content);
      } else {
        // Judging pauses on the state until the reset has put the car back.
        state_error_reset = true;
        error_step_index = step_index;
        waiting_speak = true;
        // state_error_reset is already set, so ResetForError does not mark a reset to the field's
        // start.
        ResetForError(kLineTouchedText, true);
      }
    }
    const std::string error =
        !state.error_name.empty() ? state.GetErrorName() : entry.trigger->Owner().Name();
    DeductScore(error, c.error_score, "灵活控制方向盘，不要压边线。");
  }
  return CheckUnPass();
}

// Charges the full score for a failed state and returns the text to announce. A state without
// speech gets the general line text.
std::string Subject2Runtime::DeductStateFailure() {
  std::string text;
  if (state_triggers && error_state_index >= 0 &&
      error_state_index < static_cast<int>(state_triggers->size())) {
    const StateTrigger& entry = (*state_triggers)[static_cast<std::size_t>(error_state_index)];
    if (entry.state) text = SpeechText(entry.state->speech_id);
  }
  if (text.empty()) text = kLineTouchedText;
  // The failure is on the record whichever way the learner is put back (replay or reset).
  DeductScore(text, total_score, "");
  return text;
}

// Stores the time when the voice ended, so the interval counts from there. The index is checked
// because the list may have been rebuilt meanwhile.
void Subject2Runtime::OnOptionReminderEnd() {
  reminder_speaking = false;
  waiting_speak = false;
  if (state_triggers && last_remind_state >= 0 &&
      last_remind_state < static_cast<int>(state_triggers->size())) {
    (*state_triggers)[static_cast<std::size_t>(last_remind_state)].last_speak_time =
        engine::Time::UnscaledTime();
  }
  last_remind_state = -1;
}

// Counterpart for states without a graded option. It stamps the state that is violated when the
// voice ends; with the index at -1 no time is stored.
void Subject2Runtime::OnStateReminderEnd() {
  reminder_speaking = false;
  waiting_speak = false;
  if (state_triggers && error_state_index >= 0 &&
      error_state_index < static_cast<int>(state_triggers->size())) {
    (*state_triggers)[static_cast<std::size_t>(error_state_index)].last_speak_time =
        engine::Time::UnscaledTime();
  }
}
