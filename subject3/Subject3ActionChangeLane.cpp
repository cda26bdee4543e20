/*
 * Judges a lane change from its title to its end. SetMissionTitle turns the configuration rows
 * into a checklist whose row numbers equal the item's state indices. Run calls the indicator base
 * first, then follows the wheels on to and over a centre line, watches steering angle and
 * distance, and copies the indicator's results into the rows. DoOverDistance fails whatever is
 * still open, and GetErrorList builds its texts from the states and the indicator's own judge.
 */
#include "subject3/Subject3ActionChangeLane.h"

#include <cmath>

#include "platform/base/Log.h"
#include "scene/TriggerCheck.h"
#include "subject3/ItemRows.h"
#include "subject3/ItemSession.h"
#include "subject3/NormalConfig.h"
#include "subject3/RouteWatch.h"
#include "subject3/S3MissionInfo.h"
#include "vehicle/CarStateInfo.h"

namespace {

using S = CHANGE_LANE_STATE;

CarStateInfo* Car() {
  CarStateInfo* car = CarStateInfo::Instance.Get();
  return (car != nullptr && car->SelectCar && car->car_setup) ? car : nullptr;
}

}  // namespace

Subject3ActionChangeLane::Subject3ActionChangeLane() : Subject3ActionTurnLight(LEFT_OR_RIGHT_LIGHT) {
  SetStateCount(S::CHANGE_LANE_NUM);
  // This class's reset (the indicator base reset and the route flag).
  Subject3ActionChangeLane::ResetAct();
}

void Subject3ActionChangeLane::ResetAct() {
  Subject3ActionTurnLight::ResetAct();
  has_route_error = false;
  m_CurStatus = 0;
}

void Subject3ActionChangeLane::SetMissionTitle(const std::string& /*name*/, int id, bool /*check_brake*/,
                                               bool ignore_mission) {
  // The checklist shows the configured title (or the default) in place of the type name;
  // giving it to the base at once speaks the title once.
  std::string title = ItemSession::StepTitle(m_NormalConfig, m_CurStep);
  if (title.empty()) title = "前方请变更车道";
  Subject3ActionNormal::SetMissionTitle(title, id, false, ignore_mission);
  if (m_IgnoreOptions.option1) {
    IgnoreAllMissions();
    return;
  }
  if (!m_FileData) {
    engine::Log::Error("Subject ChangeLine: SetFileData Erro  m_FileData == null ！");
    return;
  }
  const RoadEditSubject* group = m_FileData.get();
  m_IsExistTurnLight = ItemRows::On(ItemRows::At(group, S::CHANGE_LANE_TURN_LIGHT));
  const RoadEditUnitInfo* angle = ItemRows::At(group, S::CHANGE_LANE_ANGLE_LIMIT);
  // With the row off, the limit is a number no steering angle reaches, so the comparison never
  // trips.
  m_MaxAngle = ItemRows::On(angle) ? static_cast<float>(angle->m_Number1) : 1e9f;
  mission_info = ItemSession::NewInfo();
  for (int i = 0; i < S::CHANGE_LANE_NUM; ++i) {
    const RoadEditUnitInfo* row = ItemRows::At(group, i);
    const bool active = ItemRows::On(row);
    if (i == S::CHANGE_LANE_TURN_LIGHT_TIME) {
      ItemRows::AddWithError(*mission_info, row, active, ItemSession::MinTimeText(m_TurnLight),
                             ItemSession::MinTimeMarks(m_TurnLight));
    } else {
      ItemRows::Add(*mission_info, row, active);
    }
    // A row that is off starts as passed; left open, it would be failed by DoOverDistance.
    if (!active) SetState(i, OPERATE_SUCCESS);
  }
  STEP_SKIPD_NUM = ItemRows::Skipped(*mission_info, S::CHANGE_LANE_NUM, {S::CHANGE_LANE_WARNING});
  if (!m_TipText) return;
  ItemSession::InitMission(*m_TipText, *mission_info, ItemSession::ActiveTips(m_NormalConfig), "完成");
  ItemSession::Skip(*m_TipText, S::CHANGE_LANE_WARNING);
}

void Subject3ActionChangeLane::Run() {
  Subject3ActionTurnLight::Run();
  if (m_Completed || m_IsOverDistance || m_IgnoreOptions.option1) return;
  // The crossing is examined before the indicator results are copied. Reaching the line fails the
  // indicator rows still open, and CopyIntoOpen then leaves them alone, so a result arriving in
  // the same frame comes too late.
  CheckAssistTrigger(S::CHANGE_LANE_MERGEING);
  TurnTimeAngleLimit();
  CheckSubjectDistance();
  UpdateTurnLightTip();
}

void Subject3ActionChangeLane::CopyIntoOpen(int index, float value) {
  if (!Decided(State(index))) SetState(index, value);
}

void Subject3ActionChangeLane::UpdateTurnLightTip() {
  if (!ItemRows::Done(*this, S::CHANGE_LANE_TURN_LIGHT, true)) {
    CopyIntoOpen(S::CHANGE_LANE_TURN_LIGHT, m_TurnLightState[kOpening]);
    return;
  }
  if (!ItemRows::Done(*this, S::CHANGE_LANE_TURN_LIGHT_TIME, true)) {
    CopyIntoOpen(S::CHANGE_LANE_TURN_LIGHT_TIME, m_TurnLightState[kMinTime]);
    return;
  }
  SetState(S::CHANGE_LANE_WARNING, OPERATE_SUCCESS);
  // A too-short indicator is listed through the judge's own state (GetTurnLightError); a
  // time row failed by an early crossing keeps its failure.
  const bool judge_listed =
      m_TurnLightState[kOpening] == OPERATE_SUCCESS && m_TurnLightState[kMinTime] == OPERATE_FAILED;
  // With the opening passed and the time failed by the judge, the row is closed as passed here and
  // GetErrorList adds the judge's own entry. Had the car crossed before the indicator was on, the
  // opening would not be passed and the row would stay failed.
  if (State(S::CHANGE_LANE_TURN_LIGHT_TIME) != OPERATE_FAILED || judge_listed)
    SetState(S::CHANGE_LANE_TURN_LIGHT_TIME, OPERATE_SUCCESS);
}

void Subject3ActionChangeLane::TurnTimeAngleLimit() {
  // The limit applies once the warning row has passed. For an active row UpdateTurnLightTip does
  // that at the end of Run, so the angle is first judged in the following frame.
  if (ItemRows::Done(*this, S::CHANGE_LANE_ANGLE_LIMIT, true) ||
      State(S::CHANGE_LANE_WARNING) != OPERATE_SUCCESS)
    return;
  const CarStateInfo* car = Car();
  if (car == nullptr) return;
  const float angle = car->StateSteerAngle();
  // Only steering towards the chosen side is limited.
  if (m_LeftLane ? angle > 0.0f : angle < 0.0f) return;
  // Negative angles steer left: changing left with a limit of 90, -95 fails the row, -90 is still
  // allowed, and +95 has already returned above.
  if (std::fabs(angle) > m_MaxAngle) SetState(S::CHANGE_LANE_ANGLE_LIMIT, OPERATE_FAILED);
}

void Subject3ActionChangeLane::CheckAssistTrigger(int id) {
  if (ItemRows::Done(*this, id, true)) return;
  const CarStateInfo* car = Car();
  if (car == nullptr) return;
  const bool to_left = m_LeftLane;
  // An empty last_enter_trigger means no line has been accepted yet. Once one is, later calls skip
  // this block and wait for the wheels to leave that line.
  if (!m_Crossing.last_enter_trigger) {
    const LaneCrossing::WheelPair wheels = LaneCrossing::Wheels(*car, to_left);
    RouteWatch::ForEachCentreLine(*m_AssistList, [&](TriggerCheck& line) {
      line.Check();
      const bool touching = line.Contains(wheels.front) || line.Contains(wheels.rear);
      if (!touching) {
        // The reference is taken again while the wheels are clear of the line and the steering is
        // nearly straight, so SideMove compares with a position from shortly before the manoeuvre.
        if (std::fabs(car->StateSteerAngle()) < LaneCrossing::kStraightSteer && !line.IfGetValue())
          m_Crossing.TakeReference(*car);
        return true;
      }
      if (!line.IfGetValue()) return true;
      // On the line: the indicator phase is over, whatever it reached.
      for (int i = S::CHANGE_LANE_TURN_LIGHT; i <= S::CHANGE_LANE_WARNING; ++i) {
        if (State(i) != OPERATE_SUCCESS) SetState(i, OPERATE_FAILED);
      }
      const float moved = m_Crossing.SideMove(*car);
      // Leftward movement is negative: changing left, 0.4 is the wrong way and leads to
      // CheckRouteError, while -0.4 lets the line be remembered.
      if (to_left ? moved > 0.0f : moved < 0.0f) {
        CheckRouteError();
        return false;
      }
      m_Crossing.last_enter_trigger = engine::Ref<TriggerCheck>(&line);
      return true;
    });
    return;
  }
  if (m_Crossing.StillOnLine()) return;
  const float side = LaneCrossing::LineSide(*car, *m_Crossing.last_enter_trigger);
  // After a change to the left the side must not be negative. On the wrong side the line stays
  // remembered, so the test is repeated and coming over later still passes.
  if (to_left ? side < 0.0f : side > 0.0f) {
    CheckRouteError();
    return;
  }
  SetState(id, OPERATE_SUCCESS);
  m_Crossing.Finish();
  // Steering can only fail the angle row; a completed crossing without excess is what passes it.
  if (State(S::CHANGE_LANE_ANGLE_LIMIT) == 0.0f) SetState(S::CHANGE_LANE_ANGLE_LIMIT, OPERATE_SUCCESS);
}

void Subject3ActionChangeLane::CheckRouteError() {
  // The wrong-side test can hold for many frames, so the flag limits the item to one route error
  // until ResetAct clears it.
  if (has_route_error || m_NormalConfig == nullptr || m_NormalConfig->m_RouteErrorMarks <= 0) return;
  RouteWatch::Record(*this);
  has_route_error = true;
}

void Subject3ActionChangeLane::CheckSubjectDistance() {
  Subject3ActionNormal::CheckSubjectDistance();
  if (m_IsOverDistance) CopyIntoOpen(S::CHANGE_LANE_TURN_LIGHT, m_TurnLightState[kOpening]);
}

void Subject3ActionChangeLane::DoOverDistance() {
  // Fetched before the loop, because an indicator already passed but not yet copied would
  // otherwise be failed with the open rows.
  CopyIntoOpen(S::CHANGE_LANE_TURN_LIGHT, m_TurnLightState[kOpening]);
  SetState(S::CHANGE_LANE_WARNING, OPERATE_SUCCESS);
  for (int i = 0; i < S::CHANGE_LANE_NUM; ++i) {
    if (State(i) == OPERATE_SUCCESS) continue;
    SetState(i, OPERATE_FAILED);
    // The end may run again while it waits for speech; its rows are reported once.
    if (m_TipText && !end_reported_) ItemSession::FailRow(*m_TipText, i, true);
  }
  end_reported_ = true;
  Subject3ActionNormal::DoOverDistance();
}

std::vector<std::string> Subject3ActionChangeLane::GetErrorList(bool only_failed) {
  // Masking is done on a copy, so asking for the list leaves the judged states as they are.
  std::vector<float> states = m_CurState;
  // The indicator time is listed only by the indicator's own judge, after the rows: an
  // indicator never switched on is one deduction, not two.
  states[S::CHANGE_LANE_WARNING] = OPERATE_SUCCESS;
  states[S::CHANGE_LANE_TURN_LIGHT_TIME] = OPERATE_SUCCESS;
  if (!Decided(states[S::CHANGE_LANE_TURN_LIGHT]))
    states[S::CHANGE_LANE_TURN_LIGHT] = m_TurnLightState[kOpening];
  std::vector<std::string> errors =
      ItemRows::ErrorList(mission_info.get(), states, only_failed, m_DeductMarks);
  // The indicator time counts only while its row is on.
  const bool time_row_on = mission_info &&
                           mission_info->m_ActiveList.size() > S::CHANGE_LANE_TURN_LIGHT_TIME &&
                           mission_info->m_ActiveList[S::CHANGE_LANE_TURN_LIGHT_TIME];
  if (time_row_on) {
    for (std::string& text : GetTurnLightError()) errors.push_back(std::move(text));
  }
  return errors;
}
