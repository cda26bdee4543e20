#pragma once

#include <memory>
#include <string>

#include "platform/math/Vector3.h"
#include "subject3/STOP_STATE.h"
#include "subject3/Subject3ActionNormal.h"
#include "subject3/Subject3ActionTurnLight.h"

/// Pull over (set off again afterwards) and the final stop (ends the session): right
/// indicator, side-line gap, neutral or park, handbrake, indicator off, engine off; pull
/// over also the start prompt, left indicator and moving off again.
class Subject3ActionStop : public Subject3ActionNormal {
 public:
  /// final_stop: the final stop (7 sub-checks) rather than pull over (11).
  explicit Subject3ActionStop(bool final_stop);

  /// Side-line limits, cm.
  int m_SideLineDist1 = 30;
  int m_SideLineDist2 = 50;
  int m_SideLineDeductMarks = 0;
  /// Seconds counted in neutral or park.
  float m_NullGearTime = 0.0f;
  /// Seconds since every final-stop sub-check was decided.
  float m_CompleteTime = 0.0f;
  std::unique_ptr<Subject3ActionTurnLight> m_RightLight;
  /// Pull over only.
  std::unique_ptr<Subject3ActionTurnLight> m_LeftLight;
  /// Sub-check whose decision shows the car has come to rest; -1 until set.
  int STOPPED_MARK_ID = -1;
  bool ready_go_again = false;
  bool final_end_stop = false;
  bool enable_flameout = false;
  bool waiting_extra_dis = false;
  bool has_ever_stopped = false;
  bool trigger_messaged = false;
  bool stoptip_speaking = false;
  /// Unscaled time the car was found at rest; 0 = not yet.
  float m_RestartTimer = 0.0f;
  int m_LastStateGear = 1;
  /// Marks and text beyond the second side-line limit.
  int side_error_score = 0;
  std::string side_error_speech;
  engine::Vector3 restart_position;

  [[nodiscard]] bool CheckFlameout() override;
  void SetNormalFileData(NormalConfig* data) override;
  void SetMissionTitle(const std::string& name, int id, bool check_brake, bool ignore_mission) override;
  void SetActStep(int step) override;
  void Run() override;
  void Stop() override;

 private:
  void CheckStopping();
  void CheckSideLine();
  void CheckRestart();
  void CheckFinalComplete();
  /// Marks checklist row index passed or failed from its state, moving the current row on.
  void MarkRow(int index);
};
