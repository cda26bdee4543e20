/*
 * Judges the gear and speed limits of one stretch of an item. Setup reads two neighbouring
 * settings rows, binds the trigger and passes at once whatever is not in force. Check then runs
 * each frame, keeps the highest gear used and fails a limit while the car is still driving;
 * reaching the trigger leads to Final, which settles what is left. Both work on the owner's state
 * array through the indices in rows_, so those must be right before Setup runs.
 */
#include "subject3/GearZone.h"

#include <algorithm>
#include <string>

#include "app/media/SpeechManager.h"
#include "persistence/entities/RuntimeSelectable.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "scene/TriggerCheck.h"
#include "subject3/ItemSession.h"
#include "subject3/ItemStates.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/Subject3ActionNormal.h"
#include "subject3/Subject3Runtime.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/InputMapping.h"

namespace {

constexpr float kPass = Subject3ActionNormal::OPERATE_SUCCESS;
constexpr float kFail = Subject3ActionNormal::OPERATE_FAILED;

// Returns a copy, zeroed when the row is missing, so its m_Number0 of 0 reads as a limit that is
// off.
RoadEditUnitInfo RowOrOff(const RoadEditSubject& group, int index) {
  const RoadEditUnitInfo* row = ItemSession::UnitAt(group, index);
  return row != nullptr ? *row : RoadEditUnitInfo(ZeroInit{});
}

// Writes the state through Set, for sub-checks that are not in force; a limit that was really kept
// goes through ItemStates::Pass in Final.
void PassState(Subject3ActionNormal& item, int index) {
  ItemStates::Set(item, index, kPass);
}

}  // namespace

bool GearZone::Bound() const {
  return static_cast<bool>(m_SpeedTrigger);
}

int GearZone::Setup(Subject3ActionNormal& item, const RoadEditSubject* group, int skip_count,
                    const TriggerMap* registry) {
  // Dropping the old trigger first means that each path which binds no new one ends in the unbound
  // branch below.
  m_SpeedTrigger = {};
  if (InputMapping::autoClutch) {
    m_NeedLimitGear = false;
    m_NeedLimitSpeed = false;
  } else if (group != nullptr) {
    if (registry == nullptr) {
      Subject3Runtime* runtime = Subject3Runtime::Instance.Get();
      if (runtime != nullptr) registry = &runtime->m_RuntimeTriggers;
    }
    const int count = ItemSession::UnitCount(*group);
    for (int i = 0; i < count; ++i) {
      const RoadEditUnitInfo* gear = ItemSession::UnitAt(*group, i);
      // The row must carry both the item's trigger id and a non-zero trigger of its own; the loop
      // stops at the first such row.
      if (gear == nullptr || gear->m_SubjectID != item.m_TriggerID || gear->m_ID == 0) continue;
      // The speed row is found by position alone: its own ids are not compared, so the two rows
      // must stay next to each other in the settings.
      const RoadEditUnitInfo speed = RowOrOff(*group, i + 1);
      m_NeedLimitGear = gear->m_Number0 > 0;
      m_GearCheckDis = static_cast<float>(gear->m_Number1);
      m_LimitGearValue = gear->m_Number2;
      m_GearLimitMarks = gear->m_DeductMarks;
      gear_limit_speech = ItemStates::SpeechText(gear->m_TipSpeech);
      m_NeedLimitSpeed = speed.m_Number0 > 0;
      m_LimitSpeedGear = speed.m_Number1;
      m_LimitSpeedValue = speed.m_Number2;
      m_SpeedLimitMarks = speed.m_DeductMarks;
      speed_limit_speech = ItemStates::SpeechText(speed.m_TipSpeech);
      if (registry != nullptr) {
        const auto found = registry->find(gear->m_ID);
        // An id unknown to the registry leaves the zone unbound, although the limits have been
        // read by then.
        RuntimeSelectable* object = found != registry->end() ? found->second.Get() : nullptr;
        if (object != nullptr)
          m_SpeedTrigger = engine::Ref<TriggerCheck>(object->Owner().GetComponent<TriggerCheck>());
      }
      break;
    }
  }
  // The limit flags can still be on here, which is why the checklist rows test Bound as well. A
  // skip_count of 2 comes back as 4.
  if (!Bound()) {
    PassState(item, rows_.gear);
    PassState(item, rows_.speed);
    return skip_count + 2;
  }
  if (!m_NeedLimitGear) {
    PassState(item, rows_.gear);
    ++skip_count;
  }
  if (!m_NeedLimitSpeed) {
    PassState(item, rows_.speed);
    ++skip_count;
  }
  return skip_count;
}

void GearZone::Check(Subject3ActionNormal& item) {
  TriggerCheck* trigger = m_SpeedTrigger.Get();
  if (trigger == nullptr || m_SpeedTriggered || InputMapping::autoClutch ||
      item.m_RunDistance < m_GearCheckDis)
    return;
  // The trigger is polled before the car is looked up, so reaching it closes the stretch even when
  // there is no car to read.
  trigger->Check();
  if (trigger->IfGetValue()) {
    Final(item);
    return;
  }
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr) return;
  // StateGear reads one above the gear numbers used in the settings: a reading of 3 is second gear
  // here.
  const int gear = car->StateGear() - 1;
  user_max_gear = std::max(user_max_gear, gear);
  // With both limits set, the highest gear is not judged on its own; the gear row then fails
  // together with the speed row below.
  if (m_NeedLimitGear && !m_NeedLimitSpeed) {
    // The highest gear never drops, so a gear above the limit once engaged fails a second
    // later even after shifting down.
    if (m_LimitGearValue < user_max_gear && ItemStates::Get(item, rows_.gear) != kFail) {
      max_gear_timer += engine::Time::UnscaledDeltaTime();
      if (max_gear_timer > 1.0f) {
        ItemStates::Fail(item, rows_.gear);
        max_gear_timer = 0.0f;
      }
    }
  }
  // Both comparisons are strict. With gear 3 and 40 km/h set, fourth gear at 35 fails at once,
  // while third gear at 35 or fourth at exactly 40 does not.
  if (m_NeedLimitSpeed && ItemStates::Get(item, rows_.speed) != kFail && gear > m_LimitSpeedGear &&
      car->StateVeloKMh() < static_cast<float>(m_LimitSpeedValue)) {
    // The gear row shares the failure only when a gear limit is set, and says nothing: the
    // minimum-speed row speaks for both.
    if (m_NeedLimitGear && ItemStates::Get(item, rows_.gear) != kFail) {
      SpeechManager* speech = SpeechManager::Instance();
      // Silence covers the gear failure alone; it has to be lifted before the speed row fails, or
      // that error would go unspoken too.
      if (speech != nullptr) speech->SetSkipSpeaking(true);
      ItemStates::Fail(item, rows_.gear);
      if (speech != nullptr) speech->SetSkipSpeaking(false);
    }
    ItemStates::Fail(item, rows_.speed);
  }
}

void GearZone::Final(Subject3ActionNormal& item) {
  if (!Bound() || InputMapping::autoClutch) return;
  if (m_NeedLimitSpeed) {
    // Stops Check from polling and judging again after the stretch is closed.
    m_SpeedTriggered = true;
    // Nothing is left to do for the gear row: it failed along with the speed, or Setup passed it
    // as not required.
    if (ItemStates::Get(item, rows_.speed) == kFail) return;
    if (ItemStates::Get(item, rows_.gear) != kFail) {
      if (m_NeedLimitGear) {
        ItemStates::Pass(item, rows_.gear);
      } else {
        PassState(item, rows_.gear);
      }
    }
    ItemStates::Pass(item, rows_.speed);
    return;
  }
  if (!m_NeedLimitGear) return;
  m_SpeedTriggered = true;
  // No grace second applies at the trigger: with a limit of 3, fourth gear used for 0.4 s before
  // it has not failed in Check, but fails here.
  if (m_LimitGearValue < user_max_gear) {
    ItemStates::Fail(item, rows_.gear);
  } else if (ItemStates::Get(item, rows_.gear) != kFail) {
    ItemStates::Pass(item, rows_.gear);
  }
}

std::string GearZone::ItemHead(int item_type) {
  switch (item_type) {
    case 6:
      return "掉头项目";
    case 7:
      return "左转项目";
    case 8:
      return "右转项目";
    case 9:
      return "接近路口";
    case 10:
    case 11:
      return "接近人行横道";
    case 12:
    case 13:
      return "接近车站";
    case 14:
    case 15:
      return "接近学校";
    default:
      return {};
  }
}

std::string GearZone::GearLimitError(const std::string& head, int limit_gear) {
  // Head 掉头项目 with a limit of 3 gives 掉头项目行驶中超过了3档.
  return head + "行驶中超过了" + std::to_string(limit_gear) + "档";
}

std::string GearZone::SpeedLimitError(int above_gear, int min_speed) {
  return "大于" + std::to_string(above_gear) + "档时车速超过了" + std::to_string(min_speed) + "迈";
}

void GearZone::AddGearRow(S3MissionInfo& info, const std::string& head) const {
  const std::string text = gear_limit_speech.empty() ? head + "不能超过XX档" : gear_limit_speech;
  // The row is added even when inactive, so the rows after it keep their index.
  info.Add(text, m_NeedLimitGear && Bound(), m_GearLimitMarks, GearLimitError(head, m_LimitGearValue), 0, 0);
}

void GearZone::AddSpeedRow(S3MissionInfo& info) const {
  const std::string gear = std::to_string(m_LimitSpeedGear);
  const std::string speed = std::to_string(m_LimitSpeedValue);
  const std::string text =
      speed_limit_speech.empty() ? "大于" + gear + "档车速不得低于" + speed + "迈" : speed_limit_speech;
  info.Add(text, m_NeedLimitSpeed && Bound(), m_SpeedLimitMarks,
           SpeedLimitError(m_LimitSpeedGear, m_LimitSpeedValue), 0, 0);
}
