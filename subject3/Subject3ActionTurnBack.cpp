/*
 * Judges a U-turn by joining the indicator base class with two helpers, m_Approach for braking,
 * horn and stopping and m_Gear for gear and minimum speed. SetMissionTitle finds the item's block
 * of rows, builds the checklist and passes the rows that do not count. Run lets the base and the
 * helpers work, copies indicator results and watches the road triggers. DoOverDistance settles
 * what is still open and reports each row once.
 */
#include "subject3/Subject3ActionTurnBack.h"

#include "persistence/teaching/SpeechUtility.h"
#include "scene/TriggerCheck.h"
#include "subject3/ItemRows.h"
#include "subject3/ItemSession.h"
#include "subject3/ItemStates.h"
#include "subject3/NormalConfig.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/RouteWatch.h"
#include "subject3/S3MissionInfo.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/InputMapping.h"

namespace {

using S = TURN_BACK_STATE;
constexpr int kTurnBackType = 6;
// Trigger types told apart by CheckAssistTrigger; other types are checked there but have no effect
// on the rows.
constexpr int kTurnStart = 18;
constexpr int kLeftStart = 19;
constexpr int kStraightStart = 20;
constexpr int kRightStart = 21;
constexpr int kCrosswalk = 25;
constexpr int kRoadClosed = 26;

}  // namespace

Subject3ActionTurnBack::Subject3ActionTurnBack() : Subject3ActionTurnLight(LEFT_LIGHT) {
  SetStateCount(S::TURN_BACK_NUM);
  // The indicator base's reset: the item does not override it.
  Subject3ActionTurnLight::ResetAct();
  m_Approach.stop_after_hit = true;
  // The callback captures this, so the item must stay at the same address for as long as
  // m_Approach can call it.
  m_Approach.on_hit = [this] { HitBrakeTrigger(); };
}

// Turns an index within the item's own block into one of the whole group: with m_UnitOffset 5,
// index 2 reads row 7.
const RoadEditUnitInfo* Subject3ActionTurnBack::OwnRow(int index) const {
  return ItemRows::At(m_FileData.get(), m_UnitOffset + index);
}

void Subject3ActionTurnBack::SetMissionTitle(const std::string& /*name*/, int id, bool check_brake,
                                             bool ignore_mission) {
  std::string title = ItemSession::StepTitle(m_NormalConfig, 6);
  if (title.empty()) title = "前方请选择合适地点掉头";
  // The block begins at the first row whose m_ID equals the trigger id. If none matches, the
  // offset stays 0 and the block at the start of the group is used.
  m_UnitOffset = 0;
  if (m_FileData) {
    const int rows = ItemSession::UnitCount(*m_FileData);
    for (int i = 0; i < rows; ++i) {
      const RoadEditUnitInfo* row = ItemRows::At(m_FileData.get(), i);
      if (row != nullptr && row->m_ID == m_TriggerID) {
        m_UnitOffset = i;
        break;
      }
    }
    // Without the end row there is no item distance.
    if (const RoadEditUnitInfo* end = OwnRow(4)) {
      m_DontWaitDis = end->m_Number4 > 0;
      m_MaxDistance = static_cast<float>(end->m_Number1);
      m_OverDistTextFailed = end->m_ErrSpeech;
      m_OverDistTextSucceed = end->m_TipSpeech;
    }
  }
  Subject3ActionNormal::SetMissionTitle(title, id, check_brake, ignore_mission);
  if (m_IgnoreOptions.option1) {
    IgnoreAllMissions();
    return;
  }
  if (!m_FileData) return;
  // A random item gets neither zone, so this step must come before the rows below, whose active
  // flags read what the set-ups leave in m_Approach and m_Gear.
  if (!m_IsRandomAction) {
    SetupBrakeTrigger();
    SetupSpeedTrigger();
  }
  // The whole-course horn list does not apply to the U-turn.
  m_Approach.m_IsNeedCarHorn = m_Approach.m_HornIsConfiged;
  // The indicator is judged by the U-turn's own indicator row.
  m_IsExistTurnLight = ItemRows::On(OwnRow(0));

  const std::string head = GearZone::ItemHead(kTurnBackType);
  const std::string gear_text =
      m_Gear.gear_limit_speech.empty() ? head + "不能超过2档" : m_Gear.gear_limit_speech;
  const std::string gear = std::to_string(m_Gear.m_LimitSpeedGear);
  const std::string speed = std::to_string(m_Gear.m_LimitSpeedValue);
  const std::string min_speed_text = m_Gear.speed_limit_speech.empty()
                                         ? "大于" + gear + "档时车速不得低于" + speed + "迈"
                                         : m_Gear.speed_limit_speech;
  const auto or_default = [](const std::string& text, const char* fallback) {
    return text.empty() ? std::string(fallback) : text;
  };
  // Both gear rows need a bound zone and a clutch worked by the driver; with autoClutch on,
  // neither counts.
  const bool gear_bound = m_Gear.Bound() && !InputMapping::autoClutch;
  mission_info = ItemSession::NewInfo();
  S3MissionInfo& info = *mission_info;
  // The order of these additions is the numbering of the rows: the loop below reads m_ActiveList
  // and the states with one index. A row added or moved here needs the same place in
  // TURN_BACK_STATE.
  info.Add(gear_text, m_Gear.m_NeedLimitGear && gear_bound, m_Gear.m_GearLimitMarks,
           GearZone::GearLimitError(head, m_Gear.m_LimitGearValue), 0, 0);
  ItemRows::Add(info, OwnRow(0), ItemRows::On(OwnRow(0)));
  ItemRows::Add(info, OwnRow(1), ItemRows::On(OwnRow(1)));
  // Slowing down and stopping exclude each other: once a stop is required, the slow row is
  // inactive. Both also need a brake trigger.
  info.Add(or_default(m_Approach.brake_slow_speech, "掉头项目必需刹车减速"),
           m_Approach.m_IsNeedSlow && !m_Approach.m_IsNeedStopCar && m_Approach.m_BrakeTrigger,
           m_Approach.m_BrakeMarks, "掉头项目必需刹车减速", 0, 0);
  info.Add(or_default(m_Approach.need_horn_speech, "掉头项目必需鸣笛"), m_Approach.m_IsNeedCarHorn,
           m_Approach.m_CarHornMarks, "掉头项目必需鸣笛", 0, 0);
  info.Add(or_default(m_Approach.brake_stop_speech, "掉头项目必需停车"),
           m_Approach.m_IsNeedStopCar && m_Approach.m_BrakeTrigger, m_Approach.m_NeedStopMarks,
           "掉头项目必需停车", 0, 0);
  ItemRows::Add(info, OwnRow(2), ItemRows::On(OwnRow(2)));
  info.Add(min_speed_text, m_Gear.m_NeedLimitSpeed && gear_bound, m_Gear.m_SpeedLimitMarks,
           GearZone::SpeedLimitError(m_Gear.m_LimitSpeedGear, m_Gear.m_LimitSpeedValue), 0, 0);
  ItemRows::Add(info, OwnRow(3), ItemRows::On(OwnRow(3)));
  const RoadEditUnitInfo* limit = OwnRow(3);
  // A missing row gives 0, which CheckSpeed takes as no limit.
  m_LimitMaxSpeed = limit != nullptr ? limit->m_Number1 : 0;
  // Every row that does not count on the checklist starts passed; the skipped count comes
  // from the same flags.
  for (int i = 0; i < S::TURN_BACK_NUM; ++i) {
    if (!info.m_ActiveList[static_cast<std::size_t>(i)]) SetState(i, OPERATE_SUCCESS);
  }
  STEP_SKIPD_NUM = ItemRows::Skipped(info, S::TURN_BACK_NUM, {});
  if (!m_TipText) return;
  ItemSession::InitMission(*m_TipText, info, ItemSession::ActiveTips(m_NormalConfig), "完成");
  for (const int row :
       {S::MAX_GEAR_LIMIT, S::MAX_BRAKE_DIST, S::NEED_CAR_HORN, S::NEED_STOP_CAR, S::TURN_BACK_OUTSIDE})
    ItemSession::IgnoreWait(*m_TipText, row);
  // The manual end set here lasts until FinalGearLimit or DoOverDistance clears it.
  ItemSession::SetManualEnd(*m_TipText);
}

void Subject3ActionTurnBack::SetupBrakeTrigger() {
  const std::shared_ptr<RoadEditSubject> group = ItemSession::ConfigByName(ApproachZone::kGroupName);
  (void)m_Approach.Setup(*this, group.get());
}

void Subject3ActionTurnBack::SetupSpeedTrigger() {
  const std::shared_ptr<RoadEditSubject> group = ItemSession::ConfigByName(GearZone::kGroupName);
  (void)m_Gear.Setup(*this, group.get(), 0);
}

void Subject3ActionTurnBack::Run() {
  // The base runs first because CheckTurnBackLight copies the indicator states it works out. That
  // copy in turn precedes CheckAssistTrigger, so an indicator passed in this frame is not failed
  // by a turn start hit in the same frame.
  Subject3ActionTurnLight::Run();
  if (m_Completed || m_IsOverDistance || m_IgnoreOptions.option1) return;
  CheckTurnBackLight();
  CheckAssistTrigger();
  m_Approach.CheckHorn(*this);
  if (m_Approach.m_BrakeTrigger) CheckBrakeMission();
  CheckGearLimit();
  CheckSpeed();
}

bool Subject3ActionTurnBack::CheckBrakeTrigger(int id) {
  return m_Approach.InRange(*this, id);
}

void Subject3ActionTurnBack::HitBrakeTrigger() {
  // Repeated hits are dropped, so open rows are failed at the brake trigger only once.
  if (hit_handled_) return;
  hit_handled_ = true;
  m_Approach.FailOpenAtTrigger(*this);
  // The indicator has to be settled by the time the brake trigger is hit; a row not passed by then
  // fails.
  for (const int index : {S::TURN_BACK_LIGHT, S::TURN_LIGHT_TIME}) {
    if (ItemStates::Get(*this, index) != OPERATE_SUCCESS) ItemStates::Fail(*this, index);
  }
}

void Subject3ActionTurnBack::CheckBrakeMission() {
  m_Approach.CheckBrake(*this);
}

// The two rows are decided in sequence. While the opening row is not done, the call ends after
// copying it, so the minimum-time row waits for a later call at the earliest.
void Subject3ActionTurnBack::CheckTurnBackLight() {
  if (!ItemRows::Done(*this, S::TURN_BACK_LIGHT, true)) {
    ItemStates::CopyDecided(*this, S::TURN_BACK_LIGHT, m_TurnLightState[kOpening], false);
    return;
  }
  if (ItemStates::Open(*this, S::TURN_LIGHT_TIME))
    ItemStates::CopyDecided(*this, S::TURN_LIGHT_TIME, m_TurnLightState[kMinTime], true);
}

void Subject3ActionTurnBack::CheckAssistTrigger() {
  // Once this row is done the whole scan stops, including the route records made below.
  if (ItemRows::Done(*this, S::TURN_BACK_OUTSIDE, true)) return;
  RouteWatch::ForEachAssist(*m_AssistList, [this](TriggerCheck& trigger, int type) {
    trigger.Check();
    if (!trigger.IfGetValue()) return true;
    switch (type) {
      case kTurnStart:
        for (const int index : {S::TURN_BACK_LIGHT, S::TURN_LIGHT_TIME}) {
          // Sets the state alone; the checklist learns of the failure when DoOverDistance reports
          // the rows.
          if (State(index) != OPERATE_SUCCESS) SetState(index, OPERATE_FAILED);
        }
        m_RouteBegin = true;
        break;
      case kLeftStart:
      case kStraightStart:
      case kRightStart:
        // Successive hits of one trigger make a single record, while a different one in between
        // allows a new record: hits on A, A, B, A record three times.
        if (last_hit_trigger.Get() != &trigger) {
          (void)RouteWatch::Record(*this);
          last_hit_trigger = engine::Ref<TriggerCheck>(&trigger);
        }
        break;
      case kRoadClosed:
        // A closed road is recorded only after a turn start, and clearing the flag limits it to
        // one record per start.
        if (m_RouteBegin) {
          (void)RouteWatch::Record(*this);
          m_RouteBegin = false;
        }
        break;
      case kCrosswalk:
        // A crosswalk hit fails every row up to and including TURN_BACK_OUTSIDE that has not
        // passed; rows with higher numbers are left alone.
        for (int i = 0; i <= S::TURN_BACK_OUTSIDE; ++i) {
          if (State(i) != OPERATE_SUCCESS) ItemStates::Fail(*this, i, true);
        }
        break;
      default:
        break;
    }
    return true;
  });
}

void Subject3ActionTurnBack::CheckSpeed() {
  if (ItemRows::Done(*this, S::TURN_LIMIT_SPEED, true) || m_LimitMaxSpeed <= 0) return;
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr || !car->SelectCar) return;
  // The limit itself is allowed: at 30, a speed of 30 holds and 30.5 fails.
  if (car->StateVeloKMh() > static_cast<float>(m_LimitMaxSpeed)) ItemStates::Fail(*this, S::TURN_LIMIT_SPEED);
}

void Subject3ActionTurnBack::CheckGearLimit() {
  m_Gear.Check(*this);
}

void Subject3ActionTurnBack::FinalGearLimit() {
  m_Gear.Final(*this);
  if (m_TipText && (m_Gear.m_NeedLimitGear || m_Gear.m_NeedLimitSpeed) && m_Gear.Bound())
    ItemSession::ClearManualEnd(*m_TipText);
}

void Subject3ActionTurnBack::DoOverDistance() {
  if (m_TipText) ItemSession::ClearManualEnd(*m_TipText);
  // Must come before the loop below, which passes the gear rows unless they have already failed.
  FinalGearLimit();
  // These four rows describe things that must not happen, so still being open means a pass. The
  // others ask for an action: a horn row still open here fails in the next loop.
  for (const int index : {S::TURN_BACK_OUTSIDE, S::TURN_LIMIT_SPEED, S::MAX_GEAR_LIMIT, S::MIN_SPEED_LIMIT}) {
    if (State(index) != OPERATE_FAILED) SetState(index, OPERATE_SUCCESS);
  }
  // The end may run again while it waits for speech; its rows are reported once.
  for (int i = 0; i < S::TURN_BACK_NUM; ++i) {
    if (State(i) != OPERATE_SUCCESS) {
      SetState(i, OPERATE_FAILED);
      if (m_TipText && !end_reported_) ItemSession::FailRow(*m_TipText, i, true);
    } else if (m_TipText && !end_reported_) {
      ItemSession::PassRow(*m_TipText, i, true);
    }
  }
  // Later runs still set the states but leave the checklist untouched, which keeps a failure from
  // being reported twice.
  end_reported_ = true;
  Subject3ActionNormal::DoOverDistance();
}
