/*
 * Writes the outcome of an item's sub-checks into its state array and, where a report is wanted
 * and a checklist is attached, marks the matching row through ItemSession. An index outside the
 * array changes nothing. Pass and Fail update the state before the row, and CopyDecided goes
 * through them when it has to report.
 */
#include "subject3/ItemStates.h"

#include <cstddef>

#include "persistence/teaching/SpeechUtility.h"
#include "subject3/ItemSession.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/S3MissionSwitcher.h"
#include "subject3/Subject3ActionNormal.h"

namespace {

constexpr float kPass = Subject3ActionNormal::OPERATE_SUCCESS;
constexpr float kFail = Subject3ActionNormal::OPERATE_FAILED;

bool InRange(const Subject3ActionNormal& item, int index) {
  return index >= 0 && index < static_cast<int>(item.m_CurState.size());
}

}  // namespace

bool ItemStates::Open(const Subject3ActionNormal& item, int index) {
  if (!InRange(item, index)) return false;
  const float state = item.m_CurState[static_cast<std::size_t>(index)];
  return state != kPass && state != kFail;
}

float ItemStates::Get(const Subject3ActionNormal& item, int index) {
  return InRange(item, index) ? item.m_CurState[static_cast<std::size_t>(index)] : 0.0f;
}

void ItemStates::Set(Subject3ActionNormal& item, int index, float value) {
  if (InRange(item, index)) item.m_CurState[static_cast<std::size_t>(index)] = value;
}

// Unlike Fail, this has no early return for a repeat: a second call reports the row again, and a
// failed state is overwritten with a pass. Callers that must respect an earlier decision check
// Open first.
void ItemStates::Pass(Subject3ActionNormal& item, int index, bool ignore_next) {
  if (!InRange(item, index)) return;
  item.m_CurState[static_cast<std::size_t>(index)] = kPass;
  if (item.m_TipText) ItemSession::PassRow(*item.m_TipText, index, ignore_next);
}

void ItemStates::Fail(Subject3ActionNormal& item, int index, bool ignore_next) {
  if (!InRange(item, index)) return;
  float& state = item.m_CurState[static_cast<std::size_t>(index)];
  if (state == kFail) return;
  state = kFail;
  if (item.m_TipText) ItemSession::FailRow(*item.m_TipText, index, ignore_next);
}

void ItemStates::CopyDecided(Subject3ActionNormal& item, int index, float value, bool report) {
  if (!Open(item, index)) return;
  if (value == kPass) {
    if (report) {
      Pass(item, index);
    } else {
      item.m_CurState[static_cast<std::size_t>(index)] = kPass;
    }
  } else if (value == kFail) {
    if (report) {
      Fail(item, index);
    } else {
      item.m_CurState[static_cast<std::size_t>(index)] = kFail;
    }
  }
}

// Writes the passes without reporting rows. An index with no flag counts as active: with three
// steps and flags {true, false}, only index 1 is passed and the result is 1.
int ItemStates::SkipInactive(Subject3ActionNormal& item) {
  if (!item.mission_info) return 0;
  const std::vector<bool>& active = item.mission_info->m_ActiveList;
  int skipped = 0;
  for (int i = 0; i < item.STEP_STATE_NUM && InRange(item, i); ++i) {
    if (i >= static_cast<int>(active.size()) || active[static_cast<std::size_t>(i)]) continue;
    item.m_CurState[static_cast<std::size_t>(i)] = kPass;
    ++skipped;
  }
  return skipped;
}

std::string ItemStates::SpeechText(int speech_id) {
  return speech_id == 0 ? std::string() : SpeechUtility::GetSpeechById(speech_id);
}
