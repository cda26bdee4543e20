/*
 * Ties a loaded road-test scene to the logic that judges the drive. Load events fill a table of
 * triggers keyed by instance id, the teaching file supplies item settings keyed by name, and the
 * type number links the two through the name table. The order matters: the subscriptions must
 * exist before entities load, and the triggers must be registered before the settings are read.
 * Start only arms a restart, which the first update in play mode carries out; later updates run
 * the logic. RuntimeApplication::IsPlaying gates all judging, and an exam clears it while the
 * light exam is open.
 */
#include "subject3/Subject3Runtime.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/framework/GameContext.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/SpeechManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/StateController.h"
#include "app/services/SubjectReportData.h"
#include "hud/MessageNotify.h"
#include "persistence/context/RuntimeApplication.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/scene/PersistentScene.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/GlobalData.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "scene/GroupTrigger.h"
#include "scene/RuntimeEditor.h"
#include "scene/RuntimeResources.h"
#include "subject3/LightGroupPanel.h"
#include "subject3/S3MissionNormal.h"
#include "subject3/S3MissionSwitcher.h"
#include "subject3/Subject3Config.h"
#include "subject3/Subject3RTLogic.h"
#include "subject3/TaskListS3.h"
#include "vehicle/CarCameras.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"

namespace {

// The position in this list is the type number, so reordering or inserting a name renumbers the
// types after it. For example, "靠边停车" is 16 and "道路中线" is 23. The names of the items also serve as
// keys of their settings groups.
constexpr std::array<const char*, Subject3Runtime::kTriggerTypeCount> kTriggerNames = {
    "车辆起步",         "直线行驶",         "加减档",         "超车项目",         "变更车道",
    "会车项目",         "掉头项目",         "路口左转",       "路口右转",         "路口直行",
    "人行横道",         "人行横道关闭语音", "通过公共汽车站", "通过车站关闭语音", "通过学校区域",
    "通过学校关闭语音", "靠边停车",         "终点停车",       "掉头左转开始",     "路口左转开始",
    "路口直行开始",     "路口右转开始",     "红绿灯",         "道路中线",         "道路边线",
    "斑马线触发器",     "道路封口触发器",   "刹车触发器",     "语音触发器",       "看点触发器",
    "车速触发器"};

// Ordinal comparison ignoring the case of ASCII letters (the table's names are otherwise
// compared byte for byte).
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  // The size test has to come first, because std::equal reads as many characters from b as a
  // holds. The casts matter for the Chinese names, whose bytes may be negative as plain char, and
  // std::tolower is undefined for such values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Does nothing when no car is selected yet. Only the position and forward direction of the pose
// are used.
void PlaceCarAt(const engine::Transform& pose) {
  CarStateInfo* info = CarStateInfo::Instance.Get();
  engine::SceneObject* car = info != nullptr ? info->SelectCar.Get() : nullptr;
  if (car == nullptr) return;
  car->GetTransform().SetPositionAndRotation(pose.Position(),
                                             engine::Quaternion::LookRotation(pose.Forward()));
}

}  // namespace

Subject3Runtime::Subject3Runtime() {
  for (std::size_t i = 0; i < m_TriggerName.size(); ++i) m_TriggerName[i] = kTriggerNames[i];
}

// A copy is a fresh component: it shares neither the logic nor the subscriptions.
Subject3Runtime::Subject3Runtime(const Subject3Runtime& other)
    : TeachingRuntime(other),
      m_PracticeUI(other.m_PracticeUI),
      normal(other.normal),
      m_FileConfigList(other.m_FileConfigList),
      m_TriggerName(other.m_TriggerName),
      m_RuntimeTriggers(other.m_RuntimeTriggers),
      taskListS3(other.taskListS3) {}

Subject3Runtime::~Subject3Runtime() = default;

// Returns null for a name without a group, so callers must check. The table is rebuilt by
// LoadItemSettings, and a pointer obtained earlier keeps the old group alive.
std::shared_ptr<RoadEditSubject> Subject3Runtime::GetConfigByName(const std::string& name) const {
  const auto found = m_FileConfigList.find(name);
  return found != m_FileConfigList.end() ? found->second : nullptr;
}

// An id out of range, including the -1 that the type lookups return, gives an empty name.
std::string Subject3Runtime::GetTriggerNameByType(int id) const {
  if (id < 0 || id >= kTriggerTypeCount) return {};
  return m_TriggerName[static_cast<std::size_t>(id)];
}

// Returns the lowest matching index, or -1 for an unknown name.
int Subject3Runtime::GetTriggerTypeByName(const std::string& name) const {
  for (std::size_t i = 0; i < m_TriggerName.size(); ++i) {
    if (EqualsIgnoreCase(m_TriggerName[i], name)) return static_cast<int>(i);
  }
  return -1;
}

// -1 covers both an id that was never registered and an entry whose object can no longer be
// reached.
int Subject3Runtime::GetTriggerTypeByID(int id) const {
  const auto found = m_RuntimeTriggers.find(id);
  if (found == m_RuntimeTriggers.end()) return -1;
  const RuntimeSelectable* selectable = found->second.Get();
  return selectable != nullptr ? selectable->InstanceTag : -1;
}

// The first registration of an id wins; try_emplace leaves an existing entry untouched.
void Subject3Runtime::Register(int id, RuntimeSelectable& selectable) {
  m_RuntimeTriggers.try_emplace(id, engine::Ref<RuntimeSelectable>(&selectable));
}

// The returned handles are kept because OnDestroyed needs them to unsubscribe. The logic is later
// built from the m_PracticeUI and normal taken from the panel here.
void Subject3Runtime::Awaked() {
  Instance = engine::Ref<Subject3Runtime>(this);
  group_loaded_ = RuntimeResources::GroupTriggerLoaded.Add(
      [this](GroupTrigger& trigger) { OnGroupTriggerLoaded(trigger); });
  entity_loaded_ =
      PersistentScene::EntityLoaded.Add([this](RuntimeEntity& entity) { OnEntityLoaded(entity); });
  if (TaskListS3* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<TaskListS3>()) {
    taskListS3 = engine::Ref<TaskListS3>(panel);
    m_PracticeUI = panel->m_PracticeUI;
    normal = panel->normal;
  } else {
    engine::Log::Warning(
        "Subject3Runtime: the checklist panel TaskListS3 could not be shown; items run without it");
  }
}

void Subject3Runtime::OnEntityLoaded(RuntimeEntity& entity) {
  if (!entity.isTrigger()) return;
  // An untagged trigger gets its type from its name prefix: "终点停车" becomes 17. An unknown prefix
  // leaves -1, and the trigger is not registered.
  if (entity.InstanceTag == -1) entity.InstanceTag = GetTriggerTypeByName(entity.NamePrefix());
  // Type 0 is the start. The car is moved there at once, so with several start triggers the last
  // one loaded decides the position.
  if (entity.InstanceTag == 0) {
    StartTrigger = engine::Ref<engine::SceneObject>(&entity.Owner());
    PlaceCarAt(entity.Owner().GetTransform());
  }
  if (entity.InstanceTag != -1) Register(entity.InstanceId, entity);
}

void Subject3Runtime::OnGroupTriggerLoaded(GroupTrigger& trigger) {
  int type = -1;
  if (trigger.usage_tag == GroupTrigger::kRoadCentreLine) type = kCenterLineType;
  if (trigger.usage_tag == GroupTrigger::kRoadEdgeLine) type = kSideLineType;
  // Checking the table first keeps an already registered line from being tagged and added again.
  if (type < 0 || m_RuntimeTriggers.contains(trigger.InstanceId)) return;
  auto* selectable = trigger.Owner().GetComponent<RuntimeSelectable>();
  if (selectable == nullptr) return;
  selectable->InstanceTag = type;
  Register(trigger.InstanceId, *selectable);
}

// Keeps the table in step when a trigger is removed or put back. Entities marked DontSave are
// ignored, and putting back one that is still listed changes nothing.
void Subject3Runtime::NotifyRemoveChanged(RuntimeEntity& entity_item, bool remove) {
  if (entity_item.DontSave || !entity_item.isTrigger()) return;
  const auto found = m_RuntimeTriggers.find(entity_item.InstanceId);
  if (remove) {
    if (found != m_RuntimeTriggers.end()) m_RuntimeTriggers.erase(found);
  } else if (found == m_RuntimeTriggers.end()) {
    Register(entity_item.InstanceId, entity_item);
  }
}

void Subject3Runtime::RemoveGroupTrigger(GroupTrigger& group_trigger, bool remove) {
  // Only removal acts here; with remove false the table stays as it is.
  if (remove) m_RuntimeTriggers.erase(group_trigger.InstanceId);
}

// Three outcomes: a readable file supplies the settings; no path, no regular file or no triggers
// gives defaults; a file that exists but yields no config gives defaults too, but sets
// teaching_unreadable_, which makes Restart refuse the session.
void Subject3Runtime::LoadItemSettings() {
  const std::filesystem::path file = GameContext::TeachFile;
  std::error_code error;
  std::shared_ptr<Subject3Config> config;
  teaching_unreadable_ = false;
  // The error_code overload reports a file system problem as false instead of throwing.
  if (!file.empty() && !m_RuntimeTriggers.empty() && std::filesystem::is_regular_file(file, error)) {
    auto result = RuntimeSaveLoadData::LoadDataFromFile<Subject3Config>(file, Subject3Config::Surrogates());
    if (result.IsError()) {
      engine::Log::Error("Deserialize Teaching Config : error = " + result.ErrorMessage() +
                         ",\ntrace = " + file.string());
    } else if (result.HasValue()) {
      config = std::move(result).Take();
      if (config) config->teach_version = RuntimeSaveLoadData::TeachVersion;
    }
    // A session judged on default settings would pass or fail the learner on rules nobody set.
    teaching_unreadable_ = config == nullptr;
    if (teaching_unreadable_)
      engine::Log::Error("the road-test teaching file cannot be read: " + file.string());
  }
  // An instance is installed in every case, so the loop below and later readers find a config even
  // after a failed load.
  Subject3Config::SetInstance(config ? config : std::make_shared<Subject3Config>());
  m_FileConfigList.clear();
  for (const std::shared_ptr<RoadEditSubject>& subject : Subject3Config::Instance()->Subjects()) {
    // A damaged list may hold empty entries; a repeated name keeps the first group.
    if (subject) m_FileConfigList.try_emplace(subject->m_SubjectName, subject);
  }
}

void Subject3Runtime::OnSceneLoaded() {
  TeachingRuntime::OnSceneLoaded();
  // Must follow the registration of the triggers, since an empty table makes LoadItemSettings skip
  // the file.
  LoadItemSettings();
}

void Subject3Runtime::Start() {
  // The car may not exist yet, in which case RunUpdate tries again each frame until it has a
  // drivetrain.
  if (const CarStateInfo* info = CarStateInfo::Instance.Get()) drivertrain = info->drivetrain;
  if (RuntimeEditor::scene_data) {
    const School3Data& school = RuntimeEditor::scene_data->school3_data;
    CarCameras::SetSteerMode(school.camera_follow, school.follow_speed);
  }
  // The restart waits for the first update in play mode, so the start pose is taken then and not
  // here.
  waiting_restart = true;
}

void Subject3Runtime::RunUpdate() {
  if (!drivertrain.Get()) {
    if (const CarStateInfo* info = CarStateInfo::Instance.Get()) drivertrain = info->drivetrain;
  }
  if (!RuntimeApplication::IsPlaying) return;
  if (waiting_restart) {
    Restart();
    waiting_restart = false;
    // The frame that restarts does not judge. In an exam Restart has also just cleared IsPlaying,
    // so judging waits until it is set again.
    return;
  }
  // The logic is still null if the first restart was refused.
  if (DrivingLogic) DrivingLogic->Run();
}

void Subject3Runtime::Restart() {
  // Refuses before any session state is touched: without triggers nothing can be judged, and with
  // an unreadable file the rules would be the defaults.
  if (m_RuntimeTriggers.empty() || teaching_unreadable_) {
    // An unreadable file is not going to mend itself: its notice stays.
    if (MessageNotify* notice = MessageNotify::Instance.Get())
      notice->Show(kRulesMissingText, teaching_unreadable_, 3.0f);
    engine::Log::Error(teaching_unreadable_
                           ? "Subject3Runtime: the teaching file cannot be read; the session cannot run"
                           : "Subject3Runtime: the scene has no road-test triggers; the session cannot run");
    SetEnabled(false);
    return;
  }
  if (const CarStateInfo* info = CarStateInfo::Instance.Get()) {
    if (const engine::SceneObject* car = info->SelectCar.Get()) {
      // Taken anew on every restart, from wherever the car stands at that moment.
      start_position = car->GetTransform().Position();
      start_rotation = car->GetTransform().Rotation();
    }
  }
  if (SpeechManager* speech = SpeechManager::Instance()) speech->Stop();
  // Built once and reused; later restarts go through its own Restart with the current triggers.
  if (!DrivingLogic) DrivingLogic = std::make_unique<Subject3RTLogic>(m_PracticeUI, normal);
  const RuntimeEditor* host = RuntimeEditor::Instance.Get();
  if (host != nullptr && host->subject_mode == SubjectMode::Exam) {
    // Holds the road part while the light exam runs. If the light panel cannot be shown, nothing
    // here sets the flag back, so RunUpdate keeps returning early.
    RuntimeApplication::IsPlaying = false;
    DrivingLogic->Restart(m_RuntimeTriggers);
    if (TaskListS3* panel = taskListS3.Get()) panel->IsExam(false);
    FlowDataManager::Instance().AddLightTeaching2Dic();
    if (LightGroupPanel* light = UIPanelManager::Instance().ShowActivateAnnularViewUI<LightGroupPanel>()) {
      light->ResetLightGroup(true);
    } else {
      engine::Log::Error(
          "Subject3Runtime: the light-exam panel could not be shown; the road part cannot start");
    }
  } else {
    DrivingLogic->Restart(m_RuntimeTriggers);
  }
  const StateController* state = StateController::Instance();
  // Cleared first so that a restart without user data cannot send the report of an earlier
  // attempt.
  isUserReportData = false;
  if (state != nullptr && state->GetUserData()) {
    userReportData = UserReportData{};
    isUserReportData = true;
    userReportData.begDate = NowSeconds();
  }
}

// Sends nothing unless the last restart found user data. A negative score is raised to 0, so -20
// is reported as 0 while 90 stays 90.
void Subject3Runtime::UploadingUserData(const std::string& err, int user_score) {
  if (!isUserReportData) return;
  userReportData.enDate = NowSeconds();
  userReportData.explain = err;
  userReportData.score = user_score < 0 ? 0 : user_score;
  SubjectReportData::Instance().UploadingUserData(userReportData);
}

// The subscribed lambdas capture this, so they must be removed before the object goes away or the
// next load event would call into a dead one.
void Subject3Runtime::OnDestroyed() {
  RuntimeResources::GroupTriggerLoaded.Remove(group_loaded_);
  PersistentScene::EntityLoaded.Remove(entity_loaded_);
  group_loaded_ = {};
  entity_loaded_ = {};
  CarCameras::SetSteerMode(false, 1.0f);
  // A newer runtime may already have taken over Instance, so it is cleared only while it still
  // points here.
  if (Instance.Get() == this) Instance = {};
}

std::int32_t Subject3Runtime::NowSeconds() {
  return static_cast<std::int32_t>(std::time(nullptr));
}

// These statics outlive a scene, and OnDestroyed does not clear StartTrigger or the tip flag, so
// they need a reset of their own.
void Subject3Runtime::ResetStatics() {
  Instance = {};
  StartTrigger = {};
  Subject3RTLogic::m_TipClosed = false;
}
