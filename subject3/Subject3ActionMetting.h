#pragma once

#include <string>
#include <vector>

#include "subject3/RoadEditUnitInfo.h"
#include "subject3/Subject3ActionRegionLimit.h"

/// Meeting oncoming traffic on a narrow road: the region rules (region entry 0), braking only
/// when the course asks for it, and keeping the right wheels close to the line on the right,
/// over a whole stretch (keep by distance) or at least once within it (keep by number).
class Subject3ActionMetting : public Subject3ActionRegionLimit {
 public:
  static constexpr int kMeetingType = 5;
  /// Wheel point to tyre edge, cm.
  static constexpr float kWheelOffsetCm = 12.5f;

  explicit Subject3ActionMetting(bool isHaveSound);

  int SIDELINE_ENABLE_DIST = 4;
  int SIDELINE_KEEP_DIST = 5;
  int SIDELINE_KEEP_NUM = 6;
  /// Deduction of the side-line setting, noted when a side-line check fails.
  int m_SideLineMarks = 0;
  /// Built inside a random road segment.
  bool m_IsRandom = false;
  /// The course's three side-line rows (switch and gap, keep by distance, keep by number);
  /// missing rows read as off.
  std::vector<RoadEditUnitInfo> m_SideLineList;

  [[nodiscard]] bool NeedBrake() override;
  void SetMissionTitle(const std::string& name, int id, bool check_brake, bool ignore_mission) override;
  /// Only takes the item type (the checklist is shown by the title).
  void SetActStep(int step) override;
  void Run() override;
  void DoOverDistance() override;

  void CheckKeepLineDist();
  void CheckKeepLineNum();

 private:
  /// Distance from the item's trigger and the gap to the right line; false without a line.
  bool Measure(float& from_start_m, float& gap_cm) const;
  [[nodiscard]] const RoadEditUnitInfo& SideRow(int entry) const;
};
