#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/StateOptions.h"
#include "hud/TaskGroupAll.h"
#include "persistence/context/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class DriveEventLogic;
class NormalConfig;
class RuntimeSelectable;
class S3MissionNormal;
class S3MissionSwitcher;
class Subject3ActionNormal;
class TriggerCheck;
struct RoadEditUnitInfo;
namespace engine {
class SceneObject;
}  // namespace engine

/// The judging logic of one road-test session: files the scene's typed triggers, creates
/// the items as the car reaches them, runs the whole-course checks every frame, takes the
/// deductions and ends the session. Created by the session component on its first restart
/// and reused by every later restart. Main thread only.
class Subject3RTLogic {
 public:
  static constexpr int kNormalKinds = 24;
  static constexpr int kStartType = 0;
  static constexpr int kPullOverType = 16;
  static constexpr int kFinalStopType = 17;
  static constexpr const char* kStartMissingText = "起步项目丢失！";
  static constexpr const char* kGearStartText = "带档打火";
  static constexpr int kGearStartMarks = 100;
  static constexpr const char* kCheckNeutralText = "检查是否空挡，再点火";
  /// The look point's camera draws before the screen's.
  static constexpr float kLookCameraDepth = -2.0f;

  /// A candidate item of the random road segments.
  struct RandomSubject {
    int trigger_id = 0;
    int subject_id = 0;
    bool completed = false;
    std::string subject_name;
  };
  using TriggerMap = std::map<int, engine::Ref<RuntimeSelectable>>;

  /// Read by the checklist rows; cleared when a logic is created.
  static inline bool m_TipClosed = false;

  Subject3RTLogic(engine::Ref<S3MissionSwitcher> practiceUI, engine::Ref<S3MissionNormal> normal);
  ~Subject3RTLogic();
  Subject3RTLogic(const Subject3RTLogic&) = delete;
  Subject3RTLogic& operator=(const Subject3RTLogic&) = delete;

  bool m_Complete = false;
  bool m_TimeOver = false;
  int m_CurActIndex = 0;
  int m_DeductMarks = 0;
  int m_LastDeductMarks = 0;
  bool m_IskOnlyKyboard = false;
  /// Gear index: 0 reverse, 1 neutral, 2 first ... 6 fifth.
  int m_CurGear = 1;
  int m_LastGear = 1;
  int m_LastActiveGear = 1;
  bool m_LastStateEngine = false;
  bool m_LastEngineInput = false;
  /// Zero means unset.
  engine::Vector3 m_CompactMidLinePos;
  engine::Vector3 m_CompactSideLinePos;
  engine::Vector3 m_Gear1BeginPos;
  engine::Vector3 m_Gear2BeginPos;
  engine::Vector3 m_LowSpeedBeginPos;
  // Accumulators: metres and seconds.
  float m_LowSpeedDist = 0.0f;
  float m_DistGearAcc = 0.0f;
  float m_TimeGearAcc = 0.0f;
  float m_LowGearDis = 0.0f;
  /// Metres moved this frame (read by the items).
  float m_TickRunDist = 0.0f;
  float m_LeftLightTime = 0.0f;
  float m_LeftLightDist = 0.0f;
  float m_RightLightTime = 0.0f;
  float m_RightLightDist = 0.0f;
  float m_LastLowGearTime = 0.0f;
  float m_ClutchTaxiDist = 0.0f;
  engine::Vector3 m_ClutchTaxiPos;
  float m_ClutchTaxiTime = 0.0f;
  bool m_ClutchReleased = true;
  std::array<int, kNormalKinds> m_NormalState{};
  engine::Ref<S3MissionNormal> m_TipNormal;
  engine::Ref<S3MissionSwitcher> m_TipText;
  std::unique_ptr<NormalConfig> m_NormalConfig;
  /// The current item; owned by m_ActionList.
  Subject3ActionNormal* m_CurAct = nullptr;
  Subject3ActionNormal* m_LastComplete = nullptr;
  std::vector<std::unique_ptr<Subject3ActionNormal>> m_ActionList;
  std::vector<RandomSubject> m_RandomSubjects;
  /// Check-list triggers still to be reached, in registration order.
  TriggerMap m_CheckList;
  TriggerMap m_AssistList;
  std::map<int, engine::Ref<TriggerCheck>> m_GlobalList;
  engine::Ref<TriggerCheck> lookEndTrigger;
  engine::Ref<engine::SceneObject> select_car;
  engine::Ref<engine::SceneObject> god_look_view;
  DataType::StateOptions subject_options;
  std::vector<int> m_RandomIndexs;
  std::vector<int> m_SubjectsRunByRoad;
  int m_RandomRoadIndex = -1;
  int m_RandomSubject = -1;
  std::string last_error_text;
  int user_score_residue = 100;
  int user_score_reference = 100;
  bool fire_error = false;
  bool waiting_random = false;
  bool last_left_light = false;
  bool last_right_light = false;
  bool maxrpm_recorded = false;
  bool maxspeed_recorded = false;
  float left_lightoff_time = 0.0f;
  float right_lightoff_time = 0.0f;
  float random_start_time = 0.0f;
  float last_state_gear = 0.0f;
  float last_gear_timer = 0.0f;
  float total_drive_dis = 0.0f;
  float complete_timer = 0.0f;
  std::unique_ptr<DriveEventLogic> drive_event_logic;
  const RoadEditUnitInfo* look_unit_info = nullptr;
  engine::Vector3 m_LastCarPos;
  bool isVIew = true;

  // Set-up and item sequence.
  /// Sets up a new session from the typed triggers.
  void Restart(const TriggerMap& actList);
  void Clear();
  void InitActionsFromTriggers(const TriggerMap& actList);
  /// Creates, sets up and appends the item of a check-list trigger; none for other types.
  Subject3ActionNormal* AddAction(int trigger_id, bool isRandom);
  void AddCheck(int id, RuntimeSelectable& check);
  void AddAssist(int id, RuntimeSelectable& check);
  void AddGlobal(int id, TriggerCheck& check);
  bool CheckTrigger(int& next_subject);
  void CheckNextStep();
  void StepToSubject(int subject);
  void OnTriggerCheck(TriggerCheck& trigger);
  void ShowAssistLook();
  void OnHideLookingWnd(TriggerCheck* trigger);
  /// The car's position; zero without a car.
  [[nodiscard]] engine::Vector3 GetCarPosition() const;
  /// With engine_off: forgets the engine state and input and switches the engine off.
  void ResetCarState(bool engine_off);

  // Per-frame run and whole-course checks.
  void Run();
  void CheckClutchGear();
  void CheckGearStride();
  void UpdateRunDistance();
  void CheckRPM();
  void CheckNormalState();
  void CheckGearSpeed();
  void CheckMaxSpeed();
  void CheckLowSpeed();
  void CheckTurnLight();
  void CheckCompactMidLine();
  void CheckCompactSideLine();
  void CheckEngineInput();
  /// An engine start with a gear engaged (true, with fire_error) or a counted stall.
  bool CheckStall(bool& fire_error_out);

  // Random road segments.
  /// True while a random road segment is active.
  [[nodiscard]] bool IsRandomRoad() const;
  void CheckRandomRoad();
  /// Chooses the next random item; false when none is left.
  bool GetNextRandom();

  // Scoring and session end.
  void IncreaseNormalState(int id, int increase);
  void SetNormalState(int id, int value);
  void ProcessWhenFailed(const std::string& errorText, int errorMarks, bool isNormalMission);
  /// The exam's deducted marks exceed the fail marks.
  [[nodiscard]] bool IsFailed() const;
  void CheckOperateError(Subject3ActionNormal& action);
  [[nodiscard]] std::vector<std::string> GetNormalErrorList(int& deductMarks);
  [[nodiscard]] std::string GetCombinedError(int& deductMarks, bool include_not_done);
  void FinalOnComplete();
  void FinalOnFailed();
  [[nodiscard]] int GetUserScoreResidue() const { return user_score_residue < 0 ? 0 : user_score_residue; }
  [[nodiscard]] std::vector<TaskGroupAll> GetGroupAll() const;

  /// The current item; none before set-up or after the last.
  [[nodiscard]] Subject3ActionNormal* CurrentAction() const { return m_CurAct; }
  [[nodiscard]] bool IsExam() const;
  [[nodiscard]] bool IsManual() const;
  /// Engine starts with a gear engaged counted in this session.
  [[nodiscard]] int GearStartCount() const { return gear_start_count_; }

 private:
  /// Locks the car at a session end: engine off, no clutch, full brake, controls locked.
  void LockCar();
  void ShowScore() const;
  void UnsubscribeGlobals();

  std::map<int, SubscriptionId> global_handlers_;
  SubscriptionId look_end_handler_;
  int start_trigger_count_ = 0;
  /// Engine starts with a gear engaged in this session (each deducted 100 at once).
  int gear_start_count_ = 0;
};
