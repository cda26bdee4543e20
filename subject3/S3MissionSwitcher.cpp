/*
 * Runs the checklist of one item: InitMission lays out its rows and adds a completion row at the
 * end, and Run works on the current row each frame. Results reported from outside mark a row and
 * move curMission to the next open one. When no item row is open, curMission reaches the
 * completion row at m_MissinoNum, and JudgeCompletion passes or fails it from the marks of the
 * rows before it. lastTouched keeps later searches from falling back behind rows that were left
 * without waiting.
 */
#include "subject3/S3MissionSwitcher.h"

#include <algorithm>

#include "app/media/SpeechManager.h"
#include "hud/ScrollMessage.h"
#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "scene/RuntimeEditor.h"

namespace {

constexpr float kTallRow = 30.0f;
constexpr float kTallRowGap = 13.0f;

bool IsExamSession() {
  const RuntimeEditor* editor = RuntimeEditor::Instance.Get();
  return editor != nullptr && editor->subject_mode == SubjectMode::Exam;
}

bool SchoolShowsExamTips() {
  return RuntimeEditor::scene_data != nullptr && RuntimeEditor::scene_data->school3_data.exam_show_tip;
}

// Used for the prompt ids, whose list is not part of the length check in InitMission; a missing id
// becomes 0, which speaks nothing.
template <class T>
T At(const std::vector<T>& list, std::size_t index, T fallback) {
  return index < list.size() ? list[index] : fallback;
}

}  // namespace

void S3MissionSwitcher::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_MissionTitle);
  for (auto& row : m_MissionList) map.Remap(row);
}

void S3MissionSwitcher::Awake() {
  m_IsHaveSound = true;
  curMission = -1;
  // Taken before InitMission moves any row, so each new layout starts from the same place.
  if (const S3MissionComp* first = Row(0)) m_BeginPos = first->GetTransform().LocalPosition();
}

void S3MissionSwitcher::OnEnable() {
  // The exam rule applies to the first enabling alone. Later calls to SetActive can show the
  // checklist again.
  if (first_enable_done_) return;
  first_enable_done_ = true;
  if (HiddenInExam()) Owner().SetActive(false);
}

bool S3MissionSwitcher::HiddenInExam() {
  return IsExamSession() && !SchoolShowsExamTips();
}

S3MissionComp* S3MissionSwitcher::Row(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_MissionList.size()) return nullptr;
  return m_MissionList[static_cast<std::size_t>(index)].Get();
}

void S3MissionSwitcher::InitMission(S3MissionInfo* mission, bool activeTips,
                                    const std::string& completeText) {
  // In an exam without tips the checklist still judges, unseen.
  if (!HiddenInExam()) SetActive(true);
  curMission = -1;
  m_IsHaveSound = true;
  for (const auto& handle : m_MissionList) {
    if (S3MissionComp* row = handle.Get()) {
      row->Init();
      row->SetTipsActive(activeTips);
    }
  }
  // The rows are already reset here, so a null mission leaves an empty checklist.
  if (mission == nullptr) return;

  // The completion row is appended to the caller's own lists. Passing the same object again
  // without clearing it would add a second one.
  mission->m_TextList.push_back(completeText);
  mission->m_ActiveList.push_back(true);
  mission->m_ErrorList.emplace_back();
  mission->m_DeductMarks.push_back(0);
  mission->speechIDC.push_back(0);

  const std::size_t rows = mission->m_TextList.size();
  // Mismatched lists or too few row objects end the setup with an error in the log, before any row
  // is put in use.
  if (mission->m_ActiveList.size() != rows || mission->m_ErrorList.size() != rows ||
      mission->m_DeductMarks.size() != rows) {
    std::string line = "S3MissionSwitcher 长度不匹配";
    for (const std::string& text : mission->m_TextList) line += "  " + text;
    line += " textList = " + std::to_string(rows) +
            ", activeList = " + std::to_string(mission->m_ActiveList.size()) +
            ", marksList = " + std::to_string(mission->m_DeductMarks.size()) +
            ", errorList = " + std::to_string(mission->m_ErrorList.size());
    engine::Log::Error(line);
    return;
  }
  if (m_MissionList.size() < rows) {
    engine::Log::Error("S3MissionSwitcher 提示文本索引越界 curNum = " + std::to_string(rows) +
                       ", maxNum = " + std::to_string(m_MissionList.size()));
    return;
  }

  int active_count = 0;
  for (std::size_t j = 0; j < rows; ++j) {
    if (!mission->m_ActiveList[j]) continue;
    // The first active row becomes current. With flags {false, true, true} plus the completion
    // row, curMission is 1 and m_MissinoNum is 3.
    if (curMission < 0) curMission = static_cast<int>(j);
    ++active_count;
  }
  m_MissinoNum = static_cast<int>(rows) - 1;

  float y = m_BeginPos.y;
  float previous_height = 0.0f;
  for (std::size_t j = 0; j < rows; ++j) {
    S3MissionComp* row = Row(static_cast<int>(j));
    if (row == nullptr) continue;
    const bool active = mission->m_ActiveList[j];
    row->SetActive(active);
    row->SetMissionText(mission->m_TextList[j], At(mission->speechIDC, j, 0));
    row->SetErrorInfo(mission->m_ErrorList[j], mission->m_DeductMarks[j]);
    if (!active) continue;
    // With no active item row the completion row is the sole active one and is judged at once. It
    // has to be set active and given its text first, since an inactive row ignores its result.
    if (active_count == 1 && curMission == m_MissinoNum) JudgeCompletion();
    // Moves down by the height of the row above, less 13 if that row is taller than 30. Heights
    // 20, 40 and 20 give offsets 0, -20 and -47.
    y -= previous_height;
    if (previous_height > kTallRow) y += kTallRowGap;
    row->GetTransform().SetLocalPosition({m_BeginPos.x, y, m_BeginPos.z});
    previous_height = row->GetTextHeight();
  }
  lastTouched = curMission;
}

void S3MissionSwitcher::SetMissionTitle(const std::string& text, int id) {
  if (m_MissionTitle) m_MissionTitle->SetText(text);
  if (SpeechManager* speech = SpeechManager::Instance()) speech->Speak(id);
  if (m_IsHaveSound && !text.empty() && ScrollMessage::Instance) ScrollMessage::Instance->Show(text, false);
}

void S3MissionSwitcher::Run() {
  if (!Enabled()) return;  // paused
  // Handles the case where the last open row was closed since the previous frame. JudgeCompletion
  // steps past the end, so the next frame does not judge again.
  if (curMission == m_MissinoNum) JudgeCompletion();
  S3MissionComp* row = IsItemRow(curMission) ? Row(curMission) : nullptr;
  if (row == nullptr || !row->InUse()) return;
  const float delta_s = engine::Time::UnscaledDeltaTime();
  row->RowUpdate(delta_s);
  // RowUpdate acts on normal rows and SkipUpdate on skipped ones, so one of the two does nothing.
  // For a skipped row MissionSuccess draws no mark but still moves on.
  if (row->SkipUpdate(delta_s)) {
    MissionSuccess();
    return;
  }
  // The row is left open, without a result, and can still be reported later by its id. The search
  // takes the next row in use whatever its marks.
  if (row->SpeakCompleted && row->IgnoreWaiting) {
    int next = curMission + 1;
    while (next < m_MissinoNum && !(Row(next) != nullptr && Row(next)->InUse())) ++next;
    curMission = std::min(next, m_MissinoNum);
    lastTouched = curMission;
  }
}

void S3MissionSwitcher::JudgeCompletion() {
  if (curMission != m_MissinoNum) return;
  bool all_passed = true;
  // With no item rows there is nothing to check and the completion row passes.
  if (curMission >= 1) {
    for (int i = 0; i < m_MissinoNum && all_passed; ++i) {
      const S3MissionComp* row = Row(i);
      all_passed = row == nullptr || row->IsAllSucceed();
    }
  }
  if (S3MissionComp* completion = Row(m_MissinoNum)) {
    if (all_passed) {
      completion->MissionSuccess();
    } else {
      completion->MissionFailed(false);
    }
  }
  lastTouched = curMission;
  // Stepping past the completion row is what keeps Run from judging it every frame.
  ++curMission;
}

// Returning m_MissinoNum when nothing is open is what triggers the completion check. A skipped row
// without a mark still counts as open, so it gets its turn to show its text.
int S3MissionSwitcher::NextOpenRow(int from) const {
  for (int k = from; k < m_MissinoNum; ++k) {
    const S3MissionComp* row = Row(k);
    if (row != nullptr && row->InUse() && !row->IsFailed() && !row->IsSucceed()) return k;
  }
  return m_MissinoNum;
}

void S3MissionSwitcher::MissionSuccess() {
  S3MissionComp* row = IsItemRow(curMission) ? Row(curMission) : nullptr;
  if (row == nullptr) return;
  row->MissionSuccess();
  curMission = NextOpenRow(curMission + 1);
}

void S3MissionSwitcher::MissionFailed() {
  S3MissionComp* row = IsItemRow(curMission) ? Row(curMission) : nullptr;
  if (row == nullptr) return;
  row->MissionFailed(false);
  curMission = NextOpenRow(curMission + 1);
}

void S3MissionSwitcher::MissionSuccess(int id, bool ignore_step_next) {
  S3MissionComp* row = IsItemRow(id) ? Row(id) : nullptr;
  if (row == nullptr) return;
  const int before = curMission;
  row->MissionSuccess();
  // A row finished ahead of its turn is marked but leaves the current row alone. If row 0 is
  // current and row 2 succeeds, row 0 stays current and row 2 is passed over later.
  if (ignore_step_next || before < id) return;
  // If row 0 was left without waiting and lastTouched is 1, a late success of row 0 searches from
  // 1 and not from 0.
  curMission = NextOpenRow(std::max(lastTouched, id));
}

void S3MissionSwitcher::MissionFailed(int id, bool ignore_step_next) {
  S3MissionComp* row = IsItemRow(id) ? Row(id) : nullptr;
  if (row == nullptr) return;
  // Read before the row is failed, because that call goes out to the judging logic.
  const int before = curMission;
  row->MissionFailed(false);
  if (ignore_step_next || before < id) return;
  curMission = NextOpenRow(std::max(lastTouched, id));
}

void S3MissionSwitcher::MissionSkip(int id) {
  S3MissionComp* row = IsItemRow(id) ? Row(id) : nullptr;
  if (row != nullptr && row->InUse()) row->MissionSkip();
}

void S3MissionSwitcher::MissionIgnoreWait(int id) {
  S3MissionComp* row = IsItemRow(id) ? Row(id) : nullptr;
  if (row != nullptr && row->InUse()) row->IgnoreWaiting = true;
}

void S3MissionSwitcher::SetIgnoreSpeak(int mission, bool ginore) {
  if (S3MissionComp* row = IsItemRow(mission) ? Row(mission) : nullptr) row->IgnoreSpeak = ginore;
}

void S3MissionSwitcher::SetHiddenButScore(int mission) {
  if (S3MissionComp* row = IsItemRow(mission) ? Row(mission) : nullptr) row->m_HiddenButScore = true;
}

void S3MissionSwitcher::SetErrorInfo(int index, const std::string& speech, int score) {
  // Uses Row directly, so the completion row can also be given an error text and marks;
  // InitMission leaves them empty and 0.
  if (S3MissionComp* row = Row(index)) row->SetErrorInfo(speech, score);
}

std::string S3MissionSwitcher::GetMissionText(int mission) const {
  const S3MissionComp* row = IsItemRow(mission) ? Row(mission) : nullptr;
  return row != nullptr ? row->GetMissionText() : std::string();
}

std::string S3MissionSwitcher::GetErrorText(int mission) const {
  const S3MissionComp* row = IsItemRow(mission) ? Row(mission) : nullptr;
  return row != nullptr ? row->m_ErrorText : std::string();
}

int S3MissionSwitcher::GetActiveCount() const {
  int count = 0;
  for (int i = 0; i < m_MissinoNum; ++i) {
    const S3MissionComp* row = Row(i);
    // Skipped rows and the completion row are not counted.
    if (row != nullptr && row->InUse() && !row->m_IsAutoSkip) ++count;
  }
  return count;
}

void S3MissionSwitcher::CloseSound() {
  // In an exam without tips just this flag changes and the rows keep theirs. InitMission turns
  // sound on again for both.
  m_IsHaveSound = false;
  if (HiddenInExam()) return;
  for (const auto& handle : m_MissionList) {
    if (S3MissionComp* row = handle.Get()) row->m_IsHaveSound = false;
  }
}

void S3MissionSwitcher::OpenSound() {
  m_IsHaveSound = true;
  if (HiddenInExam()) return;
  for (const auto& handle : m_MissionList) {
    if (S3MissionComp* row = handle.Get()) row->m_IsHaveSound = true;
  }
}

void S3MissionSwitcher::SetActive(bool active) {
  Owner().SetActive(active);
}

void S3MissionSwitcher::Pause() {
  // Pausing stops Run, and with it blinking, prompts and the completion check. Results reported
  // meanwhile are still marked and charged.
  SetEnabled(false);
}

void S3MissionSwitcher::Restart() {
  SetEnabled(true);
}

void S3MissionSwitcher::TipComplete() {
  // Jumps over any items still open and judges now, so an open item makes the completion row fail.
  curMission = m_MissinoNum;
  JudgeCompletion();
}
