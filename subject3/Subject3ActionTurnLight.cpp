/*
 * Judges an indicator in two stages kept in m_TurnLightState: the required lamp has to come on,
 * then stay on for m_MinLightTime seconds. Run reaches CheckTurnLightState unless the item is
 * completed, over distance or ignored, and the timing stage starts only on a call after the one
 * that recorded the opening. The timing slot serves as a stopwatch until a verdict overwrites it.
 * GetTurnLightError then turns a failed timing into text and marks.
 */
#include "subject3/Subject3ActionTurnLight.h"

#include <string>

#include "platform/core/Time.h"
#include "subject3/ItemSession.h"
#include "subject3/S3MissionInfo.h"
#include "vehicle/CarStateInfo.h"

namespace {

CarStateInfo* Car() {
  return CarStateInfo::Instance.Get();
}

}  // namespace

Subject3ActionTurnLight::Subject3ActionTurnLight() : Subject3ActionTurnLight(LEFT_LIGHT) {}

Subject3ActionTurnLight::Subject3ActionTurnLight(TurnLightType type)
    : m_TurnLightType(type), start_car_forward(engine::Vector3::kForward), m_TurnLightState(2, 0.0f) {
  // Virtual dispatch does not reach a derived override during construction, so a derived class has
  // to set up its own state itself.
  Subject3ActionTurnLight::ResetAct();
}

void Subject3ActionTurnLight::ResetAct() {
  Subject3ActionNormal::ResetAct();
  CarStateInfo* car = Car();
  start_car_forward = car != nullptr ? car->BodyForward() : engine::Vector3::kForward;
  m_LeftLane = true;
  m_CurStatus = 0;
  // Every reset requires the lamp again; a caller that needs no indicator has to clear this flag
  // after the reset.
  m_IsExistTurnLight = true;
  m_TurnLightState.assign(2, 0.0f);
}

void Subject3ActionTurnLight::SetNormalFileData(NormalConfig* data) {
  Subject3ActionNormal::SetNormalFileData(data);
  m_TurnLight = ItemSession::TurnLight(data);
  m_MinLightTime = ItemSession::MinTime(m_TurnLight);
}

void Subject3ActionTurnLight::Run() {
  Subject3ActionNormal::Run();
  if (m_Completed || m_IsOverDistance || m_IgnoreOptions.option1) return;
  CheckTurnLightState();
}

void Subject3ActionTurnLight::CheckTurnLightState() {
  if (IsFirstOpenTurnLight()) CheckTurnLightMinTime();
}

bool Subject3ActionTurnLight::IsOperateLightCompleted(int type) const {
  if (type < 0 || type >= static_cast<int>(m_TurnLightState.size())) return true;
  return Decided(m_TurnLightState[static_cast<std::size_t>(type)]);
}

bool Subject3ActionTurnLight::IsFirstOpenTurnLight() {
  float& opening = m_TurnLightState[kOpening];
  if (opening == OPERATE_FAILED) return false;
  if (opening == OPERATE_SUCCESS) return true;
  if (m_CurStatus != 0) return false;
  if (!m_IsExistTurnLight) {
    m_CurStatus = 1;
    // With no indicator required, both stages pass at once and GetTurnLightError finds no failure
    // to report.
    m_TurnLightState.assign(2, OPERATE_SUCCESS);
    return false;
  }
  CarStateInfo* car = Car();
  if (car == nullptr || !car->SelectCar) return false;
  switch (m_TurnLightType) {
    case LEFT_OR_RIGHT_LIGHT:
      // Both lamps in one frame (hazards) leave the right side as the required one.
      if (car->TurnLeftLightsOn()) {
        m_LeftLane = true;
        ++m_CurStatus;
        opening = OPERATE_SUCCESS;
      }
      if (car->TurnRightLightsOn()) {
        m_LeftLane = false;
        ++m_CurStatus;
        opening = OPERATE_SUCCESS;
      }
      // False even when a lamp has just come on, so the time of the opening frame is not counted
      // towards the minimum.
      return false;
    case LEFT_LIGHT:
    case RIGHT_LIGHT: {
      const bool on = m_TurnLightType == LEFT_LIGHT ? car->TurnLeftLightsOn() : car->TurnRightLightsOn();
      if (on) {
        ++m_CurStatus;
        opening = OPERATE_SUCCESS;
        start_car_forward = car->BodyForward();
      }
      return false;
    }
  }
  return false;
}

void Subject3ActionTurnLight::CheckTurnLightMinTime() {
  float& timed = m_TurnLightState[kMinTime];
  if (Decided(timed)) return;
  CarStateInfo* car = Car();
  if (car == nullptr || !car->SelectCar) return;
  bool on = false;
  switch (m_TurnLightType) {
    case LEFT_LIGHT:
      on = car->TurnLeftLightsOn();
      break;
    case RIGHT_LIGHT:
      on = car->TurnRightLightsOn();
      break;
    case LEFT_OR_RIGHT_LIGHT:
      on = m_LeftLane ? car->TurnLeftLightsOn() : car->TurnRightLightsOn();
      break;
    default:
      return;
  }
  if (!on) {
    // One frame with the lamp off before the minimum is final: the verdict blocks later calls, so
    // relighting does not resume the count.
    timed = OPERATE_FAILED;
    return;
  }
  timed += engine::Time::DeltaTime();
  // With a minimum of 3 s and frames of 0.5 s, the sixth timed call reaches 3.0 and passes.
  if (timed >= m_MinLightTime) timed = OPERATE_SUCCESS;
}

std::vector<std::string> Subject3ActionTurnLight::GetTurnLightError() {
  std::vector<std::string> errors;
  // A lamp that never came on yields nothing here. Marks are added on each call while the failure
  // stands, so collect the error once.
  if (m_TurnLightState[kOpening] == OPERATE_SUCCESS && m_TurnLightState[kMinTime] == OPERATE_FAILED) {
    const int marks = ItemSession::MinTimeMarks(m_TurnLight);
    errors.push_back(ItemSession::MinTimeText(m_TurnLight) + "  -" + std::to_string(marks));
    m_DeductMarks += marks;
  }
  return errors;
}
