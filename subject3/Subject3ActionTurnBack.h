#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "subject3/ApproachZone.h"
#include "subject3/GearZone.h"
#include "subject3/Subject3ActionTurnLight.h"
#include "subject3/TURN_BACK_STATE.h"

class TriggerCheck;

/// The U-turn item: the left indicator (the item is its judge), braking, horn and stop
/// before the brake trigger and the gear stretch up to the speed trigger as the region
/// items judge them, a speed limit for the turn, no crosswalk driven over, and the
/// whole-course route error when the car enters another route's start trigger.
class Subject3ActionTurnBack : public Subject3ActionTurnLight {
 public:
  /// Rows of the item's own settings group per U-turn.
  static constexpr int kRowsPerTurn = 5;

  Subject3ActionTurnBack();

  /// Braking, horn and stop before the brake trigger (m_BrakeTrigger, the marks, ranges and
  /// texts, has_hit_brake).
  ApproachZone m_Approach{ApproachZone::Rows{TURN_BACK_STATE::MAX_BRAKE_DIST, TURN_BACK_STATE::NEED_CAR_HORN,
                                             TURN_BACK_STATE::NEED_STOP_CAR}};
  /// The gear limit and the minimum speed up to the speed trigger (m_SpeedTrigger,
  /// m_SpeedTriggered, the limits, user_max_gear, m_GearCheckDis, max_gear_timer).
  GearZone m_Gear{GearZone::Rows{TURN_BACK_STATE::MAX_GEAR_LIMIT, TURN_BACK_STATE::MIN_SPEED_LIMIT}};
  /// The crossing start trigger the route check counted last.
  engine::Ref<TriggerCheck> last_hit_trigger;
  /// Speed limit of the turn, km/h; 0 or below: none.
  int m_LimitMaxSpeed = 0;

  void SetMissionTitle(const std::string& name, int id, bool check_brake, bool ignore_mission) override;
  void Run() override;
  void DoOverDistance() override;

  void SetupBrakeTrigger();
  void SetupSpeedTrigger();
  /// Once per item: the approach and indicator sub-checks not passed fail.
  void HitBrakeTrigger();
  /// Whether the car is within range of the brake trigger for sub-check id; false for the
  /// rest of the item once the trigger has been reached.
  bool CheckBrakeTrigger(int id);
  void CheckBrakeMission();
  void CheckTurnBackLight();
  /// Route and crosswalk.
  void CheckAssistTrigger();
  void CheckSpeed();
  void FinalGearLimit();
  void CheckGearLimit();

 private:
  /// Row offset + index of the item's own group; none when missing.
  [[nodiscard]] const RoadEditUnitInfo* OwnRow(int index) const;
  bool hit_handled_ = false;
  bool end_reported_ = false;
};
