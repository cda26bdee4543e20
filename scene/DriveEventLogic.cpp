/*
 * Follows the learner's use of pedals, gears, wheel and engine from frame to frame and turns
 * mistakes and announced operations into reminders. One of the two Init calls arms it and, when
 * there is a car, stores current readings as the "last" values that later frames are compared
 * with. Run then takes one Frame snapshot and hands it to the checks of the armed subject, which
 * keep their timers and flags in the fields between frames. Limits are looked up in the scene data
 * at each use. Prompts leave through Prompt, or through SayStall for a stalled engine.
 */
#include "scene/DriveEventLogic.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>

#include "app/framework/GameContext.h"
#include "app/media/SpeechManager.h"
#include "app/services/SubjectInfo.h"
#include "persistence/teaching/GlobalData.h"
#include "persistence/teaching/SpeechUtility.h"
#include "persistence/teaching/TeachingStep.h"
#include "platform/core/Time.h"
#include "scene/RuntimeEditor.h"
#include "scene/RuntimeMessage.h"
#include "vehicle/CarController.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/InputMapping.h"

namespace {

constexpr std::string_view kArg = "{0}";
constexpr float kLineSeconds = 3.0f;

// Check indices (detect_events) and their thresholds (event_params).
enum Check : int {
  // The same number picks a check's flag in CheckEnabled and its limit in Param, so renumbering
  // would detach both from the stored lists. kThrottleClutchDown uses its flag alone.
  kKeepFire = 0,
  kSpeed = 1,
  kSteer = 2,
  kBrake = 3,
  kBrakeClutch = 4,
  kClutch = 5,
  kThrottleClutchDown = 6,
  kClutchNotPressed = 7,
  kNoGearChange = 8,
  kClutchNotUp = 9,
  kNoThrottleUp = 10,
};

// Step input events.
enum Event : int {
  // The values are positions in step_input_events and have to match the order of the stored list.
  kEngineOn = 0,
  kFullLock = 1,
  kFirstGear = 2,
  kNeutral = 3,
  kReverse = 4,
  kHandbrakeOn = 5,
  kHandbrakeOff = 6,
  kFullClutch = 7,
  kPark = 8,
};

int CountArgs(std::string_view text) {
  int count = 0;
  for (std::size_t at = text.find(kArg); at != std::string_view::npos;
       at = text.find(kArg, at + kArg.size())) {
    ++count;
  }
  return count;
}

// The search goes on behind each placeholder of the source text, so a value that itself contains
// "{0}" is not expanded again. "a{0}b{0}" with "5" gives "a5b5".
std::string ReplaceArgs(std::string_view text, std::string_view value) {
  std::string out;
  out.reserve(text.size() + value.size());
  std::size_t from = 0;
  for (std::size_t at = text.find(kArg); at != std::string_view::npos; at = text.find(kArg, from)) {
    out.append(text.substr(from, at - from));
    out.append(value);
    from = at + kArg.size();
  }
  out.append(text.substr(from));
  return out;
}

// Shortest text that reads back as the same float ("7.1", "12", "0.2").
std::string NumberText(float value) {
  // 32 characters hold any float in its shortest form, so the error code needs no test. to_chars
  // writes no terminator; result.ptr marks the end.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

// The zone in which a turn's timing may start, on either side: 10 and -10 are inside, 100 and -100
// are not. A wheel first seen beyond it is too far round for a measured start.
bool InWheelBand(float angle) {
  return (angle >= 10.0f && angle < 100.0f) || (angle <= -10.0f && angle > -100.0f);
}

}  // namespace

DriveEventLogic::DriveEventLogic() {
  ResetClutchState();
}

// ---- arming ---------------------------------------------------------------------------------

void DriveEventLogic::InitForSubject2(const SubjectData* /*subject*/, const TeachingStep& step) {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  drivetrain = car != nullptr ? car->drivetrain : engine::Ref<Drivetrain>();
  const GlobalData* data = RuntimeEditor::scene_data.get();
  subject2_speeches.clear();
  if (data != nullptr && data->school2_data.speech_ids) subject2_speeches = *data->school2_data.speech_ids;
  completed = false;
  isSubject3 = false;
  steer_started = false;
  steer_reach_max = false;
  brake_started = false;
  gear_set_empty = false;
  disengaging = false;
  engaging = false;
  waitingEngage = waitingGear = waitingDisengage = waitingThrottleUp = false;
  steer_direction = 0;
  average_brake = 0.0f;
  // 999 lies above any pedal reading, so the first value read becomes the minimum.
  min_throttle = 999.0f;
  min_clutch_pos = 999.0f;
  last_clutch_input = -1.0f;
  // Copies, so the armed step does not have to outlive this call.
  step_detect_events = step.detect_events;
  step_input_events = step.input_events;
  velo_quque.Clear();
  if (car == nullptr) return;
  // Seeding with the present state keeps a condition that already holds from counting as an
  // operation: a handbrake that is on at arming gives no prompt until it is moved. Without a car
  // the old readings stay.
  last_engine_state = car->StateEngine();
  handbrake_state = car->carController && car->StateHandbrake();
  last_gear_value1 = last_gear_value2 = last_active_gear = car->StateGear();
  last_steer_angle = car->StateSteerAngle();
  last_velo_value = car->StateVeloKMh();
  last_brake_value = car->StateBrakeInput();
  last_auto_gear = static_cast<AutoGear>(car->StateAutoGear());
  last_throttle = car->StateThrottleInput();
}

void DriveEventLogic::InitForSubject3() {
  // Arming switches these checks off, so a caller that wants them has to set the flag after this
  // call.
  DetectThtrottleClutch = false;
  min_throttle = 999.0f;
  min_clutch_pos = 999.0f;
  isSubject3 = true;
  completed = false;
  waitingEngage = waitingGear = waitingDisengage = waitingThrottleUp = false;
  disengaging = false;
  engaging = false;
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  drivetrain = car != nullptr ? car->drivetrain : engine::Ref<Drivetrain>();
  const GlobalData* data = RuntimeEditor::scene_data.get();
  subject3_speeches.clear();
  if (data != nullptr && data->school3_data.speech_ids) subject3_speeches = *data->school3_data.speech_ids;
  ResetClutchState();
  if (car == nullptr) return;
  last_active_gear = last_gear_value2 = last_gear_value1 = car->StateGear();
  last_auto_gear = static_cast<AutoGear>(car->StateAutoGear());
  last_throttle = car->StateThrottleInput();
}

// detect_state is left alone here, because callers differ: a pressed pedal turns it on after the
// reset, neutral or a stopped engine turns it off, and a gear change keeps it.
void DriveEventLogic::ResetClutchState() {
  max_clutch_pos = 0.0f;
  detect_end = false;
  disengaging = false;
  clutch_queue.Clear();
  clutch_diff.Clear();
  for (int slot = 0; slot < 5; ++slot) {
    clutch_queue.Set(slot, 0.0f);
    clutch_diff.Set(slot, 0.0f);
  }
}

// ---- the frame --------------------------------------------------------------------------------

bool DriveEventLogic::Run() {
  // The detector coaches practice only; an exam never hears from it.
  if (SubjectInfo::current.isExam) return false;
  // Read once so that the checks of a frame agree on time, engine state and gearbox type. With no
  // drivetrain manual stays false, which turns the clutch checks off.
  Frame frame;
  frame.car = CarStateInfo::Instance.Get();
  frame.data = RuntimeEditor::scene_data.get();
  frame.now = engine::Time::UnscaledTime();
  if (frame.car != nullptr) frame.engine = frame.car->StateEngine();
  const Drivetrain* train = drivetrain.Get();
  frame.manual = train != nullptr && !train->IsAutomatic();
  if (isSubject3) {
    RunSubject3(frame);
    return false;
  }
  return RunSubject2(frame);
}

void DriveEventLogic::RunSubject3(Frame& frame) {
  if (completed || frame.car == nullptr || frame.data == nullptr) return;
  CheckBrake(frame);
  if (frame.manual && frame.car->carController) {
    // A release is measured only with the handbrake off and the brake below 0.2.
    if (!frame.car->StateHandbrake() && frame.car->StateBrakeInput() < 0.2f) CheckClutch(frame);
    CheckBrakeClutch(frame);
    CheckClutchThrottle(frame);
  }
  CheckKeepFire(frame);
}

bool DriveEventLogic::RunSubject2(Frame& frame) {
  // An engine that stops while speed samples are held costs one frame: this frame only empties the
  // queue, and the next one finds it empty, passes, and records the engine change below.
  if (frame.car == nullptr || !(frame.engine || velo_quque.IsEmpty()) || completed || frame.data == nullptr) {
    velo_quque.Clear();
    return false;
  }
  const CarStateInfo& car = *frame.car;
  bool skip_step = false;
  const bool has_controller = static_cast<bool>(car.carController);
  if (frame.engine) {
    CheckKeepFire(frame);
    CheckSpeed(frame);
    CheckSteer(frame, skip_step);
    CheckBrake(frame);
    if (frame.manual && has_controller) {
      if (!car.StateHandbrake() && car.StateBrakeInput() < 0.2f) CheckClutch(frame);
      CheckBrakeClutch(frame);
      CheckClutchThrottle(frame);
    }
  }

  if (frame.engine != last_engine_state) {
    // Passing false keeps the start of the engine from deciding skip_step, whatever the event's
    // own flag says.
    if (frame.engine) GiveInputEvent(kEngineOn, skip_step, false);
    last_engine_state = frame.engine;
  }
  // Handbrake and gear changes made with the engine off are not lost. Their last values stay old,
  // so a handbrake released before starting is reported in the frame in which the engine runs.
  if (!frame.engine || !has_controller) return skip_step;

  const bool handbrake = car.StateHandbrake();
  if (handbrake != handbrake_state) {
    GiveInputEvent(handbrake ? kHandbrakeOn : kHandbrakeOff, skip_step);
    handbrake_state = handbrake;
  }

  const int gear = car.StateGear();
  if (car.isAutoGear()) {
    const auto lever = static_cast<AutoGear>(car.StateAutoGear());
    if (lever != last_auto_gear) {
      // Gear numbers run 0 for reverse, 1 for neutral and 2 for first. Moving the lever to D
      // therefore counts as first gear only while the box is in neutral or first.
      if (lever == AutoGear::D && (gear == 1 || gear == 2)) GiveInputEvent(kFirstGear, skip_step);
      if (lever == AutoGear::R) GiveInputEvent(kReverse, skip_step);
      if (lever == AutoGear::N) GiveInputEvent(kNeutral, skip_step);
      if (lever == AutoGear::P) GiveInputEvent(kPark, skip_step);
      last_auto_gear = lever;
    }
  } else {
    // A clutch-free car with its lever out of N has no neutral of its own to watch.
    const bool watch_neutral =
        !(InputMapping::autoClutch && static_cast<AutoGear>(car.StateAutoGear()) != AutoGear::N);
    if (gear != last_gear_value1) {
      if (gear == 2) GiveInputEvent(kFirstGear, skip_step);
      if (gear == 0) GiveInputEvent(kReverse, skip_step);
      last_gear_value1 = gear;
      if (watch_neutral) {
        // Neutral has to be held for more than a second, so that passing through it between two
        // gears gives no prompt. Entered at 10.0 s, it is reported in the first frame after 11.0
        // s; another gear before that clears the wait.
        if (gear == 1) gear_empty_time = frame.now;
        gear_set_empty = gear == 1;
      }
    } else if (gear_set_empty && watch_neutral && gear == 1 && frame.now > gear_empty_time + 1.0f) {
      GiveInputEvent(kNeutral, skip_step);
      gear_set_empty = false;
    }
  }

  if (frame.manual) {
    const float clutch_input = car.StateClutchInput();
    if (clutch_input != last_clutch_input) last_clutch_input = clutch_input;
    // Two limits keep a pedal trembling near the floor from repeating the prompt: it fires at 0.98
    // and is ready again only below 0.6. A step that does not count this event leaves the signal
    // unset.
    if (clutch_input >= 0.98f && !full_clutch_signal && CountingEvent(kFullClutch) != nullptr) {
      full_clutch_signal = true;
      GiveInputEvent(kFullClutch, skip_step);
    } else if (clutch_input < 0.6f) {
      full_clutch_signal = false;
    }
  }
  return skip_step;
}

// ---- lists of the school's data -------------------------------------------------------------

bool DriveEventLogic::CheckEnabled(const Frame& frame, int d) const {
  // Subject 2 uses the flags copied at arming, while Subject 3 reads the scene's list at each
  // call. There the last three checks with a clutch or gear wait (7, 8, 9) also need the
  // process-wide switch.
  if (!isSubject3)
    return d >= 0 && static_cast<std::size_t>(d) < step_detect_events.size() && step_detect_events[d];
  if (frame.data == nullptr) return false;
  const std::vector<bool>& flags = frame.data->school3_data.detect_events;
  if (d < 0 || static_cast<std::size_t>(d) >= flags.size() || !flags[d]) return false;
  if (d == kClutchNotPressed || d == kNoGearChange || d == kClutchNotUp) return DetectThtrottleClutch;
  return true;
}

// On false, value is left untouched, so callers test the result before using it.
bool DriveEventLogic::Param(const Frame& frame, int p, float& value) {
  if (frame.data == nullptr || p < 0 || static_cast<std::size_t>(p) >= frame.data->event_params.size())
    return false;
  value = frame.data->event_params[p];
  return true;
}

// The pointer leads into step_input_events and is good only until the next InitForSubject2
// replaces that list.
const InputEvent* DriveEventLogic::CountingEvent(int index) const {
  if (isSubject3 || index < 0 || static_cast<std::size_t>(index) >= step_input_events.size()) return nullptr;
  const InputEvent& event = step_input_events[index];
  return event.enable && event.speech_id != 0 ? &event : nullptr;
}

int DriveEventLogic::SpeechAt(const std::vector<TextIdPair>& list, int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= list.size()) return 0;
  return list[position].id;
}

// ---- prompts ----------------------------------------------------------------------------------

template <class MakeText>
void DriveEventLogic::Prompt(int voice_id, MakeText&& make_text) {
  SpeechManager* speech = SpeechManager::Instance();
  // A playing voice is not interrupted; the text goes to the message line instead. With no speaker
  // at all, nothing is given.
  if (speech != nullptr && speech->isPlaying()) {
    if (RuntimeMessage* line = RuntimeMessage::Instance.Get()) line->Show(make_text(), kLineSeconds);
    return;
  }
  if (speech != nullptr) speech->Speak(voice_id);
}

// The result tells whether the event counted; the event's skip flag travels through skip_step. A
// later event of the same frame overwrites it, also with false: a handbrake event that skips
// followed by a gear event that does not leaves false.
bool DriveEventLogic::GiveInputEvent(int index, bool& skip_step, bool sets_result) {
  const InputEvent* event = CountingEvent(index);
  if (event == nullptr) return false;
  const int id = event->speech_id;
  Prompt(id, [id] { return SpeechUtility::GetSpeechById(id); });
  if (sets_result) skip_step = event->skip_step;
  return true;
}

// The same mistake sits at different positions in the two subjects' lists, so callers pass both
// and the armed subject chooses.
void DriveEventLogic::SpeakEvent(int s2Id, int s3Id, int score, bool for_time) {
  // An entry the school did not configure (missing, or speech id 0) gives no prompt.
  const int id = isSubject3 ? SpeechAt(subject3_speeches, s3Id) : SpeechAt(subject2_speeches, s2Id);
  if (id == 0) return;
  Prompt(id, [id, score, for_time] {
    return GetFormatText(SpeechUtility::GetSpeechById(id), score, false, for_time);
  });
}

std::string DriveEventLogic::GetFormatText(const std::string& text, int score, bool for_speak,
                                           bool for_time) {
  const int args = CountArgs(text);
  // With score 3, "{0} s" becomes "3 s"; with score 0 it becomes " s". A text without a
  // placeholder and with score 10 gets the phrase with 10 added, unless for_time is set.
  if (score <= 0) return args == 0 ? text : ReplaceArgs(text, "");
  const std::string number = std::to_string(score);
  if (args > 0) return ReplaceArgs(text, number);
  if (for_time) return text;
  return text + (for_speak ? "，扣" + number + "[分:芬]" : "，扣" + number + "分");
}

void DriveEventLogic::SayStall(const Frame& frame) {
  // The clutch check runs only with the brake below 0.2, so the brake text covers inputs above 0.1
  // and under 0.2.
  const char* text = frame.car->StateBrakeInput() > 0.1f ? kStallBrakeText : kStallClutchText;
  SpeechManager* speech = SpeechManager::Instance();
  if (speech != nullptr && speech->isPlaying()) {
    if (RuntimeMessage* line = RuntimeMessage::Instance.Get()) line->Show(text, kLineSeconds);
    return;
  }
  if (speech == nullptr) return;
  // Without a recorded clip nothing is asked of the speaker: an unplayable request would end
  // the prompt it holds, and with it run the callback of a prompt stopped earlier.
  if (auto clip = GameContext::RecordedClip(text)) speech->Speak(std::move(clip));
}

// ---- the checks --------------------------------------------------------------------------------

void DriveEventLogic::CheckKeepFire(const Frame& frame) {
  // Subject 2 does not consult the step's flags here: a limit in the scene data is enough to run
  // this check.
  if (isSubject3 && !CheckEnabled(frame, kKeepFire)) return;
  CarController* controller = frame.car->carController.Get();
  float limit = 0.0f;
  if (controller == nullptr || !Param(frame, kKeepFire, limit)) return;
  if (controller->keepFireTime > limit) {
    // The limit is cut to whole seconds for the text: 3.5 fills in 3, while 0.5 becomes 0 and
    // removes the placeholder.
    SpeakEvent(1, 0, static_cast<int>(limit), true);
    // Starting the count again keeps the prompt from repeating in the next frame.
    controller->keepFireTime = 0.0f;
  }
}

void DriveEventLogic::CheckSpeed(const Frame& frame) {
  float limit = 0.0f;
  if (isSubject3 || !CheckEnabled(frame, kSpeed) || !Param(frame, kSpeed, limit)) return;
  const float speed = frame.car->StateVeloKMh();
  // Only a changed speed adds a sample, so at constant speed the mean stands still however long
  // the car drives on.
  if (std::fabs(speed - last_velo_value) > 0.01f) {
    velo_quque.Enqueue(speed);  // the queue keeps the newest 10
    last_velo_value = speed;
  }
  if (velo_quque.IsEmpty()) return;
  float sum = 0.0f;
  for (int i = 0; i < velo_quque.Length(); ++i) sum += velo_quque[i];
  // The mean smooths out a single peak. With a limit of 6, samples 4, 5 and 7 average 5.33 and
  // pass, although the last one is above the limit.
  if (sum / static_cast<float>(velo_quque.Length()) <= limit) return;
  const int id = SpeechAt(subject2_speeches, 2);
  if (id != 0) {
    Prompt(id, [id, limit] { return ReplaceArgs(SpeechUtility::GetSpeechById(id), NumberText(limit)); });
  }
  // Also runs when no prompt is configured. New speed changes are needed before the check can fire
  // again.
  velo_quque.Clear();
}

void DriveEventLogic::CheckSteer(const Frame& frame, bool& skip_step) {
  if (isSubject3 || !frame.car->carController) return;
  const SteeringWheelLink* wheel = frame.car->steeringWheel.Get();
  if (wheel == nullptr) return;  // no wheel model: no full lock to measure against
  const float angle = frame.car->StateSteerAngle();
  if (angle == last_steer_angle) return;

  // The direction is nonzero only while the wheel moves away from the centre: from -20 to -30
  // gives -1, and back to -25 gives 0.
  if (angle < 0.0f) steer_direction = angle < last_steer_angle ? -1 : 0;
  if (angle > 0.0f) steer_direction = angle > last_steer_angle ? 1 : 0;

  // A turn given up before full lock (the wheel back in the centre band, or over to the
  // other side) ends unmeasured; otherwise its start would time the next full lock.
  if (steer_started && (std::fabs(angle) < 10.0f || (angle > 0.0f) != (steer_start_angle > 0.0f))) {
    steer_started = false;
  }
  if (!steer_started && steer_direction != 0 && InWheelBand(angle) &&
      (angle > 0.0f) == (steer_direction > 0)) {
    // Timing starts with the first outward move seen inside the band. The start angle is stored
    // because that move may land anywhere from 10 to just under 100 degrees.
    steer_started = true;
    steer_start_time = frame.now;
    steer_start_angle = angle;
    last_steer_angle = angle;
    return;
  }

  // Full lock begins one degree early, since the wheel may not reach its exact maximum: 540 gives
  // 539.
  const float lock = wheel->MaxSteeringAngle() - 1.0f;
  const bool full_lock = std::fabs(angle) >= lock;
  // The wheel creeping within its last degree is one arrival at full lock, not many.
  const bool arrived = full_lock && std::fabs(last_steer_angle) < lock;
  if (steer_started && full_lock) {
    // Average speed of the turn in degrees per second: from 20 degrees at 2 s to 539 at 4 s gives
    // 519 / 2 = 259.5. If no time has passed, the previous average stays.
    const float elapsed = frame.now - steer_start_time;
    if (elapsed > 0.0f) {
      if (steer_direction == 1 && angle > 0.0f) average_steer = (angle - steer_start_angle) / elapsed;
      if (steer_direction == -1 && angle < 0.0f) average_steer = (steer_start_angle - angle) / elapsed;
    }
    steer_started = false;
  }
  if (!steer_reach_max && full_lock && CountingEvent(kFullLock) != nullptr) {
    GiveInputEvent(kFullLock, skip_step);
    // Set until the next InitForSubject2, so a step announces full lock once.
    steer_reach_max = true;
  }
  // arrived was worked out from the old angle, so this update has to stay behind it.
  last_steer_angle = angle;

  float limit = 0.0f;
  // The prompt is for turning too slowly: the average has to lie below the limit.
  if (arrived && CheckEnabled(frame, kSteer) && Param(frame, kSteer, limit) && average_steer < limit) {
    const int id = SpeechAt(subject2_speeches, 3);
    if (id != 0) Prompt(id, [id] { return SpeechUtility::GetSpeechById(id); });
    average_steer = 1.0f;
  }
}

void DriveEventLogic::CheckBrake(const Frame& frame) {
  float limit = 0.0f;
  if (!CheckEnabled(frame, kBrake) || !Param(frame, kBrake, limit) || !frame.car->carController) return;
  const float speed = frame.car->StateVeloKMh();
  const float input = frame.car->StateBrakeInput();
  // The speed range decides only whether a measurement may start; one that runs goes on below the
  // range down to standstill. Outside the range last_brake_value is not updated, so a pedal
  // pressed there can still count as rising once the speed fits.
  if (!brake_started && !(speed > frame.data->brake_min_velo && speed < frame.data->brake_max_velo)) return;
  if (input == last_brake_value) {
    if (last_brake_value < 0.1f) brake_started = false;
    // A steady pedal during a measurement still has its stop judged.
    if (!brake_started) return;
  }
  if (!brake_started) {
    if (input > last_brake_value) {
      brake_started = true;
      brake_start_time = frame.now;
      brake_start_velo = speed;
    }
  } else if (speed < 0.02f) {
    const float elapsed = frame.now - brake_start_time;
    // Mean deceleration in km/h per second: 30 km/h down to standstill in 2 s gives 15, which a
    // limit of 12 reports. If it is within the limit, the measurement stays open, but the growing
    // time only lowers the result.
    average_brake = elapsed > 0.0f ? brake_start_velo / elapsed : brake_start_velo / 1e-3f;
    if (average_brake > limit) {
      SpeakEvent(4, 1, 0, false);
      brake_started = false;
    }
  }
  last_brake_value = input;
  // A light touch does not hold a measurement: a pedal going from 0 to 0.12 starts one and ends it
  // here in the same frame. A further rise to 0.3 then starts the timing anew.
  if (input < 0.15f) brake_started = false;
}

// Position 0 is a fully pressed pedal and 1 a released one, the reverse of StateClutchInput. In
// the checks, "disengaging" therefore goes with letting the pedal up and "engaging" with pressing
// it.
float DriveEventLogic::ClutchPosition() const {
  const Drivetrain* train = drivetrain.Get();
  return train != nullptr ? train->clutch.clutchPosition : 0.0f;
}

// Measures how abruptly the pedal is let up. A fully pressed pedal arms it, new highest positions
// are stored as rises, reaching 0.2 closes the recording, and shortly afterwards the mean rise is
// compared with the limit.
void DriveEventLogic::CheckClutch(const Frame& frame) {
  float limit = 0.0f;
  if (!CheckEnabled(frame, kClutch) || !Param(frame, kClutch, limit)) return;
  const int gear = frame.car->StateGear();
  // Subject 2 calls this only with the engine running, so the stall prompt can come up in Subject
  // 3 alone.
  if (!frame.engine || gear == 1) {
    if (disengaging || !clutch_diff.IsEmpty()) {
      // Only a stopped engine is a stall; neutral during a release is no mistake.
      if (frame.car->carController && !InputMapping::autoClutch && !frame.engine) SayStall(frame);
      ResetClutchState();
      detect_state = false;
    }
    return;
  }
  const float pos = ClutchPosition();
  last_clutch_pos1 = pos;
  if (detect_state && pos > max_clutch_pos) {
    // Travel below 0.05 moves the maximum but is not stored. Positions 0, 0.04, 0.10 and 0.22
    // leave the rises 0.06 and 0.12.
    if (pos >= 0.05f) {
      clutch_queue.Enqueue(pos);
      clutch_diff.Enqueue(pos - max_clutch_pos);
      disengaging = true;
    }
    max_clutch_pos = pos;
  }
  // With the pedal fully up above 6.5 km/h the release is dropped, including one that still waits
  // for its judgement.
  if (pos == 1.0f && disengaging && frame.car->StateVeloKMh() > 6.5f) {
    disengaging = false;
    detect_state = false;
    detect_end = false;
    clutch_diff.Clear();
  }
  if (pos == 0.0f) {
    // Any return to the floor discards what was recorded and starts a new release from zero.
    ResetClutchState();
    detect_state = true;
    clutch_diff.Clear();
  } else if (disengaging && detect_state && pos >= 0.2f) {
    detect_state = false;
    detect_end = true;
    detect_end_time = frame.now;
    if (pos == 1.0f) disengaging = false;
  }
  // A new gear voids the release measured so far, so rises from two gears are not mixed.
  if (gear != last_gear_input) {
    last_gear_input = gear;
    ResetClutchState();
    return;
  }
  // The judgement waits for 0.25 s or position 0.85, whichever comes first, so that a jump right
  // after the 0.2 mark is still seen.
  if (!detect_end || !(frame.now - detect_end_time > 0.25f || pos >= 0.85f)) return;
  const int length = clutch_queue.Length();
  // Adds the travel since the last stored position when it exceeds 0.2. After rises of 0.06 and
  // 0.12 up to 0.22, a pedal now at 0.85 adds 0.63, and the mean goes from 0.09 to 0.27.
  if (clutch_diff.IsEmpty() || (length > 0 && clutch_queue[length - 1] < pos - 0.2f)) {
    // A single small rise would halve the weight of a big jump. With one sample at 0.21 and the
    // pedal at 0.85, only the 0.64 is averaged.
    if (length == 1 && pos - clutch_queue[0] > 0.4f) clutch_diff.Clear();
    if (length > 0) clutch_diff.Enqueue(pos - clutch_queue[length - 1]);
  }
  if (GetAveClutchDiff() > limit) SpeakEvent(5, 2, 0, false);
  detect_end = false;
}

float DriveEventLogic::GetAveClutchDiff() const {
  const int length = clutch_diff.Length();
  // 1 equals the whole pedal travel in one frame, so having no rises counts as the most abrupt
  // release.
  if (length == 0) return 1.0f;
  float sum = 0.0f;
  for (int i = 0; i < length; ++i) sum += clutch_diff[i];
  return sum / static_cast<float>(length);
}

void DriveEventLogic::CheckBrakeClutch(const Frame& frame) {
  float limit = 0.0f;
  if (!frame.engine || !CheckEnabled(frame, kBrakeClutch) || !Param(frame, kBrakeClutch, limit)) return;
  const float speed = frame.car->StateVeloKMh();
  // Applies while the car still rolls below the limit, is being braked and the clutch is not down.
  // That can hold for many frames, hence the pause of 2 s between reminders.
  if (speed < limit && speed > 0.02f && ClutchPosition() > 0.005f && frame.car->StateBrakeInput() > 0.1f &&
      frame.now - brake_speak_time > 2.0f) {
    brake_speak_time = frame.now;
    SpeakEvent(6, 3, 0, false);
  }
}

// Up to the update of last_clutch_pos2 the code sees the pedal as it was in the previous frame,
// and after it the present one. Moving that line changes which clutch position a throttle or gear
// change is paired with.
void DriveEventLogic::CheckClutchThrottle(const Frame& frame) {
  const float throttle = frame.car->StateThrottleInput();
  const int gear = frame.car->StateGear();
  const float pos = ClutchPosition();
  float wait_s = 0.0f;

  // Throttle released without the clutch pressed in time.
  if (CheckEnabled(frame, kClutchNotPressed) && Param(frame, kClutchNotPressed, wait_s)) {
    if (throttle != last_throttle) {
      last_throttle = throttle;
      if (throttle < min_throttle) min_throttle = throttle;
      // Throttle let go while the clutch is still up starts the wait. Pressing the clutch in time
      // or giving throttle again ends it silently; after wait_s a pedal still above 0.008 brings
      // the prompt.
      if (throttle <= 0.0025f && last_clutch_pos2 > 0.008f) {
        waitingEngage = true;
        wait_engage_time = frame.now;
      } else if (throttle > 0.01f) {
        min_throttle = 999.0f;
        waitingEngage = false;
      }
    }
    if (waitingEngage) {
      if (frame.now <= wait_engage_time + wait_s) {
        if (last_clutch_pos2 < 0.0025f) waitingEngage = false;
      } else if (last_clutch_pos2 > 0.008f) {
        SpeakEvent(8, 5, 0, false);
        waitingEngage = false;
      }
    }
  }

  bool changed = false;
  if (gear != last_gear_value2) {
    last_gear_value2 = gear;
    // True only in the frame in which a gear other than neutral goes in.
    changed = gear != 1;
    if (changed && last_clutch_pos2 <= 0.0015f && gear != last_active_gear) {
      waitingDisengage = true;
      last_gear_time = frame.now;
      // Has to be stored before last_active_gear moves on below. For 2, neutral, 3 the active gear
      // stays 2 through neutral, so this becomes 2 and last_active_gear then 3.
      shift_from_gear = last_active_gear;
    }
    if (gear >= 2) last_active_gear = gear;
  }

  last_clutch_pos2 = pos;
  // A pedal held still on the floor sets no new minimum, so one press starts the waits once.
  // Coming up above 0.005 restores 999 and makes the next press count.
  if (pos < min_clutch_pos) {
    min_clutch_pos = pos;
    if (pos <= 0.0015f) {
      waitingGear = true;
      engaging = true;
      clutch_engage_time = frame.now;
    }
  } else if (pos > 0.005f) {
    min_clutch_pos = 999.0f;
    engaging = false;
  }

  if (engaging && throttle > 0.08f) {
    if (CheckEnabled(frame, kThrottleClutchDown)) SpeakEvent(7, 4, 0, false);
    // Cleared even when the check is off, so one press of the clutch gives at most one prompt.
    engaging = false;
  }

  if (waitingGear) {
    float limit = 0.0f;
    if (!Param(frame, kNoGearChange, limit)) {
      waitingGear = false;
    } else if (frame.now <= clutch_engage_time + limit) {
      if (changed) waitingGear = false;
    } else if (!changed) {
      // The flag is asked only here, so a check that is off stays silent while its wait still runs
      // and ends normally.
      if (CheckEnabled(frame, kNoGearChange)) SpeakEvent(9, 6, 0, false);
      waitingGear = false;
    }
  }

  if (waitingDisengage) {
    float limit = 0.0f;
    if (!Param(frame, kClutchNotUp, limit)) {
      waitingDisengage = false;
    } else if (frame.now <= last_gear_time + limit) {
      // The clutch coming up in time completes this stage and starts the wait for throttle, timed
      // from this frame.
      if (last_clutch_pos2 > 0.01f) {
        waitingThrottleUp = true;
        waitingDisengage = false;
        disengage_time = frame.now;
        if (gear >= 2) last_active_gear = gear;
      }
    } else if (last_clutch_pos2 <= 0.0025f) {
      if (CheckEnabled(frame, kClutchNotUp)) SpeakEvent(10, 7, 0, false);
      waitingDisengage = false;
    }
    // Also taken in the frame that ends the wait, so the throttle is first looked at one frame
    // later.
    return;
  }

  // Throttle is expected only after an upshift: from 2 to 3 the wait goes on, from 3 to 2 or into
  // reverse it is dropped. Any throttle above 0.01 within the limit satisfies it.
  if (waitingThrottleUp) {
    float limit = 0.0f;
    // Compared with the gear before the change: the one just reached is always the active one.
    if (gear <= shift_from_gear || !Param(frame, kNoThrottleUp, limit)) {
      waitingThrottleUp = false;
    } else if (frame.now <= disengage_time + limit) {
      if (throttle > 0.01f) waitingThrottleUp = false;
    } else if (throttle <= 0.005f) {
      if (CheckEnabled(frame, kNoThrottleUp)) SpeakEvent(11, 8, 0, false);
      waitingThrottleUp = false;
    }
  }
}
