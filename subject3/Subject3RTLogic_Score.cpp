/*
 * Turns faults into marks, along two paths. During the drive ProcessWhenFailed lowers the
 * displayed score at once; at the end GetCombinedError builds the full list from the fault
 * counters, the items not done and the errors of the items. That second total replaces the running
 * one, and FinalOnComplete recomputes the score from the reference instead of deducting further.
 * FinalOnFailed closes the drive without building a result.
 */
#include <algorithm>
#include <string>

#include "app/framework/GameContext.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/SpeechManager.h"
#include "hud/ActualCombatPanel.h"
#include "hud/SettlementPanel.h"
#include "persistence/entities/RuntimeSelectable.h"
#include "scene/DriveEventLogic.h"
#include "subject3/NormalConfig.h"
#include "subject3/Subject3ActionNormal.h"
#include "subject3/Subject3RTLogic.h"
#include "subject3/Subject3Runtime.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/InputMapping.h"

namespace {

// The marks are per occurrence: a count of 2 at 5 marks prints -10.
std::string Counted(const std::string& text, int count, int marks) {
  return text + " " + std::to_string(count) + "次：-" + std::to_string(count * marks);
}

std::string CountedColon(const std::string& text, int count, int marks) {
  return text + "：" + std::to_string(count) + "次：-" + std::to_string(count * marks);
}

std::string Once(const std::string& text, int marks) {
  return text + "：-" + std::to_string(marks);
}

// The pointer refers into the list itself, so it is valid only while the list is unchanged. A bad
// index gives null.
template <class T>
const T* Slot(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)]
                                                             : nullptr;
}

}  // namespace

// Only counts; marks are applied when the list is built. Ids outside 0 to kNormalKinds - 1 are
// ignored.
void Subject3RTLogic::IncreaseNormalState(int id, int increase) {
  if (id >= 0 && id < kNormalKinds) m_NormalState[static_cast<std::size_t>(id)] += increase;
}

void Subject3RTLogic::SetNormalState(int id, int value) {
  if (id >= 0 && id < kNormalKinds) m_NormalState[static_cast<std::size_t>(id)] = value;
}

// Deducts at once from the displayed score, which stops at 0: 5 left minus 10 gives 0.
// isNormalMission is true for deductions that must not be credited to the current item.
void Subject3RTLogic::ProcessWhenFailed(const std::string& errorText, int errorMarks, bool isNormalMission) {
  user_score_residue = std::max(user_score_residue - errorMarks, 0);
  ShowScore();
  // Kept in both modes: the item's end deducts only what its rows have not already taken.
  if (!isNormalMission && errorMarks > 0) m_LastDeductMarks += errorMarks;
  // Only the exam adds to m_DeductMarks here, so running deductions in practice do not make
  // IsFailed true. The exam also returns before any speech.
  if (IsExam()) {
    if (errorMarks > 0) m_DeductMarks += errorMarks;
    return;
  }
  if (errorText.empty()) return;
  SpeechManager* speech = SpeechManager::Instance();
  if (speech == nullptr) return;
  if (auto clip = GameContext::RecordedClip(errorText)) speech->Speak(std::move(clip));
}

// Marks equal to the limit still pass: with a limit of 10, 10 passes and 11 fails.
bool Subject3RTLogic::IsFailed() const {
  return m_DeductMarks > m_NormalConfig->m_FailedMarks;
}

// Deducts what an item still owes when it ends. GetErrorList is called first for its effect on the
// item's m_DeductMarks, which is read next. If the item costs 100 and 40 were taken during the
// run, 60 are owed; if nothing is owed, nothing happens.
void Subject3RTLogic::CheckOperateError(Subject3ActionNormal& action) {
  (void)action.GetErrorList(false);
  const int owed = action.m_DeductMarks - m_LastDeductMarks;
  if (owed > 0) ProcessWhenFailed(IsExam() ? action.GetName() + "未完成" : std::string(), owed, true);
}

// Builds one text line per fault kind and returns the sum of marks through deductMarks. Kinds 3, 5
// and 6 are derived here from the distances and times gathered during the drive; the other counts
// are used as they stand, so calling it again does not add to them.
std::vector<std::string> Subject3RTLogic::GetNormalErrorList(int& deductMarks) {
  deductMarks = 0;
  std::vector<std::string> lines;
  const NormalConfig& c = *m_NormalConfig;
  const GearSpeedConfig& g = c.m_GearSpeed;
  const TurnLightConfig& t = c.m_TurnLight;
  const bool manual = !InputMapping::autoClutch;
  m_NormalState[3] = m_LowSpeedDist > static_cast<float>(c.m_MinSpeedDist) ? 1 : 0;
  if (manual) {
    // Kinds 5 and 6 are shortfalls, known only when the list is built: too little time or distance
    // in the required gear. They do not apply with the automatic clutch.
    if (c.m_LimitDisGear > 0 && c.m_DisGearMarks > 0 && m_DistGearAcc < static_cast<float>(c.m_LimitGearDist))
      m_NormalState[6] = 1;
    if (c.m_LimitTimeGear > 0 && c.m_TimeGearMarks > 0 &&
        m_TimeGearAcc < static_cast<float>(c.m_LimitGearTime))
      m_NormalState[5] = 1;
  }
  // Text and marks are added together, so the total cannot drift from the listed lines.
  const auto add = [&](std::string line, int marks) {
    lines.push_back(std::move(line));
    deductMarks += marks;
  };
  for (int kind = 0; kind < kNormalKinds; ++kind) {
    const int n = m_NormalState[static_cast<std::size_t>(kind)];
    if (n <= 0) continue;
    switch (kind) {
      case 0:
        if (c.m_StartingFlameOutMarks > 0)
          add(Counted(c.m_StartingFlameOutErrText, n, c.m_StartingFlameOutMarks),
              n * c.m_StartingFlameOutMarks);
        break;
      case 1:
        if (c.m_FlameOutMarks > 0)
          add(Counted(c.m_FlameOutErrText, n, c.m_FlameOutMarks), n * c.m_FlameOutMarks);
        break;
      case 2:
        if (c.m_MaxRpmErrMarks > 0)
          add(Counted(c.m_MaxRpmErrText, n, c.m_MaxRpmErrMarks), n * c.m_MaxRpmErrMarks);
        break;
      case 3:
        // Charged once, because the count was reduced to 0 or 1 above.
        if (c.m_MinSpeedErrMarks > 0)
          add("车速低于" + std::to_string(c.m_MinSpeed) + "迈 行驶超过" + std::to_string(c.m_MinSpeedDist) +
                  "米：-" + std::to_string(c.m_MinSpeedErrMarks),
              c.m_MinSpeedErrMarks);
        break;
      case 4:
        add("全程限速" + std::to_string(c.m_MaxSpeed) + " 超速" + std::to_string(n) + "次：-" +
                std::to_string(n * c.m_MaxSpeedErrMarks),
            n * c.m_MaxSpeedErrMarks);
        break;
      case 5:
        if (manual && c.m_TimeGearMarks >= 1)
          add(Once(c.m_TimeGearText, c.m_TimeGearMarks), c.m_TimeGearMarks);
        break;
      case 6:
        if (manual && c.m_DisGearMarks >= 1) add(Once(c.m_DisGearText, c.m_DisGearMarks), c.m_DisGearMarks);
        break;
      case 7:
        if (manual && c.m_LimitLowGear > 0)
          add(Counted(c.m_DisLowGearText, n, c.m_DisLowGearMarks), n * c.m_DisLowGearMarks);
        break;
      case 8:
        if (manual && c.m_StrideGearMark > 0)
          add("越级加减档：-" + std::to_string(n * c.m_StrideGearMark), n * c.m_StrideGearMark);
        break;
      case 9:
        if (t.m_MaxTimeErrMarks > 0)
          add(Counted(t.m_MaxTimeErrText, n, t.m_MaxTimeErrMarks), n * t.m_MaxTimeErrMarks);
        break;
      case 10:
        if (t.m_MaxDistErrMarks > 0)
          add(Counted(t.m_MaxDistErrText, n, t.m_MaxDistErrMarks), n * t.m_MaxDistErrMarks);
        break;
      case 11:
        add(Counted(c.m_RedLightErrText, n, c.m_RedLightErrMarks), n * c.m_RedLightErrMarks);
        break;
      case 12:
        if (c.m_MidLineMarks > 0) add(Counted(c.m_MidLineErrText, n, c.m_MidLineMarks), n * c.m_MidLineMarks);
        break;
      case 13:
        // Charged once, however many contacts were counted.
        if (c.m_SideLineMarks > 0) add(Once(c.m_SideLineErrText, c.m_SideLineMarks), c.m_SideLineMarks);
        break;
      case 14:
        if (c.m_RouteErrorMarks > 0)
          add(CountedColon(c.m_RouteErrText, n, c.m_RouteErrorMarks), n * c.m_RouteErrorMarks);
        break;
      case 15:
        if (g.m_ResetClutchMarks > 0)
          add(CountedColon(g.m_ResetClutchErrText, n, g.m_ResetClutchMarks), n * g.m_ResetClutchMarks);
        break;
      case 16:
        if (g.m_NullClutchGearMarks > 0)
          add(CountedColon(g.m_NullClutchGearErrText, n, g.m_NullClutchGearMarks),
              n * g.m_NullClutchGearMarks);
        break;
      case 17:
        if (g.m_ClutchMaxTimeMarks > 0)
          add(CountedColon(g.m_ClutchMaxTimeErrText, n, g.m_ClutchMaxTimeMarks), n * g.m_ClutchMaxTimeMarks);
        break;
      case 18:
        if (g.m_ClutchMaxDistMarks > 0)
          add(CountedColon(g.m_ClutchMaxDistErrText, n, g.m_ClutchMaxDistMarks), n * g.m_ClutchMaxDistMarks);
        break;
      default: {
        // Kinds from 19 up are the gear speed faults: index 4, third gear, was stored as kind 21
        // and gives slot 2.
        const int slot = kind - 19;
        const bool exists = slot < static_cast<int>(g.m_IsExistGearSpeed.size()) &&
                            g.m_IsExistGearSpeed[static_cast<std::size_t>(slot)];
        const int* marks = Slot(g.m_GearSpeedMarks, slot);
        const std::string* text = Slot(g.m_GearSpeedErrText, slot);
        if (exists) {
          // A gear without a marks entry is still listed, at 0 marks. The fault is charged once,
          // whatever its count.
          const int m = marks != nullptr ? *marks : 0;
          add(Once(text != nullptr ? *text : std::string(), m), m);
        }
        break;
      }
    }
  }
  // An engine start with a gear engaged was deducted at once; it stays in the result.
  if (gear_start_count_ > 0) {
    add(Once(std::string(kGearStartText) + " " + std::to_string(gear_start_count_) + "次",
             gear_start_count_ * kGearStartMarks),
        gear_start_count_ * kGearStartMarks);
  }
  return lines;
}

// Joins the whole-drive faults, optionally the items not done, and the errors of each item into
// one text.
std::string Subject3RTLogic::GetCombinedError(int& deductMarks, bool include_not_done) {
  deductMarks = 0;
  std::string text;
  int normal_marks = 0;
  for (const std::string& line : GetNormalErrorList(normal_marks)) text += line + "\n";
  deductMarks += normal_marks;
  if (include_not_done) {
    const Subject3Runtime* session = Subject3Runtime::Instance.Get();
    // An entry still in m_CheckList is treated as not done and costs 100 marks, even when its
    // object is gone and no name can be found.
    for (const auto& [id, ref] : m_CheckList) {
      const RuntimeSelectable* selectable = ref.Get();
      const int type = selectable != nullptr ? selectable->InstanceTag : -1;
      const std::string name = session != nullptr ? session->GetTriggerNameByType(type) : std::string();
      deductMarks += 100;
      text += name + ":  未进行  -100 \n";
    }
  }
  for (const auto& item : m_ActionList) {
    // The error list is fetched before the marks are read, the same order as in CheckOperateError.
    // The marks are added before the empty test, so they count even without a line to show.
    const std::vector<std::string> errors = item->GetErrorList(false);
    deductMarks += item->m_DeductMarks;
    if (errors.empty()) continue;
    text += item->GetName() + ":\n";
    for (std::size_t i = 0; i < errors.size(); ++i) {
      text += "      " + std::to_string(i + 1) + ". " + errors[i] + " \n";
    }
  }
  // Overwrites the running sum, so IsFailed afterwards judges the complete result.
  m_DeductMarks = deductMarks;
  return text;
}

void Subject3RTLogic::LockCar() {
  if (CarStateInfo* info = CarStateInfo::Instance.Get()) {
    if (info->SelectCar.Get() != nullptr) info->StateCarOtherInput();
  }
}

// Ends the drive with a result. Setting m_Complete makes later frames skip the item handling.
void Subject3RTLogic::FinalOnComplete() {
  m_Complete = true;
  ResetCarState(true);
  // Run can call this on several frames; clearing the flag limits the panel and the upload to the
  // first one.
  if (isVIew) {
    isVIew = false;
    SettlementPanel* result = UIPanelManager::Instance().ShowActivateAnnularViewUI<SettlementPanel>();
    int deducted = 0;
    // The score comes from the full reference, so marks already deducted during the drive are not
    // taken twice: 100 minus 30 shows 70, whatever was displayed before.
    const std::string text = GetCombinedError(deducted, true);
    // Items not done cost 100 each: the deductions can pass the full score, the score not 0.
    user_score_residue = std::max(user_score_reference - deducted, 0);
    ShowScore();
    if (result != nullptr) result->SetSettlemenGroup(text);
    if (Subject3Runtime* session = Subject3Runtime::Instance.Get())
      session->UploadingUserData(text, user_score_residue);
  }
  // The drive event logic is run only outside the exam, so it is stopped only there.
  if (!IsExam()) drive_event_logic->Stop();
  LockCar();
}

// Ends the drive as FinalOnComplete does, but shows no result panel and uploads nothing.
void Subject3RTLogic::FinalOnFailed() {
  m_Complete = true;
  ResetCarState(true);
  if (!IsExam()) drive_event_logic->Stop();
  LockCar();
}

// Lists the items in the order of m_ActionList, each with true when its error list is empty.
std::vector<TaskGroupAll> Subject3RTLogic::GetGroupAll() const {
  std::vector<TaskGroupAll> groups;
  groups.reserve(m_ActionList.size());
  for (const auto& item : m_ActionList)
    groups.push_back({item->GetName(), item->GetErrorList(false).empty()});
  return groups;
}
