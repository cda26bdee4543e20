/*
 * Watches one step timer at a time and deals with its expiry. CheckTimer both starts a timer and
 * polls it, so it has to be called repeatedly; on expiry it charges the score and, for
 * expire_action 0, marks the attempt for a reset. TimerReset moves the car and OnTimerReset
 * chooses the step to resume. The latter works from error_step_index, which CheckTimer fills,
 * because timer_step is dropped in between.
 */
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "scene/RemindManager.h"
#include "subject2/Subject2Runtime.h"
#include "vehicle/CarStateInfo.h"

namespace {

bool TopViewActive(const engine::Ref<engine::Camera>& camera) {
  const engine::Camera* top = camera.Get();
  return top != nullptr && top->Owner().ActiveInHierarchy() && top->Enabled();
}

}  // namespace

// Returns true only for an expiry with expire_action 0; starting, running, ending with the step
// and an expiry with another action give false.
bool Subject2Runtime::CheckTimer(bool unused) {
  (void)unused;
  const float now = engine::Time::UnscaledTime();
  if (timer_started) {
    if (!timer_step) return false;
    // The limit itself still counts as in time: started at 100 with duration 30, the timer is up
    // only past 130.
    const bool time_up = now > timer_start_time + timer_duration;
    // With enable_end on the current step, finishing that step ends the timer without a charge.
    if (step && step->timer_condition.enable_end) {
      const bool step_done = step->when_condition && step->when_condition->completed;
      if (!time_up || step_done) {
        if (step_done) {
          timer_step->timer_condition.completed = true;
          if (time_up) engine::Log::Warning("Internal Error For Timer End Check!");
          // The timer has ended with the step; left running it would log this every frame.
          timer_started = false;
        }
        return false;
      }
    }
    if (!time_up) return false;

    TimerCond& timer = timer_step->timer_condition;
    timer.completed = true;
    timer_started = false;
    const std::string name = timer.timer_name.empty() ? timer_step->name : timer.timer_name;
    const std::string error = name + "超时";
    const std::string advice = name + "步骤不够熟练,请多加练习。";
    if (timer.expire_action != 0) {
      const int points = CountError(error, timer.score, advice);
      user_score -= points;
      if (waiting_speak) {
        if (RemindManager* remind = reminder.Get()) {
          remind->ShowText(name + " 任务超时，扣" + std::to_string(points) + "分!",
                           [this] { SpeechComplete(); });
        } else {
          SpeechComplete();
        }
      } else {
        waiting_speak = true;
        ResetForError(kTimeoutText, true);
      }
      // timer refers into the step held by timer_step, so the last write through it comes before
      // that pointer is dropped.
      timer.completed = true;
      timer_step = nullptr;
      timer_started = false;
      return false;
    }
    user_score -= CountError(error, total_score, advice);
    // The index is looked up because the timer may belong to an earlier step than the current one.
    // If steps no longer holds that step, it stays -1 and OnTimerReset keeps a step_index that is
    // in range.
    error_step_index = -1;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (steps[i] == timer_step) error_step_index = static_cast<int>(i);
    }
    timer_over_reset = true;
    if (waiting_speak) {
      // The reminder calls back also when it refuses the text, so the reset always follows.
      if (RemindManager* remind = reminder.Get()) {
        remind->ShowText(name + "任务超时，车辆即将重置!", [this] { OnTeachingReset(); });
      } else {
        OnTeachingReset();
      }
    } else {
      waiting_speak = true;
      ResetForError(kTimeoutText, true);
    }
    return true;
  }

  if (TopViewActive(top_show_camera)) return false;
  if (!timer_step) {
    if (!step || !step->timer_condition.enable_start) return false;
    timer_step = step;
  }
  const TimerCond& timer = timer_step->timer_condition;
  if (timer.enable_start && !timer.completed) {
    // With start_by 0, timer_time 3 and a step begun at 50, the timer starts once the clock passes
    // 53. start_by 1 compares the driven distance instead, and other values never start it.
    const bool by_time = timer.start_by == 0 && now - step_start_time > timer.timer_time;
    const bool by_distance = timer.start_by == 1 && distance_from_step > timer.timer_dis;
    if (by_time || by_distance) {
      timer_start_time = now;
      timer_started = true;
      timer_duration = timer.duration;
    }
  }
  return false;
}

// While timer_over_reset is set, timer_step is kept, since TimerReset still reads its reset_pos;
// force_null drops it regardless.
void Subject2Runtime::TerminateTimer(bool force_null) {
  timer_started = false;
  if (timer_step) timer_step->timer_condition.completed = false;
  if (!timer_over_reset || force_null) timer_step = nullptr;
}

void Subject2Runtime::TimerReset() {
  RunResetMask(
      [this] {
        if (teaching_completed) return;
        // source is a reference to one of the two members, so it must be used before timer_step is
        // cleared below.
        const std::shared_ptr<TeachingStep>& source = timer_step ? timer_step : step;
        ResetToPosition(source ? source->timer_condition.reset_pos : 0);
        CarStateInfo* info = CarStateInfo::Instance.Get();
        if (info != nullptr) info->StateCarOtherInput();
        last_engine_on = info != nullptr && info->StateEngine();
        timer_started = false;
        if (timer_step) timer_step->timer_condition.completed = false;
        timer_step = nullptr;
        CheckTimer();
      },
      [this] {
        StopVoice();
        PlayClip(
            kTimerResetText, [this] { OnTimerReset(); }, 1.0f);
        CarStateInfo* info = CarStateInfo::Instance.Get();
        if (info != nullptr) info->StateCarUNLock(false);
        waiting_car_move = true;
        driving_stopped = true;
        last_engine_on = info != nullptr && info->StateEngine();
      });
}

// With 6 steps and error_step_index 3, a reset_pos of 1 resumes step 3, and any other value goes
// back to step 0.
void Subject2Runtime::OnTimerReset() {
  if (error_step_index >= 0) {
    const bool valid = error_step_index < static_cast<int>(steps.size());
    step_index = valid && steps[static_cast<std::size_t>(error_step_index)]->timer_condition.reset_pos == 1
                     ? error_step_index
                     : 0;
    error_step_index = -1;
  }
  if (step_index < 0 || step_index >= static_cast<int>(steps.size())) step_index = 0;
  if (steps.empty()) return;
  step = steps[static_cast<std::size_t>(step_index)];
  InitStep(step);
  slip_score_recored = step_error_reset = timer_over_reset = state_error_reset = step_flag_settled = false;
  error_state_index = midstop_step = -1;
  waiting_car_move = true;
  last_collide_with = nullptr;
  CarStateInfo* info = CarStateInfo::Instance.Get();
  if (info != nullptr && reset_engine_on && info->StateGear() == 1) info->SetStateEngine(true);
  // Read last, so it includes an engine start made just above.
  last_engine_on = info != nullptr && info->StateEngine();
}
