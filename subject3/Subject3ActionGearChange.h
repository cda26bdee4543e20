#pragma once

#include <string>
#include <vector>

#include "subject3/GEAR_STATE.h"
#include "subject3/Subject3ActionNormal.h"

/// The gear up/down item. Target mode: up to six target gears reached in order, each change
/// made at a speed within the whole-course shift range. Count mode: a required number of
/// correct changes. In both an optional minimum interval forbids changing too soon after
/// the item began or after the previous limited change.
class Subject3ActionGearChange : public Subject3ActionNormal {
 public:
  Subject3ActionGearChange();

  /// Position of the next target step among the active ones.
  int m_GearIndex = 0;
  /// Target gear index, sub-check row and comparison option (0 equal, 1 at or above, -1 at
  /// or below) of each active step, in row order.
  std::vector<int> m_GearIDList;
  std::vector<int> m_GearTableIndex;
  std::vector<int> m_GearOptions;
  /// Seconds; 0 = none.
  int m_GearChangeInternal = 0;
  /// Above 0 selects count mode.
  int m_MaxChangeCount = 0;
  int m_CurChangeCount = 0;
  int m_InternalScore = 0;
  int m_CountScore = 0;
  /// Unscaled time of the item's first frame, then of the last limited change.
  float m_GearTimeStart = 0.0f;
  bool m_GearTimeError = false;
  bool m_GearAddLimit = false;
  bool m_GearDecLimit = false;
  bool m_TellGearMode = false;

  void ResetAct() override;
  void SetMissionTitle(const std::string& name, int id, bool check_brake, bool ignore_mission) override;
  void Run() override;
  void DoOverDistance() override;
  [[nodiscard]] std::vector<std::string> GetErrorList(bool only_faild) override;
  void Stop() override;

  /// Whether a gear change has just been made at an acceptable speed.
  bool CheckGearShift();
  void CheckGearChange();

 private:
  [[nodiscard]] bool CountMode() const { return m_MaxChangeCount > 0; }
  /// Marks the decided row on the checklist.
  void Report(int row);
  /// Gears of the last CheckGearShift: before and after the frame.
  int shift_from_ = 1;
  int shift_to_ = 1;
};
