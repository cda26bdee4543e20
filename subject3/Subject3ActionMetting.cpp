/*
 * Judges the meeting item: the region rules of the base plus how near the car keeps to the line on
 * its right. SetMissionTitle copies the side-line rows from the normal configuration, builds the
 * checklist and leaves at most one of the two side-line checks active. Run calls the base and then
 * both checks, which take the distance from the start and the gap to the line from Measure. One
 * check demands closeness along a whole stretch, the other at one moment within it. DoOverDistance
 * fails whichever is still open.
 */
#include "subject3/Subject3ActionMetting.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "scene/ConditionCheck.h"
#include "subject3/ItemSession.h"
#include "subject3/ItemStates.h"
#include "subject3/NormalConfig.h"
#include "subject3/RightLine.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/S3MissionSwitcher.h"
#include "subject3/Subject3RTLogic.h"
#include "vehicle/CarStateInfo.h"

namespace {

constexpr float kPass = Subject3ActionNormal::OPERATE_SUCCESS;
constexpr float kFail = Subject3ActionNormal::OPERATE_FAILED;
// Entry 0 holds the main switch, the largest allowed gap and the marks. Entries 1 and 2 hold the
// stretch for the keep-all-along and the reach-once check.
constexpr int kSideLineRows = 3;

}  // namespace

// The numbers follow the order in which SetMissionTitle adds its rows, not the order of assignment
// here, and are set before RenumberZones and SetStateCount run.
Subject3ActionMetting::Subject3ActionMetting(bool isHaveSound) : Subject3ActionRegionLimit(true) {
  MAX_BRAKE_DIST = 1;
  NEED_CAR_HORN = 2;
  NEED_STOP_CAR = 3;
  MAX_GEAR_LIMIT = 0;
  SIDELINE_ENABLE_DIST = 4;
  SIDELINE_KEEP_DIST = 5;
  SIDELINE_KEEP_NUM = 6;
  MIN_SPEED_LIMIT = 7;
  REGION_SPEED_MAX = 8;
  STATE_NUM = 9;
  RenumberZones();
  m_Approach.m_IsNeedCarHorn = true;
  m_IsOverSpeed = false;
  m_IsHaveSound = isHaveSound;
  m_SideLineMarks = 0;
  SetStateCount(STATE_NUM);
  // The item base's reset (neither the region item nor the meeting adds one).
  ResetAct();
  if (!m_IsHaveSound && m_TipText) m_TipText->CloseSound();
}

// A random road turns braking off even when the configuration asks for it. No runtime logic counts
// as not random, and no configuration as no braking.
bool Subject3ActionMetting::NeedBrake() {
  const bool random = m_RuntimeLogic != nullptr && m_RuntimeLogic->IsRandomRoad();
  return m_NormalConfig != nullptr && m_NormalConfig->m_MettingNeedBrake && !random;
}

void Subject3ActionMetting::SetActStep(int step) {
  m_CurStep = step;
}

// An entry outside the list yields a shared zeroed row, which reads as switched off. It is static
// so that the returned reference stays valid.
const RoadEditUnitInfo& Subject3ActionMetting::SideRow(int entry) const {
  static const RoadEditUnitInfo kOff{ZeroInit{}};
  return entry >= 0 && entry < static_cast<int>(m_SideLineList.size())
             ? m_SideLineList[static_cast<std::size_t>(entry)]
             : kOff;
}

void Subject3ActionMetting::SetMissionTitle(const std::string& name, int id, bool check_brake,
                                            bool /*ignore_mission*/) {
  const std::string title = [&] {
    const std::string configured = ItemSession::StepTitle(m_NormalConfig, kMeetingType);
    return configured.empty() ? name : configured;
  }();
  m_IsRandom = m_RuntimeLogic != nullptr && m_RuntimeLogic->IsRandomRoad();
  STEP_SKIPD_NUM = 0;
  Subject3ActionRegionLimit::SetMissionTitle(title, id, check_brake, true);
  if (m_IgnoreOptions.option1) {
    IgnoreAllMissions();
    return;
  }
  m_SideLineList.clear();
  if (m_NormalConfig != nullptr) {
    for (const auto& row : m_NormalConfig->m_SideLineList) {
      if (static_cast<int>(m_SideLineList.size()) == kSideLineRows) break;
      // A null entry becomes a zeroed row and is not skipped, so the entries after it keep their
      // positions.
      m_SideLineList.push_back(row ? *row : RoadEditUnitInfo(ZeroInit{}));
    }
  }
  // Without the three rows side-line checking is off.
  if (static_cast<int>(m_SideLineList.size()) < kSideLineRows) m_SideLineList.clear();
  // After this the list has exactly three entries. Two configured rows, for example, were dropped
  // above and become three zeroed ones.
  m_SideLineList.resize(kSideLineRows, RoadEditUnitInfo(ZeroInit{}));

  m_Approach.m_IsNeedCarHorn = RegionNeedsHorn();
  const ApproachZone& a = m_Approach;
  const std::string limit = std::to_string(RegionLimit());
  // Entry 0 switches side-line checking on and entry 1 picks the kind. With both at 1 the
  // whole-stretch check is active; with entry 1 at 0 it is the reach-once check.
  const bool side_on = SideRow(0).m_Number0 >= 1;
  const bool by_distance = SideRow(1).m_Number0 >= 1;
  const RoadEditUnitInfo& keep_dist = SideRow(1);
  const RoadEditUnitInfo& keep_num = SideRow(2);

  mission_info = ItemSession::NewInfo();
  S3MissionInfo& info = *mission_info;
  InitLimitToGear(info, title);
  // A required stop replaces the slow-down row, so the two are not active together.
  info.Add(a.brake_slow_speech.empty() ? "会车项目,刹车减速" : a.brake_slow_speech,
           a.m_IsNeedSlow && !a.m_IsNeedStopCar, a.m_BrakeMarks, "会车项目,必需刹车减速", 0, 0);
  info.Add(a.need_horn_speech.empty() ? "会车项目,按喇叭鸣笛" : a.need_horn_speech, a.m_IsNeedCarHorn,
           a.m_CarHornMarks, "会车项目,必需鸣笛", 0, 0);
  info.Add(a.brake_stop_speech.empty() ? "会车项目,减速停车" : a.brake_stop_speech, a.m_IsNeedStopCar,
           a.m_NeedStopMarks, "会车项目,必需停车", 0, 0);
  // This row is inactive but holds index 4; without it the rows after it would slip by one.
  info.Add("开启边线检测", false, 0, "开启边线检测", 0, 0);
  info.Add(ItemStates::SpeechText(keep_dist.m_TipSpeech), side_on && by_distance, keep_dist.m_DeductMarks,
           ItemStates::SpeechText(keep_dist.m_ErrSpeech), keep_dist.m_TipSpeech, keep_dist.m_ErrSpeech);
  info.Add(ItemStates::SpeechText(keep_num.m_TipSpeech), side_on && !by_distance, keep_num.m_DeductMarks,
           ItemStates::SpeechText(keep_num.m_ErrSpeech), keep_num.m_TipSpeech, keep_num.m_ErrSpeech);
  InitLimitToSpeed(info);
  info.Add("车速不得超过" + limit + "迈", RegionLimitOn(), a.m_BrakeMarks,
           OverSpeedError(kMeetingType, RegionLimit()), 0, 0);

  // Without braking asked for, the approach checks pass whatever the brake-trigger rows say.
  if (!check_brake) {
    for (const int index : {MAX_BRAKE_DIST, NEED_CAR_HORN, NEED_STOP_CAR})
      ItemStates::Set(*this, index, kPass);
  }
  STEP_SKIPD_NUM = ItemStates::SkipInactive(*this);
  if (m_TipText) {
    ItemSession::InitMission(*m_TipText, info, ItemSession::ActiveTips(m_NormalConfig), "完成");
    for (const int row : {MAX_GEAR_LIMIT, MIN_SPEED_LIMIT, MAX_BRAKE_DIST, NEED_CAR_HORN, NEED_STOP_CAR,
                          SIDELINE_KEEP_NUM, SIDELINE_KEEP_DIST}) {
      ItemSession::IgnoreWait(*m_TipText, row);
    }
    if (!m_IsHaveSound) m_TipText->CloseSound();
    ItemSession::SetManualEnd(*m_TipText);
  }
}

void Subject3ActionMetting::Run() {
  Subject3ActionRegionLimit::Run();
  if (m_Completed || m_IsOverDistance || m_IgnoreOptions.option1) return;
  CheckKeepLineDist();
  CheckKeepLineNum();
}

// On false the outputs must not be used, even though from_start_m may already be written when no
// line is found. A caller then leaves its row open and tries again next frame.
bool Subject3ActionMetting::Measure(float& from_start_m, float& gap_cm) const {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr || !car->car_setup || m_AssistList == nullptr) return false;
  engine::Vector3 position;
  if (m_RuntimeLogic != nullptr) {
    position = m_RuntimeLogic->GetCarPosition();
  } else if (const engine::SceneObject* object = car->SelectCar.Get()) {
    position = object->GetTransform().Position();
  }
  // Straight-line distance from the trigger, not the way driven: 3 m along and 4 m across count as
  // 5 m.
  from_start_m = (position - m_TriggerPos).Magnitude();
  const ConditionCheck* line = RightLine::Nearest(*m_AssistList, position, car->BodyRight());
  if (line == nullptr) return false;
  gap_cm = RightLine::GapCm(*line, *car, kWheelOffsetCm);
  return true;
}

// One frame with too wide a gap fails the row; reaching the end of the stretch passes it. With
// m_Number1 20 and m_Number2 30 the car is judged from 20 m and passes at 50 m. A gap equal to the
// limit is allowed, and the gap is tested first, so it still counts on the last frame.
void Subject3ActionMetting::CheckKeepLineDist() {
  if (IsOperateCompleted(SIDELINE_KEEP_DIST, false) || !ItemStates::Open(*this, SIDELINE_KEEP_DIST)) return;
  float from_start = 0.0f;
  float gap = 0.0f;
  const RoadEditUnitInfo& stretch = SideRow(1);
  if (!Measure(from_start, gap) || from_start < static_cast<float>(stretch.m_Number1)) return;
  const RoadEditUnitInfo& side = SideRow(0);
  if (side.m_Number0 > 0 && gap > static_cast<float>(side.m_Number1)) {
    // The marks come from entry 0, which both checks share, not from the row of the stretch.
    m_SideLineMarks = side.m_DeductMarks;
    ItemStates::Fail(*this, SIDELINE_KEEP_DIST);
  } else if (from_start >= static_cast<float>(stretch.m_Number1 + stretch.m_Number2)) {
    ItemStates::Pass(*this, SIDELINE_KEEP_DIST);
  }
}

// The reverse of the check above: one frame within the limit passes, and reaching the end of the
// stretch without one fails. With a limit of 30 and a stretch from 20 m to 50 m, a gap of 25 at 22
// m passes at once, while a gap that stays at 40 fails at 50 m.
void Subject3ActionMetting::CheckKeepLineNum() {
  if (IsOperateCompleted(SIDELINE_KEEP_NUM, true) || !ItemStates::Open(*this, SIDELINE_KEEP_NUM)) return;
  float from_start = 0.0f;
  float gap = 0.0f;
  const RoadEditUnitInfo& stretch = SideRow(2);
  if (!Measure(from_start, gap) || from_start < static_cast<float>(stretch.m_Number1)) return;
  const RoadEditUnitInfo& side = SideRow(0);
  if (side.m_Number0 > 0 && gap <= static_cast<float>(side.m_Number1)) {
    ItemStates::Pass(*this, SIDELINE_KEEP_NUM);
  } else if (from_start >= static_cast<float>(stretch.m_Number1 + stretch.m_Number2)) {
    m_SideLineMarks = side.m_DeductMarks;
    ItemStates::Fail(*this, SIDELINE_KEEP_NUM);
  }
}

// A check can still be open here when the item ends before its stretch does or no line was found.
// It then fails, ahead of the base's closing. The inactive check was closed at setup and is not
// touched.
void Subject3ActionMetting::DoOverDistance() {
  for (const int index : {SIDELINE_KEEP_DIST, SIDELINE_KEEP_NUM}) {
    if (ItemStates::Open(*this, index)) ItemStates::Set(*this, index, kFail);
  }
  Subject3ActionRegionLimit::DoOverDistance();
}
