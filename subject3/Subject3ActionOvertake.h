#pragma once

#include <memory>
#include <string>
#include <vector>

#include "subject3/LaneCrossing.h"
#include "subject3/OVERTAKE_STATE.h"
#include "subject3/Subject3ActionTurnLight.h"

/// The overtaking item: left indicator, across the centre line into the left lane, a
/// distance and speed window there, right indicator and back across the line. The item
/// itself judges the left indicator; a second indicator judge watches the right one from
/// the completion of the left lane change.
class Subject3ActionOvertake : public Subject3ActionTurnLight {
 public:
  Subject3ActionOvertake();

  /// Steering limits, wheel degrees; 1e9 when off.
  float m_MaxLeftAngle = 1e9f;
  float m_MaxRightAngle = 1e9f;
  /// The left lane change is complete; the item watches the change back.
  bool m_IsRightTurn = false;
  /// Distance window in the left lane, metres.
  int m_MinValidDist = 0;
  int m_MaxValidDist = 0;
  /// Speed window in the left lane, km/h; both 0 when off.
  int m_MinValidSpeed = 0;
  int m_MaxValidSpeed = 0;
  /// The right indicator judge; owned.
  std::unique_ptr<Subject3ActionTurnLight> m_TurnRightLight;
  /// Straight-driving record and the centre line being crossed (min_steer_angle,
  /// last_driving_pos, last_body_right, last_enter_trigger).
  LaneCrossing m_Crossing;

  void SetNormalFileData(NormalConfig* data) override;
  void SetMissionTitle(const std::string& name, int id, bool check_brake, bool ignore_mission) override;
  void SetActStep(int step) override;
  void Run() override;
  void CheckSubjectDistance() override;
  [[nodiscard]] std::vector<std::string> GetErrorList(bool only_failed) override;

  void CheckLeftAngle();
  void CheckRightAngle();
  void CheckLeftLightState();
  void CheckRightLightState();
  /// The lane-change watch for LEFT_ANGLE, MERGE_LEFT, RIGHT_ANGLE or MERGE_RIGHT.
  void CheckAssistTrigger(int id);
  void CheckMergeStart(int id);
  void CheckMergeComplete(int id);
  void CheckValidDistance();
  void CheckValidSpeed();

 private:
  void CopyIntoOpen(int index, float value);
  /// Sets index failed unless it passed.
  void FailUnlessPassed(int index);
  /// The left indicator was opened but switched off too early: listed by GetTurnLightError.
  [[nodiscard]] bool LeftTimeListedByJudge() const;
};
