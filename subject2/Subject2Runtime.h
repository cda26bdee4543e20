#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/services/UserReportData.h"
#include "persistence/context/Multicast.h"
#include "persistence/teaching/BrakingCond.h"
#include "persistence/teaching/DistanceOption.h"
#include "persistence/teaching/LightsState.h"
#include "persistence/teaching/LookingCond2.h"
#include "persistence/teaching/School2Data.h"
#include "persistence/teaching/SubjectData.h"
#include "persistence/teaching/TeachingEnums.h"
#include "persistence/teaching/TeachingState.h"
#include "persistence/teaching/TeachingStep.h"
#include "persistence/teaching/TextIdPair.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"
#include "platform/core/Wait.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "scene/TeachingRuntime.h"

struct CarPoints;
class DriveEventLogic;
class RemindManager;
class TriggerCheck;
namespace engine {
class SceneObject;
class Text;
class Transform;
}  // namespace engine

/// The Subject 2 field-test session: turns the school's teaching data into a step machine,
/// judges the car every frame, deducts from the score, speaks prompts and ends in the result
/// screen (uploaded for a signed-in user). Practice walks every subject field by field with
/// the operating-mistake detector; the exam waits for the car to enter each field and fails
/// below the pass mark. Lives on the scene host's object; one per Subject 2 scene.
///
/// Distances: metres in the car's frame, centimetres in conditions and options. Times are
/// unscaled seconds unless said otherwise. Main thread only.
class Subject2Runtime : public TeachingRuntime {
 public:
  /// A state of the current step with its region and its sorted graded distances.
  struct StateTrigger {
    float last_speak_time = 0.0f;
    std::shared_ptr<TeachingState> state;
    engine::Ref<TriggerCheck> trigger;
    /// Ascending by distance; empty for none.
    std::vector<std::shared_ptr<DistanceOption>> distance_options;
  };
  /// A saved car pose (world).
  struct StepRecord {
    engine::Vector3 position;
    engine::Quaternion rotation;
  };
  /// A parked AI car's pose, local to a field's bound area object (Euler degrees).
  struct AICarPose {
    engine::Vector3 position;
    engine::Vector3 rotation;
  };

  /// Texts of the recorded clips and lines this session uses (keys of the error voices).
  static constexpr const char* kPracticeEndText = "练习结束，请查看您的练习总结";
  static constexpr const char* kExamFailText = "当前分数已不及格，请查看您的考试总结";
  static constexpr const char* kExamEndText = "考试结束，请查看您的考试总结";
  static constexpr const char* kResetSoonText = "车辆位置即将为您虫置";
  static constexpr const char* kResetSoonLine = "车辆位置重置";
  static constexpr const char* kLineTouchedText = "碰触边线";
  static constexpr const char* kResetToStopText = "车辆已为您虫置到上次停车位置，请继续练习";
  static constexpr const char* kTimerResetText = "车辆已重置";
  static constexpr const char* kTimeoutText = "任务超时,车辆即将重置";
  static constexpr const char* kAutoStartHint = "提示: 请先挂P档或者N档后再点火!";

  Subject2Runtime();
  Subject2Runtime(const Subject2Runtime&) = delete;
  Subject2Runtime& operator=(const Subject2Runtime&) = delete;
  ~Subject2Runtime() override;

  // ---- TeachingRuntime ----------------------------------------------------------------
  /// Starts or restarts the session (scene loaded, the repeat actions, a pipeline restart).
  void OnSceneLoaded() override;
  /// One frame of judging, in the fixed order of checks.
  void RunUpdate() override;
  /// Stops the voice prompt; unhooks every handler this session added.
  void OnDestroyed() override;
  /// Switches the assist view on; true when its picture is mirrored (eye looks backwards).
  bool CheckAssistLook(engine::Transform* car, int show_side, bool checkRightCamera) override;

  // ---- session start-up ---------------------------------------------------------------
  void EnterPlay();
  void ResetForBegin();
  void InitTimeAndScore();
  void ToggleLookPoints(bool visible);

  // ---- step sequencing ----------------------------------------------------------------
  /// True when the pending success uses up the frame.
  bool OnStepSuccess();
  void StepComplete();
  /// Starts the "NextStep" routine with wait.
  void StartNextStep(engine::Wait wait);
  void CheckComplete();
  void OnNextStep();
  void InitStep(const std::shared_ptr<TeachingStep>& new_step);
  void ShowStepPoints(bool visible);
  void CheckShowStep(bool force_hide);
  void CheckShowState(bool force_hide);
  void ResetSubjects();
  bool LocateExamStep();

  // ---- session begin and end ----------------------------------------------------------
  void DelayBegin();
  void OnBeginNow();
  bool CheckExamEnd();
  bool CheckUnPass();
  void SpeakUnpass();
  /// error_reset: the end is a fail by score.
  void WhenComplete(bool error_reset);
  void OnTeachComplete();
  void OnTimeOver();

  // ---- step timers --------------------------------------------------------------------
  /// True when an expiry started a reset.
  bool CheckTimer(bool unused = false);
  void TerminateTimer(bool force_null);
  void OnTimerReset();

  // ---- prompts, resets and recovery ---------------------------------------------------
  void ResetForError(const std::string& text, bool do_reset);
  void SpeechComplete();
  void DelayResetStep(float delay_s, int index);
  void ResetWhenError();
  void OnTeachingReset();
  void ResetToPrevStep(int target);
  void ResetToPosition(int target);
  void OnStepReseted();
  void ResetStep(const std::shared_ptr<TeachingStep>& the_step, bool for_error);
  void InitScoreOnly() { user_score = total_score; }

  // ---- assist views, top view and mirrors ---------------------------------------------
  void ShowAssistLook(bool global_look);
  void CheckStepLookView();
  void InitAssistLook();
  void OnHideLookView(TriggerCheck& trigger);
  void HideLookView();
  bool CheckTopView();
  void UpdateMirrors();
  /// The top-view result routine; start it as result_coroutine = StartRoutine(ShowResultParking()).
  engine::Routine ShowResultParking();

  // ---- error replay and parked AI cars ------------------------------------------------
  void EnterReplay();
  void ProcessReplay();
  void ExitReplay(bool do_reset);
  void OnSkipPlayBack() { playback_skipped = true; }
  void PlaceAICars();
  void DestroyAICars();

  // ---- step judging -------------------------------------------------------------------
  bool CheckStep(bool force_meet);
  bool CheckWhenTrigger(float& distance);
  bool CheckBeforeTrigger();
  bool CheckFlagTrigger();
  bool CheckStepFailed();
  void OnStepFailed(int error_speech, bool top_view_check);
  void CheckParkingDis(float distance);
  /// World position of the car point standing for part, and the measuring direction.
  engine::Vector3 GetCarPoint(TriggerPart part, engine::Vector3& direction);
  bool CheckContainPart(TriggerPart trigger_part, TriggerCheck* trigger);
  void JustSpeakError(int index);
  void SpeakDisError();

  // ---- step states and boundary lines -------------------------------------------------
  void SetStateTriggers(bool debug_mode);
  bool CheckStateTrigger(StateTrigger& state_trigger, std::shared_ptr<DistanceOption>& error_option);
  bool CheckStateTriggers(bool& need_reset);
  bool CheckState();

  // ---- field entry, move-off and course-wide checks -----------------------------------
  bool CheckCommon();
  bool CheckEnterField();
  bool OnCarMove();
  bool CheckBelty();
  bool CheckPrevStepError();
  void RunSpeechStep();
  void CheckBraking();
  void CheckSteering();
  void OnTriggerCheck(TriggerCheck& trigger);
  void OnCollisionCheck(engine::SceneObject& collision, bool isEnter);
  void OnControllerChanged();
  void SceneErrorWarning(int index);

  // ---- light and indicator judging ----------------------------------------------------
  void NotifyTurnLight();
  void CheckLightsAction();
  void CheckLightsResult();
  void RecordLightsState();
  bool CheckLightRight(int light_type);
  bool CheckLightsOpen(int light_type);

  // ---- engine, gear, stops, handbrake and hill slip -----------------------------------
  void CheckGear(bool use_next_step);
  void CheckNextGear();
  bool CheckGearDir(const TeachingStep* the_step);
  bool CheckIsTargetGear(const TeachingStep* the_step);
  bool CheckPower();
  void OnCarStall();
  bool CheckCarStop();
  bool OnStopRecover();
  bool OnHandbrakeError(bool start_error);
  void CheckHandbrake();
  void ProcessMidStop();
  void CheckMidStop();
  bool CheckSlip();

  // ---- prompts shared by every chapter ------------------------------------------------
  /// Speaks voice id through the speech manager. on_end runs once when the prompt ends, and
  /// also when the request is dropped or the prompt is cut off without its callback (no
  /// speaker, speaking switched off, stopped or replaced), so a chain waiting on it moves on.
  void SpeakVoice(int voice_id, std::function<void()> on_end, float start_delay_s = 0.0f,
                  float end_delay_s = 0.0f);
  /// Plays the recorded clip keyed by the exact text, with on_end as SpeakVoice gives it (a
  /// text without a clip ends at once).
  void PlayClip(const std::string& text, std::function<void()> on_end, float start_delay_s = 0.0f);
  /// Stops the voice prompt (nothing without a speech manager).
  void StopVoice();
  /// True while a voice prompt plays or waits to play.
  [[nodiscard]] bool VoicePlaying() const;
  /// Speech id of system_speeches entry index; 0 outside the list.
  [[nodiscard]] int SystemSpeech(int index) const;
  [[nodiscard]] bool IsExam() const;
  /// Records an error on the session's list and returns the points to subtract.
  int CountError(const std::string& error, int points, const std::string& summary);
  /// Shows a line on the scrolling message line.
  static void ScrollLine(const std::string& text, bool important = false);

  // judging
  /// The bound car's judging points now (world axes and origin without a car).
  [[nodiscard]] CarPoints ReadCarPoints() const;
  /// user_score -= the points the session's error list records for error.
  void DeductScore(const std::string& error, int points, const std::string& summary);
  /// The registered text of a speech id; empty for 0 or an unknown id.
  [[nodiscard]] static std::string SpeechText(int id);
  /// A completion action that calls Method on this runtime while it lives.
  template <void (Subject2Runtime::*Method)()>
  [[nodiscard]] std::function<void()> Call() {
    return [self = engine::Ref<Subject2Runtime>(this)] {
      if (Subject2Runtime* live = self.Get()) (live->*Method)();
    };
  }
  /// Records the full-score deduction of the failed state at error_state_index (its speech
  /// text, else "碰触边线"); returns that text.
  std::string DeductStateFailure();
  /// End actions of a distance option's reminder and of a state's own reminder.
  void OnOptionReminderEnd();
  void OnStateReminderEnd();
  /// The armed light condition's delay has passed.
  [[nodiscard]] bool LightsReady() const;
  /// Index of the state whose repeat-every-frame deduction was made in the contact episode
  /// going on; -1 when none (the deduction is made once per episode).
  int state_scored_index = -1;
  /// The stopped parking step has taken its keep-open deduction at this stop.
  bool line_park_scored = false;
  /// The subject start region whose speech was given while the car still touches it (the
  /// speech is given once per entry, not every frame of the contact).
  engine::Ref<TriggerCheck> announced_start;

  // ---- state, in declaration order ----------------------------------------------------
  engine::Ref<engine::SceneObject> aiCarPrefab;
  engine::Ref<RemindManager> reminder;
  engine::Ref<engine::Text> reset_warning_text;
  engine::Ref<engine::SceneObject> left_look_view;
  engine::Ref<engine::SceneObject> right_look_view;
  engine::Ref<engine::SceneObject> god_look_view;
  std::unique_ptr<std::vector<StateTrigger>> state_triggers;
  std::vector<std::shared_ptr<TeachingStep>> steps;
  std::vector<std::shared_ptr<TeachingState>> step_states;
  std::map<SubjectType, std::vector<AICarPose>> aiCarposes;
  std::vector<engine::Ref<engine::SceneObject>> placed_ai_cars;
  engine::RoutineHandle result_coroutine;
  engine::Ref<TriggerCheck> step_trigger;
  engine::Ref<TriggerCheck> step_look_trigger;
  engine::Ref<TriggerCheck> flag_trigger;
  std::shared_ptr<TeachingStep> step;
  std::shared_ptr<TeachingStep> timer_step;
  std::shared_ptr<TeachingStep> slip_step;
  std::shared_ptr<TeachingStep> lights_step;
  int reset_pipeline_rank = 0;
  int global_brake_index = -1;
  int global_look_index = -1;
  int replay_status = 0;
  int remind_times = 0;
  int recover_frame_count = 0;
  int start_subject = -1;
  int last_remind_state = -1;
  int error_state_index = -1;
  int error_step_index = -1;
  int step_index = -1;
  int subject_index = -1;
  int field_index = -1;
  int last_error_step = -1;
  int midstop_step = -1;
  int last_gear = 1;
  int total_exam_times = 0;
  int user_score = 100;
  int total_score = 100;
  int caution_light_times = 0;
  int lights_action_step = -1;
  bool last_caution_signal = false;
  bool brake_has_signaled = false;
  bool lights_off_triggerd = false;
  bool step_flag_settled = false;
  bool step_prev_speaking = false;
  bool waiting_speak = false;
  bool remind_error = false;
  bool driving_start_checked = false;
  bool safety_belt_checked = false;
  bool has_state_visible = false;
  bool teaching_completed = false;
  bool handbrake_checked = false;
  bool timer_over_reset = false;
  bool state_error_reset = false;
  bool step_error_reset = false;
  bool reminder_speaking = false;
  bool last_engine_on = false;
  bool slip_score_recored = false;
  bool brake_and_parked = false;
  bool unwanted_park = false;
  bool has_stop_scored = false;
  bool timer_started = false;
  bool slip_checking = false;
  bool driving_stopped = false;
  bool replay_step_show = false;
  bool subject_timeover = false;
  bool wait_step_skiping = false;
  bool waiting_handbrake = false;
  bool handbrake_operated = false;
  bool playback_skipped = false;
  bool waiting_car_move = false;
  bool result_top_showing = false;
  bool waiting_begin = false;
  bool waiting_field = false;
  bool steer_checking = false;
  bool waiting_restart = false;
  bool wating_gear_reverse = false;
  bool reset_engine_on = false;
  bool horn_actioned = false;
  bool waiting_success = false;
  bool isUserReportData = false;
  float remind_interval = 1.0f;
  float light_signal_time = 0.0f;
  float last_speak_time = 0.0f;
  float timer_duration = 0.0f;
  float timer_start_time = 0.0f;
  float midway_stop_time = 0.0f;
  float step_start_time = 0.0f;
  float distance_from_step = 0.0f;
  float distance_to_step = 9999.0f;
  float last_stall_time = 0.0f;
  float last_stop_time = 0.0f;
  float last_move_speed = 0.0f;
  float replay_timer = 0.0f;
  float lights_notify_time = 0.0f;
  float gear_on_time = std::numeric_limits<float>::max();
  float brake_detect_dis = 0.0f;
  engine::Vector3 reference_slip_pos;
  engine::Ref<TriggerCheck> exam_end_trigger;
  engine::Ref<TriggerCheck> steps_end_trigger;
  engine::Ref<TriggerCheck> look_end_trigger;
  LightsState lights_state;
  StepRecord start_record;
  StepRecord step_record;
  StepRecord last_record;
  std::shared_ptr<DistanceOption> distance_error_option;
  engine::Wait ZeroSeconds = engine::Wait::Seconds(0.0f);
  engine::Wait HalfSeconds = engine::Wait::Seconds(0.5f);
  std::string error_name;
  std::string gear_remind_speech;
  std::string error_content;
  engine::Ref<engine::SceneObject> last_collide_with;
  School2Data school_data;
  std::shared_ptr<SubjectData> active_subject;
  std::shared_ptr<SubjectField> active_field;
  UserReportData userReportData;
  LookingCond2 curr_look_cond;
  BrakingCond curr_braking_cond;
  std::unique_ptr<DriveEventLogic> driving_logic;
  std::array<std::string, 4> exam_start_speechs;
  std::vector<TextIdPair> system_speeches;

 private:
  // Routines started by name.
  engine::Routine NextStep(engine::Wait wait);
  engine::Routine ExamDelayBegin();
  engine::Routine TeachingBegin();
  engine::Routine ResetToBegin(engine::Wait wait);
  /// The black-fade part of a timer reset (OnTeachingReset's timer case).
  void TimerReset();
  /// Runs the reset mask with its two callbacks; a missing mask runs both at once, black first.
  void RunResetMask(std::function<void()> black, std::function<void()> recover);
  /// Ends a reset fade of this session without its callbacks.
  void StopResetMask();
  /// Puts the cockpit controls back for the next try; the judged rows stay listed.
  static void ResetCockpitKeepingRecord();
  /// Starts the session over after a mistake: the learner's next try, same record and score.
  void RestartAfterMistake();
  /// Places the car at a pose and holds it still.
  void PlaceCar(const engine::Vector3& position, const engine::Quaternion& rotation);
  [[nodiscard]] StepRecord CarPose() const;
  /// The scene's Subject 2 settings (the live record, not the copy); none without scene data.
  [[nodiscard]] const School2Data* SceneSchoolData() const;
  /// Cancels every pending routine and delayed call of the attempt (session end, restart).
  void CancelPending();
  /// Enter-listener bookkeeping on scene triggers: one hook per trigger and role.
  enum class Listener { Scene, LookEnd };
  void HookEnter(TriggerCheck& trigger, Listener role);
  void UnhookEnter(TriggerCheck& trigger, Listener role);
  void UnhookAll();
  struct EnterHook {
    engine::Ref<TriggerCheck> trigger;
    Listener role;
    SubscriptionId id;
  };
  std::vector<EnterHook> enter_hooks_;
  /// Car events hooked once per car, not at every restart.
  engine::Ref<engine::Object> hooked_car_;
  engine::Ref<engine::Object> hooked_drivetrain_;
  int collision_hook_ = 0;
  int controller_hook_ = 0;
  /// The callback of the prompt now sounding, kept until it has run once.
  struct PendingPrompt {
    std::shared_ptr<bool> done;
    std::function<void()> call;
    int idle_frames = 0;
  };
  PendingPrompt pending_prompt_;
  /// A mistake without a step, state or timer reset has sent the car back to the start: from
  /// its prompt until the car stands there nothing is judged (the learner may still be
  /// driving, and the step left current would start the field again under the moving car).
  bool start_reset_pending_ = false;
  /// Runs a prompt callback at most once.
  static std::function<void()> Once(std::shared_ptr<bool> done, std::function<void()> call);
  void LateUpdate() override;
};
