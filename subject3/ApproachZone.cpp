/*
 * Judges the brake, horn and stop rows of an item as the car nears a trigger. Setup or SetupRandom
 * chooses the ranges and which rows are wanted, and must run before the checks. CheckHorn and
 * CheckBrake ask InRange first and then pass rows that are still open; FailOpenAtTrigger fails
 * what has not passed. Row results live in the item, while this object keeps the settings and the
 * once-only flags.
 */
#include "subject3/ApproachZone.h"

#include <memory>

#include "persistence/entities/RuntimeSelectable.h"
#include "platform/core/SceneObject.h"
#include "scene/TriggerCheck.h"
#include "subject3/ItemSession.h"
#include "subject3/ItemStates.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/Subject3ActionNormal.h"
#include "subject3/Subject3Config.h"
#include "subject3/Subject3Runtime.h"
#include "vehicle/CarStateInfo.h"

namespace {

constexpr float kPass = Subject3ActionNormal::OPERATE_SUCCESS;

/// A missing row reads as a row of zeros (switched off).
RoadEditUnitInfo RowOrOff(const RoadEditSubject& group, int index) {
  const RoadEditUnitInfo* row = ItemSession::UnitAt(group, index);
  return row != nullptr ? *row : RoadEditUnitInfo(ZeroInit{});
}

}  // namespace

// Returns -1 when a trigger is already bound, leaving the settings untouched; 1 when a trigger is
// bound and a brake or stop is wanted; 2 when both of those rows are passed at once.
int ApproachZone::Setup(Subject3ActionNormal& item, const RoadEditSubject* group,
                        const TriggerMap* registry) {
  if (m_BrakeTrigger) return -1;
  m_InRandom = false;
  m_BrakeTrigger = {};
  if (registry == nullptr) {
    Subject3Runtime* runtime = Subject3Runtime::Instance.Get();
    if (runtime != nullptr) registry = &runtime->m_RuntimeTriggers;
  }
  const int count = group != nullptr ? ItemSession::UnitCount(*group) : 0;
  // The settings are three consecutive rows: a brake row matched at index 4 takes the horn from 5
  // and the stop from 6. Only the first match is used.
  for (int i = 0; i < count; ++i) {
    const RoadEditUnitInfo* brake = ItemSession::UnitAt(*group, i);
    if (brake == nullptr || brake->m_SubjectID != item.m_TriggerID || brake->m_ID == 0) continue;
    const RoadEditUnitInfo horn = RowOrOff(*group, i + 1);
    const RoadEditUnitInfo stop = RowOrOff(*group, i + 2);
    m_IsNeedSlow = brake->m_Number0 > 0;
    m_BrakeDistance = brake->m_Number1;
    m_BrakeMarks = brake->m_DeductMarks;
    brake_slow_speech = ItemStates::SpeechText(brake->m_TipSpeech);
    m_HornIsConfiged = horn.m_Number0 > 0;
    m_CarHornDistance = horn.m_Number1;
    m_CarHornMarks = horn.m_DeductMarks;
    need_horn_speech = ItemStates::SpeechText(horn.m_TipSpeech);
    // Must be read before the stop switch below, which depends on it.
    m_NeedStopMarks = stop.m_DeductMarks;
    // A stop that costs nothing is not asked for.
    m_IsNeedStopCar = stop.m_Number0 > 0 && m_NeedStopMarks > 0;
    brake_stop_speech = ItemStates::SpeechText(stop.m_TipSpeech);
    // A horn row that is off or has no positive distance takes kAnyDistance instead of its own
    // value.
    if (horn.m_Number0 <= 0 || horn.m_Number1 <= 0) m_CarHornDistance = kAnyDistance;
    if (registry != nullptr) {
      const auto found = registry->find(brake->m_ID);
      RuntimeSelectable* object = found != registry->end() ? found->second.Get() : nullptr;
      if (object != nullptr)
        m_BrakeTrigger = engine::Ref<TriggerCheck>(object->Owner().GetComponent<TriggerCheck>());
    }
    break;
  }
  const auto pass = [&item](int index) { ItemStates::Set(item, index, kPass); };
  // With no trigger there is nothing to approach, so brake and stop pass now. The horn row stays
  // as it is for CheckHorn.
  if (!m_BrakeTrigger) {
    pass(rows_.brake);
    pass(rows_.stop);
    return 2;
  }
  // A stop takes precedence: when slowing is wanted as well, the brake row is passed and only the
  // stop is judged.
  if (m_IsNeedStopCar) {
    pass(rows_.brake);
    return 1;
  }
  if (m_IsNeedSlow) {
    pass(rows_.stop);
    return 1;
  }
  pass(rows_.brake);
  pass(rows_.stop);
  return 2;
}

int ApproachZone::SetupRandom(Subject3ActionNormal& item) {
  m_InRandom = true;
  m_BrakeTrigger = {};
  m_IsNeedSlow = false;
  m_IsNeedStopCar = false;
  m_HornIsConfiged = false;
  // Without a config the two ranges keep their earlier values.
  if (const std::shared_ptr<Subject3Config>& config = Subject3Config::Instance()) {
    m_BrakeDistance = config->brake_distance;
    m_CarHornDistance = config->horn_distance;
  }
  for (const int index : {rows_.brake, rows_.stop}) ItemStates::Set(item, index, kPass);
  return 2;
}

bool ApproachZone::InRange(Subject3ActionNormal& item, int index) {
  // With stop_after_hit set, the range stays closed after the first hit, even if the car leaves
  // the trigger.
  if (stop_after_hit && has_hit_brake) return false;
  TriggerCheck* trigger = m_BrakeTrigger.Get();
  if (!m_InRandom) {
    if (trigger == nullptr) return true;
    trigger->Check();
    if (trigger->IfGetValue()) {
      has_hit_brake = true;
      // Both CheckHorn and CheckBrake come through here, so without stop_after_hit this can run
      // repeatedly and the callback must tolerate that.
      if (on_hit) on_hit();
      return false;
    }
  }
  const int range = index == rows_.horn ? m_CarHornDistance : m_BrakeDistance;
  // Random mode measures the distance run in the item and includes the limit: with a range of 50,
  // exactly 50 is in range here but not in the trigger comparison below.
  if (m_InRandom) return item.m_RunDistance <= static_cast<float>(range);
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr || !car->car_setup) return false;
  // The trigger cannot be null here, since a non-random call without one has already returned.
  return trigger->DistaceTo(car->FrontPoint(), engine::Vector3{}, true) < static_cast<float>(range);
}

void ApproachZone::CheckHorn(Subject3ActionNormal& item) {
  // Asked before the horn is read, so reaching the trigger is noticed even when the horn is
  // silent.
  if (!InRange(item, rows_.horn)) return;
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr || !car->StateCarHorn() || !ItemStates::Open(item, rows_.horn)) return;
  ItemStates::Pass(item, rows_.horn);
}

void ApproachZone::CheckBrake(Subject3ActionNormal& item) {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr) return;
  const float kmh = car->StateVeloKMh();
  // Runs before the range test, which sets the flag again while in range; it therefore stays
  // cleared only once the car is out of range.
  if (m_CheckingBrake && !ItemStates::Open(item, rows_.brake) && !ItemStates::Open(item, rows_.stop) &&
      !ItemStates::Open(item, rows_.horn) && kmh > 0.2f) {
    m_CheckingBrake = false;
  }
  if (!InRange(item, rows_.brake)) return;
  m_CheckingBrake = true;
  const float brake = car->StateBrakeInput();
  if (m_IsNeedStopCar && ItemStates::Open(item, rows_.stop)) {
    // Needs the pedal as well as near standstill: a car that merely rolls to rest does not pass.
    if (brake > 0.05f && kmh < 0.18f && !m_IsStopped) {
      m_IsStopped = true;
      ItemStates::Pass(item, rows_.stop);
    }
    // While the stop row is open, braking alone is not judged.
    return;
  }
  if (!m_IsNeedSlow || !ItemStates::Open(item, rows_.brake) || m_IsBraked) return;
  // Above 10 km/h a light touch of the pedal is not braking.
  const bool braking = kmh < 10.0f ? brake > 0.05f : brake > 0.1f;
  if (!braking) return;
  m_IsBraked = true;
  ItemStates::Pass(item, rows_.brake);
}

void ApproachZone::FailOpenAtTrigger(Subject3ActionNormal& item) {
  if (failed_at_trigger_) return;
  failed_at_trigger_ = true;
  for (const int index : {rows_.brake, rows_.horn, rows_.stop}) {
    // Anything other than a pass is failed, so rows that are not wanted must have been passed
    // beforehand.
    if (ItemStates::Get(item, index) != kPass) ItemStates::Fail(item, index);
  }
}

bool ApproachZone::IgnoreClutch(const Subject3ActionNormal& item) const {
  return m_CheckingBrake && (ItemStates::Open(item, rows_.brake) || ItemStates::Open(item, rows_.stop));
}

// Writes the pass without looking at the row's current state, so it belongs before
// FailOpenAtTrigger, which leaves passed rows alone.
void ApproachZone::PassNotRequired(Subject3ActionNormal& item) const {
  const auto pass = [&item](int index) { ItemStates::Set(item, index, kPass); };
  if (!m_IsNeedSlow) pass(rows_.brake);
  if (!m_IsNeedCarHorn) pass(rows_.horn);
  if (!m_IsNeedStopCar) pass(rows_.stop);
}
