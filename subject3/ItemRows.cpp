/*
 * Turns settings rows into checklist rows and reads sub-check states back as results. Add and
 * AddWithError append one row per call, active or not, so that row numbers match state indices;
 * Skipped and ErrorList depend on that match when they walk the rows by index.
 */
#include "subject3/ItemRows.h"

#include <algorithm>

#include "persistence/teaching/SpeechUtility.h"
#include "subject3/ItemSession.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/RoadEditUnitInfo.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/Subject3ActionNormal.h"

const RoadEditUnitInfo* ItemRows::At(const RoadEditSubject* group, int index) {
  return group != nullptr ? ItemSession::UnitAt(*group, index) : nullptr;
}

bool ItemRows::On(const RoadEditUnitInfo* row) {
  return row != nullptr && row->m_Number0 >= 1;
}

std::string ItemRows::TipText(const RoadEditUnitInfo* row) {
  return row != nullptr ? SpeechUtility::GetSpeechById(row->m_TipSpeech) : std::string{};
}

void ItemRows::Add(S3MissionInfo& info, const RoadEditUnitInfo* row, bool active) {
  if (row == nullptr) {
    info.Add({}, false, 0, {}, 0, 0);
    return;
  }
  info.Add(TipText(row), active, row->m_DeductMarks, SpeechUtility::GetSpeechById(row->m_ErrSpeech),
           row->m_TipSpeech, row->m_ErrSpeech);
}

void ItemRows::AddWithError(S3MissionInfo& info, const RoadEditUnitInfo* row, bool active,
                            const std::string& error, int marks) {
  // Unlike Add, a missing row keeps the given error and marks here, but is forced inactive.
  info.Add(TipText(row), row != nullptr && active, marks, error, row != nullptr ? row->m_TipSpeech : 0, 0);
}

// With count 5, an active list of on, off, on, on and row 2 given as skipped, rows 1, 2 and 4
// count, which makes 3.
int ItemRows::Skipped(const S3MissionInfo& info, int count, std::initializer_list<int> skipped_rows) {
  int skipped = 0;
  for (int i = 0; i < count; ++i) {
    const bool listed = std::find(skipped_rows.begin(), skipped_rows.end(), i) != skipped_rows.end();
    const bool active =
        i < static_cast<int>(info.m_ActiveList.size()) && info.m_ActiveList[static_cast<std::size_t>(i)];
    if (listed || !active) ++skipped;
  }
  return skipped;
}

bool ItemRows::Done(Subject3ActionNormal& item, int index, bool touch) {
  // Must come first: it marks the checklist when touch is set, and the direct read below relies on
  // it having answered true for an index outside the states.
  if (item.IsOperateCompleted(index, touch)) return true;
  const float state = item.m_CurState[static_cast<std::size_t>(index)];
  return state == Subject3ActionNormal::OPERATE_SUCCESS || state == Subject3ActionNormal::OPERATE_FAILED;
}

std::vector<std::string> ItemRows::ErrorList(const S3MissionInfo* info, const std::vector<float>& states,
                                             bool only_failed, int& marks) {
  marks = 0;
  std::vector<std::string> errors;
  for (int i = 0; i < static_cast<int>(states.size()); ++i) {
    const float state = states[static_cast<std::size_t>(i)];
    if (state == Subject3ActionNormal::OPERATE_SUCCESS) continue;
    // Take one passed row, one failed with 10 marks and one still open with 5: only_failed lists
    // one error and 10 marks, otherwise two errors and 15.
    if (only_failed && state != Subject3ActionNormal::OPERATE_FAILED) continue;
    std::string text;
    int row_marks = 0;
    // Without a checklist the text stays empty and the marks 0, yet the entry is still listed.
    if (info != nullptr) ItemSession::RowError(*info, i, text, row_marks);
    marks += row_marks;
    errors.push_back(text + "  -" + std::to_string(row_marks));
  }
  return errors;
}
