#pragma once

#include <string>
#include <vector>

#include "app/framework/NearQueque.h"
#include "persistence/teaching/InputEvent.h"
#include "persistence/teaching/TextIdPair.h"
#include "platform/core/Ref.h"
#include "vehicle/VehicleEnums.h"

class CarStateInfo;
class Drivetrain;
struct GlobalData;
struct SubjectData;
struct TeachingStep;

/// Watches how the learner works the controls, frame by frame, and coaches: a spoken
/// reminder (or, while a voice plays, a 3 s line on the message line) for each operating
/// mistake the school switches on, and in Subject 2 for the operations the armed step
/// announces. Never deducts. Reads the car through CarStateInfo::Instance and the scene's
/// settings through RuntimeEditor::scene_data; a missing entry in any of the school's lists
/// (checks, thresholds, prompts, step events) reads as that check or prompt being off.
/// Times are unscaled seconds, speeds km/h, steering in steering-wheel degrees.
/// Main thread only; a plain object owned by its session.
class DriveEventLogic {
 public:
  /// Subject 3: switches the three throttle-and-clutch checks 7, 8 and 9 on. Process-wide;
  /// cleared by InitForSubject3 (tests clear it through that or directly).
  static inline bool DetectThtrottleClutch = false;

  DriveEventLogic();

  /// Arms for a Subject 2 step (subject is not used); copies the step's check and event lists.
  void InitForSubject2(const SubjectData* subject, const TeachingStep& step);
  /// Arms for a Subject 3 session.
  void InitForSubject3();
  /// One frame of checks. Subject 2: true when a step event that skips the step fired this
  /// frame (the last one wins); Subject 3: always false. Nothing in an exam.
  bool Run();
  /// Silences the detector until it is armed again.
  void Stop() { completed = true; }

  /// Gives the fixed prompt at list position s2Id (Subject 2) or s3Id (Subject 3); score
  /// fills "{0}" as GetFormatText says.
  void SpeakEvent(int s2Id, int s3Id, int score, bool for_time);
  /// Fills a prompt text with score. Only the literal "{0}" is replaced; the text is never
  /// read as a format pattern. Score 0 or less removes every "{0}"; a text without "{0}"
  /// gets the deduction phrase appended unless for_time.
  [[nodiscard]] static std::string GetFormatText(const std::string& text, int score, bool for_speak,
                                                 bool for_time);
  /// Mean of the recorded clutch rises; 1 when there are none.
  [[nodiscard]] float GetAveClutchDiff() const;
  void ResetClutchState();

  // ---- state (see the fields' roles in the checks) ---------------------------------------
  std::vector<bool> step_detect_events;
  std::vector<InputEvent> step_input_events;
  engine::Ref<Drivetrain> drivetrain;
  std::vector<TextIdPair> subject2_speeches;
  std::vector<TextIdPair> subject3_speeches;
  bool isSubject3 = false;
  bool completed = false;

  bool last_engine_state = false;
  bool handbrake_state = false;
  int last_gear_value1 = 0;
  AutoGear last_auto_gear = AutoGear::X;
  float last_clutch_input = -1.0f;
  bool gear_set_empty = false;
  float gear_empty_time = 0.0f;
  bool full_clutch_signal = false;

  NearQueque<float> velo_quque{10};
  float last_velo_value = 0.0f;

  bool steer_started = false;
  float steer_start_time = 0.0f;
  float steer_start_angle = 0.0f;
  int steer_direction = 0;
  float last_steer_angle = 0.0f;
  float average_steer = 0.0f;
  bool steer_reach_max = false;

  bool brake_started = false;
  float brake_start_time = 0.0f;
  float brake_start_velo = 0.0f;
  float last_brake_value = 0.0f;
  float average_brake = 0.0f;
  float brake_speak_time = 0.0f;

  bool detect_state = false;
  bool detect_end = false;
  float detect_end_time = 0.0f;
  bool disengaging = false;
  float max_clutch_pos = 0.0f;
  float last_clutch_pos1 = -100.0f;
  int last_gear_input = 1;
  NearQueque<float> clutch_queue{5};
  NearQueque<float> clutch_diff{5};

  float last_throttle = 100.0f;
  float min_throttle = 999.0f;
  float last_clutch_pos2 = -100.0f;
  float min_clutch_pos = 999.0f;
  int last_gear_value2 = 0;
  int last_active_gear = 1;
  /// The forward gear that was active before the change that set waitingDisengage.
  int shift_from_gear = 1;
  float last_gear_time = -100.0f;
  bool waitingEngage = false;
  float wait_engage_time = 0.0f;
  bool engaging = false;
  bool waitingGear = false;
  float clutch_engage_time = 0.0f;
  bool waitingDisengage = false;
  bool waitingThrottleUp = false;
  float disengage_time = 0.0f;

  /// The stall texts of Subject 3 (also the keys of their recorded clips).
  static constexpr const char* kStallBrakeText = "刹车踩得太急，请注意刹离配合！";
  static constexpr const char* kStallClutchText = "熄火了，离合抬得太快！";

 private:
  /// One frame's view of the car, read once through the facade.
  struct Frame {
    const CarStateInfo* car = nullptr;
    const GlobalData* data = nullptr;
    float now = 0.0f;
    bool engine = false;
    bool manual = false;
  };

  bool RunSubject2(Frame& frame);
  void RunSubject3(Frame& frame);

  void CheckKeepFire(const Frame& frame);
  void CheckSpeed(const Frame& frame);
  void CheckSteer(const Frame& frame, bool& skip_step);
  void CheckBrake(const Frame& frame);
  void CheckClutch(const Frame& frame);
  void CheckBrakeClutch(const Frame& frame);
  void CheckClutchThrottle(const Frame& frame);

  /// Whether mistake check d runs (see the check table of the class comment).
  [[nodiscard]] bool CheckEnabled(const Frame& frame, int d) const;
  /// Threshold p of the scene's settings; false when the list has no such entry.
  [[nodiscard]] static bool Param(const Frame& frame, int p, float& value);
  /// The step event index when it counts (configured, on, with a voice); null otherwise.
  [[nodiscard]] const InputEvent* CountingEvent(int index) const;
  /// Gives step event index; returns its skip flag (false when it does not count).
  bool GiveInputEvent(int index, bool& skip_step, bool sets_result = true);
  /// Speech id of a fixed prompt list's entry; 0 (none) outside the list.
  [[nodiscard]] static int SpeechAt(const std::vector<TextIdPair>& list, int position);
  /// The output rule of every prompt: a busy speaker turns it into a 3 s line; otherwise
  /// the voice id is spoken and nothing is shown. make_text runs only when shown.
  template <class MakeText>
  static void Prompt(int voice_id, MakeText&& make_text);
  void SayStall(const Frame& frame);
  [[nodiscard]] float ClutchPosition() const;
};
