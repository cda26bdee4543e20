/*
 * Judges one turn at a crossing by laying an embedded indicator judge and a route check over the
 * region rules of the base item. SetMissionTitle finds the crossing's rows in the road group,
 * builds the checklist and closes the rows not in use. Run then lets the base and the judge work
 * before copying the judge's verdicts into this item's own rows. The stop line divides the item:
 * HitBrakeTrigger fails what is still unmet on the approach, and from then on the assist triggers
 * inside the crossing decide the route. An unspoiled route row is settled at the end, by
 * DoOverDistance or Stop.
 */
#include "subject3/Subject3ActionCrossTurn.h"

#include <string>

#include "scene/TriggerCheck.h"
#include "subject3/ItemSession.h"
#include "subject3/ItemStates.h"
#include "subject3/RouteWatch.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/S3MissionSwitcher.h"
#include "subject3/Subject3ActionTurnLight.h"

namespace {

constexpr float kPass = Subject3ActionNormal::OPERATE_SUCCESS;
constexpr float kFail = Subject3ActionNormal::OPERATE_FAILED;

/// Rows of one crossing from its first row: indicator, indicator time, own route, item end.
constexpr int kRowsPerCrossing = 4;

}  // namespace

// These row numbers must match the order in which SetMissionTitle adds rows to mission_info, from
// the gear limit at 0 to the region speed at 8. They are assigned before RenumberZones and
// SetStateCount run, and STATE_NUM sizes the state list.
Subject3ActionCrossTurn::Subject3ActionCrossTurn(TurnLightType type)
    : Subject3ActionRegionLimit(true), m_TurnLight(std::make_unique<Subject3ActionTurnLight>(type)) {
  m_IsHaveSound = true;
  m_IsOverSpeed = false;
  MAX_GEAR_LIMIT = 0;
  TURN_LIGHT = 1;
  TURN_LIGHT_TIME = 2;
  MAX_BRAKE_DIST = 3;
  NEED_CAR_HORN = 4;
  NEED_STOP_CAR = 5;
  NEED_INSIDE_TURN = 6;
  MIN_SPEED_LIMIT = 7;
  REGION_SPEED_MAX = 8;
  STATE_NUM = 9;
  RenumberZones();
  SetStateCount(STATE_NUM);
  // The item base's reset (neither the region item nor the turn adds one).
  ResetAct();
}

// Defined here because the header only forward-declares Subject3ActionTurnLight, and unique_ptr
// needs the complete type to destroy it.
Subject3ActionCrossTurn::~Subject3ActionCrossTurn() = default;

bool Subject3ActionCrossTurn::LeftTurn() const {
  return m_TurnLight->m_TurnLightType == LEFT_LIGHT;
}

// A new step starts before its stop line, so the flag is cleared with it. The judge gets -1 in
// place of this item's step.
void Subject3ActionCrossTurn::SetActStep(int step) {
  m_CurStep = step;
  stopline_passed = false;
  m_TurnLight->SetActStep(-1);
}

void Subject3ActionCrossTurn::SetNormalFileData(NormalConfig* data) {
  Subject3ActionRegionLimit::SetNormalFileData(data);
  m_TurnLight->SetNormalFileData(data);
}

void Subject3ActionCrossTurn::SetMissionTitle(const std::string& /*name*/, int id, bool check_brake,
                                              bool /*ignore_mission*/) {
  if (m_FileData) {
    const int count = ItemSession::UnitCount(*m_FileData);
    // The row whose m_ID equals the trigger's id starts the crossing's block. A match at index 4
    // makes rows 4 to 7 the indicator, indicator time, own route and item end. Without a match
    // m_UnitOffset keeps its value.
    for (int i = 0; i < count; ++i) {
      const RoadEditUnitInfo* row = ItemSession::UnitAt(*m_FileData, i);
      if (row != nullptr && row->m_ID == m_TriggerID) {
        m_UnitOffset = i;
        break;
      }
    }
    // Set ahead of the base call so that the base already sees this crossing's distance. The same
    // row is read again below, where a missing one gives 0.
    if (const RoadEditUnitInfo* end = Row(m_UnitOffset + 3))
      m_MaxDistance = static_cast<float>(end->m_Number1);
  }
  const std::string title = ItemSession::StepTitle(m_NormalConfig, m_CurStep);
  const std::string fallback = LeftTurn() ? "前方路口请左转" : "前方路口请右转";
  Subject3ActionRegionLimit::SetMissionTitle(title.empty() ? fallback : title, id, check_brake, true);
  // Forgets the trigger of an earlier crossing, so that the first one met here is handled even if
  // it is the same object.
  last_hit_trigger = {};
  if (m_IgnoreOptions.option1) {
    IgnoreAllMissions();
    return;
  }
  // A missing group, or one short of the crossing's four rows, reads those rows as off
  // (no indicator, indicator-time or route check, no item distance); the region rows stay.
  const auto row_or_off = [this](int k) {
    const RoadEditUnitInfo* row = Row(m_UnitOffset + k);
    return row != nullptr ? *row : RoadEditUnitInfo(ZeroInit{});
  };
  const RoadEditUnitInfo light = row_or_off(0);
  const RoadEditUnitInfo light_time = row_or_off(1);
  const RoadEditUnitInfo route = row_or_off(2);
  const RoadEditUnitInfo end = row_or_off(kRowsPerCrossing - 1);
  const std::string head = GearZone::ItemHead(LeftTurn() ? kLeftTurnType : kRightTurnType);
  m_DontWaitDis = end.m_Number4 > 0;
  m_MaxDistance = static_cast<float>(end.m_Number1);
  m_OverDistTextSucceed = end.m_TipSpeech;
  m_OverDistTextFailed = end.m_ErrSpeech;
  // Must precede the horn row below, which reads this flag through the reference a.
  m_Approach.m_IsNeedCarHorn = RegionNeedsHorn();
  const ApproachZone& a = m_Approach;
  const std::string limit = std::to_string(RegionLimit());
  const auto add_own = [](S3MissionInfo& info, const RoadEditUnitInfo& row) {
    info.Add(ItemStates::SpeechText(row.m_TipSpeech), row.m_Number0 > 0, row.m_DeductMarks,
             ItemStates::SpeechText(row.m_ErrSpeech), row.m_TipSpeech, row.m_ErrSpeech);
  };
  // From here the order of additions fixes the row indexes; moving one would attach texts and
  // marks to another sub-check.
  mission_info = ItemSession::NewInfo();
  S3MissionInfo& info = *mission_info;
  InitLimitToGear(info, head);
  add_own(info, light);
  add_own(info, light_time);
  info.Add(a.brake_slow_speech.empty() ? head + "刹车减速" : a.brake_slow_speech, a.m_IsNeedSlow,
           a.m_BrakeMarks, ApproachZone::SlowError(head), 0, 0);
  info.Add(a.need_horn_speech.empty() ? head + "按喇叭鸣笛" : a.need_horn_speech, a.m_IsNeedCarHorn,
           a.m_CarHornMarks, ApproachZone::HornError(head), 0, 0);
  info.Add(a.brake_stop_speech.empty() ? head + "减速停车" : a.brake_stop_speech, a.m_IsNeedStopCar,
           a.m_NeedStopMarks, ApproachZone::StopError(head), 0, 0);
  add_own(info, route);
  InitLimitToSpeed(info);
  info.Add("车速不得超过" + limit + "迈", RegionLimitOn(), a.m_BrakeMarks,
           OverSpeedError(m_CurStep, RegionLimit()), 0, 0);
  STEP_SKIPD_NUM = ItemStates::SkipInactive(*this);
  if (m_TipText) {
    ItemSession::InitMission(*m_TipText, info, ItemSession::ActiveTips(m_NormalConfig), "完成");
    for (int row = 0; row < STATE_NUM; ++row) {
      if (row != REGION_SPEED_MAX) ItemSession::IgnoreWait(*m_TipText, row);
    }
    ItemSession::SetManualEnd(*m_TipText);
  }
}

// The base runs first and may end the item, hence the test after it. The judge must run before its
// states are copied, and the indicator row is handled before the time row, which depends on it.
void Subject3ActionCrossTurn::Run() {
  Subject3ActionRegionLimit::Run();
  if (m_Completed || m_IsOverDistance || m_IgnoreOptions.option1) return;
  m_TurnLight->Run();
  CheckTurnLight();
  CheckTurnLightTime();
  CheckAssistTrigger();
}

// Stops at the stop line: a light switched on later can no longer change this row.
void Subject3ActionCrossTurn::CheckTurnLight() {
  if (stopline_passed || !ItemStates::Open(*this, TURN_LIGHT)) return;
  ItemStates::CopyDecided(*this, TURN_LIGHT, m_TurnLight->m_TurnLightState[Subject3ActionTurnLight::kOpening],
                          true);
}

void Subject3ActionCrossTurn::CheckTurnLightTime() {
  const std::vector<float>& judge = m_TurnLight->m_TurnLightState;
  if (!ItemStates::Open(*this, TURN_LIGHT)) {
    // An indicator that failed by the stop line takes its time row down with it. One that passed
    // lets the time row keep following the judge, even beyond the line.
    if (stopline_passed && ItemStates::Get(*this, TURN_LIGHT) != kPass) {
      // An inactive indicator-time row stays passed.
      if (ItemStates::Open(*this, TURN_LIGHT_TIME)) ItemStates::Fail(*this, TURN_LIGHT_TIME);
      return;
    }
    ItemStates::CopyDecided(*this, TURN_LIGHT_TIME, judge[Subject3ActionTurnLight::kMinTime], true);
    return;
  }
  ItemStates::CopyDecided(*this, TURN_LIGHT, judge[Subject3ActionTurnLight::kOpening], false);
  if (ItemStates::Get(*this, TURN_LIGHT) == kFail && ItemStates::Open(*this, TURN_LIGHT_TIME))
    ItemStates::Fail(*this, TURN_LIGHT_TIME);
}

// Acts once per step. The base goes first so that approach rows it passes here are not failed by
// the loop, and the flag is set last.
void Subject3ActionCrossTurn::HitBrakeTrigger() {
  if (stopline_passed) return;
  Subject3ActionRegionLimit::HitBrakeTrigger();
  for (int i = 0; i < REGION_SPEED_MAX; ++i) {
    // The time and route rows stay out because both can still be decided after the line. Rows 0,
    // 1, 3, 4, 5 and 7 are closed; the region speed row lies past the loop's end.
    if (i == TURN_LIGHT_TIME || i == NEED_INSIDE_TURN) continue;
    // Failed without a report: the rows are reported at the item's end.
    if (ItemStates::Get(*this, i) != kPass) ItemStates::Set(*this, i, kFail);
  }
  if (ItemStates::Get(*this, TURN_LIGHT) == kFail && ItemStates::Open(*this, TURN_LIGHT_TIME))
    ItemStates::Fail(*this, TURN_LIGHT_TIME);
  stopline_passed = true;
}

// Taking the own turn's start first makes later starts of other routes harmless. Meeting a
// straight start first fails the row and records the route. A road closure after the own start
// records the route too and clears m_RouteBegin, so another route's start after that fails the
// row.
void Subject3ActionCrossTurn::CheckAssistTrigger() {
  if (!stopline_passed || IsOperateCompleted(NEED_INSIDE_TURN, true) ||
      !ItemStates::Open(*this, NEED_INSIDE_TURN))
    return;
  const int own_start = LeftTurn() ? kLeftTurnStart : kRightTurnStart;
  const int other_turn = LeftTurn() ? kRightTurnStart : kLeftTurnStart;
  ForEachAssistInside([this, own_start, other_turn](int type, TriggerCheck& trigger) {
    // A trigger is handled once while the car stays in it. Crosswalks are skipped without being
    // remembered, so they do not make the previous trigger count as new.
    if (type == kCrosswalk || last_hit_trigger.Get() == &trigger) return;
    if (type == own_start) {
      m_RouteBegin = true;
    } else if (type == kRoadClosure) {
      if (m_RouteBegin) {
        RouteWatch::Record(*this);
        m_RouteBegin = false;
      }
    } else if (type == kUTurnStart || type == kStraightStart || type == other_turn) {
      if (!m_RouteBegin) {
        ItemStates::Fail(*this, NEED_INSIDE_TURN);
        RouteWatch::Record(*this);
      }
    }
    last_hit_trigger = engine::Ref<TriggerCheck>(&trigger);
  });
}

void Subject3ActionCrossTurn::PassOwnRouteAtEnd() {
  if (!ItemStates::Open(*this, NEED_INSIDE_TURN)) return;
  // With a stop line bound and the own start not taken, the row is left open here for the base to
  // deal with.
  if (m_RouteBegin || !m_Approach.m_BrakeTrigger) ItemStates::Set(*this, NEED_INSIDE_TURN, kPass);
}

// The route row is settled before the base closes the item, which would otherwise find it still
// open. Stop keeps the same order, and a row already decided is left alone if both run.
void Subject3ActionCrossTurn::DoOverDistance() {
  PassOwnRouteAtEnd();
  Subject3ActionRegionLimit::DoOverDistance();
}

void Subject3ActionCrossTurn::Stop() {
  PassOwnRouteAtEnd();
  Subject3ActionRegionLimit::Stop();
}
