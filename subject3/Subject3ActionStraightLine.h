#pragma once

#include <limits>
#include <string>

#include "platform/core/Ref.h"
#include "subject3/STRAIGHT_LINE_STATE.h"
#include "subject3/Subject3ActionNormal.h"

class TriggerCheck;

/// The straight-line item: past a set distance from its trigger the steering wheel stays
/// within a limit, the speed stays within a band from the start and, when configured, the
/// car holds its lateral position to the nearest lane line on its right. Sub-checks only
/// fail while the item runs; whatever did not fail passes at the item's end.
class Subject3ActionStraightLine : public Subject3ActionNormal {
 public:
  Subject3ActionStraightLine();

  /// Metres from the trigger before steering and offset are judged.
  int m_BeginDist = 0;
  /// Largest lateral drift, cm.
  int m_MaxOffset = std::numeric_limits<int>::max();
  /// Lateral distance to the reference line when first measured, metres; 0 = not yet.
  float m_BeginOffset = 0.0f;
  bool offsetEnabled = false;
  /// The offset check has failed and stops.
  bool offsetChecked = false;
  bool offsetSpeaked = false;
  /// The reference lane line, or none.
  engine::Ref<TriggerCheck> minDistTrigger;

  void SetMissionTitle(const std::string& name, int id, bool check_brake, bool ignore_mission) override;
  void Run() override;
  void DoOverDistance() override;

  void CheckSteerAngle();
  void CheckSpeed();
  void CheckCarAngleOffset();
  void SpeakOffsetError(bool complete_speak);

 private:
  /// The car has come m_BeginDist metres from the trigger.
  [[nodiscard]] bool PastBeginDistance() const;
};
