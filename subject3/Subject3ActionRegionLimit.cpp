/*
 * Judges a region item row by row: braking, horn and stop ahead of one trigger, gear and minimum
 * speed up to another, the region's speed limit and, for type 9, the route taken. SetMissionTitle
 * binds the triggers first, because the rows it then builds depend on the flags and marks held by
 * the zones. Each frame Run lets the item base go first and then passes control to the zones,
 * which share the item's state list through row indices. At the end by distance the rows are
 * closed before Stop hands the marks to the session.
 */
#include "subject3/Subject3ActionRegionLimit.h"

#include <string>

#include "scene/TriggerCheck.h"
#include "subject3/ItemSession.h"
#include "subject3/ItemStates.h"
#include "subject3/NormalConfig.h"
#include "subject3/RouteWatch.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/S3MissionSwitcher.h"
#include "subject3/Subject3RTLogic.h"
#include "vehicle/CarStateInfo.h"

namespace {

constexpr float kPass = Subject3ActionNormal::OPERATE_SUCCESS;

// Leaves out untouched when index is out of range, so callers preset the value that stands for a
// missing entry. The -1 from RegionEntry is rejected here.
template <class T>
bool At(const std::vector<T>& list, int index, T& out) {
  if (index < 0 || index >= static_cast<int>(list.size())) return false;
  out = list[static_cast<std::size_t>(index)];
  return true;
}

}  // namespace

// The zones get rows 0 to 4; row 5, the region speed, stays with the item. A derived constructor
// body runs after this one, so a derived item with other indices has to set its own state count
// and call RenumberZones.
Subject3ActionRegionLimit::Subject3ActionRegionLimit(bool isHaveSound)
    : m_IsHaveSound(isHaveSound),
      m_Approach({.brake = 0, .horn = 1, .stop = 2}),
      m_Gear({.gear = 3, .speed = 4}) {
  // The zone reports its trigger through the virtual HitBrakeTrigger, so a derived item can react
  // in its own way. The callback holds a bare this, so the item must stay at its address as long
  // as the zone can call it.
  m_Approach.on_hit = [this] { HitBrakeTrigger(); };
  if (!m_IsHaveSound && m_TipText) m_TipText->CloseSound();
  SetStateCount(STATE_NUM);
  // The item base's reset: the region item adds none of its own.
  ResetAct();
  m_RegionSpeedID = RegionEntries();
}

// Several types share an entry: 10 and 11 read entry 4, 12 and 13 entry 5, 14 and 15 entry 6. A
// type that is not listed has neither a region speed limit nor a region horn.
const std::map<int, int>& Subject3ActionRegionLimit::RegionEntries() {
  static const std::map<int, int> entries = {{5, 0},  {9, 1},  {7, 2},  {8, 3},  {10, 4},
                                             {11, 4}, {12, 5}, {13, 5}, {14, 6}, {15, 6}};
  return entries;
}

std::string Subject3ActionRegionLimit::OverSpeedError(int item_type, int limit) {
  if (item_type == kMeetingType) return "会车项目，车速超过" + std::to_string(limit) + "迈";
  return "车速超过了" + std::to_string(limit) + "迈";
}

// Has to follow a change of the index members, because the zones work with the rows handed to them
// earlier. REGION_SPEED_MAX needs no such step, as it is read directly.
void Subject3ActionRegionLimit::RenumberZones() {
  m_Approach.SetRows({.brake = MAX_BRAKE_DIST, .horn = NEED_CAR_HORN, .stop = NEED_STOP_CAR});
  m_Gear.SetRows({.gear = MAX_GEAR_LIMIT, .speed = MIN_SPEED_LIMIT});
}

bool Subject3ActionRegionLimit::NeedBrake() {
  return static_cast<bool>(m_Approach.m_BrakeTrigger);
}

bool Subject3ActionRegionLimit::IgnoreCheckClutch() {
  return m_Approach.IgnoreClutch(*this);
}

int Subject3ActionRegionLimit::RegionEntry() const {
  const auto found = m_RegionSpeedID.find(m_CurStep);
  return found != m_RegionSpeedID.end() ? found->second : -1;
}

bool Subject3ActionRegionLimit::RegionLimitOn() const {
  bool on = false;
  return m_NormalConfig != nullptr && At(m_NormalConfig->m_RegionSpeed.m_IsEnable, RegionEntry(), on) && on;
}

// Gives 0 when the settings or the entry are missing. That is not a limit of 0 km/h; RegionLimitOn
// decides whether the value counts.
int Subject3ActionRegionLimit::RegionLimit() const {
  std::uint32_t limit = 0;
  if (m_NormalConfig != nullptr)
    (void)At(m_NormalConfig->m_RegionSpeed.m_RegionMaxSpeed, RegionEntry(), limit);
  return static_cast<int>(limit);
}

// Depends on m_HornIsConfiged from the brake trigger's set-up, so BindTriggers has to run before
// this is asked.
bool Subject3ActionRegionLimit::RegionNeedsHorn() const {
  bool need = false;
  return m_NormalConfig != nullptr && At(m_NormalConfig->m_NeedCarHorn, RegionEntry(), need) && need &&
         m_Approach.m_HornIsConfiged;
}

// A negative result from Setup leaves the skip count as it was. SetupSpeedTrigger carries the same
// count on, so the brake trigger is set up first.
void Subject3ActionRegionLimit::SetupBrakeTrigger() {
  const int skipped = m_Approach.Setup(*this, ItemSession::ConfigByName(ApproachZone::kGroupName).get());
  if (skipped >= 0) STEP_SKIPD_NUM = skipped;
}

void Subject3ActionRegionLimit::SetupSpeedTrigger() {
  STEP_SKIPD_NUM = m_Gear.Setup(*this, ItemSession::ConfigByName(GearZone::kGroupName).get(), STEP_SKIPD_NUM);
}

// On a random road no trigger settings are looked up: the approach zone supplies its own ranges
// and the gear zone is set up with a null configuration.
void Subject3ActionRegionLimit::BindTriggers() {
  const bool random = m_RuntimeLogic != nullptr && m_RuntimeLogic->IsRandomRoad();
  if (random) {
    STEP_SKIPD_NUM = m_Approach.SetupRandom(*this);
    STEP_SKIPD_NUM = m_Gear.Setup(*this, nullptr, STEP_SKIPD_NUM);
    return;
  }
  SetupBrakeTrigger();
  SetupSpeedTrigger();
}

void Subject3ActionRegionLimit::InitLimitToGear(S3MissionInfo& mission, const std::string& head) const {
  m_Gear.AddGearRow(mission, head);
}

void Subject3ActionRegionLimit::InitLimitToSpeed(S3MissionInfo& mission) const {
  m_Gear.AddSpeedRow(mission);
}

// A title configured for the step wins over name. With option1 the missions are ignored before
// anything is bound; with ignore_mission the triggers are bound but no checklist is built.
void Subject3ActionRegionLimit::SetMissionTitle(const std::string& name, int id, bool check_brake,
                                                bool ignore_mission) {
  const std::string title = ItemSession::StepTitle(m_NormalConfig, m_CurStep);
  Subject3ActionNormal::SetMissionTitle(title.empty() ? name : title, id, check_brake, ignore_mission);
  if (m_IgnoreOptions.option1) {
    IgnoreAllMissions();
    return;
  }
  BindTriggers();
  last_route_trigger = {};
  if (ignore_mission) return;
  const std::string head = GearZone::ItemHead(m_CurStep);
  m_Approach.m_IsNeedCarHorn = RegionNeedsHorn();
  const std::string limit = std::to_string(RegionLimit());
  const ApproachZone& a = m_Approach;
  mission_info = ItemSession::NewInfo();
  S3MissionInfo& info = *mission_info;
  // Rows are added in index order, because a checklist row and its state share one number. Slowing
  // and stopping exclude each other: when a stop is needed, the slow row is inactive even if
  // m_IsNeedSlow is set.
  info.Add(a.brake_slow_speech.empty() ? head + "刹车减速" : a.brake_slow_speech,
           a.m_IsNeedSlow && !a.m_IsNeedStopCar, a.m_BrakeMarks, ApproachZone::SlowError(head), 0, 0);
  info.Add(a.need_horn_speech.empty() ? head + "按喇叭鸣笛" : a.need_horn_speech, a.m_IsNeedCarHorn,
           a.m_CarHornMarks, ApproachZone::HornError(head), 0, 0);
  info.Add(a.brake_stop_speech.empty() ? head + "减速停车" : a.brake_stop_speech, a.m_IsNeedStopCar,
           a.m_NeedStopMarks, ApproachZone::StopError(head), 0, 0);
  InitLimitToGear(info, head);
  InitLimitToSpeed(info);
  // The region speed row deducts the brake marks. For type 5 with a limit of 30 the tip reads
  // 车速不得超过30迈 and the error 会车项目，车速超过30迈.
  info.Add("车速不得超过" + limit + "迈", RegionLimitOn(), a.m_BrakeMarks,
           OverSpeedError(m_CurStep, RegionLimit()), 0, 0);
  // Every inactive row is passed and counted as skipped, so early completion can fire (the
  // counts of the trigger set-up over-count with an automatic gearbox).
  STEP_SKIPD_NUM = ItemStates::SkipInactive(*this);
  if (m_TipText) {
    ItemSession::InitMission(*m_TipText, info, ItemSession::ActiveTips(m_NormalConfig), "完成");
    ItemSession::IgnoreWait(*m_TipText, MAX_GEAR_LIMIT);
    ItemSession::IgnoreWait(*m_TipText, MIN_SPEED_LIMIT);
    if (!m_IsHaveSound) m_TipText->CloseSound();
    ItemSession::SetManualEnd(*m_TipText);
  }
}

void Subject3ActionRegionLimit::Run() {
  Subject3ActionNormal::Run();
  // Tested after the base's Run, which may itself have ended the item; checks running on after
  // that could alter rows that are already closed.
  if (m_Completed || m_IsOverDistance || m_IgnoreOptions.option1) return;
  CheckHonr();
  CheckBrakeMission();
  if (m_Gear.m_NeedLimitGear || m_Gear.m_NeedLimitSpeed) CheckGearLimit();
  CheckRegionSpeed();
  if (m_CurStep == kStraightType && !m_IsOverDistance) CheckRouteValid();
}

bool Subject3ActionRegionLimit::CheckBrakeTrigger(int id) {
  return m_Approach.InRange(*this, id);
}

void Subject3ActionRegionLimit::HitBrakeTrigger() {
  m_Approach.FailOpenAtTrigger(*this);
}

void Subject3ActionRegionLimit::CheckHonr() {
  m_Approach.CheckHorn(*this);
}

void Subject3ActionRegionLimit::CheckBrakeMission() {
  m_Approach.CheckBrake(*this);
}

void Subject3ActionRegionLimit::CheckGearLimit() {
  m_Gear.Check(*this);
}

void Subject3ActionRegionLimit::FinalGearLimit() {
  m_Gear.Final(*this);
}

void Subject3ActionRegionLimit::CheckRegionSpeed() {
  if (IsOperateCompleted(REGION_SPEED_MAX, true) || !ItemStates::Open(*this, REGION_SPEED_MAX)) return;
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car != nullptr && car->StateVeloMs() * SPEED_RATE > static_cast<float>(RegionLimit()))
    m_IsOverSpeed = true;
  if (m_IsOverSpeed) ItemStates::Fail(*this, REGION_SPEED_MAX);
}

void Subject3ActionRegionLimit::CheckRouteValid() {
  ForEachAssistInside([this](int type, TriggerCheck& trigger) {
    switch (type) {
      case kUTurnStart:
      case kLeftTurnStart:
      case kRightTurnStart:
        // Staying in (or coming straight back into) the same start trigger counts once.
        if (last_route_trigger.Get() != &trigger) RouteWatch::Record(*this);
        last_route_trigger = engine::Ref<TriggerCheck>(&trigger);
        break;
      case kStraightStart:
        m_RouteBegin = true;
        break;
      case kRoadClosure:
        // A closure counts only after a straight start was entered. Clearing the flag afterwards
        // keeps the next frames inside the same closure from recording again.
        if (!m_RouteBegin) break;
        RouteWatch::Record(*this);
        m_RouteBegin = false;
        break;
      default:
        break;
    }
  });
}

// The car can be inside several triggers at once, so visit may run more than once in a frame.
void Subject3ActionRegionLimit::ForEachAssistInside(
    const std::function<void(int, TriggerCheck&)>& visit) const {
  if (m_AssistList == nullptr) return;
  RouteWatch::ForEachAssist(*m_AssistList, [&visit](TriggerCheck& trigger, int type) {
    trigger.Check();
    if (trigger.IfGetValue()) visit(type, trigger);
    return true;
  });
}

// Called with false, it settles rows but leaves m_Completed false; called with true from Stop, it
// also completes the item. Nothing in the class clears charged_, so one item object charges at
// most once.
void Subject3ActionRegionLimit::DoOverDeductMarks(bool isStop) {
  m_Completed = isStop;
  m_Approach.PassNotRequired(*this);
  ItemStates::CopyDecided(*this, REGION_SPEED_MAX, kPass, false);
  // The end by distance runs this twice (before and inside Stop); the marks go once.
  if (!isStop || charged_) return;
  charged_ = true;
  if (m_RuntimeLogic != nullptr) ItemSession::CheckOperateError(*m_RuntimeLogic, *this);
}

void Subject3ActionRegionLimit::Stop() {
  DoOverDeductMarks(true);
}

void Subject3ActionRegionLimit::CloseAllAtEnd() {
  // The stretch is closed before the rows are, so a gear check that held passes rather than
  // being charged as open.
  if (m_Gear.Bound() && !m_Gear.m_SpeedTriggered) FinalGearLimit();
  for (const int index : {REGION_SPEED_MAX, MAX_GEAR_LIMIT, MIN_SPEED_LIMIT})
    ItemStates::CopyDecided(*this, index, kPass, false);
  // Any value other than kPass is written as failed, so rows that are still open fail together
  // with those already judged bad.
  for (int i = 0; i < static_cast<int>(m_CurState.size()); ++i) {
    if (ItemStates::Get(*this, i) == kPass) {
      if (m_TipText) ItemSession::PassRow(*m_TipText, i, true);
      continue;
    }
    // Failed rows are reported again too: a failure decided silently (at the stop line)
    // reaches the checklist here, and the checklist charges each row once.
    ItemStates::Set(*this, i, OPERATE_FAILED);
    if (m_TipText) ItemSession::FailRow(*m_TipText, i, false);
  }
}

void Subject3ActionRegionLimit::DoOverDistance() {
  DoOverDeductMarks(false);
  // Rows are closed before the item base ends the item, so that its Stop takes the marks of
  // the now decided rows once and the checklist's completion row is judged last.
  CloseAllAtEnd();
  Subject3ActionNormal::DoOverDistance();
}
