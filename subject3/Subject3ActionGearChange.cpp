/*
 * Judges gear changes frame by frame, either against an ordered list of target gears or by
 * counting correct changes. SetMissionTitle reads the road group into parallel target lists and
 * limits, and closes the rows the chosen mode does not use. Run notes the starting gear and time,
 * then CheckGearChange asks CheckGearShift what changed and whether the speed fitted, and settles
 * the step, the count and the interval. DoOverDistance closes what is left, and GetErrorList turns
 * the states into texts and marks. The clutch detection switch in DriveEventLogic is static, so
 * the item sets it at the start and clears it at both ends.
 */
#include "subject3/Subject3ActionGearChange.h"

#include <cmath>
#include <cstdio>

#include "app/services/SubjectInfo.h"
#include "hud/MessageNotify.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/base/Log.h"
#include "platform/core/Time.h"
#include "scene/DriveEventLogic.h"
#include "subject3/GearSpeedConfig.h"
#include "subject3/ItemRows.h"
#include "subject3/ItemSession.h"
#include "subject3/NormalConfig.h"
#include "subject3/RoadEditUnitInfo.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/S3MissionSwitcher.h"
#include "vehicle/InputMapping.h"

namespace {

using S = GEAR_STATE;
// Gear indexes run reverse 0, neutral 1, then the forward gears from 2.
constexpr int kReverse = 0;
constexpr int kNeutral = 1;
constexpr int kTargetRows = 6;
constexpr int kTellRow = 9;

/// A speed as the notices show it: whole numbers without decimals.
std::string Kmh(float value) {
  char text[32];
  if (std::floor(value) == value) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    // %g drops trailing zeros, so 22.5 is shown as 22.5 and not as 22.500000.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  }
  return text;
}

// Hints are for practice: during an exam, or without a MessageNotify instance, the text is
// dropped.
void Notice(const std::string& text, float seconds) {
  if (!SubjectInfo::current.isExam) {
    if (MessageNotify* notice = MessageNotify::Instance.Get()) notice->Show(text, seconds);
  }
}

}  // namespace

Subject3ActionGearChange::Subject3ActionGearChange() {
  SetStateCount(S::GEAR_STATE_NUM);
  STEP_SKIPD_NUM = 0;
  // This class's reset (the base reset and the gear fields).
  Subject3ActionGearChange::ResetAct();
}

// Clears the progress of a run. The target lists, limits and marks stay until SetMissionTitle
// reads the group again.
void Subject3ActionGearChange::ResetAct() {
  Subject3ActionNormal::ResetAct();
  m_CurChangeCount = 0;
  m_GearIndex = 0;
  m_GearTimeError = false;
  STEP_SKIPD_NUM = 0;
}

void Subject3ActionGearChange::SetMissionTitle(const std::string& /*name*/, int id, bool /*check_brake*/,
                                               bool ignore_mission) {
  std::string title = ItemSession::StepTitle(m_NormalConfig, m_CurStep);
  if (title.empty()) title = "加减挡项目开始";
  Subject3ActionNormal::SetMissionTitle(title, id, false, ignore_mission);
  if (m_IgnoreOptions.option1) {
    IgnoreAllMissions();
    return;
  }
  // With an automatic clutch there is no pedal work to detect, so the switch stays off.
  DriveEventLogic::DetectThtrottleClutch = !InputMapping::autoClutch;
  m_GearTimeError = false;
  if (!m_FileData) {
    engine::Log::Error("Subject Gearchange .SetFileData Erro  m_FileData == null ！");
    return;
  }
  const RoadEditSubject* group = m_FileData.get();
  const RoadEditUnitInfo* interval = ItemRows::At(group, S::GEAR_STATE_INTERNAL);
  const RoadEditUnitInfo* count = ItemRows::At(group, S::GEAR_STATE_MAX_COUNT);
  // A missing row reads as zeros: an interval of 0 turns the interval check off, and a count of 0
  // leaves the item in target mode.
  m_GearChangeInternal = interval != nullptr ? interval->m_Number1 : 0;
  // The interval can bind upshifts, downshifts or both; a direction that is off is neither timed
  // nor does it restart the timer.
  m_GearAddLimit = interval != nullptr && interval->m_Number4 > 0;
  m_GearDecLimit = interval != nullptr && interval->m_Number5 > 0;
  m_InternalScore = interval != nullptr ? interval->m_DeductMarks : 0;
  m_MaxChangeCount = count != nullptr ? count->m_Number1 : 0;
  m_CountScore = count != nullptr ? count->m_DeductMarks : 0;
  // The three lists are filled together, so one position describes one step in all of them. They
  // are cleared because the item can be set up again.
  m_GearIDList.clear();
  m_GearTableIndex.clear();
  m_GearOptions.clear();
  mission_info = ItemSession::NewInfo();

  const RoadEditUnitInfo* warning = ItemRows::At(group, S::GEAR_STATE_GEAR_WARNING);
  ItemRows::Add(*mission_info, warning, warning != nullptr && warning->m_Number0 > 0);
  // The warning row is there for its text; it is closed at once and not judged.
  SetState(S::GEAR_STATE_GEAR_WARNING, OPERATE_SUCCESS);
  for (int i = S::GEAR_STATE_GEAR_CHANGE0; i < S::GEAR_STATE_GEAR_CHANGE0 + kTargetRows; ++i) {
    const RoadEditUnitInfo* row = ItemRows::At(group, i);
    const bool on = ItemRows::On(row);
    if (on) {
      // The row counts forward gears from 1 while the gear index has neutral at 1, so a configured
      // 2 becomes index 3.
      m_GearIDList.push_back(row->m_Number1 + 1);
      m_GearTableIndex.push_back(i);
      m_GearOptions.push_back(row->m_Number2);
    }
    // Count mode closes the target rows as passed, although the lists above are still filled.
    const bool active = on && !CountMode();
    ItemRows::Add(*mission_info, row, active);
    if (!active) SetState(i, OPERATE_SUCCESS);
  }
  ItemRows::AddWithError(
      *mission_info, interval, m_GearChangeInternal > 0,
      interval != nullptr ? SpeechUtility::GetSpeechById(interval->m_ErrSpeech) : std::string{},
      m_InternalScore);
  if (m_GearChangeInternal <= 0) SetState(S::GEAR_STATE_INTERNAL, OPERATE_SUCCESS);
  ItemRows::AddWithError(*mission_info, count, CountMode(),
                         count != nullptr ? SpeechUtility::GetSpeechById(count->m_ErrSpeech) : std::string{},
                         m_CountScore);
  if (!CountMode()) SetState(S::GEAR_STATE_MAX_COUNT, OPERATE_SUCCESS);
  STEP_SKIPD_NUM = ItemRows::Skipped(*mission_info, S::GEAR_STATE_NUM, {S::GEAR_STATE_GEAR_WARNING});

  // A group without the tenth row announces nothing.
  const RoadEditUnitInfo* tell = ItemRows::At(group, kTellRow);
  m_TellGearMode = tell != nullptr && tell->m_Number0 > 0;
  if (!m_TipText) return;
  ItemSession::InitMission(*m_TipText, *mission_info, ItemSession::ActiveTips(m_NormalConfig), "完成");
  ItemSession::Skip(*m_TipText, S::GEAR_STATE_GEAR_WARNING);
  // With this mode on, CheckGearChange plays the decided row's clip itself, so the checklist's own
  // speech for the target rows is switched off.
  if (m_TellGearMode) {
    for (int i = S::GEAR_STATE_GEAR_CHANGE0; i <= S::GEAR_STATE_GEAR_CHANGE5; ++i)
      m_TipText->SetIgnoreSpeak(i, true);
  }
}

void Subject3ActionGearChange::Report(int row) {
  // A decided step is not polled again: its row is reported now, not only when it is the
  // checklist's current row, or a step decided while an earlier row is current (the
  // skipped warning row still blinking) would never show.
  if (!m_TipText) return;
  // SetState has to come before Report, which reads the verdict back; a row still open reports
  // nothing.
  if (State(row) == OPERATE_SUCCESS) {
    ItemSession::PassRow(*m_TipText, row, false);
  } else if (State(row) == OPERATE_FAILED) {
    ItemSession::FailRow(*m_TipText, row, false);
  }
}

void Subject3ActionGearChange::Stop() {
  DriveEventLogic::DetectThtrottleClutch = false;
  Subject3ActionNormal::Stop();
}

void Subject3ActionGearChange::Run() {
  Subject3ActionNormal::Run();
  if (m_Completed || m_IsOverDistance || m_IgnoreOptions.option1) return;
  // The first frame fixes the start of the interval and the gear that later changes are compared
  // with. A car already in the first target gear passes that step without shifting; later targets
  // get no such shortcut.
  if (m_CurStatus == 0) {
    m_GearTimeStart = engine::Time::UnscaledTime();
    m_CurStatus = 1;
    m_CurGear = ItemSession::CurrentGear(m_RuntimeLogic);
    if (!m_GearIDList.empty() && m_CurGear == m_GearIDList.front()) {
      const int row = m_GearTableIndex.front();
      SetState(row, OPERATE_SUCCESS);
      Report(row);
      ++m_GearIndex;
    }
  }
  CheckGearChange();
}

// Call once per frame: it moves the remembered gears on. False means either no change or a change
// at a wrong speed, and the caller tells them apart by shift_from_ and shift_to_.
bool Subject3ActionGearChange::CheckGearShift() {
  // Looks through neutral to the gear before it. Going 3, 1, 4 over three frames gives previous 3
  // and a shift from 3 to 4, while 3, 1, 3 is no change.
  const int previous = m_CurGear == kNeutral ? m_LastGear : m_CurGear;
  m_LastGear = previous;
  m_CurGear = ItemSession::CurrentGear(m_RuntimeLogic);
  shift_from_ = previous;
  shift_to_ = m_CurGear;
  if (m_CurGear == kNeutral || m_CurGear == kReverse || previous == kReverse || m_CurGear == previous)
    return false;
  const bool down = m_CurGear < previous;
  // Both directions between two neighbouring gears share a row: up from 3 to 4 gives 4 - 4 = 0,
  // and down from 4 to 3 gives 3 - 3 = 0. A skipping change uses the row of the gear it arrives
  // in.
  const int shift_row = down ? m_CurGear - 3 : m_CurGear - 4;
  const GearSpeedConfig* gears = m_NormalConfig != nullptr ? &m_NormalConfig->m_GearSpeed : nullptr;
  float low = 0.0f;
  float high = 0.0f;
  // A change for which there is no table or no range counts as acceptable.
  if (gears == nullptr || !gears->GetGearShiftSpeedRange(shift_row, low, high) ||
      gears->CheckGearShiftSpeed(shift_row)) {
    return true;
  }
  Notice(std::string(down ? "车速档位不匹配,当前降档时速度范围应在 "
                          : "车速档位不匹配,当前升档时速度范围应在 ") +
             Kmh(low) + " - " + Kmh(high) + " 之间",
         5.0f);
  return false;
}

void Subject3ActionGearChange::CheckGearChange() {
  const int targets = static_cast<int>(m_GearIDList.size());
  if (CountMode()) {
    if (ItemRows::Done(*this, S::GEAR_STATE_MAX_COUNT, true)) return;
  } else if (m_GearIndex >= targets) {
    // All steps are decided, so an interval still open (0.0f) was kept and passes. Changes made
    // after this are not judged.
    if (m_GearChangeInternal > 0 && State(S::GEAR_STATE_INTERNAL) == 0.0f) {
      SetState(S::GEAR_STATE_INTERNAL, OPERATE_SUCCESS);
      Report(S::GEAR_STATE_INTERNAL);
    }
    return;
  }
  const bool acceptable = CheckGearShift();
  // Leaving reverse or dropping into neutral is not a change. This test also separates a wrong
  // speed from a frame in which nothing happened.
  const bool changed = shift_from_ != kReverse && shift_to_ > kNeutral && shift_to_ != shift_from_;
  if (!changed) return;
  bool step_decided = false;
  const bool has_step = m_GearIndex >= 0 && m_GearIndex < targets;
  if (!acceptable) {
    // In count mode the target rows are not judged: a change at a wrong speed has no step
    // to fail.
    if (!CountMode() && has_step) {
      // A wrong speed uses up the step whatever gear was reached, and the next change is compared
      // with the next target.
      SetState(m_GearTableIndex[static_cast<std::size_t>(m_GearIndex)], OPERATE_FAILED);
      step_decided = true;
    }
  } else if (CountMode()) {
    // Changes at a wrong speed do not get here, so they are not counted.
    if (++m_CurChangeCount >= m_MaxChangeCount) {
      SetState(S::GEAR_STATE_MAX_COUNT, OPERATE_SUCCESS);
      Report(S::GEAR_STATE_MAX_COUNT);
    }
  } else if (has_step) {
    const int target = m_GearIDList[static_cast<std::size_t>(m_GearIndex)];
    const int option = m_GearOptions[static_cast<std::size_t>(m_GearIndex)];
    // With target 4, a shift to 5 matches under option 1, a shift to 3 under -1, and only 4 itself
    // otherwise. A mismatch at a fitting speed fails nothing; the step stays open for a later
    // change.
    const bool match = option == 1    ? shift_to_ >= target
                       : option == -1 ? shift_to_ <= target
                                      : shift_to_ == target;
    if (match) {
      SetState(m_GearTableIndex[static_cast<std::size_t>(m_GearIndex)], OPERATE_SUCCESS);
      step_decided = true;
    }
  }
  if (step_decided) {
    // The row is taken before m_GearIndex moves on, since Report and the clip concern the step
    // just decided.
    const int row = m_GearTableIndex[static_cast<std::size_t>(m_GearIndex)];
    Report(row);
    ++m_GearIndex;
    if (m_TellGearMode && mission_info && row < static_cast<int>(mission_info->m_TextList.size()))
      ItemSession::PlayClip(mission_info->m_TextList[static_cast<std::size_t>(row)]);
  }
  const bool up = shift_to_ > shift_from_;
  if (m_GearChangeInternal > 0 && State(S::GEAR_STATE_INTERNAL) != OPERATE_FAILED && !m_GearTimeError &&
      ((up && m_GearAddLimit) || (!up && m_GearDecLimit))) {
    const float now = engine::Time::UnscaledTime();
    // With an interval of 3 and a start at 10.0, a change at 12.5 fails (2.5 < 3), while one at
    // 13.0 is accepted and makes 16.0 the next allowed time. After a failure the interval is not
    // judged again in this run.
    if (now - m_GearTimeStart < static_cast<float>(m_GearChangeInternal)) {
      if (m_TipText) ItemSession::FailRow(*m_TipText, S::GEAR_STATE_INTERNAL, false);
      SetState(S::GEAR_STATE_INTERNAL, OPERATE_FAILED);
      m_GearTimeError = true;
      Notice("错误！换挡太早，本项开始" + std::to_string(m_GearChangeInternal) + "秒后开始换挡", 3.0f);
    }
    m_GearTimeStart = now;
  }
}

// Steps not passed by the end fail, including those not reached. In count mode the shortfall fails
// the count row instead. The base comes last so that it finds these rows decided.
void Subject3ActionGearChange::DoOverDistance() {
  DriveEventLogic::DetectThtrottleClutch = false;
  if (!CountMode()) {
    for (const int row : m_GearTableIndex) {
      if (State(row) != OPERATE_SUCCESS) SetState(row, OPERATE_FAILED);
    }
  } else if (m_CurChangeCount < m_MaxChangeCount) {
    SetState(S::GEAR_STATE_MAX_COUNT, OPERATE_FAILED);
    if (m_TipText && ItemSession::CurrentRow(*m_TipText) == S::GEAR_STATE_MAX_COUNT)
      ItemSession::FailCurrent(*m_TipText);
  }
  // An interval nobody broke has passed, in count mode too.
  if (State(S::GEAR_STATE_INTERNAL) != OPERATE_FAILED) {
    SetState(S::GEAR_STATE_INTERNAL, OPERATE_SUCCESS);
    if (m_TipText && ItemSession::CurrentRow(*m_TipText) == S::GEAR_STATE_INTERNAL)
      ItemSession::PassCurrent(*m_TipText);
  }
  Subject3ActionNormal::DoOverDistance();
}

std::vector<std::string> Subject3ActionGearChange::GetErrorList(bool /*only_faild*/) {
  // The marks are added up anew on each call, so asking twice does not double them.
  m_DeductMarks = 0;
  if (!CountMode()) return ItemRows::ErrorList(mission_info.get(), m_CurState, false, m_DeductMarks);
  // Count mode lists a broken interval beside the count, each with its own marks.
  std::vector<float> interval_only(m_CurState.size(), OPERATE_SUCCESS);
  // All rows but a broken interval are presented as passed, so the list holds that error alone.
  // The count error is added by hand below because its text may need the fallback.
  if (State(S::GEAR_STATE_INTERNAL) == OPERATE_FAILED) interval_only[S::GEAR_STATE_INTERNAL] = OPERATE_FAILED;
  std::vector<std::string> errors =
      ItemRows::ErrorList(mission_info.get(), interval_only, true, m_DeductMarks);
  // With 5 changes required and 3 made, the count error and its marks are added; with 5 made, a
  // broken interval is all that can be listed.
  if (m_CurChangeCount >= m_MaxChangeCount) return errors;
  const RoadEditUnitInfo* count = Row(S::GEAR_STATE_MAX_COUNT);
  std::string text = count != nullptr ? SpeechUtility::GetSpeechById(count->m_ErrSpeech) : std::string{};
  if (text.empty()) {
    text =
        "未能成功换档" + std::to_string(m_MaxChangeCount) + "次，扣 " + std::to_string(m_CountScore) + " 分";
  }
  errors.push_back(text);
  m_DeductMarks += m_CountScore;
  return errors;
}
