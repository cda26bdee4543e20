#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/services/UserReportData.h"
#include "persistence/context/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "scene/TeachingRuntime.h"

class GroupTrigger;
class RuntimeEntity;
class RuntimeSelectable;
class S3MissionNormal;
class S3MissionSwitcher;
class Subject3RTLogic;
class TaskListS3;
struct RoadEditSubject;
namespace engine {
class SceneObject;
}  // namespace engine

/// The road-test session component of "LocalSubject3": types the scene's triggers by the
/// 31-name table, registers them by instance id, reads the item settings of the teaching
/// file by item name, restarts sessions (practice, or an exam opening with the light-use
/// exam) and uploads a completed session's result. Reached by the items, lights, checklist
/// and light-exam panel through Instance. One per scene; main thread only.
class Subject3Runtime : public TeachingRuntime {
 public:
  static constexpr int kTriggerTypeCount = 31;
  static constexpr int kCenterLineType = 23;
  static constexpr int kSideLineType = 24;
  static constexpr const char* kRulesMissingText = "路考规则配置文件丢失！请连系工作人员！";

  /// The live component; none outside a road-test scene.
  static inline engine::Ref<Subject3Runtime> Instance;
  /// The vehicle-start trigger of the scene (the car's start pose); none when missing.
  static inline engine::Ref<engine::SceneObject> StartTrigger;

  Subject3Runtime();
  Subject3Runtime(const Subject3Runtime& other);
  ~Subject3Runtime() override;

  engine::Ref<S3MissionSwitcher> m_PracticeUI;
  engine::Ref<S3MissionNormal> normal;
  /// Item settings keyed by their m_SubjectName; shared with the records singleton.
  std::map<std::string, std::shared_ptr<RoadEditSubject>> m_FileConfigList;
  std::array<std::string, kTriggerTypeCount> m_TriggerName;
  /// Typed triggers by instance id (placed trigger entities and line polylines).
  std::map<int, engine::Ref<RuntimeSelectable>> m_RuntimeTriggers;
  /// Created by the first restart, kept for the life of the scene.
  std::unique_ptr<Subject3RTLogic> DrivingLogic;
  bool isUserReportData = false;
  UserReportData userReportData;
  engine::Ref<TaskListS3> taskListS3;
  /// Set by the start of play; the first played frame restarts.
  bool waiting_restart = false;
  /// The car pose stored at each restart.
  engine::Vector3 start_position;
  engine::Quaternion start_rotation;

  // Exam opening sequence; only runs while waiting_lightgroup is set, which nothing sets.
  int prev_exam_step = 0;
  bool waiting_lightgroup = false;
  bool waiting_speak = false;
  bool last_engine_state = false;
  bool wait_start_error = false;
  bool has_speaked = false;
  bool waiting_report = false;
  float start_engine_time = 0.0f;
  float start_exam_time = 0.0f;
  std::vector<int> system_speeches;

  /// The settings stored under that item name; none when absent.
  [[nodiscard]] std::shared_ptr<RoadEditSubject> GetConfigByName(const std::string& name) const;
  /// The table name of type id; empty outside 0..30.
  [[nodiscard]] std::string GetTriggerNameByType(int id) const;
  /// First table index whose name equals name (ASCII case ignored); -1 when none.
  [[nodiscard]] int GetTriggerTypeByName(const std::string& name) const;
  /// InstanceTag of the registered trigger id; -1 when unregistered or gone.
  [[nodiscard]] int GetTriggerTypeByID(int id) const;
  [[nodiscard]] std::map<std::string, std::shared_ptr<RoadEditSubject>>& GetFileConfigList() {
    return m_FileConfigList;
  }
  [[nodiscard]] std::map<int, engine::Ref<RuntimeSelectable>>& GetRuntimeTriggers() {
    return m_RuntimeTriggers;
  }
  [[nodiscard]] Subject3RTLogic* Logic() const { return DrivingLogic.get(); }

  /// Starts or restarts the session (first played frame, pause menu, result views).
  void Restart();
  /// Uploads the result of a completed session when a user was signed in at restart; a
  /// negative score is sent as 0.
  void UploadingUserData(const std::string& err, int user_score);
  /// Keeps the registry current as trigger entities come and go (unsaved ones ignored).
  void NotifyRemoveChanged(RuntimeEntity& entity_item, bool remove);
  /// Drops a polyline trigger from the registry.
  void RemoveGroupTrigger(GroupTrigger& group_trigger, bool remove);

  /// Types a placed entity built from the scene file (registered when typed).
  void OnEntityLoaded(RuntimeEntity& entity);
  /// Types a line polyline (usage 2 centre line, 3 side line) and registers it.
  void OnGroupTriggerLoaded(GroupTrigger& trigger);

  void Awaked() override;
  void RunUpdate() override;
  void OnDestroyed() override;
  void OnSceneLoaded() override;

  /// Seconds since 1970-01-01 00:00 UTC, whole.
  [[nodiscard]] static std::int32_t NowSeconds();
  /// Forgets the static references (tests).
  static void ResetStatics();

 protected:
  void Start() override;

 private:
  /// Reads the teaching file's road-test records into the settings map.
  void LoadItemSettings();
  /// The teaching file named for the session exists but could not be read.
  bool teaching_unreadable_ = false;
  void Register(int id, RuntimeSelectable& selectable);

  SubscriptionId group_loaded_;
  SubscriptionId entity_loaded_;
};
