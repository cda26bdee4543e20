/*
 * Advances the road drive by one frame: it samples the car, tallies faults that can happen
 * anywhere on the course, then runs the current item and moves on to the next. Most checks do not
 * touch the score; they raise counters through IncreaseNormalState, and the score code prices
 * these later. The order matters, because the clutch check refreshes m_CurGear for the gear
 * checks, and the distance update sets m_TickRunDist for the indicator check. m_LastGear is copied
 * from m_CurGear late in the frame, so that the next frame can see a gear change. Starting the
 * engine in gear is the exception that deducts at once.
 */
#include <cmath>
#include <exception>
#include <string>

#include "app/media/SpeechManager.h"
#include "hud/ScrollMessage.h"
#include "persistence/entities/RuntimeSelectable.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "scene/DriveEventLogic.h"
#include "scene/TriggerCheck.h"
#include "subject3/NormalConfig.h"
#include "subject3/S3MissionSwitcher.h"
#include "subject3/Subject3ActionNormal.h"
#include "subject3/Subject3RTLogic.h"
#include "subject3/Subject3Runtime.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/InputMapping.h"

namespace {

constexpr float kMovingKmh = 1.0f;
// Shorter moves are not added yet; the saved position stays where it was, so they build up instead
// of being lost.
constexpr float kSampleStepM = 0.1f;
constexpr float kLowGearRepeatS = 2.5f;
constexpr float kRandomDelayS = 2.0f;
constexpr float kIndicatorOffResetS = 4.0f;
constexpr float kStraightWheelDeg = 20.0f;
constexpr float kSideLineRepeatM = 10.0f;
constexpr float kStartStallDistM = 5.0f;

// An all-zero vector marks a saved position as unset. The exact comparison works because the
// fields are reset by assignment, not by arithmetic.
bool IsZero(const engine::Vector3& v) {
  return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

float Distance(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A missing speech manager counts as silence, so waiting for speech to end cannot block the drive.
bool Speaking() {
  const SpeechManager* speech = SpeechManager::Instance();
  return speech != nullptr && speech->isPlaying();
}

void Scroll(const std::string& text) {
  if (ScrollMessage* scroll = ScrollMessage::Instance.Get()) scroll->Show(text, false);
}

// The car is in a forward gear on the stick (first to fourth positions of the lever).
bool LeverInGear(const CarStateInfo& car) {
  const int lever = car.StateGearInput();
  return lever >= 3 && lever <= 6;
}

}  // namespace

// Called once per frame. The whole-drive checks come first and also run while a random item is
// pending; the early returns below skip only the item handling.
void Subject3RTLogic::Run() {
  CheckClutchGear();
  CheckGearStride();
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  const float speed = car != nullptr ? car->StateVeloKMh() : 0.0f;
  const bool engine_on = car != nullptr && car->StateEngine();
  if (speed > kMovingKmh) {
    UpdateRunDistance();
  } else {
    m_TickRunDist = 0.0f;
  }
  if (engine_on && !m_Complete) {
    // Engine speed is checked even when the car stands still, while the checks in CheckNormalState
    // need a moving car.
    if (m_NormalConfig->m_MaxRpmErrMarks >= 1) CheckRPM();
    if (speed > kMovingKmh) CheckNormalState();
  }
  CheckEngineInput();
  // With the automatic clutch neither stalls nor starts in gear are looked for.
  if (!InputMapping::autoClutch) {
    bool gear_start = false;
    if (CheckStall(gear_start) && gear_start) {
      // Passing true keeps this deduction out of m_LastDeductMarks, so the current item is not
      // credited with marks it did not take.
      ProcessWhenFailed(last_error_text, kGearStartMarks, true);
      if (IsExam() && IsFailed()) {
        FinalOnFailed();
        m_LastGear = m_CurGear;
        return;
      }
    }
  }
  // Outside the exam a completed item is dealt with here and not run again. This comes before the
  // m_Complete test, so a finished final stop calls FinalOnComplete again on later frames.
  if (!IsExam() && m_CurAct != nullptr && m_CurAct->m_Completed) {
    if (S3MissionSwitcher* list = m_TipText.Get()) list->SetActive(false);
    if (m_CurAct->m_CurStep == kFinalStopType) {
      FinalOnComplete();
    } else if (!waiting_random) {
      CheckNextStep();
    }
    m_LastGear = m_CurGear;
    return;
  }
  if (m_Complete || m_CurAct == nullptr || IsFailed()) {
    m_LastGear = m_CurGear;
    return;
  }
  if (S3MissionSwitcher* list = m_TipText.Get()) list->Run();
  if (waiting_random) {
    // The switch needs more than two seconds since the draw, no speech playing and a valid draw.
    // Both times come from the unscaled clock, so a changed time scale does not alter the delay.
    if (engine::Time::UnscaledTime() - random_start_time > kRandomDelayS && !Speaking() &&
        m_RandomSubject >= 0 && m_RandomSubject < static_cast<int>(m_RandomSubjects.size())) {
      const RandomSubject& drawn = m_RandomSubjects[static_cast<std::size_t>(m_RandomSubject)];
      engine::Log::Info("开始切换到 ： " + drawn.subject_name);
      StepToSubject(drawn.trigger_id);
      waiting_random = false;
    }
    m_LastGear = m_CurGear;
    return;
  }
  // No exceptions cross the frame loop: a fault inside an item is logged and the frame ends.
  try {
    if (!IsExam()) drive_event_logic->Run();
    CheckRandomRoad();
    CheckNextStep();
    // CheckNextStep can change m_CurAct, so the pointer is tested again before it is used.
    if (m_CurAct == nullptr) {
      m_LastGear = m_CurGear;
      return;
    }
    m_CurAct->Run();
    if (IsFailed()) {
      FinalOnFailed();
      return;
    }
    // Completion is acted on only once speech has ended, so the next announcement does not cut
    // into the current one.
    if (m_CurAct->m_Completed && !Speaking()) {
      m_LastComplete = m_CurAct;
      if (m_CurAct->m_CurStep == kFinalStopType) {
        // The final stop is tested before any draw, so the drive ends even inside a random
        // segment.
        FinalOnComplete();
      } else if (!waiting_random && IsRandomRoad() && GetNextRandom()) {
        engine::Log::Info("下一个随机项目即将开始 ： " +
                          m_RandomSubjects[static_cast<std::size_t>(m_RandomSubject)].subject_name);
        waiting_random = true;
        random_start_time = engine::Time::UnscaledTime();
      }
    }
  } catch (const std::exception& fault) {
    engine::Log::Error(std::string("Exeption !!! : ") + fault.what() + "\nSubject3RTLogic::Run\n");
    return;
  }
  m_LastGear = m_CurGear;
}

// Refreshes m_CurGear and tallies the clutch faults: 15 for a second change without releasing the
// clutch, 16 for a faulty shift, 17 and 18 for coasting too long or too far on the clutch. Until
// it is overwritten, m_CurGear still holds the gear of the last call, which is how a change is
// recognised.
void Subject3RTLogic::CheckClutchGear() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr || car->SelectCar.Get() == nullptr) return;
  const int gear = car->StateGear();
  if (InputMapping::autoClutch) {
    m_CurGear = gear;
    return;
  }
  const GearSpeedConfig& rules = m_NormalConfig->m_GearSpeed;
  const bool shift_error = car->ShiftGearError();
  if (shift_error && rules.m_NullClutchGearMarks > 0 && gear != m_CurGear) IncreaseNormalState(16, 1);
  const float clutch = car->StateClutchInput();
  // Once set, the flag lasts until the next change into a gear uses it up.
  if (clutch < 0.5f) m_ClutchReleased = true;
  // Neutral returns before the flag is used. Going from index 2 through neutral to 3 on one clutch
  // press is therefore one change; going on to 4 without letting the clutch up counts as fault 15.
  if (gear == 1) {
    m_CurGear = 1;
    return;
  }
  if (!shift_error && rules.m_ResetClutchMarks > 0 && gear != m_CurGear) {
    if (!m_ClutchReleased) IncreaseNormalState(15, 1);
    m_ClutchReleased = false;
  }
  m_CurGear = gear;
  // Even a lightly pressed clutch counts as coasting. Waiting at a red light, pulling over and the
  // final stop are exempt, as is an item that asks for it.
  const bool coasting = car->StateEngine() && clutch >= 0.01f && LeverInGear(*car) && m_CurAct != nullptr &&
                        !m_CurAct->IgnoreCheckClutch() && !m_CurAct->InLightRedTime() &&
                        m_CurAct->m_CurStep != kPullOverType && m_CurAct->m_CurStep != kFinalStopType;
  if (!coasting) {
    m_ClutchTaxiDist = 0.0f;
    m_ClutchTaxiTime = 0.0f;
    m_ClutchTaxiPos = engine::Vector3{};
    return;
  }
  // A time of -1 means already reported, so one coasting phase gives this fault once; the reset
  // above brings it back to 0. Time runs only above m_WillStopVelo, while the distance below has
  // no such condition.
  if (m_ClutchTaxiTime >= 0.0f && rules.m_ClutchMaxTimeMarks > 0 &&
      car->StateVeloKMh() > static_cast<float>(m_NormalConfig->m_WillStopVelo)) {
    m_ClutchTaxiTime += engine::Time::DeltaTime();
    if (m_ClutchTaxiTime > static_cast<float>(rules.m_ClutchMaxTime)) {
      IncreaseNormalState(17, 1);
      m_ClutchTaxiTime = -1.0f;
    }
  }
  const engine::Vector3 position = GetCarPosition();
  // The first frame of a phase has no saved position and only stores one.
  if (rules.m_ClutchMaxDistMarks > 0 && !IsZero(m_ClutchTaxiPos)) {
    const float d = Distance(position, m_ClutchTaxiPos);
    if (d < kSampleStepM) return;
    m_ClutchTaxiDist += d;
    if (m_ClutchTaxiDist > static_cast<float>(rules.m_ClutchMaxDist)) {
      IncreaseNormalState(18, 1);
      // Unlike the time, the distance starts over and can be reported again: with a limit of 50 m,
      // a long phase counts shortly after 50 m and again after about 100 m.
      m_ClutchTaxiDist = 0.0f;
    }
  }
  m_ClutchTaxiPos = position;
}

// Shows a reminder when a gear is skipped, in practice only, and deducts nothing. The comparison
// uses the last gear other than neutral, so going from index 2 through neutral to 4 is still a
// jump of two.
void Subject3RTLogic::CheckGearStride() {
  if (m_CurGear == m_LastGear) return;
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  const float speed = car != nullptr ? car->StateVeloKMh() : 0.0f;
  const bool moving = speed > static_cast<float>(m_NormalConfig->m_WillStopVelo);
  const bool remind = !IsExam() && !m_NormalConfig->m_StrideGearSpeech.empty();
  if (m_NormalConfig->m_GearStrideAdd && m_CurGear != 1) {
    if (moving && m_CurGear >= m_LastActiveGear + 2 && remind) Scroll(m_NormalConfig->m_StrideGearSpeech);
  }
  if (m_NormalConfig->m_GearStrideDec) {
    if (m_CurGear == 1) return;
    if (moving && m_CurGear <= m_LastActiveGear - 2 && remind) Scroll(m_NormalConfig->m_StrideGearSpeech);
  }
  // Updated after both comparisons, which need the previous gear.
  if (m_CurGear != 1) m_LastActiveGear = m_CurGear;
}

// Measures this frame's travel and feeds the gear distance and time tallies. m_TickRunDist is
// nonzero only on frames that pass the sample step: at 0.04 m a frame, two frames give 0 and the
// third gives 0.12.
void Subject3RTLogic::UpdateRunDistance() {
  m_TickRunDist = 0.0f;
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr || !car->StateEngine()) return;
  const engine::Vector3 position = GetCarPosition();
  const float d = Distance(position, m_LastCarPos);
  if (d > kSampleStepM) {
    m_TickRunDist = d;
    m_LastCarPos = position;
    total_drive_dis += d;
  }
  // The total distance above counts at any speed, but the gear tallies need a manual clutch and
  // more than 5 km/h.
  if (InputMapping::autoClutch || car->StateVeloKMh() <= 5.0f) return;
  const NormalConfig& config = *m_NormalConfig;
  const int gear = m_CurGear;
  // Gear numbers of the settings are one below the car's gear index.
  if (config.m_LimitTimeGear != -1) {
    // A setting of 3 becomes index 4. The range flag also accepts higher gears, and -1 turns the
    // rule off.
    const int wanted = config.m_LimitTimeGear + 1;
    if (gear == wanted || (config.m_isTimeGearRange && gear > wanted))
      m_TimeGearAcc += engine::Time::DeltaTime();
  }
  if (config.m_LimitDisGear != -1) {
    const int wanted = config.m_LimitDisGear + 1;
    if (gear == wanted || (config.m_isDisGearRange && gear > wanted)) m_DistGearAcc += m_TickRunDist;
  }
  if (config.m_LimitLowGear >= 0 && config.m_DisLowGearMarks > 0) {
    const int low = config.m_LimitLowGear + 1;
    // Here the range flag extends downwards, to lower gears.
    if (gear == low || (config.m_isLowGearRange && gear < low)) {
      m_LowGearDis += m_TickRunDist;
      const float now = engine::Time::UnscaledTime();
      // The distance keeps growing while the repeat time blocks a report, so the fault is delayed
      // rather than lost. Changing out of the low gears clears it.
      if (m_LowGearDis > static_cast<float>(config.m_LimitLowGearDis) &&
          now - m_LastLowGearTime > kLowGearRepeatS) {
        IncreaseNormalState(7, 1);
        m_LastLowGearTime = now;
        m_LowGearDis = 0.0f;
      }
    } else {
      m_LowGearDis = 0.0f;
    }
  }
}

// Counts each rise above the limit once: the flag stays set while the engine speed is too high and
// clears when it drops, so a second rise counts again.
void Subject3RTLogic::CheckRPM() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car != nullptr && car->StateRPM() > static_cast<float>(m_NormalConfig->m_MaxRPM) &&
      m_NormalConfig->m_MaxRpmErrMarks > 0) {
    if (!maxrpm_recorded) IncreaseNormalState(2, 1);
    maxrpm_recorded = true;
  } else {
    maxrpm_recorded = false;
  }
}

void Subject3RTLogic::CheckNormalState() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (!InputMapping::autoClutch && car != nullptr && car->StateGear() > 1) CheckGearSpeed();
  if (m_NormalConfig->m_MaxSpeedErrMarks > 0) CheckMaxSpeed();
  if (m_NormalConfig->m_MinSpeedErrMarks > 0) CheckLowSpeed();
  // Has to come before the centre line check, which reads the indicator times kept here.
  CheckTurnLight();
  if (m_NormalConfig->m_MidLineMarks > 0) CheckCompactMidLine();
  if (m_NormalConfig->m_SideLineMarks > 0) CheckCompactSideLine();
}

// Tallies driving too long outside the speed range of the engaged gear. Items that involve
// starting or stopping are exempt, as is waiting at a red light.
void Subject3RTLogic::CheckGearSpeed() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr || !car->StateEngine() || !LeverInGear(*car)) return;
  if (m_CurAct != nullptr &&
      (m_CurAct->InLightRedTime() || m_CurAct->m_CurStep == kStartType ||
       m_CurAct->m_CurStep == kPullOverType || m_CurAct->m_CurStep == kFinalStopType)) {
    return;
  }
  const GearSpeedConfig& rules = m_NormalConfig->m_GearSpeed;
  // Index 2 is first gear and uses slot 0. The lists come from the settings and may differ in
  // length, so each one is tested before it is read.
  const int slot = m_CurGear - 2;
  const auto has = [slot](const auto& list) { return slot >= 0 && slot < static_cast<int>(list.size()); };
  const float speed = car->StateVeloKMh();
  if (slot <= 4 && has(rules.m_IsExistGearSpeed) && has(rules.m_GearSpeedMarks) &&
      has(rules.m_MinGearSpeed) && has(rules.m_MaxGearSpeed) && has(rules.m_GearSpeedTime)) {
    const auto i = static_cast<std::size_t>(slot);
    if (rules.m_IsExistGearSpeed[i] && rules.m_GearSpeedMarks[i] > 0 &&
        speed > static_cast<float>(m_NormalConfig->m_WillStopVelo)) {
      if (speed < rules.m_MinGearSpeed[i] || speed > rules.m_MaxGearSpeed[i]) {
        // The timer adds up separate spells in the same gear; returning to the allowed range does
        // not clear it, only a report or a gear change does.
        last_gear_timer += engine::Time::DeltaTime();
        if (last_gear_timer > rules.m_GearSpeedTime[i]) {
          // Gear index 2 gives kind 19, 3 gives 20 and so on. GetNormalErrorList subtracts 19 to
          // get the slot back, so both offsets must change together.
          IncreaseNormalState(m_CurGear + 17, 1);
          last_gear_timer = 0.0f;
        }
      }
    }
  }
  if (m_CurGear >= 2 && static_cast<float>(m_CurGear) != last_state_gear) last_gear_timer = 0.0f;
  last_state_gear = static_cast<float>(m_CurGear);
}

// Reaching the limit exactly already counts, and one continuous spell at or above it counts once.
void Subject3RTLogic::CheckMaxSpeed() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  const float speed = car != nullptr ? car->StateVeloKMh() : 0.0f;
  if (speed >= static_cast<float>(m_NormalConfig->m_MaxSpeed) && m_NormalConfig->m_MaxSpeedErrMarks > 0) {
    if (!maxspeed_recorded) IncreaseNormalState(4, 1);
    maxspeed_recorded = true;
  } else {
    maxspeed_recorded = false;
  }
}

// Adds up the distance driven too slowly over the whole drive. With a limit of 50 m, slow
// stretches of 30 m and 25 m together exceed it.
void Subject3RTLogic::CheckLowSpeed() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  const float speed = car != nullptr ? car->StateVeloMs() * 3.6f : 0.0f;
  if (speed == 0.0f) return;
  if (speed < static_cast<float>(m_NormalConfig->m_MinSpeed) && m_NormalConfig->m_MinSpeedErrMarks > 0) {
    const engine::Vector3 position = GetCarPosition();
    if (!IsZero(m_LowSpeedBeginPos)) {
      m_LowSpeedDist += Distance(position, m_LowSpeedBeginPos);
      // This repeats on each slow frame past the limit, but GetNormalErrorList replaces the count
      // with 0 or 1 taken from the distance.
      if (m_LowSpeedDist > static_cast<float>(m_NormalConfig->m_MinSpeedDist)) IncreaseNormalState(3, 1);
    }
    m_LowSpeedBeginPos = position;
  } else if (speed >= static_cast<float>(m_NormalConfig->m_MinSpeed)) {
    // Forgetting the position keeps the road driven at normal speed out of the next slow stretch.
    m_LowSpeedBeginPos = engine::Vector3{};
  }
}

// Tracks how long and how far each indicator has been on. Both sides share one routine that works
// on their own fields by reference.
void Subject3RTLogic::CheckTurnLight() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr) return;
  const TurnLightConfig& rules = m_NormalConfig->m_TurnLight;
  const float dt = engine::Time::DeltaTime();
  const bool straight = std::fabs(car->StateSteerAngle()) < kStraightWheelDeg;
  const auto side = [&](bool on, bool& last, float& on_time, float& on_dist, float& off_time) {
    if (on) {
      if (!last) on_time = on_dist = off_time = 0.0f;
      if (on_time >= 0.0f && rules.m_MaxTimeErrMarks > 0) {
        on_time += dt;
        if (on_time > static_cast<float>(rules.m_MaxTime)) {
          IncreaseNormalState(9, 1);
          // -1 means already reported, so the fault counts once until the indicator is switched on
          // again or the values are reset.
          on_time = -1.0f;
        }
      }
      if (on_dist >= 0.0f && rules.m_MaxDistErrMarks > 0) {
        on_dist += m_TickRunDist;
        if (on_dist > static_cast<float>(rules.m_MaxDist)) {
          IncreaseNormalState(10, 1);
          on_dist = -1.0f;
        }
      }
    } else if (last || straight) {
      off_time += dt;
      if (off_time >= kIndicatorOffResetS) on_time = on_dist = off_time = 0.0f;
    }
    last = on;
  };
  side(car->TurnLeftLightsOn(), last_left_light, m_LeftLightTime, m_LeftLightDist, left_lightoff_time);
  side(car->TurnRightLightsOn(), last_right_light, m_RightLightTime, m_RightLightDist, right_lightoff_time);
}

// Counts a centre line contact once: the saved position marks it as reported until no centre line
// trigger holds the car.
void Subject3RTLogic::CheckCompactMidLine() {
  TriggerCheck* found = nullptr;
  for (const auto& [id, ref] : m_AssistList) {
    RuntimeSelectable* selectable = ref.Get();
    if (selectable == nullptr || selectable->InstanceTag != Subject3Runtime::kCenterLineType) continue;
    TriggerCheck* check = selectable->Owner().GetComponent<TriggerCheck>();
    if (check == nullptr) continue;
    check->Check();
    if (check->IfGetValue()) {
      found = check;
      break;
    }
  }
  if (found == nullptr) {
    m_CompactMidLinePos = engine::Vector3{};
    return;
  }
  if (!IsZero(m_CompactMidLinePos)) return;
  const float min_time = static_cast<float>(m_NormalConfig->m_TurnLight.m_MinTime);
  // Signalling long enough on either side excuses the contact. No position is saved, so later
  // frames on the line are judged afresh.
  if (m_LeftLightTime >= min_time || m_RightLightTime >= min_time) return;
  m_CompactMidLinePos = GetCarPosition();
  IncreaseNormalState(12, 1);
}

void Subject3RTLogic::CheckCompactSideLine() {
  for (const auto& [id, ref] : m_AssistList) {
    RuntimeSelectable* selectable = ref.Get();
    if (selectable == nullptr || selectable->InstanceTag != Subject3Runtime::kSideLineType) continue;
    TriggerCheck* check = selectable->Owner().GetComponent<TriggerCheck>();
    if (check == nullptr) continue;
    check->Check();
    if (!check->IfGetValue()) continue;
    const engine::Vector3 position = GetCarPosition();
    // The saved position is kept after leaving the line, so a new fault needs 10 m from the last
    // one. It also limits a frame to one fault, since a second trigger would be 0 m away.
    if (!IsZero(m_CompactSideLinePos) && Distance(position, m_CompactSideLinePos) < kSideLineRepeatM) return;
    m_CompactSideLinePos = position;
    IncreaseNormalState(13, 1);
  }
}

// Acts only when the start button changes state, so holding it shows the reminder once. It only
// reminds; the deduction for starting in gear comes through CheckStall.
void Subject3RTLogic::CheckEngineInput() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr || car->SelectCar.Get() == nullptr) return;
  const bool pressed = car->startEngineInput();
  if (pressed == m_LastEngineInput) return;
  m_LastEngineInput = pressed;
  if (!pressed || m_CurGear == 1 || car->StateEngine()) return;
  if (InputMapping::autoClutch || car->StateClutchInput() < car->ClutchPoint()) Scroll(kCheckNeutralText);
}

// Reacts to the engine switching on or off. True is returned only for a start in gear, which the
// caller deducts at once; a stall is tallied here and returns false.
bool Subject3RTLogic::CheckStall(bool& fire_error_out) {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  if (car == nullptr || car->SelectCar.Get() == nullptr) return false;
  const bool engine_on = car->StateEngine();
  if (engine_on == m_LastStateEngine) return false;
  if (engine_on) {
    if (car->StateGear() != 1 && car->startEngineInput()) {
      last_error_text = kGearStartText;
      fire_error_out = true;
      fire_error = true;
      // Counted once per start: the engine is now known to run, so holding the button does
      // not deduct again on every frame.
      m_LastStateEngine = true;
      ++gear_start_count_;
      return true;
    }
    m_LastStateEngine = true;
    return false;
  }
  m_LastStateEngine = false;
  // The current item decides whether a stall counts; without an item none is tallied.
  if (m_CurAct != nullptr && m_CurAct->CheckFlameout()) {
    // A stall belongs to the start only during the start item and within the first 5 m of the
    // whole drive: at 3 m it is kind 0, at 6 m kind 1.
    const bool at_start = m_CurAct->m_CurStep == kStartType && total_drive_dis < kStartStallDistM;
    if (at_start && m_NormalConfig->m_StartingFlameOutMarks > 0) IncreaseNormalState(0, 1);
    if (!at_start && m_NormalConfig->m_FlameOutMarks > 0) IncreaseNormalState(1, 1);
  }
  return false;
}
