// Step judging: the prior and completion conditions of the current step against its region.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "persistence/context/RuntimeContext.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "scene/TriggerCheck.h"
#include "subject2/CarPoints.h"
#include "subject2/PromptText.h"
#include "subject2/Subject2Runtime.h"
#include "subject2/TriggerFuncRule.h"
#include "subject2/TriggerPartPoint.h"
#include "vehicle/CarStateInfo.h"

namespace {

constexpr const char* kPracticeMore = "{0}掌握不够熟练,请勤加练习";

/// The car's nose points up a slope: local pitch below -3.5 degrees, or in (300, 356.5).
bool NoseUp(const engine::Transform& car) {
  // The angle may come signed or wrapped into 0 to 360, so both ranges are tested: -5 and 355 each
  // count as nose up, while 357 is treated as level.
  const float pitch = car.LocalEulerAngles().x;
  return pitch < -3.5f || (pitch > 300.0f && pitch < 356.5f);
}

// CheckStep writes completed through the returned reference, and callers use it without a null
// test, so the rule has to yield an object even for an empty pointer.
TriggerCond& EnsureCondition(std::shared_ptr<TriggerCond>& condition) {
  return TriggerFuncRule::Condition(condition);
}

}  // namespace

// ---- shared helpers of the judging chapters -------------------------------------------

CarPoints Subject2Runtime::ReadCarPoints() const {
  // With no car present the callers receive default-valued points, so they can go on measuring
  // without a null test of their own.
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  return car != nullptr ? CarPoints::Read(*car) : CarPoints{};
}

// The score falls by whatever CountError returns, not directly by points, so a change there
// changes each deduction made through this method.
void Subject2Runtime::DeductScore(const std::string& error, int points, const std::string& summary) {
  user_score -= CountError(error, points, summary);
}

std::string Subject2Runtime::SpeechText(int id) {
  return SpeechUtility::GetSpeechById(id);
}

// ---- car points ------------------------------------------------------------------------

engine::Vector3 Subject2Runtime::GetCarPoint(TriggerPart part, engine::Vector3& direction) {
  const TriggerPartPoint::Point point = TriggerPartPoint::Of(part, ReadCarPoints());
  direction = point.direction;
  return point.position;
}

bool Subject2Runtime::CheckContainPart(TriggerPart trigger_part, TriggerCheck* trigger) {
  // A missing region counts as "not inside", so callers may pass a null pointer.
  if (trigger == nullptr) return false;
  return TriggerPartPoint::ContainPart(trigger_part, ReadCarPoints(), *trigger);
}

// ---- condition tests -------------------------------------------------------------------

bool Subject2Runtime::CheckWhenTrigger(float& distance) {
  TriggerCheck* trigger = step_trigger.Get();
  // An early false leaves distance untouched, and only the BiggerThan and Near cases write it.
  // Callers therefore set it to 0 before the call.
  if (!step || trigger == nullptr) return false;
  const TriggerCond& c = EnsureCondition(step->when_condition);
  const CarPoints car = ReadCarPoints();
  const TriggerPartPoint::Point p = TriggerPartPoint::Of(c.trigger_part, car);
  const auto ahead_cm = [&](const engine::Vector3& point) {
    // Regions are measured in metres along the judged part's direction, while the condition limits
    // compared here are in centimetres. A point 0.31 m past the line gives -31.
    return 100.0f * trigger->DistaceTo(point, p.direction, false);
  };
  // Refreshes the distance in metres for steps with a middle stop or an end distance. Near stores
  // its own value below, and Contain leaves the old one in place.
  if (c.trigger_func != TriggerFunc::Contain && c.trigger_func != TriggerFunc::Near &&
      (step->enable_mid_stop || step->NeedEndDis())) {
    distance_to_step = trigger->DistaceTo(p.position, p.direction, false);
  }
  switch (c.trigger_func) {
    case TriggerFunc::BiggerThan: {
      const float d = ahead_cm(p.position);
      distance = d;
      if (!TriggerFuncRule::PassedBy(d, c.distance)) return false;
      // Front wheels: the line counts as crossed once both of them are over it.
      if (c.trigger_part == TriggerPart::前轮) return ahead_cm(car.front_right_wheel) <= -c.distance;
      return true;
    }
    // This function is never met by completion; it exists here only to answer false explicitly.
    case TriggerFunc::LessThan:
      return false;
    case TriggerFunc::Contact:
      // Check runs before m_GetValue is read. For parts other than the whole body the value is
      // ignored and the shared part test after the switch decides.
      trigger->Check();
      if (c.trigger_part == TriggerPart::车身) return trigger->m_GetValue;
      break;
    case TriggerFunc::Contain:
      if (c.trigger_part == TriggerPart::车身) return trigger->Contains(car.body);
      break;
    case TriggerFunc::Near: {
      const float d = ahead_cm(p.position);
      distance = d;
      // Near returns from inside the switch, so it records the distance in both units here:
      // centimetres for the caller, metres for distance_to_step.
      distance_to_step = d / 100.0f;
      return TriggerFuncRule::InNearWindow(d, c.tolerance_max);
    }
    default:
      return false;
  }
  // Reached from Contact and Contain for parts other than the body. Wheels go through ContainPart,
  // because a wheel part can stand for more than the one position held in p.
  if (TriggerPartPoint::IsWheel(c.trigger_part))
    return TriggerPartPoint::ContainPart(c.trigger_part, car, *trigger);
  return trigger->Contains(p.position);
}

bool Subject2Runtime::CheckStepFailed() {
  TriggerCheck* trigger = step_trigger.Get();
  if (!step || trigger == nullptr) return false;
  const TriggerCond& c = EnsureCondition(step->when_condition);
  // Only a Near condition can be missed by driving past it; the other functions simply stay unmet.
  // The method changes no state, so it can be asked on each frame.
  if (c.trigger_func != TriggerFunc::Near) return false;
  const TriggerPartPoint::Point p = TriggerPartPoint::Of(c.trigger_part, ReadCarPoints());
  return TriggerFuncRule::PastNearWindow(100.0f * trigger->DistaceTo(p.position, p.direction, false),
                                         c.tolerance_max);
}

bool Subject2Runtime::CheckBeforeTrigger() {
  if (!step) return false;
  const TriggerCond& c = EnsureCondition(step->prev_condition);
  // Without a region the distance stays at the largest float, which reads as very far away.
  // Starting from zero would look like having arrived. The value stays in metres, unlike the
  // centimetres used for completion.
  float ahead_m = std::numeric_limits<float>::max();
  if (const TriggerCheck* trigger = step_trigger.Get()) {
    const TriggerPartPoint::Point p = TriggerPartPoint::Of(c.trigger_part, ReadCarPoints());
    ahead_m = trigger->DistaceTo(p.position, p.direction, false);
  }
  return TriggerFuncRule::PriorReached(c.trigger_func, ahead_m, distance_from_step, c.distance);
}

bool Subject2Runtime::CheckFlagTrigger() {
  TriggerCheck* trigger = flag_trigger.Get();
  if (!step || trigger == nullptr) return false;
  // Check must precede the read of m_GetValue below. For the whole body a true value settles it at
  // once; a false one still falls through to the test of the part's position.
  trigger->Check();
  const auto part = static_cast<TriggerPart>(step->flag_trigger_part);
  if (part == TriggerPart::车身 && trigger->m_GetValue) return true;
  const CarPoints car = ReadCarPoints();
  if (TriggerPartPoint::IsWheel(part)) return TriggerPartPoint::ContainPart(part, car, *trigger);
  return trigger->Contains(TriggerPartPoint::Of(part, car).position);
}

// ---- prompts and deductions of a failed step ---------------------------------------------

void Subject2Runtime::JustSpeakError(int index) {
  // The prompt is dropped, not queued, while a voice is playing. Callers that need it heard must
  // call StopVoice first.
  if (VoicePlaying()) return;
  waiting_speak = true;
  SpeakVoice(index, Call<&Subject2Runtime::SpeechComplete>());
}

void Subject2Runtime::SpeakDisError() {
  // Shows the text only while a prompt is pending, and needs both a distance option and a
  // non-empty message; otherwise nothing happens.
  if (distance_error_option && !error_content.empty() && waiting_speak) ScrollLine(error_content);
}

void Subject2Runtime::OnStepFailed(int error_speech, bool top_view_check) {
  if (!step) return;
  const TriggerCond& c = EnsureCondition(step->when_condition);
  // A non-zero argument overrides the step's own failure prompt, so passing 0 means "use the
  // step's".
  const int s = error_speech != 0 ? error_speech : step->speech_failed_id;
  const std::string summary = PromptText::Fill(kPracticeMore, {step->name});
  step_error_reset = c.error_action == 1;
  // Action 1 takes the whole total_score and leads to a reset. Action 2 takes the condition's own
  // score and speaks at once. Other actions deduct nothing.
  if (c.error_action == 1) {
    DeductScore(step->GetErrorName(), total_score, summary);
  } else {
    top_view_check = false;
    if (c.error_action == 2) {
      DeductScore(step->GetErrorName(), c.error_score, summary);
      JustSpeakError(s);
    }
  }
  // A failure that neither resets nor keeps the step open (the step is marked completed)
  // still has to hand the session on, or nothing would ever leave the step.
  const bool finished = !step_error_reset && c.completed;
  // In an exam the step is closed without the practice prompts and top view handling below.
  if (IsExam()) {
    if (step_error_reset || finished) StepComplete();
    return;
  }
  if (!step_error_reset) {
    if (finished) StepComplete();
    return;
  }
  // The prompt id is stored as text, while the voice is started with the number itself.
  error_content = std::to_string(s);
  SpeakVoice(s, nullptr);
  if (top_view_check) {
    error_step_index = step_index;
  } else if (waiting_speak) {
    ScrollLine(SpeechText(step->speech_failed_id));
    error_step_index = step_index;
  } else {
    waiting_speak = true;
    error_step_index = step_index;
    // The voice started above may still be playing, and JustSpeakError returns without speaking in
    // that case, so it has to be stopped first.
    StopVoice();
    JustSpeakError(s);
  }
  // Comes last because it may move the session on; error_step_index must already hold the index of
  // the failed step.
  StepComplete();
}

void Subject2Runtime::CheckParkingDis(float distance) {
  if (!step) return;
  const TriggerCond& c = EnsureCondition(step->when_condition);
  // The distance is in centimetres, as CheckWhenTrigger delivers it for Near. A stop within the
  // tolerance ends here with no prompt and no deduction.
  if (!TriggerFuncRule::OffStopLine(distance, c.tolerance_min)) return;
  const bool hill = active_subject && active_subject->subject_type == SubjectType::坡道起步;
  JustSpeakError(SystemSpeech(hill ? 13 : 16));
  DeductScore(PromptText::Fill("距离停车线大于{0}厘米", {PromptText::Number(c.tolerance_min)}),
              c.distance_score, PromptText::Fill(kPracticeMore, {step->name}));
}

// ---- the per-frame judgement -----------------------------------------------------------

bool Subject2Runtime::CheckStep(bool force_meet) {
  // The stages run in a fixed order: missing region, light step, prior condition, then completion,
  // judged separately for a standing and a moving car. Most stages return, so a frame seldom
  // passes through more than one.
  if (!step) return false;
  // Hold the step: the completion actions below may move the session on to the next one.
  const std::shared_ptr<TeachingStep> current = step;
  TriggerCond& prev = EnsureCondition(current->prev_condition);
  TriggerCond& when = EnsureCondition(current->when_condition);
  const bool at_rest = driving_stopped || brake_and_parked;

  // The look check, the flag region and CheckShowStep run only while the car is not at rest, so
  // what they found last stays valid during a stop.
  if (!at_rest && step_look_trigger) CheckStepLookView();

  TriggerCheck* trigger = step_trigger.Get();
  if (trigger == nullptr && !when.completed) {
    // While a prompt is pending the step is not skipped yet; the condition stays open, so a later
    // frame tries again.
    if (!waiting_speak) {
      wait_step_skiping = true;
      StepComplete();
    }
    // Uses the held step, since StepComplete may already have replaced the member. Dropping
    // lights_step ends its lamp judgement as well.
    if (current->step_type == StepType::LightStep && lights_step) {
      lights_step->light_condition.completed = true;
      lights_step = nullptr;
    }
    return false;
  }

  // A light step has no separate completion stage: entering its region, by contact or by the nose,
  // settles both conditions and NotifyTurnLight takes over. Until then no later stage runs for it.
  if (current->step_type == StepType::LightStep && !prev.completed) {
    if (trigger != nullptr) {
      trigger->Check();
      if (trigger->m_GetValue || CheckContainPart(TriggerPart::车头, trigger)) {
        prev.completed = true;
        when.completed = true;
        NotifyTurnLight();
      }
    }
    return false;
  }

  if (!at_rest) {
    // The result latches: once the flag region has been reached it is not tested again, even if
    // the car leaves it. The parking failures below wait for this flag.
    if (!step_flag_settled && flag_trigger) step_flag_settled = CheckFlagTrigger();
    CheckShowStep(false);
  }

  if (!prev.completed) {
    if (trigger != nullptr) trigger->Check();
    // With no prior prompt the condition passes at once, but the return puts off the completion
    // test to the next frame.
    if (current->speech_prior_id == 0) {
      step_prev_speaking = false;
      prev.completed = true;
      return false;
    }
    if (CheckBeforeTrigger()) {
      prev.completed = true;
      if (current->step_type == StepType::LightStep) {
        NotifyTurnLight();
        return false;
      }
      // A voice already playing is not cut off; the prior text goes on the line instead.
      if (VoicePlaying()) {
        ScrollLine(SpeechText(current->speech_prior_id));
      } else {
        step_prev_speaking = true;
        waiting_speak = true;
        SpeakVoice(current->speech_prior_id, Call<&Subject2Runtime::SpeechComplete>());
      }
    } else if (prev.trigger_func == TriggerFunc::BiggerThan && trigger != nullptr && trigger->m_GetValue) {
      prev.completed = true;
    }
    return CheckUnPass();
  }

  const CarStateInfo* car = CarStateInfo::Instance.Get();
  const bool engine_on = car != nullptr && car->StateEngine();
  // waiting_car_move is set after a stop has been judged and keeps the same standing car from
  // being judged again.
  if (when.completed || !engine_on || waiting_car_move) return CheckUnPass();

  const bool park_step = current->step_type == StepType::LinePark || current->step_type == StepType::BoxePark;
  if (current->stop_then_check && brake_and_parked) {
    // Stopped-car judgement: a parking stop is judged once the car has stood long enough.
    const bool waits_for_rest =
        current->step_type == StepType::BoxePark ||
        (current->step_type == StepType::LinePark && when.trigger_func == TriggerFunc::Near);
    // With a check time of 2 seconds, a car stopped 1.5 seconds ago is left alone for now. A
    // LinePark step that uses BiggerThan skips this wait.
    if (waits_for_rest && engine::Time::UnscaledTime() - last_stop_time < school_data.stop_check_time) {
      return CheckUnPass();
    }
    float d = 0.0f;
    if (CheckWhenTrigger(d)) {
      if (CheckStateTriggers(state_error_reset)) {
        if (state_error_reset) {
          // The index and the completion are recorded before the deduction and the replay or
          // reset, which may change the current step. Replay is used only in practice with
          // playback enabled.
          error_step_index = step_index;
          when.completed = true;
          DeductStateFailure();
          if (!IsExam() && school_data.practice_cond.enable_playback) {
            EnterReplay();
          } else {
            ResetWhenError();
          }
          return true;
        }
        if (distance_error_option && distance_error_option->error_action == 0) {
          DeductScore(error_name, distance_error_option->score, "请注意控制边线距离");
          SpeakDisError();
        }
        if (CheckUnPass()) {
          when.completed = true;
          return true;
        }
      }
      when.completed = true;
      if (current->step_type == StepType::LinePark && when.trigger_func == TriggerFunc::Near) {
        // A car standing nose up with its handbrake off must still apply it. Without a selected
        // car the flag keeps its earlier value.
        if (select_car && NoseUp(*select_car)) waiting_handbrake = car != nullptr && !car->StateHandbrake();
        CheckParkingDis(d);
      }
      // Having crossed the line is not enough: with distance_max at 50, a stop at -62 is too far
      // past it and fails. completed is already true, so OnStepFailed can close the step.
      if (current->step_type == StepType::LinePark && when.trigger_func == TriggerFunc::BiggerThan &&
          d < -when.distance_max) {
        OnStepFailed(SystemSpeech(17), true);
        return CheckUnPass();
      }
      CheckNextGear();
      midstop_step = -1;
      // Set after a successful stop so that the next frames do not repeat the result while the car
      // stands; the pose is kept as the record of where it stopped.
      waiting_car_move = true;
      step_record = CarPose();
      // result_top_showing keeps the coroutine from being started a second time while the result
      // is on view.
      if (!result_top_showing && current->show_top_view) {
        if (!VoicePlaying()) {
          waiting_speak = true;
          ResetForError("请查看您的停车情况", false);
        }
        result_coroutine = StartRoutine(ShowResultParking());
        result_top_showing = true;
      }
      if (current->stop_notify_dis > 0.0f && current->reset_trigger != 0 && RuntimeContext::GetEntityByID) {
        if (engine::SceneObject* mark = RuntimeContext::GetEntityByID(current->reset_trigger, false);
            mark != nullptr && select_car) {
          const engine::Transform& body = *select_car;
          const engine::Vector3 right = body.Right();
          // Projects the offset from the mark onto the car's right axis, so positive means too far
          // right. An offset of 0.12 m gives 12, which exceeds a limit of 10 and reports the right
          // side.
          const float lateral_cm =
              100.0f * engine::Vector3::Dot(right, body.Position() - mark->GetTransform().Position());
          // The absolute value accepts a car facing either way along the mark; 0.98 allows about
          // 11 degrees of skew.
          const bool square = std::fabs(engine::Vector3::Dot(right, mark->GetTransform().Right())) >= 0.98f;
          const char* skew = square ? "" : ",不正！";
          if (lateral_cm > current->stop_notify_dis) {
            ScrollLine(std::string("车辆位置停的有点偏右") + skew);
          } else if (lateral_cm < -current->stop_notify_dis) {
            ScrollLine(std::string("车辆位置停的有点偏左") + skew);
          } else if (!square) {
            ScrollLine("车辆位置停的有点不正！");
          }
          waiting_success = true;
          return CheckUnPass();
        }
      }
      waiting_success = true;
      return CheckUnPass();
    }
    // For steps other than the two parking types, stopping with the condition unmet is no failure,
    // so the driver may carry on.
    if (!park_step) return CheckUnPass();

    int s = 0;
    bool done = true;
    const bool flag_unsettled = flag_trigger && !step_flag_settled;
    if (current->step_type == StepType::BoxePark) {
      if (flag_unsettled) return CheckUnPass();
      midstop_step = -1;
      // A zero lets OnStepFailed fall back to the step's own failure prompt; the system prompt is
      // chosen only when that prompt has no text.
      s = SpeechText(current->speech_failed_id).empty() ? SystemSpeech(18) : 0;
    } else if (when.trigger_func == TriggerFunc::BiggerThan) {
      if (flag_unsettled) return CheckUnPass();
      // No error is taken here; the judgement is put off until waiting_car_move is cleared.
      if (when.error_action == 1 && current->when_reset == 1) {
        waiting_car_move = true;
        return CheckUnPass();
      }
      if (when.error_action == 1) {
        error_step_index = step_index;
        s = SystemSpeech(15);
      } else if (when.error_action == 2) {
        // The step stays open while the car stands; its deduction is taken once per stop.
        if (line_park_scored) return CheckUnPass();
        line_park_scored = true;
        done = false;
        s = SystemSpeech(15);
      }
      midstop_step = -1;
    } else if (when.trigger_func == TriggerFunc::Near) {
      if (flag_unsettled) return CheckUnPass();
      midstop_step = -1;
      error_step_index = step_index;
      s = SystemSpeech(12);
    }
    // Must be set before OnStepFailed, which reads it to decide whether to close the step. A
    // LinePark crossing with action 2 passes false, so it loses points yet remains open.
    when.completed = done;
    OnStepFailed(s, true);
    return CheckUnPass();
  }

  // Moving judgement.
  if (current->stop_then_check && when.trigger_func == TriggerFunc::Near && CheckStepFailed()) {
    // Driven through the stop window without stopping.
    when.completed = true;
    step_error_reset = true;
    error_step_index = step_index;
    DeductScore(current->GetErrorName(), total_score, PromptText::Fill(kPracticeMore, {current->name}));
    // Said once, with its completion: a second start of the same prompt would drop the
    // first one's callback and leave the session waiting for it.
    StopVoice();
    JustSpeakError(SystemSpeech(14));
    EnterReplay();
    return true;
  }
  if (!current->stop_then_check) {
    float d = 0.0f;
    // A forced completion skips the measurement entirely.
    if (force_meet || CheckWhenTrigger(d)) {
      when.completed = true;
      step_record = CarPose();
      CheckNextGear();
      const int success = current->speech_success_id;
      // Without a success prompt the next step starts directly. If another prompt is pending, the
      // text goes on the line and the step completes without waiting.
      if (success == 0) {
        StartNextStep(ZeroSeconds);
      } else if (waiting_speak) {
        ScrollLine(SpeechText(success));
        StepComplete();
      } else {
        StopVoice();
        waiting_speak = true;
        step_error_reset = false;
        // Either the prompt plays on while the step completes at once, or StepComplete is the
        // prompt's callback and the session moves on only when the speech ends.
        if (current->dont_wait_speech) {
          SpeakVoice(success, Call<&Subject2Runtime::SpeechComplete>());
          StepComplete();
        } else {
          SpeakVoice(success, Call<&Subject2Runtime::StepComplete>());
        }
      }
    } else if (CheckStepFailed()) {
      when.completed = true;
      // Passing the window resets after 0.2 seconds only for action 1; otherwise the next step
      // starts, with no deduction made here.
      step_error_reset = when.error_action == 1;
      if (step_error_reset) {
        DelayResetStep(0.2f, step_index);
        return true;
      }
      CheckNextGear();
      StartNextStep(ZeroSeconds);
    }
    return CheckUnPass();
  }
  if (current->step_type == StepType::LinePark && when.trigger_func == TriggerFunc::BiggerThan) {
    float d = 0.0f;
    // Called for the distance alone, its result being ignored: an overrun beyond distance_max
    // fails even though the car has not stopped.
    CheckWhenTrigger(d);
    if (d < -when.distance_max) {
      when.completed = true;
      OnStepFailed(SystemSpeech(17), true);
      return true;
    }
  }
  return CheckUnPass();
}
