#pragma once

#include <string>
#include <vector>

#include "subject3/CHANGE_LANE_STATE.h"
#include "subject3/LaneCrossing.h"
#include "subject3/Subject3ActionTurnLight.h"

/// The lane-change item: the indicator of the side the learner chooses (the first one
/// switched on), its minimum time, a steering limit while changing, and the crossing of a
/// centre line towards the indicated side. Crossing back is a whole-course route error.
class Subject3ActionChangeLane : public Subject3ActionTurnLight {
 public:
  Subject3ActionChangeLane();

  /// Steering limit in wheel degrees; 1e9 when its row is off.
  float m_MaxAngle = 1e9f;
  /// The route error has been counted for this item.
  bool has_route_error = false;
  /// Reference pose and line being crossed (min_steer_angle, last_driving_pos,
  /// last_body_right, last_enter_trigger).
  LaneCrossing m_Crossing;

  void ResetAct() override;
  void SetMissionTitle(const std::string& name, int id, bool check_brake, bool ignore_mission) override;
  void Run() override;
  void CheckSubjectDistance() override;
  void DoOverDistance() override;
  [[nodiscard]] std::vector<std::string> GetErrorList(bool only_failed) override;
  virtual void TurnTimeAngleLimit();

  /// Copies the indicator judge's states into the item's open indicator sub-checks.
  void UpdateTurnLightTip();
  /// The crossing of a centre line (sub-check id).
  void CheckAssistTrigger(int id);
  void CheckRouteError();

 private:
  /// Takes value into sub-check index only while it is open (never over a decided state).
  void CopyIntoOpen(int index, float value);
  bool end_reported_ = false;
};
