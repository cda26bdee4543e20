// Engine, gear, stops, the handbrake and the hill slip: the car's state turned into
// judgements frame by frame.
#include <cmath>
#include <limits>
#include <string>

#include "hud/ActualCombatPanel.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "scene/TriggerCheck.h"
#include "subject2/GearRule.h"
#include "subject2/PromptText.h"
#include "subject2/Subject2Runtime.h"
#include "subject2/TriggerFuncRule.h"
#include "vehicle/CarController.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/InputMapping.h"

namespace {

// Shared by ProcessMidStop and CheckMidStop, which both fill {0} with the name of the current
// step.
constexpr const char* kMidStopSummary = "{0} 中途停车扣分";

/// Within half a degree of level, either way (Euler angles come as 0..360).
bool IsLevel(float pitch_deg) {
  // Angles just below level arrive near 360, so 359.7 counts as level through the second test,
  // while 359.5 exactly does not. The negative half of the first range covers angles that were not
  // wrapped.
  return (pitch_deg >= -0.5f && pitch_deg <= 0.5f) || pitch_deg > 359.5f;
}

}  // namespace

// ---- gears -----------------------------------------------------------------------------

bool Subject2Runtime::CheckGearDir(const TeachingStep* the_step) {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  // No step or no car means "not the right way". CheckIsTargetGear answers the opposite in the
  // same case, so the two results cannot be swapped.
  if (the_step == nullptr || car == nullptr) return false;
  return GearRule::PointsTheWay(the_step->target_gear, InputMapping::autoClutch, car->StateGear(),
                                car->StateAutoGear());
}

bool Subject2Runtime::CheckIsTargetGear(const TeachingStep* the_step) {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  // With nothing to compare the gear counts as right, so OnCarMove gives no reminder. After a
  // false result OnCarMove reads its text from gear_remind_speech.
  if (the_step == nullptr || car == nullptr) return true;
  return GearRule::IsTarget(the_step->target_gear, InputMapping::autoClutch, car->StateGear(),
                            gear_remind_speech);
}

// Acts only when the gear differs from last_gear. It stamps the time a gear was engaged for
// CheckPower and lowers the flag that CheckNextGear raised.
void Subject2Runtime::CheckGear(bool use_next_step) {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr) return;
  const int gear = car->StateGear();
  if (gear == last_gear) return;
  // Neutral stores the largest float, so the "in gear for half a second" test in CheckPower can't
  // pass until a gear is engaged and stamps a real time.
  gear_on_time =
      gear == GearRule::kNeutral ? std::numeric_limits<float>::max() : engine::Time::UnscaledTime();
  // Passing through neutral does not end the wait; only a gear that points the way of the target
  // step does.
  if (wating_gear_reverse && gear != GearRule::kNeutral) {
    const std::size_t next = static_cast<std::size_t>(step_index + 1);
    const TeachingStep* target = step.get();
    // The signed test comes first because a negative index turns into a huge unsigned number. A
    // step_index of -1 gives next 0, the first step; on the last step the current step stays the
    // target.
    if (use_next_step && step_index + 1 >= 0 && next < steps.size()) target = steps[next].get();
    if (CheckGearDir(target)) wating_gear_reverse = false;
  }
  last_gear = gear;
  last_engine_on = car->StateEngine();
}

// Only raises the flag, when the gear now engaged does not suit the following step. Steps with
// trigger_id 0 and the end of the list leave it as it was.
void Subject2Runtime::CheckNextGear() {
  const std::size_t next = static_cast<std::size_t>(step_index + 1);
  if (step_index + 1 < 0 || next >= steps.size()) return;
  const TeachingStep* next_step = steps[next].get();
  if (next_step != nullptr && next_step->trigger_id != 0 && !CheckGearDir(next_step))
    wating_gear_reverse = true;
}

// ---- engine ----------------------------------------------------------------------------

bool Subject2Runtime::CheckPower() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  // Engine judgements are made only while the car is driven by the axis controller.
  if (car == nullptr || car->ControllerType() != Controller::axis) return false;
  const float now = engine::Time::UnscaledTime();
  if (car->StateEngine()) {
    // last_engine_on turns the engine state into an edge: the code below runs once per ignition,
    // not on each frame the engine is running.
    if (last_engine_on) return false;
    last_engine_on = true;
    // Both stop clocks restart at ignition, so time spent with the engine off does not count
    // towards a midway stop in CheckMidStop.
    last_stop_time = midway_stop_time = now;
    if (car->StateGear() == GearRule::kNeutral) return false;
    // Half a second of grace separates starting in gear from engaging a gear around ignition. With
    // the gear stamped at 10.0 s, an ignition at 10.3 s passes and one at 10.6 s costs the full
    // score and resets the session.
    if (now > gear_on_time + 0.5f) {
      step_index = -1;
      DeductScore("带档打火", total_score, "请牢记不能带档打火");
      ResetForError("带档打火", true);
      reset_pipeline_rank = 1;
      return true;
    }
    return false;
  }
  if (last_engine_on) {
    // Must run while last_engine_on is still true: OnCarStall reads it to decide whether the stall
    // costs points. It is cleared only further down.
    OnCarStall();
    last_stall_time = last_stop_time = now;
    unwanted_park = false;
    midstop_step = -1;
  }
  // Refreshed on each call with the engine off. CheckCommon runs CheckCarStop right afterwards,
  // and with the same speed reading that one sees no fall in speed.
  last_move_speed = car->StateVeloMs();
  if (last_engine_on) {
    last_engine_on = false;
    return true;
  }
  return false;
}

// Sorts a stall into start-off, on the way or unscored, then leaves the car marked as stopped so
// that the next move-off is handled as a recovery from a stop.
void Subject2Runtime::OnCarStall() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  // One voice prompt at a time: while waiting_speak is set the message is only scrolled, otherwise
  // the flag is claimed and the prompt goes through ResetForError.
  const auto say = [this](const std::string& line, const std::string& prompt) {
    if (waiting_speak) {
      ScrollLine(line);
    } else {
      waiting_speak = true;
      ResetForError(prompt, false);
    }
  };
  // With the automatic clutch a stall is announced but costs nothing.
  if (InputMapping::autoClutch) {
    say("熄火了！", "熄火了");
  } else {
    const int stall_score = school_data.stall_score;
    const bool scored = last_engine_on && stall_score > 0;
    // Under one metre into the step the stall belongs to the move-off. At 0.6 m it is a start
    // stall unless the result is showing; at 3 m it is a midway stall, and then only if the
    // move-off was already registered.
    const bool at_start = scored && distance_from_step < 1.0f && !result_top_showing;
    const bool on_way = !at_start && scored && driving_start_checked;
    if (at_start || on_way) {
      const bool braking = car != nullptr && car->StateBrakeInput() > 0.3f;
      const bool handbrake = car != nullptr && car->StateHandbrake();
      std::string summary;
      // The brake is tested first, so with both the brake pressed and the handbrake on, the
      // summary blames clutch and brake and no handbrake warning is shown.
      if (braking) {
        summary = "离合和脚刹控制不熟练.";
      } else if (handbrake) {
        summary = "放开离合前要松开手刹.";
        if (at_start) {
          if (ActualCombatPanel* panel = ActualCombatPanel::Instance.Get()) panel->WarningHandbrake(true);
        }
      } else {
        summary = at_start ? "车辆起步离合掌握不是很熟练，请勤加训练！" : "车辆动力不足导致熄火.";
      }
      const std::string error = at_start ? "起步熄火" : "中途熄火";
      DeductScore(error, stall_score, summary);
      say(PromptText::Fill(at_start ? "起步熄火,扣{0}分！" : "中途熄火,扣{0}分！",
                           {PromptText::Number(stall_score)}),
          error);
    } else if (!IsExam() && carController && carController->clutchTooFast) {
      // Reached only when nothing was deducted, as a hint in practice.
      say("熄火了，离合不要抬得太快！", "离合不要抬得太快");
    }
  }
  driving_stopped = true;
  // Drops a midway stop being timed and the step remembered for OnStopRecover, so the halt before
  // the stall is not charged as well.
  unwanted_park = false;
  midstop_step = -1;
}

// ---- stops and move-off ------------------------------------------------------------------

bool Subject2Runtime::CheckCarStop() {
  // Compares the speed with that of the last call to see the car stopping or moving off. A true
  // result makes CheckCommon report true and skip its move-off check for this frame.
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr) return false;
  const float v = car->StateVeloMs();
  const float now = engine::Time::UnscaledTime();
  if (v < last_move_speed) {
    if (v <= school_data.min_stop_velo) {
      // Stamped only on the first frame of a stop; stamping it again would keep the measured stop
      // time near zero.
      if (!driving_stopped) last_stop_time = now;
      // Re-arms the handbrake check that OnStopRecover makes once per move-off.
      handbrake_checked = false;
      driving_stopped = true;
    }
    recover_frame_count = 0;
    if (!driving_start_checked) return false;
  } else if (v >= school_data.min_start_velo) {
    // A car rolling against its gear (back on a slope in first) has not moved off.
    const Drivetrain* drive = drivertrain.Get();
    // Forward speed along the car's own z axis. Without a drivetrain it is zero, which fits either
    // direction.
    const float forward_ms = drive != nullptr ? drive->engine_inout.velocity.z : 0.0f;
    const int gear = car->StateGear();
    if ((gear == GearRule::kReverse && forward_ms > 0.0f) ||
        (gear != GearRule::kReverse && forward_ms < 0.0f)) {
      return false;
    }
    // A move-off needs five counted frames, and any fall in speed sets the count back to zero, so
    // a short jolt is not enough. OnStopRecover clears the count too, so it is called again after
    // five more frames of steady driving.
    recover_frame_count += 1;
    if (recover_frame_count >= 5 && OnStopRecover()) return true;
  } else if (driving_stopped && waiting_handbrake) {
    CheckHandbrake();
    recover_frame_count = 0;
  }
  last_move_speed = v;

  // A stop is looked at only with the engine running, inside a field, and more than half a second
  // after the step began.
  if (driving_stopped && car->StateEngine() && !waiting_field && step && !waiting_car_move &&
      now > step_start_time + 0.5f) {
    if (step->step_type == StepType::LinePark || step->step_type == StepType::BoxePark) {
      // In parking steps stopping is expected, so only the step is remembered here. OnStopRecover
      // judges it when the car moves again.
      midstop_step = step_index;
    } else if (step->enable_mid_stop) {
      CheckMidStop();
      // CheckMidStop sets step_index to -1 when the stop fails the session, and the old step must
      // then not be used any further.
      if (step_index == -1) return true;
    }
  }
  // Level ground after the hill ends the slip watch; clearing slip_step makes CheckSlip return at
  // once.
  if (slip_checking && slip_step && select_car && IsLevel(select_car->LocalEulerAngles().x)) {
    slip_checking = false;
    slip_step = nullptr;
  }
  return false;
}

// Judges the stop that has just ended: first the handbrake, then the gear chosen for driving on.
// True means a judgement interrupted the frame; false lets the drive continue.
bool Subject2Runtime::OnStopRecover() {
  recover_frame_count = 0;
  waiting_car_move = false;
  line_park_scored = false;
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr) return false;
  const float now = engine::Time::UnscaledTime();
  if (driving_stopped) {
    unwanted_park = false;
    has_stop_scored = false;
    // The clutch counts as released a little below its bite point: with a point of 0.50, below
    // 0.48. The automatic clutch always counts as released.
    const bool driving_off = InputMapping::autoClutch || car->StateClutchInput() < car->ClutchPoint() - 0.02f;
    if (car->StateHandbrake() && driving_off && !handbrake_checked) {
      // Judged once per move-off: the car keeps moving for the frames until the reset.
      handbrake_checked = true;
      OnHandbrakeError(true);
      return true;
    }
    // The step asked for the handbrake, and CheckHandbrake never saw it pulled during the stop.
    if (waiting_handbrake && !handbrake_operated) OnHandbrakeError(false);
    waiting_handbrake = false;
  }
  // Only stops remembered in midstop_step and longer than min_stop_time are judged; shorter ones
  // fall through and merely clear driving_stopped.
  if (step && step_index >= 0 && midstop_step >= 0 && now - last_stop_time > school_data.min_stop_time) {
    if (CheckGearDir(step.get())) {
      if (car->StateEngine() && step->enable_mid_stop) ProcessMidStop();
      midstop_step = -1;
      // ProcessMidStop may have failed the session and set step_index to -1. Only if it did not
      // does the drive go on with false.
      if (step && step_index >= 0) {
        driving_stopped = false;
        return false;
      }
    } else {
      bool in_bay = false;
      if (step->step_type == StepType::BoxePark) {
        if (TriggerCheck* bay = step_trigger.Get()) {
          // The trigger is evaluated now so that m_GetValue reflects the car's present position.
          // It decides whether the wrong gear is reported as leaving the bay or as leaving the
          // route.
          bay->Check();
          in_bay = bay->m_GetValue;
        }
      }
      step_index = -1;
      const char* summary = in_bay ? "倒库时请不要挂前进档前进" : "不按规定路线行驶";
      DeductScore(in_bay ? "倒库不入" : "不按规定路线行驶", total_score, summary);
      SceneErrorWarning(SystemSpeech(in_bay ? 18 : 19));
      ResetForError(summary, true);
      midstop_step = -1;
    }
    last_move_speed = car->StateVeloMs();
    return true;
  }
  driving_stopped = false;
  return false;
}

// Handles two opposite mistakes: with start_error the car drove off with the handbrake on, which
// resets the session; without it the car stood without the handbrake, which only costs points.
bool Subject2Runtime::OnHandbrakeError(bool start_error) {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  const int brake_score = school_data.brake_score;
  if (start_error) {
    DeductScore("车辆起步不松手刹", brake_score, "起步注意松开手刹");
    step_index = -1;
    ResetForError("错误，没有松手刹就起步", true);
    return true;
  }
  if (brake_score > 0 && car != nullptr && !car->StateHandbrake()) {
    DeductScore(
        "定桩停车后没拉手刹", brake_score,
        PromptText::Fill("{0}手刹掌握不够熟练,请勤加练习", {step ? step->name : std::string("停车步骤")}));
  }
  handbrake_operated = false;
  return false;
}

void Subject2Runtime::CheckHandbrake() {
  // A held car's input is not read by the car itself; read it so the lever counts.
  if (CarController* input = carController.Get(); input != nullptr && !input->Enabled())
    input->ReadInputOnce();
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  // Latched, so pulling the handbrake and releasing it before moving off still counts as having
  // used it.
  if (waiting_handbrake && car != nullptr && car->StateHandbrake()) handbrake_operated = true;
}

void Subject2Runtime::ProcessMidStop() {
  if (!step) return;
  int score = school_data.stop_score;
  // The stop is judged by the step it happened in, which may differ from the current one. For the
  // last step in the list this lookup is skipped and the school's stop_score applies.
  if (midstop_step >= 0 && static_cast<std::size_t>(midstop_step) + 1 < steps.size()) {
    const TeachingStep* stopped_in = steps[static_cast<std::size_t>(midstop_step)].get();
    if (stopped_in == nullptr || !stopped_in->enable_mid_stop) return;
    if (stopped_in->mid_stop_reset) score = 100;
  }
  // A score equal to total_score fails the session and takes the resetting branch below; any other
  // score gives just a message, spoken or scrolled depending on whether a voice is playing.
  if (score != total_score) {
    if (VoicePlaying()) {
      ScrollLine(PromptText::Fill("中途停车,扣{0}分", {PromptText::Number(score)}));
    } else {
      waiting_speak = true;
      ResetForError("中途停车,扣始芬", false);
    }
  }
  DeductScore("中途停车", score, PromptText::Fill(kMidStopSummary, {step->name}));
  if (score == total_score) {
    step_index = -1;
    ResetForError("中途停车,扣始芬", true);
  }
}

// Works in two phases over many frames. Suppose stop_check_time is 1 s and min_stop_time 2 s: a
// car halted at 10 s is marked unwanted_park just after 11 s and charged just after 13 s.
void Subject2Runtime::CheckMidStop() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (!step || car == nullptr) return;
  const float now = engine::Time::UnscaledTime();
  if (!unwanted_park) {
    const float wait = school_data.stop_check_time;
    if (driving_start_checked && driving_stopped && now - last_stop_time > wait &&
        now - midway_stop_time > wait) {
      unwanted_park = true;
      // Restarts the clock, so the second phase measures from the moment of marking and not from
      // the halt.
      midway_stop_time = now;
    }
    return;
  }
  // Moving again before the charge cancels the mark and re-arms the scoring for the next stop.
  if (car->StateVeloMs() > school_data.min_stop_velo) {
    if (driving_start_checked) {
      unwanted_park = false;
      has_stop_scored = false;
    }
    return;
  }
  // has_stop_scored keeps one long stop from being charged on every frame.
  if (has_stop_scored || now - midway_stop_time <= school_data.min_stop_time) return;
  has_stop_scored = true;
  const std::string summary = PromptText::Fill(kMidStopSummary, {step->name});
  if (step->mid_stop_reset) {
    DeductScore("中途停车，不及格", total_score, summary);
  } else {
    DeductScore("中途停车", school_data.stop_score, summary);
  }
  // An exam only records the deduction; the prompts and the reset below belong to practice.
  if (IsExam()) return;
  if (step->mid_stop_reset) {
    step_index = -1;
    ResetForError("中途停车,不及格", true);
  } else if (!VoicePlaying()) {
    waiting_speak = true;
    ResetForError("中途停车一次", false);
  } else {
    ScrollLine(PromptText::Fill("中途停车一次,扣{0}[分:芬]", {PromptText::Number(school_data.stop_score)}));
  }
}

// ---- hill slip -------------------------------------------------------------------------

bool Subject2Runtime::CheckSlip() {
  engine::Transform* body = select_car.Get();
  if (!slip_step || body == nullptr) return false;
  const engine::Vector3 position = body->Position();
  // Projects the movement since the reference point onto the car's forward axis: positive is
  // forward, negative is rolling back.
  const float along = engine::Vector3::Dot(position - reference_slip_pos, body->Forward());
  // The reference moves along with forward progress, so a slip is measured from the furthest point
  // reached. After 0.20 m forward and 0.15 m back, the slip is 15 cm.
  if (along > 0.0f) reference_slip_pos = position;
  slip_checking = true;

  const float max_cm = school_data.slip_max_dis;
  const float min_cm = school_data.slip_min_dis;
  // Starting off from the stop point or rolling back on the way up. The session leaves the
  // slip step only once its stop was judged, and leaving it clears the step's completion, so
  // having left it is what tells the two apart.
  const bool from_stop = step != slip_step;
  const char* summary =
      from_stop ? "半坡起步松刹车和抬离合的时机掌握不熟练" : "半坡停车需要踩紧离合和刹车，拉手刹";
  // The limits are in centimetres and the positions in metres. With limits of 10 and 30, a roll of
  // 0.15 m is charged once below, while 0.31 m restarts the session here.
  if (along < -max_cm / 100.0f) {
    step_error_reset = true;
    if (CarStateInfo* car = CarStateInfo::Instance.Get()) car->StateCarOtherInput();
    const std::string max_text = PromptText::Number(max_cm);
    DeductScore(PromptText::Fill(from_stop ? "半坡起步溜车大于{0}厘米" : "半坡上溜车大于{0}厘米", {max_text}),
                school_data.slip_score, summary);
    // Ends the watch, so the same slip is not charged again on the next frame.
    slip_step = nullptr;
    ScrollLine(PromptText::Fill("您溜车了，溜车距离大于{0}厘米", {max_text}));
    // Set before PlayClip, because the callback can run inside that call and a later assignment
    // would overwrite what it did to the flag.
    waiting_speak = true;
    // The session starts over when the prompt ends (at once without a clip).
    PlayClip("您溜车了,距离大于三十厘米", Call<&Subject2Runtime::RestartAfterMistake>());
    return true;
  }
  // Charged once, at the first frame past the lower limit, with the distance rounded to whole
  // centimetres. The larger limit is still tested on later frames, so a growing slip can be
  // charged a second time.
  if (along < -min_cm / 100.0f && !slip_score_recored) {
    const std::string rolled = std::to_string(static_cast<long>(std::lround(-along * 100.0f)));
    DeductScore(PromptText::Fill(from_stop ? "半坡起步溜车{0}厘米" : "半坡上溜车{0}厘米", {rolled}),
                school_data.slip_score, summary);
    if (!waiting_speak) {
      waiting_speak = true;
      ResetForError("您溜车了,距离小于三十厘米", false);
    }
    ScrollLine(PromptText::Fill("您溜车了，溜车距离小于 <color=red>{0}</color> 厘米，扣{1}分。",
                                {PromptText::Number(max_cm), PromptText::Number(school_data.slip_score)}));
    slip_score_recored = true;
  }
  return false;
}
