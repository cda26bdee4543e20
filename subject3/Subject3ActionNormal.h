#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/StateOptions.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/RoadEditUnitInfo.h"

class NormalConfig;
class RuntimeSelectable;
class S3MissionInfo;
class S3MissionNormal;
class S3MissionSwitcher;
class Subject3ActionTrafficLight;
class Subject3RTLogic;

/// Base of every road-test item judge: a plain object owned by the session's judging logic.
/// One float state per sub-check (9999 passed, -1 failed, anything else open), the item's
/// settings rows, the shared checklist and whole-course list, the distance driven inside the
/// item and its end by completion or by item distance.
class Subject3ActionNormal {
 public:
  static constexpr float OPERATE_SUCCESS = 9999.0f;
  static constexpr float OPERATE_FAILED = -1.0f;
  static constexpr float SPEED_RATE = 3.6f;
  static constexpr float MAX_OPERATE_TIME = 60.0f;

  /// Registry of triggers by instance id (the session's check-list or assist triggers).
  using TriggerMap = std::map<int, engine::Ref<RuntimeSelectable>>;

  /// Takes the judging logic, checklist and whole-course list of the live session
  /// component; all stay none without one.
  Subject3ActionNormal();
  virtual ~Subject3ActionNormal();
  Subject3ActionNormal(const Subject3ActionNormal&) = delete;
  Subject3ActionNormal& operator=(const Subject3ActionNormal&) = delete;

  int STEP_STATE_NUM = 0;
  int STEP_SKIPD_NUM = 0;
  int m_CurGear = 1;
  int m_LastGear = 1;
  int m_TriggerID = 0;
  /// Item type: index into the session's trigger-type table.
  int m_CurStep = 0;
  int m_CurStatus = 0;
  /// Seconds.
  float m_RunTime = 0.0f;
  /// Seconds; 0 = no limit.
  float m_LifeTime = 0.0f;
  bool m_Completed = false;
  bool m_DontWaitDis = false;
  int m_DeductMarks = 0;
  int m_UnitOffset = 0;
  engine::Vector3 m_TriggerPos;
  /// Metres; 0 = none.
  float m_MaxDistance = 0.0f;
  int m_OverDistTextFailed = 0;
  int m_OverDistTextSucceed = 0;
  /// Real time since start-up, seconds.
  float m_StartWaitTime = 0.0f;
  /// Metres.
  float m_RunDistance = 0.0f;
  bool m_IsOverDistance = false;
  bool m_RouteBegin = false;
  bool m_IsRandomAction = false;
  bool m_NeedWaitSpeak = false;
  DataType::StateOptions m_IgnoreOptions;
  engine::Ref<S3MissionSwitcher> m_TipText;
  engine::Ref<S3MissionNormal> m_TipNormal;
  /// Rows given to the checklist; owned.
  std::unique_ptr<S3MissionInfo> mission_info;
  std::vector<float> m_CurState;
  /// The item's settings group; none without settings.
  std::shared_ptr<RoadEditSubject> m_FileData;
  /// The session's whole-course settings; not owned.
  NormalConfig* m_NormalConfig = nullptr;
  /// Bound red-light judge; owned, none without a "红绿灯设置" row for the trigger.
  std::unique_ptr<Subject3ActionTrafficLight> m_TrafficLight;
  /// The session's judging logic; not owned, outlives the item.
  Subject3RTLogic* m_RuntimeLogic = nullptr;
  /// The item's own registries until SetCheckList points them at the session's.
  const TriggerMap* m_CheckList = &own_check_list_;
  const TriggerMap* m_AssistList = &own_assist_list_;
  /// Seconds counted while the item waits to end.
  float complete_timer = 0.0f;

  // Overridable steps, in slot order.
  [[nodiscard]] virtual bool NeedBrake();
  /// Whether a stall now counts: the engine is not running (false without a car).
  [[nodiscard]] virtual bool CheckFlameout();
  [[nodiscard]] virtual bool IgnoreCheckClutch();
  virtual void ResetAct();
  virtual void SetFileData(std::shared_ptr<RoadEditSubject> data);
  /// Stores the whole-course settings, re-initialises the whole-course list and reads the
  /// item distance row of the item type.
  virtual void SetNormalFileData(NormalConfig* data);
  /// Shows the title (speech id `id`) and binds the trigger's traffic light.
  virtual void SetMissionTitle(const std::string& name, int id, bool check_brake, bool ignore_mission);
  virtual void SetActStep(int step);
  virtual void SetTriggerID(int trigger);
  /// Sub-check index decided (outside the states: true; without a checklist: false). With
  /// isTouchMission and index the current checklist row, the row is marked first.
  [[nodiscard]] virtual bool IsOperateCompleted(int index, bool isTouchMission);
  virtual void Run();
  virtual void CheckSubjectDistance();
  virtual void DoOverDistance();
  /// Error texts "{text}  -{marks}" of the sub-checks not passed (only failed ones with
  /// only_failed); sets m_DeductMarks to their total.
  [[nodiscard]] virtual std::vector<std::string> GetErrorList(bool only_failed);
  virtual void Stop();

  void SetIsRandom(bool value) { m_IsRandomAction = value; }
  /// Points the item at the session's registries (which must outlive the item).
  void SetCheckList(const TriggerMap& list, const TriggerMap& assistList);
  void SetIgnoreOptions(const DataType::StateOptions& options) { m_IgnoreOptions = options; }
  [[nodiscard]] int GetActStep() const { return m_CurStep; }
  /// Trigger-type name of the item type.
  [[nodiscard]] std::string GetName() const;
  [[nodiscard]] int GetDeductMarks() const { return m_DeductMarks; }
  [[nodiscard]] bool GetComplete() const { return m_Completed; }
  [[nodiscard]] bool NeedWaiting() const { return m_IgnoreOptions.option1 || !m_DontWaitDis; }
  void IgnoreAllMissions();
  /// Early end once every active sub-check is decided; true when it ended the item.
  bool CheckComplete();
  bool CheckOverDistance();
  void OnTimeOver();
  [[nodiscard]] bool InLightRedTime() const;

 protected:
  /// Sets the number of sub-checks and zeroes their states.
  void SetStateCount(int count);
  /// State of sub-check index; 0 outside the array.
  [[nodiscard]] float State(int index) const;
  void SetState(int index, float value);
  [[nodiscard]] static bool Decided(float state) {
    return state == OPERATE_SUCCESS || state == OPERATE_FAILED;
  }
  /// The settings row of sub-check row index; none outside the rows or without settings.
  [[nodiscard]] const RoadEditUnitInfo* Row(int index) const;
  /// Closes sub-check index at the end of an item: a passed state is marked passed on the
  /// checklist when current; any other becomes failed (marked when current).
  void CloseState(int index);
  /// Where the learner's car is; the origin without a car.
  [[nodiscard]] engine::Vector3 CarPosition() const;

 private:
  TriggerMap own_check_list_;
  TriggerMap own_assist_list_;
};
