/*
 * Judges setting off from a standstill: the preparations due before the car moves, the left
 * indicator's time afterwards, the speed band and the change into second gear. Results sit in the
 * base's float state list, where 0 means open and some rows hold an in-between value while they
 * progress. The settings must be loaded before the first frame, and Run then goes through
 * preparation, moving off and second gear in that order. Moving off is the turning point: it
 * closes the preparation rows and starts the indicator's clock.
 */
#include "subject3/Subject3ActionStarting.h"

#include <string>

#include "persistence/teaching/SpeechUtility.h"
#include "platform/core/Time.h"
#include "scene/DriveEventLogic.h"
#include "subject3/ItemSession.h"
#include "subject3/RoadEditUnitInfo.h"
#include "subject3/S3MissionInfo.h"
#include "vehicle/CarStateInfo.h"

namespace {

using S = START_STATE;
constexpr int kSpeedKindFirstGear = 19;

// Gives null for an unselected car as well as for a missing one, so the checks treat both alike
// and leave their rows open.
CarStateInfo* Car() {
  CarStateInfo* car = CarStateInfo::Instance.Get();
  return (car != nullptr && car->SelectCar) ? car : nullptr;
}

}  // namespace

Subject3ActionStarting::Subject3ActionStarting() {
  SetStateCount(S::START_STATE_NUM);
  m_TipText = ItemSession::LogicChecklist(m_RuntimeLogic);
  m_TipNormal = ItemSession::LogicNormalList(m_RuntimeLogic);
  if (m_TipText) ItemSession::OpenSound(*m_TipText);
  Subject3ActionStarting::ResetAct();
}

// Clearing begin_recorded_ makes the next Run take a new start position, and clearing
// light_time_deducted_ keeps an old deduction off the new error lists.
void Subject3ActionStarting::ResetAct() {
  Subject3ActionNormal::ResetAct();
  m_CarBeginPosition = engine::Vector3{};
  begin_recorded_ = false;
  light_time_deducted_ = false;
}

// SetFileData takes the marks and text of the indicator-time row from m_TurnLight, so this has to
// be called before it. The pointer is borrowed, and the settings have to outlive its use here.
void Subject3ActionStarting::SetNormalFileData(NormalConfig* data) {
  Subject3ActionNormal::SetNormalFileData(data);
  m_TurnLight = ItemSession::TurnLight(data);
}

void Subject3ActionStarting::SetFileData(std::shared_ptr<RoadEditSubject> data) {
  Subject3ActionNormal::SetFileData(data);
  if (!m_FileData) return;
  mission_info = ItemSession::NewInfo();
  STEP_SKIPD_NUM = 0;
  const int rows = ItemSession::UnitCount(*m_FileData);
  for (int i = 0; i < rows; ++i) {
    const RoadEditUnitInfo* row = Row(i);
    if (row == nullptr) continue;
    const std::string tip = SpeechUtility::GetSpeechById(row->m_TipSpeech);
    const bool active = row->m_Number0 >= 1;
    // A row is active from m_Number0 = 1 upwards. An inactive one is passed at once and counted as
    // skipped, so it cannot hold up the item.
    if (!active) {
      SetState(i, OPERATE_SUCCESS);
      ++STEP_SKIPD_NUM;
    } else if (i == rows - 1) {
      // The last row, when active, sets the general speed band. When it is inactive the band keeps
      // its values, which start as 0 to 100 km/h.
      allowed_min_speed = static_cast<float>(row->m_Number1);
      allowed_max_speed = static_cast<float>(row->m_Number2);
    }
    if (i == S::START_STATE_LEFT_LIGHT_TIME) {
      ItemSession::AddRow(*mission_info, tip, active, ItemSession::MinTimeMarks(m_TurnLight),
                          ItemSession::MinTimeText(m_TurnLight), row->m_TipSpeech, 0, false);
    } else {
      ItemSession::AddRow(*mission_info, tip, active, row->m_DeductMarks,
                          SpeechUtility::GetSpeechById(row->m_ErrSpeech), row->m_TipSpeech, row->m_ErrSpeech);
    }
  }
  if (m_TipText) {
    ItemSession::InitMission(*m_TipText, *mission_info, ItemSession::ActiveTips(m_NormalConfig), "完成");
    ItemSession::Skip(*m_TipText, S::START_STATE_SAFE_START);
  }
  // START_STATE_SAFE_START is skipped in the checklist, so it joins the count: two inactive rows
  // give a total of 3.
  ++STEP_SKIPD_NUM;
}

// The name passed in is not used; the title comes from step 0 of the settings or the fixed text.
// The current gear input is stored so that CheckSpeed has a gear to compare with.
void Subject3ActionStarting::SetMissionTitle(const std::string& /*name*/, int id, bool /*check_brake*/,
                                             bool /*ignore_mission*/) {
  DriveEventLogic::DetectThtrottleClutch = false;
  std::string title = ItemSession::StepTitle(m_NormalConfig, 0);
  if (title.empty()) title = "请起步";
  if (m_TipText) ItemSession::SetTitle(*m_TipText, title, id);
  if (CarStateInfo* car = Car()) last_gear = car->StateGearInput();
}

void Subject3ActionStarting::Run() {
  // Where the car stands when the item starts, so that moving off is measured from there
  // even when the engine row is off (the engine check then never records it).
  if (!begin_recorded_ && Car() != nullptr) {
    m_CarBeginPosition = CarPosition();
    begin_recorded_ = true;
  }
  Subject3ActionNormal::Run();
  // Preparation is judged before moving off, because CheckMovingOff closes those rows. A condition
  // met in the very frame the car moves can still pass this way.
  CheckPreparation();
  CheckMovingOff();
  CheckSecondGear();
}

void Subject3ActionStarting::CheckPreparation() {
  CarStateInfo* car = Car();
  if (car == nullptr) return;
  const int gear = ItemSession::CurrentGear(m_RuntimeLogic);
  const float dt = engine::Time::DeltaTime();
  if (!IsOperateCompleted(S::START_STATE_SAFETY_BELT, true) && !car->BeltStateOff()) {
    SetState(S::START_STATE_SAFETY_BELT, OPERATE_SUCCESS);
  }
  // Gear numbers run one above the row names: 1 passes GEAR0, 2 leads to GEAR1 and 3 to GEAR2.
  if (!IsOperateCompleted(S::START_STATE_GEAR0, true) && gear == 1)
    SetState(S::START_STATE_GEAR0, OPERATE_SUCCESS);
  if (!IsOperateCompleted(S::START_STATE_START_ENGINE, true) && car->StateEngine()) {
    m_CarBeginPosition = CarPosition();
    SetState(S::START_STATE_START_ENGINE, OPERATE_SUCCESS);
  }
  if (!IsOperateCompleted(S::START_STATE_LEFT_LIGHT, true) && car->TurnLeftLightsOn()) {
    SetState(S::START_STATE_LEFT_LIGHT, OPERATE_SUCCESS);
  }
  // The indicator is timed only from moving off, which seeds the state with a frame time.
  if (!IsOperateCompleted(S::START_STATE_LEFT_LIGHT_TIME, true) &&
      Decided(State(S::START_STATE_LEFT_LIGHT)) && State(S::START_STATE_LEFT_LIGHT_TIME) != 0.0f) {
    // The state itself is the clock. With a minimum of 3 s and frames of 0.02 s it starts at 0.02
    // and passes after about 149 more frames; an indicator found off before that fails the row.
    if (car->TurnLeftLightsOn()) {
      const float timed = State(S::START_STATE_LEFT_LIGHT_TIME) + dt;
      SetState(S::START_STATE_LEFT_LIGHT_TIME,
               timed >= ItemSession::MinTime(m_TurnLight) ? OPERATE_SUCCESS : timed);
    } else {
      SetState(S::START_STATE_LEFT_LIGHT_TIME, OPERATE_FAILED);
    }
  }
  // Two stages: from 0, the first new gear other than 1 must be 2 without a shift error, which
  // sets the state to 1; going straight to 3 fails. At 1 the row waits until the clutch input
  // exceeds ClutchPoint, which an automatic gearbox does not need.
  if (!IsOperateCompleted(S::START_STATE_GEAR1, true)) {
    const float state = State(S::START_STATE_GEAR1);
    if (state == 0.0f) {
      if (gear != 1 && gear != m_CurGear) {
        SetState(S::START_STATE_GEAR1, (gear == 2 && !car->ShiftGearError()) ? 1.0f : OPERATE_FAILED);
      }
    } else if (state == 1.0f) {
      if (car->isAutoGear() || car->StateClutchInput() > car->ClutchPoint()) {
        SetState(S::START_STATE_GEAR1, OPERATE_SUCCESS);
      }
    }
  }
  if (!IsOperateCompleted(S::START_STATE_HORN, true) && car->StateCarHorn()) {
    SetState(S::START_STATE_HORN, OPERATE_SUCCESS);
  }
  if (!IsOperateCompleted(S::START_STATE_HANDBRAKE, true)) {
    if (!car->StateHandbrake()) SetState(S::START_STATE_HANDBRAKE, OPERATE_SUCCESS);
  } else if (!IsOperateCompleted(S::START_STATE_SAFE_START, true)) {
    SetState(S::START_STATE_SAFE_START, OPERATE_SUCCESS);
  }
  CheckSpeed();
}

// Fires once, when m_CurStatus goes from 0 to 1. Until the car is in gear with the handbrake off
// and the engine running, the reference position follows it, so earlier rolling does not count.
void Subject3ActionStarting::CheckMovingOff() {
  CarStateInfo* car = Car();
  if (car == nullptr || m_CurStatus != 0) return;
  const int gear = ItemSession::CurrentGear(m_RuntimeLogic);
  if (gear == 1 || car->StateHandbrake() || !car->StateEngine()) {
    // Not able to move off yet: the car settles where it stands, and moving off counts from
    // there.
    m_CarBeginPosition = CarPosition();
    return;
  }
  // The reference stays fixed once the car can drive, so small steps add up: 0.03 and another 0.03
  // in the same direction make 0.06 and count as moving off.
  if (engine::Vector3::Distance(CarPosition(), m_CarBeginPosition) < 0.05f) return;
  m_CurStatus = 1;
  // Only a row still at 0 is seeded, so one that was passed as inactive is not reopened.
  if (State(S::START_STATE_LEFT_LIGHT_TIME) == 0.0f)
    SetState(S::START_STATE_LEFT_LIGHT_TIME, engine::Time::DeltaTime());
  // Relies on the preparation rows being contiguous in START_STATE, from the belt to the
  // handbrake.
  for (int i = S::START_STATE_SAFETY_BELT; i <= S::START_STATE_HANDBRAKE; ++i) CloseState(i);
}

void Subject3ActionStarting::CheckSecondGear() {
  CarStateInfo* car = Car();
  if (car == nullptr) return;
  if (car->isAutoGear()) {
    SetState(S::START_STATE_GEAR2, OPERATE_SUCCESS);
    return;
  }
  if (State(S::START_STATE_SAFE_START) != OPERATE_SUCCESS) return;
  if (Decided(State(S::START_STATE_GEAR2))) {
    DriveEventLogic::DetectThtrottleClutch = false;
    return;
  }
  const float kmh = car->StateVeloMs() * SPEED_RATE;
  if (car->StateGear() == 2 && kmh > 6.0f) DriveEventLogic::DetectThtrottleClutch = false;
  // Nothing is judged below 2 km/h; the first frame in gear 3 at or above that decides. With a
  // band of 10 to 20, 12 km/h passes and 8 fails. Without a settings row both limits are 0, so the
  // row fails.
  if (ItemSession::CurrentGear(m_RuntimeLogic) != 3 || kmh < 2.0f) return;
  const RoadEditUnitInfo* row = Row(S::START_STATE_GEAR2);
  const float low = row != nullptr ? static_cast<float>(row->m_Number1) : 0.0f;
  const float high = row != nullptr ? static_cast<float>(row->m_Number2) : 0.0f;
  SetState(S::START_STATE_GEAR2, (kmh >= low && kmh <= high) ? OPERATE_SUCCESS : OPERATE_FAILED);
}

// The timer adds up time outside the band and is cleared by a change to another gear above 1 or by
// a count, not by returning to the band. Under the 1 s allowance, 0.6 s and later 0.5 s in one
// gear give one count.
void Subject3ActionStarting::CheckSpeed() {
  CarStateInfo* car = Car();
  if (car == nullptr) return;
  const int gear = ItemSession::CurrentGear(m_RuntimeLogic);
  const float dt = engine::Time::DeltaTime();
  if (gear > 1 && gear != last_gear) {
    last_gear_timer = 0.0f;
    last_gear = gear;
  }
  const float kmh = car->StateVeloKMh();
  const float stop_velo = ItemSession::WillStopVelo(m_NormalConfig);
  auto count = [&] {
    ItemSession::CountNormal(m_RuntimeLogic, kSpeedKindFirstGear);
    ItemSession::ShowNormal(m_TipNormal.Get(), kSpeedKindFirstGear);
    last_gear_timer = 0.0f;
  };
  float low = 0.0f;
  float high = 0.0f;
  float allowed_s = 0.0f;
  // When the first-gear rule applies it replaces the general band, and the return keeps one moment
  // from being timed against both.
  if (gear == 2 && ItemSession::FirstGearRule(m_NormalConfig, low, high, allowed_s) && kmh > stop_velo) {
    if (kmh < low || kmh > high) {
      last_gear_timer += dt;
      if (last_gear_timer > allowed_s) count();
    }
    return;
  }
  if ((kmh < allowed_min_speed || kmh > allowed_max_speed) && kmh > stop_velo) {
    last_gear_timer += dt;
    if (last_gear_timer > 1.0f) count();
  }
}

// Asking for the list changes the item: an indicator-time row short of success, even one still
// running, becomes a lasting deduction. It is set to success so that the base does not list it
// too, and its line is appended whatever only_failed says.
std::vector<std::string> Subject3ActionStarting::GetErrorList(bool only_failed) {
  std::string light_error;
  int light_marks = 0;
  // The row is listed here, last, rather than by the base; a deduction once taken stays on
  // every later list (the session asks for the list more than once).
  if (State(S::START_STATE_LEFT_LIGHT_TIME) != OPERATE_SUCCESS) {
    light_time_deducted_ = true;
    SetState(S::START_STATE_LEFT_LIGHT_TIME, OPERATE_SUCCESS);
  }
  const bool with_light = light_time_deducted_;
  if (with_light) {
    light_marks = ItemSession::MinTimeMarks(m_TurnLight);
    light_error = ItemSession::MinTimeText(m_TurnLight) + "  -" + std::to_string(light_marks);
  }
  std::vector<std::string> errors = Subject3ActionNormal::GetErrorList(only_failed);
  if (with_light) {
    errors.push_back(light_error);
    m_DeductMarks += light_marks;
  }
  return errors;
}
