/*
 * Judges an overtaking manoeuvre as a left lane change, a stretch with distance and speed limits,
 * and a right lane change back. The object is itself the left indicator judge and owns a second
 * judge for the right; their results are copied into this item's own rows. m_IsRightTurn separates
 * the two stages and is set when a lane change completes, while m_Crossing holds the line being
 * crossed. Type, course settings and the settings group must be in place before SetMissionTitle,
 * which builds the limits and checklist rows from them.
 */
#include "subject3/Subject3ActionOvertake.h"

#include <cmath>

#include "scene/TriggerCheck.h"
#include "subject3/ItemRows.h"
#include "subject3/ItemSession.h"
#include "subject3/RouteWatch.h"
#include "subject3/S3MissionInfo.h"
#include "vehicle/CarStateInfo.h"

namespace {

using S = OVERTAKE_STATE;

CarStateInfo* Car() {
  CarStateInfo* car = CarStateInfo::Instance.Get();
  return (car != nullptr && car->SelectCar && car->car_setup) ? car : nullptr;
}

}  // namespace

Subject3ActionOvertake::Subject3ActionOvertake() : Subject3ActionTurnLight(LEFT_LIGHT) {
  m_IsRightTurn = false;
  m_TurnRightLight = std::make_unique<Subject3ActionTurnLight>(RIGHT_LIGHT);
  // One index serves a sub-check throughout: its state, its settings row and its checklist row.
  // The states must exist before the reset below.
  SetStateCount(S::OVERTAKE_STATE_NUM);
  // The indicator base's reset: the item does not override it.
  Subject3ActionTurnLight::ResetAct();
  m_Crossing.min_steer_angle = 180.0f;
  m_CurStatus = 0;
}

void Subject3ActionOvertake::SetActStep(int step) {
  Subject3ActionTurnLight::SetActStep(step);
  // A negative type has no row in the base's item-distance table, unlike the type this item itself
  // carries.
  m_TurnRightLight->SetActStep(-1);
}

void Subject3ActionOvertake::SetNormalFileData(NormalConfig* data) {
  Subject3ActionTurnLight::SetNormalFileData(data);
  m_TurnRightLight->SetNormalFileData(data);
}

// The passed name is unused: the title comes from the course settings, or from the fixed text when
// that is empty. The call goes straight to Subject3ActionNormal, past the indicator base. An
// ignored item has its states passed and gets no mission_info, which GetErrorList has to allow
// for.
void Subject3ActionOvertake::SetMissionTitle(const std::string& /*name*/, int id, bool check_brake,
                                             bool ignore_mission) {
  m_Crossing.min_steer_angle = 180.0f;
  std::string title = ItemSession::StepTitle(m_NormalConfig, 3);
  if (title.empty()) title = "前方有车请超车";
  Subject3ActionNormal::SetMissionTitle(title, id, check_brake, ignore_mission);
  if (m_IgnoreOptions.option1) {
    IgnoreAllMissions();
    return;
  }
  if (!m_FileData) return;
  const RoadEditSubject* group = m_FileData.get();
  const RoadEditUnitInfo* left_light = ItemRows::At(group, S::LEFT_LIGHT);
  m_IsExistTurnLight = left_light != nullptr && left_light->m_Number0 > 0;
  const RoadEditUnitInfo* left_angle = ItemRows::At(group, S::LEFT_ANGLE);
  const RoadEditUnitInfo* right_angle = ItemRows::At(group, S::RIGHT_ANGLE);
  const RoadEditUnitInfo* distance = ItemRows::At(group, S::VALID_DISTANCE);
  const RoadEditUnitInfo* speed = ItemRows::At(group, S::SPEED_LIMIT);
  // A missing or switched-off row gives 1e9, a limit no steering angle reaches, so the angle check
  // cannot fail.
  m_MaxLeftAngle =
      left_angle != nullptr && left_angle->m_Number0 > 0 ? static_cast<float>(left_angle->m_Number1) : 1e9f;
  m_MaxRightAngle = right_angle != nullptr && right_angle->m_Number0 > 0
                        ? static_cast<float>(right_angle->m_Number1)
                        : 1e9f;
  m_MinValidDist = distance != nullptr ? distance->m_Number1 : 0;
  m_MaxValidDist = distance != nullptr ? distance->m_Number2 : 0;
  const bool speed_on = speed != nullptr && speed->m_Number0 > 0;
  m_MinValidSpeed = speed_on ? speed->m_Number1 : 0;
  m_MaxValidSpeed = speed_on ? speed->m_Number2 : 0;

  // Missing rows of a short group read as inactive, so every sub-check has its row.
  mission_info = ItemSession::NewInfo();
  for (int i = 0; i < S::OVERTAKE_STATE_NUM; ++i) {
    const RoadEditUnitInfo* row = ItemRows::At(group, i);
    const bool active = ItemRows::On(row);
    // The two indicator time rows take their error text and marks from the m_TurnLight setting
    // instead of their own row.
    if (i == S::LEFT_LIGHT_TIME || i == S::RIGHT_LIGHT_TIME) {
      ItemRows::AddWithError(*mission_info, row, active, ItemSession::MinTimeText(m_TurnLight),
                             ItemSession::MinTimeMarks(m_TurnLight));
    } else {
      ItemRows::Add(*mission_info, row, active);
    }
    // An inactive row counts as passed from the start. CopyIntoOpen and FailUnlessPassed then
    // leave it alone, and checks that wait for it are not held up.
    if (!active) SetState(i, OPERATE_SUCCESS);
  }
  STEP_SKIPD_NUM =
      ItemRows::Skipped(*mission_info, S::OVERTAKE_STATE_NUM, {S::LEFT_WARNING, S::RIGHT_WARNING});
  if (!m_TipText) return;
  ItemSession::InitMission(*m_TipText, *mission_info, ItemSession::ActiveTips(m_NormalConfig), "完成");
  ItemSession::Skip(*m_TipText, S::LEFT_WARNING);
  ItemSession::Skip(*m_TipText, S::RIGHT_WARNING);
}

// The order matters: distance and speed are judged before the crossing checks, so they start on
// the tick after the left change completes. The right judge runs only in the right stage, so it
// does not see a right indicator used earlier.
void Subject3ActionOvertake::Run() {
  Subject3ActionTurnLight::Run();
  if (m_Completed || m_IsOverDistance || m_IgnoreOptions.option1) return;
  CheckValidDistance();
  CheckValidSpeed();
  CheckLeftAngle();
  CheckRightAngle();
  CheckLeftLightState();
  CheckRightLightState();
  if (!m_IsRightTurn) {
    CheckAssistTrigger(S::LEFT_ANGLE);
    CheckAssistTrigger(S::MERGE_LEFT);
  } else {
    CheckAssistTrigger(S::RIGHT_ANGLE);
    CheckAssistTrigger(S::MERGE_RIGHT);
    m_TurnRightLight->Run();
  }
}

// The copied value may itself still be open; the row then stays open and can be copied again on a
// later tick.
void Subject3ActionOvertake::CopyIntoOpen(int index, float value) {
  if (!Decided(State(index))) SetState(index, value);
}

void Subject3ActionOvertake::FailUnlessPassed(int index) {
  if (State(index) != OPERATE_SUCCESS) SetState(index, OPERATE_FAILED);
}

// True when the left indicator was switched on but not kept on long enough. GetErrorList then
// takes the text from the indicator judge, so the row itself must not report it too.
bool Subject3ActionOvertake::LeftTimeListedByJudge() const {
  return m_TurnLightState[kOpening] == OPERATE_SUCCESS && m_TurnLightState[kMinTime] == OPERATE_FAILED;
}

// Moves one row per tick. With both rows active and both judge states already passed, the first
// tick copies the opening, the second the time, and the third sets LEFT_WARNING. CheckLeftAngle
// runs earlier in Run, so it judges from the fourth.
void Subject3ActionOvertake::CheckLeftLightState() {
  if (!ItemRows::Done(*this, S::LEFT_LIGHT, true)) {
    CopyIntoOpen(S::LEFT_LIGHT, m_TurnLightState[kOpening]);
    return;
  }
  if (!ItemRows::Done(*this, S::LEFT_LIGHT_TIME, true)) {
    CopyIntoOpen(S::LEFT_LIGHT_TIME, m_TurnLightState[kMinTime]);
    return;
  }
  SetState(S::LEFT_WARNING, OPERATE_SUCCESS);
  // A too-short indicator stays with the judge and is listed once from there; a time row
  // failed by an early lane change keeps its failure.
  if (State(S::LEFT_LIGHT_TIME) != OPERATE_FAILED || LeftTimeListedByJudge())
    SetState(S::LEFT_LIGHT_TIME, OPERATE_SUCCESS);
}

void Subject3ActionOvertake::CheckRightLightState() {
  const std::vector<float>& judge = m_TurnRightLight->m_TurnLightState;
  if (!ItemRows::Done(*this, S::RIGHT_LIGHT, true)) {
    CopyIntoOpen(S::RIGHT_LIGHT, judge[kOpening]);
    return;
  }
  // The right judge's own failure is not listed anywhere else: a failed time row stays
  // failed.
  if (!ItemRows::Done(*this, S::RIGHT_LIGHT_TIME, true)) CopyIntoOpen(S::RIGHT_LIGHT_TIME, judge[kMinTime]);
}

// Left steering is negative: with a limit of 90, an angle of -95 fails the row and +95 is ignored.
// CheckRightAngle mirrors this with positive angles. Staying within the limit decides nothing
// here; CheckMergeStart passes the row.
void Subject3ActionOvertake::CheckLeftAngle() {
  if (ItemRows::Done(*this, S::LEFT_ANGLE, true) || State(S::LEFT_WARNING) != OPERATE_SUCCESS) return;
  const CarStateInfo* car = Car();
  if (car == nullptr) return;
  const float angle = car->StateSteerAngle();
  if (angle <= 0.0f && std::fabs(angle) > m_MaxLeftAngle) SetState(S::LEFT_ANGLE, OPERATE_FAILED);
}

void Subject3ActionOvertake::CheckRightAngle() {
  if (!m_IsRightTurn) return;
  if (ItemRows::Done(*this, S::RIGHT_ANGLE, true) || State(S::RIGHT_WARNING) != OPERATE_SUCCESS) return;
  const CarStateInfo* car = Car();
  if (car == nullptr) return;
  const float angle = car->StateSteerAngle();
  if (angle >= 0.0f && angle > m_MaxRightAngle) SetState(S::RIGHT_ANGLE, OPERATE_FAILED);
}

// While open, the state itself is the counter of metres driven since the left change. With a
// maximum of 200, 199.6 plus a tick of 0.5 exceeds it and the state turns to failed, as do right
// indicator rows not passed by then. The minimum is tested in CheckMergeComplete.
void Subject3ActionOvertake::CheckValidDistance() {
  if (!ItemRows::Done(*this, S::VALID_DISTANCE, true) && ItemRows::Done(*this, S::MERGE_LEFT, true)) {
    SetState(S::VALID_DISTANCE, State(S::VALID_DISTANCE) + ItemSession::TickDistance(m_RuntimeLogic));
    if (State(S::VALID_DISTANCE) > static_cast<float>(m_MaxValidDist)) {
      SetState(S::VALID_DISTANCE, OPERATE_FAILED);
      FailUnlessPassed(S::RIGHT_LIGHT);
      FailUnlessPassed(S::RIGHT_LIGHT_TIME);
    }
  }
  (void)ItemRows::Done(*this, S::SPEED_LIMIT, true);
}

// Judged from the completed left change on, and one sample outside the range is enough to fail:
// with 40 to 60 km/h, 15 m/s is 54 and fits, 17 m/s is 61.2 and fails. A decided row sets
// RIGHT_WARNING, which CheckRightAngle waits for.
void Subject3ActionOvertake::CheckValidSpeed() {
  if (ItemRows::Done(*this, S::SPEED_LIMIT, true)) {
    SetState(S::RIGHT_WARNING, OPERATE_SUCCESS);
    return;
  }
  if (!ItemRows::Done(*this, S::MERGE_LEFT, true)) return;
  const CarStateInfo* car = Car();
  if (car == nullptr) return;
  const float kmh = car->StateVeloMs() * SPEED_RATE;
  if (kmh < static_cast<float>(m_MinValidSpeed) || kmh > static_cast<float>(m_MaxValidSpeed))
    SetState(S::SPEED_LIMIT, OPERATE_FAILED);
}

// Works in two phases. With no line stored, it searches the centre lines for one that the wheels
// or the car touch and reports the start. With a line stored, it waits until the car is off it and
// on the far side, then reports completion; a car that falls back to its old side leaves the row
// open.
void Subject3ActionOvertake::CheckAssistTrigger(int id) {
  if (ItemRows::Done(*this, id, true)) return;
  if (m_TipText && ItemSession::CurrentRow(*m_TipText) > id) return;
  const CarStateInfo* car = Car();
  if (car == nullptr) return;
  const bool to_left = id == S::LEFT_ANGLE || id == S::MERGE_LEFT;
  if (m_Crossing.last_enter_trigger) {
    if (m_Crossing.StillOnLine()) return;
    const float side = LaneCrossing::LineSide(*car, *m_Crossing.last_enter_trigger);
    if (id == S::MERGE_LEFT && side < 0.0f) return;
    if (id == S::MERGE_RIGHT && side > 0.0f) return;
    CheckMergeComplete(id);
    return;
  }
  const LaneCrossing::WheelPair wheels = LaneCrossing::Wheels(*car, to_left);
  RouteWatch::ForEachCentreLine(*m_AssistList, [&](TriggerCheck& line) {
    line.Check();
    const bool inside = line.IfGetValue();
    const bool front_on = line.Contains(wheels.front);
    const bool rear_on = line.Contains(wheels.rear);
    if (front_on || (!m_Crossing.last_enter_trigger && inside)) {
      // The sign gives the direction: for a left change a positive move is refused and a negative
      // one accepted, and the reverse for a right change.
      const float moved = m_Crossing.SideMove(*car);
      // Moving away from the side of the change is no start of it.
      if (to_left ? moved > 0.0f : moved < 0.0f) return false;
      m_Crossing.last_enter_trigger = engine::Ref<TriggerCheck>(&line);
      CheckMergeStart(id);
    } else if (rear_on) {
      if (!m_Crossing.last_enter_trigger || inside) CheckMergeStart(id);
    } else if (std::fabs(car->StateSteerAngle()) < LaneCrossing::kStraightSteer && !inside) {
      // The reference is renewed only with nearly straight steering and off this line, so the
      // steering movement into a lane change does not shift it.
      m_Crossing.TakeReference(*car);
    }
    return true;
  });
}

// Starting under a merge id is the deadline for that side's indicator: rows not passed by now
// fail. Under an angle id, reaching the line passes the angle row unless the limit was already
// exceeded.
void Subject3ActionOvertake::CheckMergeStart(int id) {
  switch (id) {
    case S::MERGE_LEFT:
      FailUnlessPassed(S::LEFT_LIGHT);
      FailUnlessPassed(S::LEFT_LIGHT_TIME);
      break;
    case S::MERGE_RIGHT:
      FailUnlessPassed(S::RIGHT_LIGHT);
      FailUnlessPassed(S::RIGHT_LIGHT_TIME);
      break;
    case S::LEFT_ANGLE:
    case S::RIGHT_ANGLE:
      if (State(id) != OPERATE_FAILED) SetState(id, OPERATE_SUCCESS);
      break;
    default:
      break;
  }
}

void Subject3ActionOvertake::CheckMergeComplete(int id) {
  // CheckAssistTrigger also calls this with the angle ids, which must neither switch the stage nor
  // finish the crossing.
  if (id != S::MERGE_LEFT && id != S::MERGE_RIGHT) return;
  // The right indicator counts only from the completed left lane change.
  if (id == S::MERGE_LEFT && m_TurnRightLight->m_IsExistTurnLight) m_TurnRightLight->ResetAct();
  m_IsRightTurn = true;
  SetState(id, OPERATE_SUCCESS);
  if (id == S::MERGE_RIGHT) {
    // With a minimum of 50, returning after 42.3 m fails and exactly 50 passes. A distance already
    // failed for exceeding the maximum is kept, and a speed row that has not failed by now passes.
    if (!Decided(State(S::VALID_DISTANCE))) {
      SetState(S::VALID_DISTANCE, State(S::VALID_DISTANCE) < static_cast<float>(m_MinValidDist)
                                      ? OPERATE_FAILED
                                      : OPERATE_SUCCESS);
    }
    if (State(S::SPEED_LIMIT) != OPERATE_FAILED) SetState(S::SPEED_LIMIT, OPERATE_SUCCESS);
  }
  (void)IsOperateCompleted(id, true);
  // CheckAssistTrigger searches for a new line only while none is stored, so the left crossing has
  // to be closed before the right one can begin.
  m_Crossing.Finish();
}

void Subject3ActionOvertake::CheckSubjectDistance() {
  Subject3ActionNormal::CheckSubjectDistance();
  if (!m_IsOverDistance) return;
  CopyIntoOpen(S::LEFT_LIGHT, m_TurnLightState[kOpening]);
  CopyIntoOpen(S::RIGHT_LIGHT, m_TurnRightLight->m_TurnLightState[kOpening]);
}

// Works on a copy, so listing errors leaves the live states untouched. Open indicator rows are
// filled from the two judges and the two warning rows count as passed. The left judge's own texts
// are appended only when the left time row is active.
std::vector<std::string> Subject3ActionOvertake::GetErrorList(bool only_failed) {
  std::vector<float> states = m_CurState;
  states[S::LEFT_WARNING] = OPERATE_SUCCESS;
  states[S::RIGHT_WARNING] = OPERATE_SUCCESS;
  if (!Decided(states[S::LEFT_LIGHT])) states[S::LEFT_LIGHT] = m_TurnLightState[kOpening];
  if (!Decided(states[S::RIGHT_LIGHT])) states[S::RIGHT_LIGHT] = m_TurnRightLight->m_TurnLightState[kOpening];
  const bool time_row_on = mission_info && mission_info->m_ActiveList.size() > S::LEFT_LIGHT_TIME &&
                           mission_info->m_ActiveList[S::LEFT_LIGHT_TIME];
  // The judge's own text stands for the row: listed once.
  if (time_row_on && LeftTimeListedByJudge()) states[S::LEFT_LIGHT_TIME] = OPERATE_SUCCESS;
  std::vector<std::string> errors =
      ItemRows::ErrorList(mission_info.get(), states, only_failed, m_DeductMarks);
  if (time_row_on) {
    for (std::string& text : GetTurnLightError()) errors.push_back(std::move(text));
  }
  return errors;
}
