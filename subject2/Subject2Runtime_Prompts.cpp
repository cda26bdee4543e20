/*
 * Takes a learner from a failed step back to a place where the drive can go on. ResetWhenError or
 * ResetForError announces the failure, the end of the prompt leads to OnTeachingReset, and that
 * picks the spot: the timer's, an earlier step's or the field's start. The move runs under a mask
 * in two phases, first placing the car, then resuming judgement. Meanwhile step_index is -1 and
 * error_step_index holds the step to resume, until OnStepReseted swaps them back. The resuming
 * callbacks test teaching_completed, so a late one does nothing once the attempt has ended.
 */
#include <algorithm>
#include <vector>

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "hud/ActualCombatPanel.h"
#include "hud/MessageNotify.h"
#include "hud/ScrollMessage.h"
#include "hud/SummaryPanel.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "scene/ResetMsakS2.h"
#include "subject2/Subject2Runtime.h"
#include "vehicle/CarStateInfo.h"

namespace {

// Id 0 means no entity, and the lookup hook may be unset. Both give nullptr, as a caller must
// expect anyway.
engine::SceneObject* EntityById(std::int32_t id) {
  if (id == 0 || !RuntimeContext::GetEntityByID) return nullptr;
  return RuntimeContext::GetEntityByID(id, false);
}

bool EngineOn() {
  const CarStateInfo* info = CarStateInfo::Instance.Get();
  return info != nullptr && info->StateEngine();
}

}  // namespace

// The cast turns a missing panel or one of another type into null, so Stop reaches only a mask
// that is playing.
void Subject2Runtime::StopResetMask() {
  UIPanelBaseView* panel = UIPanelManager::Instance().Find(ManagerTools::TypeFullName<ResetMsakS2>());
  if (auto* mask = dynamic_cast<ResetMsakS2*>(panel); mask != nullptr && mask->IsPlaying()) mask->Stop();
}

void Subject2Runtime::ResetCockpitKeepingRecord() {
  ActualCombatPanel* panel = ActualCombatPanel::Instance.Get();
  if (panel == nullptr) return;
  // The panel's reset also empties the summary, which would drop what the learner did wrong.
  std::vector<ErrorScore> judged = Common::SummaryPanel::Instance().GetErrorScore();
  // The copy above must be taken before this call and put back after it, or the error list would
  // come back empty.
  panel->ResetControl();
  Common::SummaryPanel::Instance().GetErrorScore() = std::move(judged);
}

// Reloads the scene but carries the score and the report's start time across it. They are copied
// first because the reload may overwrite the members.
void Subject2Runtime::RestartAfterMistake() {
  const int judged = user_score;
  const UserReportData report = userReportData;
  const bool reporting = isUserReportData;
  OnSceneLoaded();
  // The smaller value wins: 80 points left of 100 stay 80, while a score above the reloaded total
  // is cut down to that total.
  user_score = std::min(judged, total_score);
  // Still the same session for the upload: it began before the restart.
  if (reporting) userReportData.begDate = report.begDate;
}

// The black callback places the car and recover resumes judgement. Recover reads the
// error_step_index that black may have changed, so the two must not be swapped.
void Subject2Runtime::RunResetMask(std::function<void()> black, std::function<void()> recover) {
  ResetMsakS2* mask = UIPanelManager::Instance().ShowActivateAnnularViewUI<ResetMsakS2>();
  if (mask == nullptr) {
    // Without the mask the reset still happens, in the order the mask would give it.
    if (black) black();
    if (recover) recover();
    return;
  }
  mask->StartEffect(std::move(black), std::move(recover), {});
}

// Speaks a text and then continues with OnTeachingReset or, without a reset, with SpeechComplete.
// If a voice is already playing, the text is scrolled instead and the follow-up runs at once,
// within this call.
void Subject2Runtime::ResetForError(const std::string& text, bool do_reset) {
  // Comes before the VoicePlaying test, which decides whether the text is spoken or only scrolled.
  if (text == kLineTouchedText) StopVoice();
  // Marks a reset to the field's start. A step, state or timer failure has its own target, so it
  // does not set the mark.
  if (do_reset && !step_error_reset && !state_error_reset && !timer_over_reset) start_reset_pending_ = true;
  if (VoicePlaying()) {
    ScrollLine(text == kResetSoonText ? std::string(kResetSoonLine) : text);
    if (do_reset) {
      OnTeachingReset();
    } else {
      SpeechComplete();
    }
    return;
  }
  // Set before the prompt starts: a text without a clip ends within the call.
  waiting_speak = true;
  if (do_reset) {
    PlayClip(text, [this] { OnTeachingReset(); });
  } else {
    PlayClip(text, [this] { SpeechComplete(); });
  }
}

// Without a failure, this starts a timer that was held back while the prompt ran. With one, it
// requests the reset a second later, unless a replay is showing, because the replay requests its
// own.
void Subject2Runtime::SpeechComplete() {
  waiting_speak = false;
  last_speak_time = engine::Time::UnscaledTime();
  if (!step_error_reset && !state_error_reset) {
    if (step && step_prev_speaking && !timer_started && step->timer_condition.enable_start) CheckTimer();
  } else if (!replay_step_show && !IsInvoking("ResetWhenError")) {
    // One reset per failure: a second prompt ending while the first request waits adds none.
    DelayResetStep(1.0f, step_index >= 0 ? step_index : error_step_index);
  }
  step_prev_speaking = false;
}

// Parks the failed step and pauses judgement by setting step_index to -1. A failure in step 3
// stores 3; if SpeechComplete asks again it sees -1 and passes on the stored 3. During a slip
// check the index is replaced by 0, so the drive resumes from the first step.
void Subject2Runtime::DelayResetStep(float delay_s, int index) {
  error_step_index = slip_checking ? 0 : index;
  step_index = -1;
  Invoke("ResetWhenError", delay_s, [this] { ResetWhenError(); });
}

void Subject2Runtime::ResetWhenError() {
  // A failed exam ends here instead of being reset. A score equal to pass_score is not a failure
  // and goes on to the reset below.
  if (IsExam() && user_score < TeachingData::Instance()->pass_score) {
    if (CarStateInfo* info = CarStateInfo::Instance.Get()) info->StateCarOtherInput();
    last_engine_on = false;
    SetEnabled(false);
    ++total_exam_times;
    Common::SummaryPanel::Instance().showPanel(false, total_exam_times);
    waiting_restart = true;
    // The failed attempt ends like any other: result screen and upload.
    WhenComplete(true);
    return;
  }
  if (step_error_reset) {
    ResetForError(kResetSoonText, true);
    return;
  }
  // The index is checked before it is used on the list. Outside the list there is no failed state
  // to announce, and no reset is started.
  if (error_state_index < 0 || !state_triggers ||
      error_state_index >= static_cast<int>(state_triggers->size())) {
    return;
  }
  const StateTrigger& failed = (*state_triggers)[static_cast<std::size_t>(error_state_index)];
  // A distance option carries its own speech, which takes precedence over the state's. Speech id 0
  // means it has none, so the general line text is used.
  if (distance_error_option) {
    StopVoice();
    waiting_speak = true;
    if (distance_error_option->speech_id == 0) {
      ResetForError(kLineTouchedText, true);
    } else {
      SpeakVoice(
          distance_error_option->speech_id, [this] { OnTeachingReset(); }, 0.0f, 0.5f);
    }
    return;
  }
  const int speech = failed.state ? failed.state->speech_id : 0;
  if (speech == 0) {
    // A prompt is still under way, so no second one is started and the reset simply follows a
    // second later.
    if (waiting_speak) {
      Invoke("OnTeachingReset", 1.0f, [this] { OnTeachingReset(); });
    } else {
      ResetForError(kLineTouchedText, true);
      waiting_speak = true;
    }
    return;
  }
  StopVoice();
  waiting_speak = true;
  SpeakVoice(speech, [this] { OnTeachingReset(); });
}

// Reached when a failure prompt ends or a replay is over. It gives the car back and chooses the
// target in a fixed order: timer, step, state, then the field's start.
void Subject2Runtime::OnTeachingReset() {
  if (teaching_completed) return;  // the attempt has ended; nothing may move the car now
  // Passing true keeps error_step_index and error_state_index, which the choice of target below
  // still needs.
  if (step) ResetStep(step, true);
  waiting_speak = false;
  if (ScrollMessage* line = ScrollMessage::Instance.Get()) line->OffTextShow();
  // A failed exam stops here once a summary panel exists: the car is neither unlocked nor moved.
  if (IsExam() && user_score < TeachingData::Instance()->pass_score &&
      Common::SummaryPanel::Existing() != nullptr) {
    return;
  }
  // The score stays as the deductions left it: zeroing it here would fail an exam that the
  // deductions still pass, and hide a practice's real score.
  CarStateInfo* info = CarStateInfo::Instance.Get();
  // Read before the car is unlocked, as unlocking may stop the engine; reset_engine_on remembers
  // that it was running.
  last_engine_on = EngineOn();
  if (last_engine_on) reset_engine_on = true;
  if (info != nullptr) info->StateCarUNLock(false);
  // Giving the car back may stop the engine; that is no stall of the learner's.
  last_engine_on = EngineOn();

  start_reset_pending_ = false;
  if (timer_over_reset && error_step_index >= 0) {
    TimerReset();
  } else if (step_error_reset && error_step_index >= 0) {
    // An index past the end is cut to the last step: with five steps, 5 becomes 4.
    const auto& failed =
        steps[static_cast<std::size_t>(std::min<int>(error_step_index, static_cast<int>(steps.size()) - 1))];
    ResetToPrevStep(failed && failed->when_condition ? failed->when_condition->reset_pos : 0);
  } else if (error_state_index >= 0 && state_triggers && !state_triggers->empty()) {
    // Target 0, the start position, also serves a state that has no condition.
    int target = 0;
    if (distance_error_option) {
      target = distance_error_option->reset_pos;
    } else if (error_state_index < static_cast<int>(state_triggers->size())) {
      const auto& state = (*state_triggers)[static_cast<std::size_t>(error_state_index)].state;
      target = state && state->condition ? state->condition->reset_pos : 0;
    }
    ResetToPrevStep(target);
  } else {
    // No failed step or state is left to go back to, so the whole field starts again. The pending
    // mark, cleared above, is set again and stays until the mask recovers.
    step_index = -1;
    start_reset_pending_ = true;
    StartRoutine("ResetToBegin", ResetToBegin(HalfSeconds));
  }
}

// Resets to a single step under the mask. An index outside the steps, or a failed speech step,
// falls back to the field's start.
void Subject2Runtime::ResetToPrevStep(int target) {
  if (steps.empty() || error_step_index < 0 || error_step_index >= static_cast<int>(steps.size()) ||
      steps[static_cast<std::size_t>(error_step_index)]->step_type == StepType::SpeechStep) {
    step_index = -1;
    start_reset_pending_ = true;
    StartRoutine("ResetToBegin", ResetToBegin(HalfSeconds));
    return;
  }
  RunResetMask([this, target] { ResetToPosition(target); },
               [this, target] {
                 // Checked again because the attempt may have ended while the mask was closing,
                 // and because placing the car may have changed the index. If step 4 failed and
                 // the car was put at the park of step 2, this resumes step 3.
                 if (teaching_completed || error_step_index < 0 ||
                     error_step_index >= static_cast<int>(steps.size())) {
                   return;
                 }
                 // InitStep runs with step_index on the resumed step. Afterwards the index moves
                 // back to error_step_index, so judgement stays paused until OnStepReseted.
                 step_index = error_step_index;
                 step = steps[static_cast<std::size_t>(step_index)];
                 InitStep(step);
                 slip_score_recored = step_error_reset = timer_started = false;
                 error_state_index = -1;
                 error_step_index = step_index;
                 step_index = -1;
                 StopVoice();
                 // Back at the start position judgement resumes at once; for any other target it
                 // waits until the clip has ended.
                 if (target <= 0) {
                   OnStepReseted();
                 } else {
                   PlayClip(kResetToStopText, [this] { OnStepReseted(); });
                 }
                 ResetCockpitKeepingRecord();
                 last_engine_on = EngineOn();
               });
}

// Target 0 is the recorded start, 2 the subject's start trigger, and any other value searches back
// for a parking step. On success error_step_index becomes the step to resume.
void Subject2Runtime::ResetToPosition(int target) {
  const std::shared_ptr<TeachingData>& teaching = TeachingData::Instance();
  bool placed = false;
  if (target == 0) {
    PlaceCar(start_record.position, start_record.rotation);
    error_step_index = 0;
    placed = true;
  } else if (target == 2) {
    if (engine::SceneObject* start = active_subject ? EntityById(active_subject->start_trigger) : nullptr) {
      PlaceCar(start->GetTransform().Position(), start->GetTransform().Rotation());
      error_step_index = 0;
      placed = true;
    }
  } else {
    // Searched back from the step that failed (step_index is -1 while a reset runs).
    const int failed = error_step_index >= 0 ? error_step_index : step_index;
    // The search begins one step before the failed one. With step 4 failed, it looks at 3, 2, 1
    // and 0 and stops at the first parking step whose reset point exists. With step 0 failed, it
    // looks at none.
    for (int i = std::min(failed, static_cast<int>(steps.size())) - 1; i >= 0; --i) {
      const TeachingStep& candidate = *steps[static_cast<std::size_t>(i)];
      if (candidate.step_type != StepType::LinePark && candidate.step_type != StepType::BoxePark) continue;
      if (candidate.reset_trigger == 0) continue;
      engine::SceneObject* point = EntityById(candidate.reset_trigger);
      if (point == nullptr) continue;
      PlaceCar(point->GetTransform().Position(), point->GetTransform().Rotation());
      waiting_car_move = true;
      // Resumes with the step after the park. The limit matters when the park is the last step,
      // which has no successor.
      error_step_index = std::min(i + 1, static_cast<int>(steps.size()) - 1);
      placed = true;
      break;
    }
  }
  (void)teaching;
  // Without a usable point the car returns to the position recorded for the step, and
  // error_step_index still names the failed step, which is repeated.
  if (!placed) PlaceCar(step_record.position, step_record.rotation);
}

// Ends a step reset and lets judgement run again. The index is handed back to step_index before
// error_step_index is cleared.
void Subject2Runtime::OnStepReseted() {
  if (teaching_completed) return;
  if (MessageNotify* notice = MessageNotify::Instance.Get()) notice->HideMessage();
  if (CarStateInfo* info = CarStateInfo::Instance.Get()) info->StateCarUNLock(false);
  driving_stopped = driving_start_checked = state_error_reset = step_flag_settled = false;
  step_index = error_step_index;
  error_step_index = -1;
  last_engine_on = EngineOn();
  last_collide_with = nullptr;
  waiting_car_move = true;
  midstop_step = -1;
  timer_started = false;
  // The completed flag sits on the step itself, so it is cleared before the pointer may be
  // dropped. CheckTimer comes last, to see the cleared state.
  if (timer_step) timer_step->timer_condition.completed = false;
  if (!timer_over_reset) timer_step = nullptr;
  CheckTimer();
  if (engine::SceneObject* view = left_look_view.Get()) view->SetActive(true);
  if (engine::SceneObject* view = right_look_view.Get()) view->SetActive(true);
}

// Puts the car back to the field's start. The flags are cleared before the mask opens; the car
// moves in its first phase and the drive resumes in the second.
engine::Routine Subject2Runtime::ResetToBegin(engine::Wait wait) {
  co_await wait;
  co_await engine::Wait::NextFrame();
  TerminateTimer(true);
  state_error_reset = safety_belt_checked = step_flag_settled = false;
  last_move_speed = 0.0f;
  waiting_field = IsExam();
  if (engine::SceneObject* view = left_look_view.Get()) view->SetActive(true);
  if (engine::SceneObject* view = right_look_view.Get()) view->SetActive(true);
  if (CarStateInfo* info = CarStateInfo::Instance.Get()) info->StateCarUNLock(false);
  last_engine_on = EngineOn();
  RunResetMask(
      [this] {
        if (teaching_completed) return;
        if (engine::Camera* top = top_show_camera.Get()) top->Owner().SetActive(false);
        if (VoicePlaying()) StopVoice();
        // The engine is stopped before last_engine_on is read again below, so the change is not
        // taken for a stall.
        if (CarStateInfo* info = CarStateInfo::Instance.Get()) info->SetStateEngine(false);
        PlaceCar(start_record.position, start_record.rotation);
        last_engine_on = EngineOn();
      },
      [this] {
        if (teaching_completed) return;
        waiting_car_move = driving_stopped = true;
        state_error_reset = start_reset_pending_ = false;
        // The learner drives the field again from its first step, moving off first: judged as
        // standing while it is driven in, a bay would pass before the car stops in it.
        driving_start_checked = false;
        // Practice goes straight back to step 0. An exam keeps step_index as it is and relies on
        // waiting_field, set above.
        if (!IsExam() && !steps.empty()) {
          step_index = 0;
          step = steps.front();
          InitStep(step);
        }
        // Back at the start the learner tries again; the deductions made so far still count.
        ResetCockpitKeepingRecord();
        last_engine_on = EngineOn();
        // Rank 1 asks for a reload of the scene as well. It is cleared first, so that one request
        // causes one reload.
        if (reset_pipeline_rank == 1) {
          reset_pipeline_rank = 0;
          RestartAfterMistake();
        }
      });
}

// Undoes what a step has switched on: views, completed flags, timer and lights. It serves both a
// reset after an error and the end of an attempt.
void Subject2Runtime::ResetStep(const std::shared_ptr<TeachingStep>& the_step, bool for_error) {
  if (!the_step) return;
  CheckShowStep(true);
  CheckShowState(true);
  ShowStepPoints(false);
  // These flags live on the step record, so without clearing them a repeated step would count as
  // already done.
  if (the_step->prev_condition) the_step->prev_condition->completed = false;
  if (the_step->when_condition) the_step->when_condition->completed = false;
  if (timer_step && timer_step->timer_condition.completed && step && step->timer_condition.enable_end) {
    timer_started = false;
    timer_step->timer_condition.completed = false;
    if (!timer_over_reset) timer_step = nullptr;
  }
  if (step_look_trigger.Get() != nullptr && the_step->look_condition.has_been_showed) {
    if (engine::SceneObject* view = god_look_view.Get()) view->SetActive(false);
    the_step->look_condition.has_been_showed = false;
    steer_checking = false;
    step_look_trigger = nullptr;
  }
  if (lights_action_step > 0 && lights_step) {
    lights_step->light_condition.completed = false;
    lights_step = nullptr;
  }
  step_flag_settled = false;
  // After an error the two indices must survive for OnTeachingReset. At the end of an attempt
  // nothing will be resumed, so both go to -1.
  if (for_error) {
    lights_off_triggerd = false;
  } else {
    error_state_index = -1;
    error_step_index = -1;
  }
}
