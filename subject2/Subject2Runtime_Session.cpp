/*
 * Opens and closes an attempt. DelayBegin, ExamDelayBegin or OnBeginNow leads to TeachingBegin,
 * which clears the state of the last attempt, picks the field and prepares the first step. While
 * driving, CheckExamEnd and CheckUnPass report that the attempt is over. WhenComplete then settles
 * the score, and OnTeachComplete stops pending work, shows the result and uploads it.
 * teaching_completed, cleared at the beginning and set at the end, keeps an attempt from being
 * closed twice.
 */
#include <ctime>

#include "app/framework/UIPanelManager.h"
#include "app/services/StateController.h"
#include "app/services/SubjectReportData.h"
#include "hud/ActualCombatPanel.h"
#include "hud/SettlementPanel.h"
#include "hud/SummaryPanel.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "scene/DriveEventLogic.h"
#include "scene/RuntimeEditor.h"
#include "scene/RuntimeResources.h"
#include "scene/TriggerCheck.h"
#include "subject2/Subject2Runtime.h"
#include "vehicle/CarStateInfo.h"

namespace {

// Id 0 or a missing registry gives null, so callers can pass an unset id straight through.
TriggerCheck* TriggerById(std::int32_t id) {
  RuntimeResources* registry = RuntimeResources::Instance.Get();
  return id != 0 && registry != nullptr ? registry->GetTriggerByID(id) : nullptr;
}

std::int32_t NowSeconds() {
  return static_cast<std::int32_t>(std::time(nullptr));
}

}  // namespace

// Starts an attempt after the delay. If the last one failed or timed out, waiting_restart is set,
// and the car, the component and the score are first brought back to their starting state.
void Subject2Runtime::DelayBegin() {
  last_collide_with = nullptr;
  if (waiting_restart) {
    waiting_begin = false;
    const CarStateInfo* info = CarStateInfo::Instance.Get();
    last_engine_on = info != nullptr && info->StateEngine();
    SetEnabled(true);
    PlaceCar(start_record.position, start_record.rotation);
    ResetForBegin();
    // An exam gets its full score back here and waits for its field; practice sets up time and
    // score in InitTimeAndScore.
    if (IsExam()) {
      waiting_field = true;
      user_score = total_score;
    } else {
      InitTimeAndScore();
    }
  }
  StartRoutine("TeachingBegin", TeachingBegin());
}

engine::Routine Subject2Runtime::ExamDelayBegin() {
  SceneErrorWarning(SystemSpeech(0));
  co_await engine::Wait::Seconds(3.0f);
  // Without school data the event is 0, which selects the first instruction.
  const int event = SceneSchoolData() != nullptr ? SceneSchoolData()->exam_condition.start_exam_event : 0;
  // The scene file's event index picks one of four instructions; any other value has none.
  if (event >= 0 && event < static_cast<int>(exam_start_speechs.size())) {
    // Passing false only speaks the text; the car is not reset.
    ResetForError(exam_start_speechs[static_cast<std::size_t>(event)], false);
  }
  last_move_speed = 0.0f;
  StartRoutine("TeachingBegin", TeachingBegin());
}

// Skips the waiting time. Both delayed starts are cancelled first, or TeachingBegin would run a
// second time and clear an attempt already under way.
void Subject2Runtime::OnBeginNow() {
  if (!waiting_begin) return;
  CancelInvoke("DelayBegin");
  StopRoutine("ExamDelayBegin");
  StartRoutine("TeachingBegin", TeachingBegin());
}

// Runs one frame after it is started. Every early exit below leaves step_index at -1, so no step
// is judged.
engine::Routine Subject2Runtime::TeachingBegin() {
  co_await engine::Wait::NextFrame();
  CarStateInfo* info = CarStateInfo::Instance.Get();
  const float now = engine::Time::UnscaledTime();
  if (info != nullptr) info->StateCarUNLock(false);
  // Without a car, gear 1 is assumed, which leaves gear_on_time untouched.
  last_gear = info != nullptr ? info->StateGear() : 1;
  last_engine_on = info != nullptr && info->StateEngine();
  step_start_time = now;
  if (last_gear != 1) gear_on_time = now;
  TerminateTimer(true);

  handbrake_checked = timer_over_reset = state_error_reset = step_error_reset = driving_start_checked = false;
  start_reset_pending_ = false;
  safety_belt_checked = has_state_visible = teaching_completed = waiting_begin = waiting_restart = false;
  handbrake_operated = step_flag_settled = slip_score_recored = wait_step_skiping = waiting_handbrake = false;
  step_prev_speaking = waiting_speak = horn_actioned = slip_checking = false;
  steps_end_trigger = nullptr;
  last_collide_with = nullptr;
  slip_step = nullptr;
  waiting_car_move = driving_stopped = true;
  caution_light_times = 0;
  lights_action_step = error_state_index = error_step_index = -1;
  step_index = 0;
  distance_from_step = 0.0f;
  remind_times = recover_frame_count = 0;
  last_error_step = midstop_step = -1;

  const std::shared_ptr<TeachingData>& teaching = TeachingData::Instance();
  // An exam takes its steps from the first field of the located subject. Practice uses the steps
  // that are already loaded.
  if (IsExam()) {
    subject_index = field_index = 0;
    if (!LocateExamStep() || start_subject >= static_cast<int>(teaching->subjects->size())) {
      step_index = -1;
      co_return;
    }
    active_subject = (*teaching->subjects)[static_cast<std::size_t>(start_subject)];
    const std::shared_ptr<SubjectField> field = active_subject ? active_subject->GetFirstField() : nullptr;
    if (!field || RecordsOf<TeachingStep>(field->steps).empty()) {
      step_index = -1;
      co_return;
    }
    active_field = field;
    steps = RecordsOf<TeachingStep>(field->steps);
  }
  if (steps.empty()) {
    step_index = -1;
    co_return;
  }
  ResetSubjects();
  step = steps.front();
  // The flags belong to the step record and outlive an attempt, so an earlier success would
  // otherwise count again.
  if (step->prev_condition) step->prev_condition->completed = false;
  if (step->when_condition) step->when_condition->completed = false;

  if (IsExam()) {
    exam_end_trigger = TriggerById(school_data.exam_condition.exam_end_trigger);
    waiting_field = true;
    // The first step is prepared below, but an exam keeps the index at -1 while waiting_field is
    // set.
    step_index = -1;
  } else {
    driving_logic->InitForSubject2(active_subject.get(), *step);
  }
  if (step->detect_slip) {
    slip_step = step;
    // The car's present position becomes the reference for the slip check of this step.
    if (select_car.Get() != nullptr) reference_slip_pos = select_car->Position();
  }
  step_trigger = TriggerById(step->trigger_id);
  if (!IsExam()) {
    step_look_trigger = nullptr;
    if (step->look_condition.notify_trigger != 0 && step->look_condition.enable) {
      step_look_trigger = TriggerById(step->look_condition.notify_trigger);
    }
    if (info != nullptr && info->isAutoGear() && info->StateGear() != 1) {
      const int lever = info->StateAutoGear();
      if (lever != 1 && lever != 3) {
        if (engine::Text* warning = reset_warning_text.Get()) warning->SetText(kAutoStartHint);
      }
    }
  }
  UpdateMirrors();
  if (step_trigger.Get() != nullptr) flag_trigger = TriggerById(step->flag_trigger);
  // SetStateTriggers builds its list from step_states, so they must be filled first.
  step_states = RecordsOf<TeachingState>(step->step_states);
  SetStateTriggers(false);
  // The delays of the reminders in CheckState count from this time.
  step_start_time = engine::Time::UnscaledTime();
  subject_timeover = false;
  last_engine_on = info != nullptr && info->StateEngine();
  ShowStepPoints(true);
}

// Looks at two triggers, the exam's end and the end of the steps. Either counts as reached through
// its own value or when the front of the car is inside it.
bool Subject2Runtime::CheckExamEnd() {
  const CarStateInfo* info = CarStateInfo::Instance.Get();
  const auto reached = [&](const engine::Ref<TriggerCheck>& ref) {
    TriggerCheck* trigger = ref.Get();
    return trigger != nullptr &&
           (trigger->m_GetValue || (info != nullptr && CheckContainPart(TriggerPart::车头, trigger)));
  };
  if (reached(exam_end_trigger)) {
    waiting_begin = true;
    return true;
  }
  if (reached(steps_end_trigger)) {
    waiting_begin = true;
    // One past the last step, for example 5 with five steps. WhenComplete reads this value as
    // having driven the subject to its end.
    step_index = static_cast<int>(steps.size());
    return true;
  }
  return false;
}

// Refreshes the score on the panel at each call, then tells whether an exam has dropped below the
// pass score. It returns false for practice, and also where the school data switches this rule
// off.
bool Subject2Runtime::CheckUnPass() {
  if (ActualCombatPanel* panel = ActualCombatPanel::Instance.Get()) panel->SetDynamicScoreView(user_score);
  const School2Data* data = SceneSchoolData();
  const bool dont_fail = data != nullptr && data->exam_condition.dont_score_fail;
  return IsExam() && user_score < TeachingData::Instance()->pass_score && !dont_fail;
}

void Subject2Runtime::SpeakUnpass() {
  if (waiting_speak) return;
  WhenComplete(true);
  // Set after WhenComplete, which clears it at its end. Later calls then return at the first line.
  waiting_speak = true;
}

// Settles the score and closes the attempt. With error_reset the attempt has already failed or
// timed out, so unfinished subjects are neither listed nor charged.
void Subject2Runtime::WhenComplete(bool error_reset) {
  if (teaching_completed) return;  // every end path closes the attempt once
  const std::shared_ptr<TeachingData>& teaching = TeachingData::Instance();
  std::string end_text;
  if (IsExam()) {
    int uncompleted = 0;
    std::string lines;
    // A subject driven to its end line is not yet marked completed, but it is not missing.
    const bool at_its_end = step_index == static_cast<int>(steps.size());
    if (teaching->subjects) {
      for (const auto& subject : *teaching->subjects) {
        if (!subject || subject->completed) continue;
        ++uncompleted;
        if (at_its_end && subject == active_subject) continue;
        if (!error_reset) lines += SubjectTypeName(subject->subject_type) + " 未完成\n";
      }
    }
    // With three subjects, two completed and the third at its end line, one is uncompleted and
    // none is missing. If two are uncompleted, the count stays 2 and the attempt is charged.
    const int missing = (at_its_end && uncompleted <= 1) ? 0 : uncompleted;
    if (missing > 0 && !error_reset) {
      // Each line ends with a line break, so the last one is removed.
      if (!lines.empty()) lines.pop_back();
      // CountError gives the points to take off; the score is then held at zero or above.
      user_score -= CountError(lines, 100, "进入结束区域前必须完成所有科目。");
      if (user_score < 0) user_score = 0;
    }
    if (user_score == total_score) {
      SceneErrorWarning(SystemSpeech(21));
    } else if (user_score < teaching->pass_score) {
      end_text = missing > 0 ? kExamFailText : kExamEndText;
    } else {
      SceneErrorWarning(SystemSpeech(20));
    }
  } else {
    end_text = kPracticeEndText;
  }
  // Must run before OnTeachComplete, which drops the step. Passing false also clears both error
  // indices.
  if (step) ResetStep(step, false);
  step_index = -1;
  // The text is started first, because OnTeachComplete cancels calls that are still queued.
  if (!end_text.empty()) ResetForError(end_text, false);
  OnTeachComplete();
  waiting_speak = false;
}

void Subject2Runtime::OnTeachComplete() {
  // Nothing of the ended attempt may act behind the result screen (a pending reset would
  // unlock the car, a pending begin would start judging again).
  StopAllRoutines();
  CancelInvoke();
  StopResetMask();
  // Prompt and mask callbacks that arrive later test this flag and leave the car alone.
  teaching_completed = true;
  waiting_speak = driving_start_checked = timer_started = false;
  timer_step = slip_step = nullptr;
  step = nullptr;
  step_trigger = nullptr;
  step_states.clear();
  if (state_triggers) state_triggers->clear();
  // The flag sits on the step record, so it is cleared before the pointer is dropped.
  if (lights_step) lights_step->light_condition.completed = false;
  lights_off_triggerd = false;
  lights_action_step = -1;
  lights_step = nullptr;
  if (engine::SceneObject* view = left_look_view.Get()) view->SetActive(false);
  if (engine::SceneObject* view = right_look_view.Get()) view->SetActive(false);

  if (CarStateInfo* info = CarStateInfo::Instance.Get()) {
    info->StateCarOtherInput();
    info->SetStateEngine(false);
  }
  last_engine_on = false;

  Common::SummaryPanel& summary = Common::SummaryPanel::Instance();
  if (SettlementPanel* result = UIPanelManager::Instance().ShowActivateAnnularViewUI<SettlementPanel>()) {
    result->SetSettlemenSingle(active_subject ? SubjectTypeName(active_subject->subject_type) : std::string(),
                               &summary.errorScores);
  }
  // The upload needs a reported session and user data. A negative score is sent as 0.
  if (isUserReportData) {
    const StateController* state = StateController::Instance();
    userReportData.enDate = NowSeconds();
    userReportData.score = user_score < 0 ? 0 : user_score;
    userReportData.explain = summary.GetErrorScoreList();
    if (state != nullptr && state->GetUserData())
      SubjectReportData::Instance().UploadingUserData(userReportData);
  }
}

// Counts the score as 0, which fails an exam whatever was left. The restart is prepared only if a
// summary panel exists; the attempt is closed in both cases.
void Subject2Runtime::OnTimeOver() {
  subject_timeover = true;
  user_score = 0;
  if (Common::SummaryPanel* summary = Common::SummaryPanel::Existing()) {
    if (CarStateInfo* info = CarStateInfo::Instance.Get()) info->StateCarOtherInput();
    SetEnabled(false);
    ++total_exam_times;
    summary->showPanel(true, total_exam_times);
    waiting_restart = true;
  }
  // A timed-out attempt ends like any other: result screen and upload.
  WhenComplete(true);
}
