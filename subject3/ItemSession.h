#pragma once

#include <string>

#include "subject3/Subject3ActionNormal.h"

class TurnLightConfig;
namespace engine {
class SceneObject;
}

/// What the item judges use of the live session, its checklist, whole-course list and
/// settings, in one place: each call is safe without a session (reads none, 0 or false;
/// writes nothing). Items stay plain objects that tests build without a scene.
class ItemSession {
 public:
  struct ItemDistance {
    bool dont_wait = false;
    float max_distance_m = 0.0f;
    int text_failed = 0;
    int text_succeed = 0;
  };

  // Session component and judging logic.
  [[nodiscard]] static Subject3RTLogic* Logic();
  [[nodiscard]] static engine::Ref<S3MissionSwitcher> Checklist();
  [[nodiscard]] static engine::Ref<S3MissionNormal> NormalList();
  [[nodiscard]] static std::string TypeName(int type);
  [[nodiscard]] static std::shared_ptr<RoadEditSubject> ConfigByName(const std::string& name);
  /// First "红绿灯设置" row keyed by trigger_id with a non-zero stop-line id.
  [[nodiscard]] static bool FindTrafficLightRow(int trigger_id, int& stop_line_id, int& light_id);

  [[nodiscard]] static const NormalConfig* LogicConfig(const Subject3RTLogic* logic);
  /// The scene object of a placed entity id; none when unknown.
  [[nodiscard]] static engine::SceneObject* EntityByID(int id);
  [[nodiscard]] static int LastGear(const Subject3RTLogic* logic);
  [[nodiscard]] static int CurrentGear(const Subject3RTLogic* logic);
  [[nodiscard]] static float TickDistance(const Subject3RTLogic* logic);
  [[nodiscard]] static bool Failed(const Subject3RTLogic* logic);
  static void Deduct(Subject3RTLogic& logic, const std::string& text, int marks, bool normal_mission);
  static void CheckOperateError(Subject3RTLogic& logic, Subject3ActionNormal& item);
  static void CountNormal(Subject3RTLogic* logic, int kind);
  static void SetLastEngineState(Subject3RTLogic* logic, bool running);
  static void ResetCarState(Subject3RTLogic* logic, bool engine_off);
  [[nodiscard]] static engine::Vector3 CarPosition(const Subject3RTLogic* logic);
  [[nodiscard]] static engine::Ref<S3MissionSwitcher> LogicChecklist(const Subject3RTLogic* logic);
  [[nodiscard]] static engine::Ref<S3MissionNormal> LogicNormalList(const Subject3RTLogic* logic);

  // Checklist.
  static void SetTitle(S3MissionSwitcher& list, const std::string& text, int speech_id);
  static void SetChecklistActive(S3MissionSwitcher& list, bool active);
  [[nodiscard]] static int CurrentRow(const S3MissionSwitcher& list);
  [[nodiscard]] static int ActiveCount(const S3MissionSwitcher& list);
  static void PassCurrent(S3MissionSwitcher& list);
  static void FailCurrent(S3MissionSwitcher& list);
  static void PassRow(S3MissionSwitcher& list, int row, bool ignore_step_next);
  static void FailRow(S3MissionSwitcher& list, int row, bool ignore_step_next);
  static void ClearManualEnd(S3MissionSwitcher& list);
  static void SetManualEnd(S3MissionSwitcher& list);
  static void TipComplete(S3MissionSwitcher& list);
  static void InitMission(S3MissionSwitcher& list, S3MissionInfo& info, bool active_tips,
                          const std::string& done);
  static void Skip(S3MissionSwitcher& list, int row);
  static void IgnoreWait(S3MissionSwitcher& list, int row);
  static void SetErrorInfo(S3MissionSwitcher& list, int row, const std::string& text, int marks);
  static void OpenSound(S3MissionSwitcher& list);
  static void Pause(S3MissionSwitcher& list);
  static void Resume(S3MissionSwitcher& list);
  static void InitNormalList(S3MissionNormal& list, NormalConfig& config, int type);
  static void ShowNormal(S3MissionNormal* list, int kind);

  // Rows and settings.
  [[nodiscard]] static std::unique_ptr<S3MissionInfo> NewInfo();
  static void AddRow(S3MissionInfo& info, const std::string& text, bool active, int marks,
                     const std::string& error, int tip_speech, int error_speech,
                     bool with_error_speech = true);
  /// Row index's error text and marks; empty and 0 for a missing row.
  static void RowError(const S3MissionInfo& info, int index, std::string& text, int& marks);
  static void SetRowError(S3MissionInfo& info, int index, const std::string& text, int marks);
  [[nodiscard]] static const RoadEditUnitInfo* UnitAt(const RoadEditSubject& subject, int index);
  [[nodiscard]] static RoadEditUnitInfo* MutableUnitAt(RoadEditSubject& subject, int index);
  [[nodiscard]] static int UnitCount(const RoadEditSubject& subject);
  [[nodiscard]] static bool ReadItemDistance(const NormalConfig& config, int row, ItemDistance& out);
  [[nodiscard]] static std::string StepTitle(const NormalConfig* config, int type);
  [[nodiscard]] static bool ActiveTips(const NormalConfig* config);
  [[nodiscard]] static const TurnLightConfig* TurnLight(const NormalConfig* config);
  [[nodiscard]] static float WillStopVelo(const NormalConfig* config);
  /// First-gear speed rule of the settings: exists with marks above 0.
  [[nodiscard]] static bool FirstGearRule(const NormalConfig* config, float& min_kmh, float& max_kmh,
                                          float& time_s);
  [[nodiscard]] static float MinTime(const TurnLightConfig* config);
  [[nodiscard]] static int MinTimeMarks(const TurnLightConfig* config);
  [[nodiscard]] static std::string MinTimeText(const TurnLightConfig* config);
  [[nodiscard]] static bool RedLightRuleOn(const NormalConfig* config);
  [[nodiscard]] static int RedLightMarks(const NormalConfig* config);

  // Speech.
  [[nodiscard]] static bool Speaking();
  /// Plays the recorded clip kept for exactly this text; nothing without one.
  static void PlayClip(const std::string& text);
};
