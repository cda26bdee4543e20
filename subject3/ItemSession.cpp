/*
 * Gives the road-test items plain static calls for the running session, its logic, its checklists,
 * speech and settings. Calls that start from the session look it up afresh each time and return an
 * empty result when there is none. Those taking a logic or config pointer accept null and do
 * nothing, answer with a default or fall back to the session; those taking a reference leave that
 * check to the caller. Settings lists are read with the index checked first, since their lengths
 * may differ.
 */
#include "subject3/ItemSession.h"

#include "app/framework/GameContext.h"
#include "app/media/SpeechManager.h"
#include "persistence/context/RuntimeContext.h"
#include "subject3/GearSpeedConfig.h"
#include "subject3/NormalConfig.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/S3MissionNormal.h"
#include "subject3/S3MissionSwitcher.h"
#include "subject3/Subject3RTLogic.h"
#include "subject3/Subject3Runtime.h"
#include "subject3/TurnLightConfig.h"

namespace {

Subject3Runtime* Runtime() {
  return Subject3Runtime::Instance.Get();
}

// Leaves out untouched when the index is outside the list, so callers set their default
// beforehand. Copying the element also lets it read a vector of bool, which has no ordinary
// references to its elements.
template <class T>
bool At(const std::vector<T>& list, int index, T& out) {
  if (index < 0 || index >= static_cast<int>(list.size())) return false;
  out = list[static_cast<std::size_t>(index)];
  return true;
}

}  // namespace

Subject3RTLogic* ItemSession::Logic() {
  Subject3Runtime* runtime = Runtime();
  return runtime != nullptr ? runtime->Logic() : nullptr;
}

// The session and the reference it holds can each be missing, so an empty result does not prove
// that no session runs.
engine::Ref<S3MissionSwitcher> ItemSession::Checklist() {
  Subject3Runtime* runtime = Runtime();
  return runtime != nullptr ? runtime->m_PracticeUI : engine::Ref<S3MissionSwitcher>{};
}

engine::Ref<S3MissionNormal> ItemSession::NormalList() {
  Subject3Runtime* runtime = Runtime();
  return runtime != nullptr ? runtime->normal : engine::Ref<S3MissionNormal>{};
}

std::string ItemSession::TypeName(int type) {
  Subject3Runtime* runtime = Runtime();
  return runtime != nullptr ? runtime->GetTriggerNameByType(type) : std::string{};
}

std::shared_ptr<RoadEditSubject> ItemSession::ConfigByName(const std::string& name) {
  Subject3Runtime* runtime = Runtime();
  return runtime != nullptr ? runtime->GetConfigByName(name) : nullptr;
}

bool ItemSession::FindTrafficLightRow(int trigger_id, int& stop_line_id, int& light_id) {
  // The shared pointer keeps the group alive while its rows are searched.
  const std::shared_ptr<RoadEditSubject> group = ConfigByName("红绿灯设置");
  if (!group) return false;
  for (const auto& row : group->m_UnitList) {
    // Empty slots and rows without a stop line id are passed over, and the first match wins; when
    // none fits, both outputs keep their old values.
    if (row && row->m_SubjectID == trigger_id && row->m_ID != 0) {
      stop_line_id = row->m_ID;
      // In this group the marks column holds the id of the light, not a deduction.
      light_id = row->m_DeductMarks;
      return true;
    }
  }
  return false;
}

const NormalConfig* ItemSession::LogicConfig(const Subject3RTLogic* logic) {
  return logic != nullptr ? logic->m_NormalConfig.get() : nullptr;
}

engine::SceneObject* ItemSession::EntityByID(int id) {
  // The lookup is a replaceable hook, so it is tested before the call; until one is set, no entity
  // is found.
  return RuntimeContext::GetEntityByID ? RuntimeContext::GetEntityByID(id, false) : nullptr;
}

// Without a logic the car counts as being in gear 1, here and in CurrentGear, with no distance
// driven and nothing failed.
int ItemSession::LastGear(const Subject3RTLogic* logic) {
  return logic != nullptr ? logic->m_LastGear : 1;
}
int ItemSession::CurrentGear(const Subject3RTLogic* logic) {
  return logic != nullptr ? logic->m_CurGear : 1;
}
float ItemSession::TickDistance(const Subject3RTLogic* logic) {
  return logic != nullptr ? logic->m_TickRunDist : 0.0f;
}
bool ItemSession::Failed(const Subject3RTLogic* logic) {
  return logic != nullptr && logic->IsFailed();
}

void ItemSession::Deduct(Subject3RTLogic& logic, const std::string& text, int marks, bool normal_mission) {
  logic.ProcessWhenFailed(text, marks, normal_mission);
}

void ItemSession::CheckOperateError(Subject3RTLogic& logic, Subject3ActionNormal& item) {
  logic.CheckOperateError(item);
}

void ItemSession::CountNormal(Subject3RTLogic* logic, int kind) {
  if (logic != nullptr) logic->IncreaseNormalState(kind, 1);
}

void ItemSession::SetLastEngineState(Subject3RTLogic* logic, bool running) {
  if (logic != nullptr) logic->m_LastStateEngine = running;
}

void ItemSession::ResetCarState(Subject3RTLogic* logic, bool engine_off) {
  if (logic != nullptr) logic->ResetCarState(engine_off);
}

engine::Vector3 ItemSession::CarPosition(const Subject3RTLogic* logic) {
  return logic != nullptr ? logic->GetCarPosition() : engine::Vector3{};
}

// The session's checklist is used just when there is no logic at all; a logic whose own m_TipText
// is empty returns that empty reference. LogicNormalList follows the same rule.
engine::Ref<S3MissionSwitcher> ItemSession::LogicChecklist(const Subject3RTLogic* logic) {
  return logic != nullptr ? logic->m_TipText : Checklist();
}

engine::Ref<S3MissionNormal> ItemSession::LogicNormalList(const Subject3RTLogic* logic) {
  return logic != nullptr ? logic->m_TipNormal : NormalList();
}

void ItemSession::SetTitle(S3MissionSwitcher& list, const std::string& text, int speech_id) {
  list.SetMissionTitle(text, speech_id);
}
void ItemSession::SetChecklistActive(S3MissionSwitcher& list, bool active) {
  list.SetActive(active);
}
int ItemSession::CurrentRow(const S3MissionSwitcher& list) {
  return list.GetCurMission();
}
int ItemSession::ActiveCount(const S3MissionSwitcher& list) {
  return list.GetActiveCount();
}
void ItemSession::PassCurrent(S3MissionSwitcher& list) {
  list.MissionSuccess();
}
void ItemSession::FailCurrent(S3MissionSwitcher& list) {
  list.MissionFailed();
}
// Addresses a row by number, whereas PassCurrent acts on whichever row the checklist has reached.
void ItemSession::PassRow(S3MissionSwitcher& list, int row, bool ignore) {
  list.MissionSuccess(row, ignore);
}
void ItemSession::FailRow(S3MissionSwitcher& list, int row, bool ignore) {
  list.MissionFailed(row, ignore);
}
// The checklist keeps no manual-end flag of its own: its completion row is reached by
// TipComplete, which every caller that clears the flag also calls.
void ItemSession::ClearManualEnd(S3MissionSwitcher& /*list*/) {}
void ItemSession::SetManualEnd(S3MissionSwitcher& /*list*/) {}
void ItemSession::TipComplete(S3MissionSwitcher& list) {
  list.TipComplete();
}
void ItemSession::InitMission(S3MissionSwitcher& list, S3MissionInfo& info, bool active_tips,
                              const std::string& done) {
  list.InitMission(&info, active_tips, done);
}
void ItemSession::Skip(S3MissionSwitcher& list, int row) {
  list.MissionSkip(row);
}
void ItemSession::IgnoreWait(S3MissionSwitcher& list, int row) {
  list.MissionIgnoreWait(row);
}
void ItemSession::SetErrorInfo(S3MissionSwitcher& list, int row, const std::string& text, int marks) {
  list.SetErrorInfo(row, text, marks);
}
void ItemSession::OpenSound(S3MissionSwitcher& list) {
  list.OpenSound();
}
void ItemSession::Pause(S3MissionSwitcher& list) {
  list.Pause();
}
void ItemSession::Resume(S3MissionSwitcher& list) {
  list.Restart();
}
void ItemSession::InitNormalList(S3MissionNormal& list, NormalConfig& config, int type) {
  list.Init(config, type);
}
// A kind is shown by reporting it as failed on the list; without a list the call does nothing.
void ItemSession::ShowNormal(S3MissionNormal* list, int kind) {
  if (list != nullptr) list->MissionFailed(kind);
}

std::unique_ptr<S3MissionInfo> ItemSession::NewInfo() {
  return std::make_unique<S3MissionInfo>();
}

// All rows of a checklist must be added in order, because the parallel lists are tied together by
// position.
void ItemSession::AddRow(S3MissionInfo& info, const std::string& text, bool active, int marks,
                         const std::string& error, int tip_speech, int error_speech, bool with_error_speech) {
  if (with_error_speech) {
    info.Add(text, active, marks, error, tip_speech, error_speech);
    return;
  }
  // A row without an error speech leaves that list one shorter, as the checklist expects
  // of the indicator-time row.
  info.m_TextList.push_back(text);
  // The five lists grow together here. If row 1 is added this way, the error speech id of row 2
  // lands at index 1 of its list.
  info.m_ActiveList.push_back(active);
  info.m_DeductMarks.push_back(marks);
  info.m_ErrorList.push_back(error);
  info.speechIDC.push_back(tip_speech);
}

// Both outputs are reset first, so a row outside the lists reads as no text and 0 marks rather
// than keeping the caller's old values.
void ItemSession::RowError(const S3MissionInfo& info, int index, std::string& text, int& marks) {
  text.clear();
  marks = 0;
  At(info.m_ErrorList, index, text);
  // At needs a variable of exactly the list's element type, so marks is filled through this one.
  std::int32_t value = 0;
  if (At(info.m_DeductMarks, index, value)) marks = value;
}

// Changes existing entries and never adds any. Text and marks are checked apart, so an index
// present in one list alone still updates that one.
void ItemSession::SetRowError(S3MissionInfo& info, int index, const std::string& text, int marks) {
  if (index >= 0 && index < static_cast<int>(info.m_ErrorList.size()))
    info.m_ErrorList[static_cast<std::size_t>(index)] = text;
  if (index >= 0 && index < static_cast<int>(info.m_DeductMarks.size())) {
    info.m_DeductMarks[static_cast<std::size_t>(index)] = marks;
  }
}

// The row stays owned by the group: the pointer holds good while the group lives and the slot is
// not replaced. An empty slot gives null, just like an index outside the list.
const RoadEditUnitInfo* ItemSession::UnitAt(const RoadEditSubject& subject, int index) {
  if (index < 0 || index >= static_cast<int>(subject.m_UnitList.size())) return nullptr;
  return subject.m_UnitList[static_cast<std::size_t>(index)].get();
}

// Same lookup for callers that change the row in place; the change is seen by everyone sharing the
// group.
RoadEditUnitInfo* ItemSession::MutableUnitAt(RoadEditSubject& subject, int index) {
  if (index < 0 || index >= static_cast<int>(subject.m_UnitList.size())) return nullptr;
  return subject.m_UnitList[static_cast<std::size_t>(index)].get();
}

// Counts empty slots too, so a loop up to this number must still test each row for null.
int ItemSession::UnitCount(const RoadEditSubject& subject) {
  return static_cast<int>(subject.m_UnitList.size());
}

bool ItemSession::ReadItemDistance(const NormalConfig& config, int row, ItemDistance& out) {
  bool dont_wait = false;
  std::uint32_t max_m = 0;
  std::int32_t failed = 0;
  std::int32_t succeed = 0;
  // A row is valid when all four lists reach it. With three lists of 6 entries and one of 5, row 5
  // is refused.
  if (!At(config.m_DontWaitDis, row, dont_wait) || !At(config.m_MaxDistance, row, max_m) ||
      !At(config.m_OverDistTextFailed, row, failed) || !At(config.m_OverDistTextSucceed, row, succeed)) {
    return false;
  }
  // Written after the last check, so a refused row never leaves out half filled.
  out = ItemDistance{dont_wait, static_cast<float>(max_m), failed, succeed};
  return true;
}

std::string ItemSession::StepTitle(const NormalConfig* config, int type) {
  if (config == nullptr) return {};
  // Searching with find keeps the settings unchanged; a type without a title gives an empty text.
  const auto found = config->m_StepsTitle.find(type);
  return found != config->m_StepsTitle.end() ? found->second : std::string{};
}

bool ItemSession::ActiveTips(const NormalConfig* config) {
  // Tips are on unless a config turns them off.
  return config == nullptr || config->m_ActiveTips;
}
const TurnLightConfig* ItemSession::TurnLight(const NormalConfig* config) {
  // Points into the config itself, so it must not be kept longer than the config.
  return config != nullptr ? &config->m_TurnLight : nullptr;
}
float ItemSession::WillStopVelo(const NormalConfig* config) {
  // Without a config the limit falls back to 2.
  return config != nullptr ? static_cast<float>(config->m_WillStopVelo) : 2.0f;
}

// Reads slot 0, first gear, of the gear-speed lists. On false the three outputs are left as they
// were.
bool ItemSession::FirstGearRule(const NormalConfig* config, float& min_kmh, float& max_kmh, float& time_s) {
  if (config == nullptr) return false;
  const GearSpeedConfig& gears = config->m_GearSpeed;
  bool exists = false;
  std::int32_t marks = 0;
  // The rule counts when its row is switched on and costs marks; a row that is on with 0 marks is
  // treated as no rule.
  if (!At(gears.m_IsExistGearSpeed, 0, exists) || !exists || !At(gears.m_GearSpeedMarks, 0, marks) ||
      marks <= 0) {
    return false;
  }
  // Zeroed first because the range lists may be shorter than the two checked above; a missing
  // entry then reads as 0.
  min_kmh = 0.0f;
  max_kmh = 0.0f;
  time_s = 0.0f;
  At(gears.m_MinGearSpeed, 0, min_kmh);
  At(gears.m_MaxGearSpeed, 0, max_kmh);
  At(gears.m_GearSpeedTime, 0, time_s);
  return true;
}

// No config means a minimum time of 0, and the two readers below likewise give 0 marks and an
// empty text.
float ItemSession::MinTime(const TurnLightConfig* config) {
  return config != nullptr ? static_cast<float>(config->m_MinTime) : 0.0f;
}
int ItemSession::MinTimeMarks(const TurnLightConfig* config) {
  return config != nullptr ? config->m_MinTimeErrMarks : 0;
}
std::string ItemSession::MinTimeText(const TurnLightConfig* config) {
  return config != nullptr ? config->m_MinTimeErrText : std::string{};
}
// The rule is off without a config, which fits the 0 marks that RedLightMarks gives in that case.
bool ItemSession::RedLightRuleOn(const NormalConfig* config) {
  return config != nullptr && config->m_IsFrontWheelRedLight;
}
int ItemSession::RedLightMarks(const NormalConfig* config) {
  return config != nullptr ? config->m_RedLightErrMarks : 0;
}

bool ItemSession::Speaking() {
  const SpeechManager* speech = SpeechManager::Instance();
  // Without a speech manager the answer is false, so a caller waiting for silence is not held up.
  return speech != nullptr && speech->isPlaying();
}

void ItemSession::PlayClip(const std::string& text) {
  SpeechManager* speech = SpeechManager::Instance();
  if (speech == nullptr) return;
  // Plays recorded clips alone: a text without one stays silent. The clip is moved into Speak and
  // must not be used here afterwards.
  if (auto clip = GameContext::RecordedClip(text)) speech->Speak(std::move(clip));
}
