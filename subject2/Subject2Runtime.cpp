/*
 * Starts and restarts a Subject 2 session, fixes the order of checks in a frame, and keeps the
 * trigger listeners and voice prompts in step with it. OnSceneLoaded cancels pending work and
 * calls EnterPlay, which rearms scene triggers, binds the car, picks the first subject and field
 * and schedules the begin. RunUpdate judges nothing until waiting_begin is cleared. SpeakVoice and
 * PlayClip leave their callback in pending_prompt_, and LateUpdate runs it if the speaker stays
 * silent. Handlers given to triggers, the car and the session hooks hold an engine::Ref and look
 * the runtime up on each call, so they do nothing once it is gone.
 */
#include "subject2/Subject2Runtime.h"

#include <utility>

#include "app/framework/GameContext.h"
#include "app/media/SpeechManager.h"
#include "app/services/StateController.h"
#include "hud/ActualCombatPanel.h"
#include "hud/ScrollMessage.h"
#include "hud/SessionHooks.h"
#include "hud/SummaryPanel.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "scene/DriveEventLogic.h"
#include "scene/RuntimeEditor.h"
#include "scene/RuntimeResources.h"
#include "scene/TriggerCheck.h"
#include "vehicle/CarCameras.h"
#include "vehicle/CarController.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/Setup.h"

namespace {

// Id 0 means "none set". The lookup function itself may also be unset, so callers have to expect
// null in either case.
engine::SceneObject* EntityById(std::int32_t id) {
  if (id == 0 || !RuntimeContext::GetEntityByID) return nullptr;
  return RuntimeContext::GetEntityByID(id, false);
}

TriggerCheck* TriggerById(std::int32_t id) {
  RuntimeResources* registry = RuntimeResources::Instance.Get();
  return id != 0 && registry != nullptr ? registry->GetTriggerByID(id) : nullptr;
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* live = object.Get()) live->SetActive(active);
}

}  // namespace

Subject2Runtime::Subject2Runtime()
    : driving_logic(std::make_unique<DriveEventLogic>()),
      exam_start_speechs{"请启动车辆开始考试", "请脚踩刹车开始考试", "请打开双闪开始考试",
                         "请系安全带开始考试"} {}

// Defined here and not in the header, where DriveEventLogic is only declared: the unique_ptr needs
// the full type to delete it.
Subject2Runtime::~Subject2Runtime() = default;

bool Subject2Runtime::IsExam() const {
  const RuntimeEditor* host = RuntimeEditor::Instance.Get();
  return host != nullptr && host->subject_mode == SubjectMode::Exam;
}

const School2Data* Subject2Runtime::SceneSchoolData() const {
  return RuntimeEditor::scene_data ? &RuntimeEditor::scene_data->school2_data : nullptr;
}

int Subject2Runtime::SystemSpeech(int index) const {
  if (index < 0 || index >= static_cast<int>(system_speeches.size())) return 0;
  return system_speeches[static_cast<std::size_t>(index)].id;
}

int Subject2Runtime::CountError(const std::string& error, int points, const std::string& summary) {
  return Common::SummaryPanel::Instance().countLocalError(error, points, summary);
}

void Subject2Runtime::ScrollLine(const std::string& text, bool important) {
  if (ScrollMessage* line = ScrollMessage::Instance.Get()) line->Show(text, important);
}

// Without a car this gives a default pose, so callers need no check of their own.
Subject2Runtime::StepRecord Subject2Runtime::CarPose() const {
  const engine::Transform* car = select_car.Get();
  if (car == nullptr) return {};
  return {car->Position(), car->Rotation()};
}

// The hold goes through drivertrain, which EnterPlay fills in only after it has found a usable
// field; until then the car is moved but not held.
void Subject2Runtime::PlaceCar(const engine::Vector3& position, const engine::Quaternion& rotation) {
  if (engine::Transform* car = select_car.Get()) car->SetPositionAndRotation(position, rotation);
  if (Drivetrain* drive = drivertrain.Get()) drive->ForbiddenMove();
}

// ---- start-up ---------------------------------------------------------------------------

void Subject2Runtime::OnSceneLoaded() {
  TeachingRuntime::OnSceneLoaded();
  // The pause and result screens restart through the session hooks; hooked here, where the
  // session starts, and released when this runtime goes.
  SessionHooks::Current().restart_subject2 = [self = engine::Ref<Subject2Runtime>(this)] {
    if (Subject2Runtime* live = self.Get()) live->OnSceneLoaded();
  };
  // A restart abandons whatever the previous attempt still had pending (begin, resets,
  // delayed steps), so none of it can act on the new attempt.
  CancelPending();
  // Without speech ids in the scene data the list from before is kept.
  if (RuntimeEditor::scene_data && RuntimeEditor::scene_data->school2_data.speech_ids) {
    system_speeches = *RuntimeEditor::scene_data->school2_data.speech_ids;
  }
  EnterPlay();
  // Has to follow EnterPlay, which is what binds select_car; without a car the runtime ends up
  // disabled.
  SetEnabled(select_car.Get() != nullptr);
}

// Start-up stops early when there is no car, no first subject, or no first field with steps and an
// existing area. In those cases no begin is scheduled and the score and timers below are not set
// up.
void Subject2Runtime::EnterPlay() {
  ResetForBegin();
  if (ActualCombatPanel* panel = ActualCombatPanel::Instance.Get()) {
    left_look_view = panel->mirrorL;
    right_look_view = panel->mirrorR;
    god_look_view = panel->godLook;
    SetActive(left_look_view, true);
    SetActive(right_look_view, true);
    SetActive(god_look_view, false);
  }
  const RuntimeEditor* host = RuntimeEditor::Instance.Get();
  select_car = host != nullptr ? host->select_car : engine::Ref<engine::Transform>();
  engine::Transform* car = select_car.Get();
  if (car == nullptr) return;
  carController = car->Owner().GetComponentInChildren<CarController>(true);
  if (const Setup* setup = car->Owner().GetComponentInChildren<Setup>(true))
    top_show_camera = setup->top_show_camera;

  CarStateInfo* info = CarStateInfo::Instance.Get();
  if (info != nullptr) info->checkStall = false;
  // Hooked once per car: a restart must not add the same handlers again (each would judge
  // every collision and controller change once more).
  if (info != nullptr && hooked_car_.Get() != info) {
    // An id of 0 means no handler was added yet. If the earlier car no longer exists the cast
    // gives null and there is nothing to remove.
    if (collision_hook_ != 0) {
      if (CarStateInfo* old = dynamic_cast<CarStateInfo*>(hooked_car_.Get()))
        old->OnCollisionEvent.Remove(collision_hook_);
    }
    collision_hook_ = info->OnCollisionEvent.Add(
        [self = engine::Ref<Subject2Runtime>(this)](engine::SceneObject& other, bool entered) {
          if (Subject2Runtime* live = self.Get()) live->OnCollisionCheck(other, entered);
        });
    hooked_car_ = info;
  }
  Drivetrain* drive = car->Owner().GetComponentInChildren<Drivetrain>(true);
  if (drive != nullptr && hooked_drivetrain_.Get() != drive) {
    if (Drivetrain* old = dynamic_cast<Drivetrain*>(hooked_drivetrain_.Get()))
      old->controllerChanged.Remove(controller_hook_);
    controller_hook_ = drive->controllerChanged.Add([self = engine::Ref<Subject2Runtime>(this)] {
      if (Subject2Runtime* live = self.Get()) live->OnControllerChanged();
    });
    hooked_drivetrain_ = drive;
  }

  // While the gear state is 1 the time stays at the largest float, later than any clock reading;
  // with any other state the car starts in gear and its time counts from now.
  gear_on_time = std::numeric_limits<float>::max();
  if (info != nullptr && info->StateGear() != 1) gear_on_time = engine::Time::UnscaledTime();
  // The copy has to be made before the delayed begin below reads start_delay_time from it.
  if (const School2Data* data = SceneSchoolData()) school_data = *data;

  const std::shared_ptr<TeachingData>& teaching = TeachingData::Instance();
  // A position mark in the teaching data wins over the pose kept by the host; with neither, the
  // car stays where it is.
  if (engine::SceneObject* mark = EntityById(teaching->position_mark)) {
    car->SetPositionAndRotation(mark->GetTransform().Position(), mark->GetTransform().Rotation());
  } else if (host != nullptr) {
    car->SetPositionAndRotation(host->carTransform.position, host->carTransform.rotation);
  }

  active_subject = teaching->GetFirstSubject();
  if (!active_subject) {
    active_field = nullptr;
    return;
  }
  CarCameras::SetSteerMode(active_subject->steer_follow_enable, active_subject->steer_follow_speed);
  active_field = active_subject->GetFirstField();
  if (!active_field || RecordsOf<TeachingStep>(active_field->steps).empty() ||
      active_field->bind_area_id == 0 || EntityById(active_field->bind_area_id) == nullptr) {
    return;
  }

  user_score = total_score = teaching->total_score;
  drivertrain = drive;
  SetEnabled(true);
  steps_end_trigger = nullptr;
  // Keeps RunUpdate from judging between here and the begin scheduled below.
  waiting_begin = true;

  // Taken after the car was placed. The driven distance is summed from last_record, so an older
  // pose would add the jump to the start position as if it had been driven.
  start_record = step_record = last_record = CarPose();

  slip_step = nullptr;
  timer_started = slip_checking = lights_off_triggerd = false;
  subject_index = field_index = 0;
  last_move_speed = 0.0f;
  lights_action_step = -1;
  reset_pipeline_rank = 0;

  steps = RecordsOf<TeachingStep>(active_field->steps);
  if (!state_triggers) state_triggers = std::make_unique<std::vector<StateTrigger>>();

  // Relies on total_score set above, since it copies that value into user_score.
  InitTimeAndScore();

  // The exam begins through a routine and practice through a delayed call; CancelPending ends both
  // kinds, so a restart during the wait does not begin twice.
  if (IsExam()) {
    StartRoutine("ExamDelayBegin", ExamDelayBegin());
  } else {
    Invoke("DelayBegin", school_data.start_delay_time, [this] { DelayBegin(); });
  }
  if (!steps.empty()) ToggleLookPoints(false);
}

// Brings the look, weather and braking triggers back to their untouched state. Each is unhooked
// before it is hooked, because HookEnter does not look for an existing entry and every restart
// would otherwise add one more call per entry.
void Subject2Runtime::ResetForBegin() {
  const CarStateInfo* info = CarStateInfo::Instance.Get();
  last_engine_on = info != nullptr && info->StateEngine();
  const std::shared_ptr<TeachingData>& teaching = TeachingData::Instance();
  if (teaching->look_conditions) {
    for (LookingCond2& look : *teaching->look_conditions) {
      TriggerCheck* trigger = TriggerById(look.start_trigger);
      if (trigger == nullptr) continue;
      trigger->hasTriggered = false;
      UnhookEnter(*trigger, Listener::Scene);
      engine::SceneObject* inner = EntityById(look.inner_point_id);
      engine::SceneObject* outer = EntityById(look.outter_point_id);
      // A look condition is armed only when both of its points exist; they are hidden until the
      // trigger shows them.
      if (inner != nullptr && outer != nullptr) {
        inner->SetActive(false);
        outer->SetActive(false);
        HookEnter(*trigger, Listener::Scene);
        look.has_been_showed = false;
      }
    }
  }
  // Weather and braking conditions share the fields used here, so one generic lambda serves both
  // lists. If a weather and a braking condition name the same trigger, the second pass replaces
  // the first hook and an entry is still reported once.
  const auto rearm = [this](auto& list) {
    for (auto& condition : list) {
      TriggerCheck* trigger = TriggerById(condition.trigger);
      if (trigger == nullptr) continue;
      trigger->hasTriggered = false;
      UnhookEnter(*trigger, Listener::Scene);
      HookEnter(*trigger, Listener::Scene);
      condition.has_triggered = false;
    }
  };
  if (teaching->weather_conditions) rearm(*teaching->weather_conditions);
  if (teaching->braking_conditions) rearm(*teaching->braking_conditions);
}

void Subject2Runtime::InitTimeAndScore() {
  user_score = total_score;
  const StateController* state = StateController::Instance();
  // The report is started only for a signed-in user, with the begin time taken now.
  if (state != nullptr && state->GetUserData()) {
    userReportData = UserReportData{};
    isUserReportData = true;
    userReportData.begDate = static_cast<std::int32_t>(std::time(nullptr));
  }
  waiting_restart = false;
}

// Walks the current steps list, so EnterPlay calls it after filling that list. Steps without look
// points have ids that give null and are passed over.
void Subject2Runtime::ToggleLookPoints(bool visible) {
  for (const auto& each : steps) {
    if (engine::SceneObject* inner = EntityById(each->look_condition.inner_point_id))
      inner->SetActive(visible);
    if (engine::SceneObject* outer = EntityById(each->look_condition.outter_point_id))
      outer->SetActive(visible);
  }
}

// ---- the frame --------------------------------------------------------------------------

void Subject2Runtime::RunUpdate() {
  // Nothing is judged before the begin, without a step or car, or while the object of a collision
  // is still recorded.
  CarStateInfo* info = CarStateInfo::Instance.Get();
  if (waiting_begin || !step || select_car.Get() == nullptr || last_collide_with.Get() != nullptr ||
      info == nullptr || info->SelectCar.Get() == nullptr) {
    return;
  }
  // A finished step is dealt with before any new judgement. If that uses up the frame, only the
  // top view and the gear check still run, the latter told to use the next step.
  if (waiting_success && OnStepSuccess()) {
    CheckTopView();
    CheckGear(true);
    return;
  }
  if (IsExam() && CheckExamEnd()) {
    WhenComplete(false);
    return;
  }
  CheckGear(false);
  // CheckUnPass is called even while a prompt is pending; only the fail speech waits for it. In
  // that case judging goes on below.
  if (CheckUnPass() && !waiting_speak) {
    SpeakUnpass();
    return;
  }
  // A running timer is checked this early because several returns below, such as the one for
  // speech steps, would skip the check near the end.
  if (timer_started && timer_step && CheckTimer()) return;
  (void)CheckTopView();
  // During a reset the car is about to be moved, so its position says nothing about the learner's
  // driving.
  if (step_error_reset || state_error_reset || timer_over_reset || start_reset_pending_) return;
  if (CheckPrevStepError()) return;
  if (!waiting_field) {
    if (step->step_type == StepType::SpeechStep) {
      RunSpeechStep();
      return;
    }
    // The order of the operands matters: in the exam driving_logic is not run at all. In practice
    // a true result moves on to the next step at once.
    if (!IsExam() && driving_logic->Run()) {
      StartNextStep(ZeroSeconds);
      return;
    }
  }
  // CheckCommon comes first so that it runs on each frame that gets here, whatever the other
  // conditions say. Step judging stays off until driving_start_checked is set.
  if (CheckCommon() || wating_gear_reverse || !step || step->step_type == StepType::SpeechStep ||
      !driving_start_checked) {
    return;
  }
  const bool engine_on = info->StateEngine();
  // For a step judged at a standstill, the distance, state, light and steering checks are left out
  // while the car is parked with its engine on; the timer and CheckStep still run.
  brake_and_parked = step->stop_then_check && driving_stopped && engine_on;
  if (!brake_and_parked) {
    if (engine_on) {
      const engine::Vector3 position = select_car->Position();
      // Adds up the path frame by frame, not the straight line from the step's start: 3 m forward
      // and 3 m back count as 6 m.
      distance_from_step += engine::Vector3::Distance(last_record.position, position);
      if (global_brake_index >= 0) CheckBraking();
      last_record.position = position;
      // A true result ends the frame, so the light, slip and step checks do not judge the same
      // moment again.
      if (CheckState()) return;
      if (lights_step) {
        // The action goes first, so a lamp switched on in this frame is noted before the result is
        // judged.
        CheckLightsAction();
        CheckLightsResult();
      }
      // Leaves at least one second after the last spoken prompt before steering is judged.
      if (steer_checking && !waiting_speak && engine::Time::UnscaledTime() > last_speak_time + 1.0f)
        CheckSteering();
    }
  }
  if (slip_step && select_car.Get() != nullptr) {
    const float pitch = select_car->LocalEulerAngles().x;
    // The angle may come as a negative value or wrapped into 0 to 360, so both forms of "below
    // -3.5 degrees" are tested: -4 passes the first test and 356 the second, while 358, which is
    // -2, passes neither.
    if ((pitch < -3.5f || (pitch > 300.0f && pitch < 356.5f)) && CheckSlip()) return;
  }
  if (CheckTimer()) return;
  // The step is tested again because it is read anew after all the checks above, any of which may
  // have moved the session on.
  if (step && info->StateEngine()) (void)CheckStep(false);
}

void Subject2Runtime::OnDestroyed() {
  if (SpeechManager* speech = SpeechManager::Instance(); speech != nullptr && speech->isPlaying())
    speech->Stop();
  // The triggers and the car can outlive this runtime, so their handlers are taken off one by one.
  UnhookAll();
  if (CarStateInfo* old = dynamic_cast<CarStateInfo*>(hooked_car_.Get()))
    old->OnCollisionEvent.Remove(collision_hook_);
  if (Drivetrain* old = dynamic_cast<Drivetrain*>(hooked_drivetrain_.Get()))
    old->controllerChanged.Remove(controller_hook_);
  SessionHooks::Current().restart_subject2 = nullptr;
}

void Subject2Runtime::CancelPending() {
  StopAllRoutines();
  CancelInvoke();
  // The reset fade is ended without its callbacks, and the pending prompt is dropped so that
  // LateUpdate does not run a callback of the old attempt.
  StopResetMask();
  pending_prompt_ = {};
  // StopAllRoutines has already ended the routine this handle stood for.
  result_coroutine = {};
}

// ---- trigger listeners ------------------------------------------------------------------

void Subject2Runtime::HookEnter(TriggerCheck& trigger, Listener role) {
  const engine::Ref<Subject2Runtime> self(this);
  SubscriptionId id;
  // The role picks the handler: Scene entries go to OnTriggerCheck, LookEnd entries to
  // OnHideLookView. One trigger can carry both, and each can be removed without the other.
  if (role == Listener::Scene) {
    id = trigger.OnEnterEvent.Add([self](TriggerCheck& entered) {
      if (Subject2Runtime* live = self.Get()) live->OnTriggerCheck(entered);
    });
  } else {
    id = trigger.OnEnterEvent.Add([self](TriggerCheck& entered) {
      if (Subject2Runtime* live = self.Get()) live->OnHideLookView(entered);
    });
  }
  // The id is the only way to take the listener off again, so it is kept together with its trigger
  // and role.
  enter_hooks_.push_back({engine::Ref<TriggerCheck>(&trigger), role, id});
}

void Subject2Runtime::UnhookEnter(TriggerCheck& trigger, Listener role) {
  // The listener is removed inside the predicate, so the trigger and this list change together.
  // Entries whose trigger no longer exists do not match and stay until UnhookAll.
  std::erase_if(enter_hooks_, [&](const EnterHook& hook) {
    if (hook.trigger.Get() != &trigger || hook.role != role) return false;
    trigger.OnEnterEvent.Remove(hook.id);
    return true;
  });
}

void Subject2Runtime::UnhookAll() {
  for (const EnterHook& hook : enter_hooks_) {
    if (TriggerCheck* trigger = hook.trigger.Get()) trigger->OnEnterEvent.Remove(hook.id);
  }
  enter_hooks_.clear();
}

// ---- prompts ----------------------------------------------------------------------------

std::function<void()> Subject2Runtime::Once(std::shared_ptr<bool> done, std::function<void()> call) {
  // The flag is shared by all copies of the returned function, so the speaker's copy and the one
  // in pending_prompt_ together run the call once. It is set before the call, so a callback that
  // comes back here does not run twice.
  return [done = std::move(done), call = std::move(call)] {
    if (*done) return;
    *done = true;
    if (call) call();
  };
}

bool Subject2Runtime::VoicePlaying() const {
  const SpeechManager* speech = SpeechManager::Instance();
  return speech != nullptr && speech->isPlaying();
}

void Subject2Runtime::StopVoice() {
  if (SpeechManager* speech = SpeechManager::Instance()) speech->Stop();
}

void Subject2Runtime::SpeakVoice(int voice_id, std::function<void()> on_end, float start_delay_s,
                                 float end_delay_s) {
  auto done = std::make_shared<bool>(false);
  auto call = Once(done, std::move(on_end));
  SpeechManager* speech = SpeechManager::Instance();
  // The speaker drops some requests without calling back; the watch in LateUpdate then
  // ends the wait, so no prompt can leave the session hanging.
  pending_prompt_ = {done, call, 0};
  if (speech == nullptr) {
    // Cleared before the callback runs, because that callback may start another prompt and its
    // entry must not be wiped.
    pending_prompt_ = {};
    call();
    return;
  }
  // The pending entry is already in place at this point; setting it afterwards could overwrite the
  // entry of a prompt started from a callback made during Speak.
  speech->Speak(voice_id, SpeechCallback(call), start_delay_s, end_delay_s);
}

// Follows the same hand-over as SpeakVoice, with a clip looked up by its text in place of a voice
// id.
void Subject2Runtime::PlayClip(const std::string& text, std::function<void()> on_end, float start_delay_s) {
  auto done = std::make_shared<bool>(false);
  auto call = Once(done, std::move(on_end));
  SpeechManager* speech = SpeechManager::Instance();
  std::shared_ptr<engine::AudioClip> clip = GameContext::RecordedClip(text);
  pending_prompt_ = {done, call, 0};
  if (speech == nullptr) {
    pending_prompt_ = {};
    call();
    return;
  }
  speech->Speak(clip, SpeechCallback(call), start_delay_s);
}

void Subject2Runtime::LateUpdate() {
  // A prompt whose callback is still owed while the speaker has been silent for a few frames
  // was dropped, stopped or replaced: end its wait here.
  if (!pending_prompt_.done) return;
  // The callback has already run, so there is nothing left to watch.
  if (*pending_prompt_.done) {
    pending_prompt_ = {};
    return;
  }
  // Sound resets the count, so only silent frames in a row are added up.
  if (VoicePlaying()) {
    pending_prompt_.idle_frames = 0;
    return;
  }
  // The first and second silent frames return here and the third goes on, which leaves the speaker
  // a moment to begin.
  if (++pending_prompt_.idle_frames < 3) return;
  // Moved out and cleared first, since the callback may register the next prompt in the same
  // place.
  auto call = std::move(pending_prompt_.call);
  pending_prompt_ = {};
  if (call) call();
}
