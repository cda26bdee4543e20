#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/Ref.h"
#include "subject3/ApproachZone.h"
#include "subject3/GearZone.h"
#include "subject3/Subject3ActionNormal.h"

class S3MissionInfo;
class TriggerCheck;

/// Region items (straight through a crossing, crosswalk, bus stop, school zone, each with or
/// without spoken prompts) and base of the crossing turn and the meeting: braking, horn and
/// stop before the region's brake trigger, the gear stretch up to its speed trigger, the
/// region speed limit and, straight through a crossing, the route taken.
class Subject3ActionRegionLimit : public Subject3ActionNormal {
 public:
  static constexpr int kStraightType = 9;
  static constexpr int kMeetingType = 5;
  // Assist trigger types the route checks react to.
  static constexpr int kUTurnStart = 18;
  static constexpr int kLeftTurnStart = 19;
  static constexpr int kStraightStart = 20;
  static constexpr int kRightTurnStart = 21;
  static constexpr int kCrosswalk = 25;
  static constexpr int kRoadClosure = 26;

  explicit Subject3ActionRegionLimit(bool isHaveSound);

  /// The region speed limit has been exceeded.
  bool m_IsOverSpeed = false;
  /// The checklist speaks its prompts.
  bool m_IsHaveSound = true;
  // Sub-check indices; derived items renumber them (and the zones with RenumberZones).
  int MAX_BRAKE_DIST = 0;
  int NEED_CAR_HORN = 1;
  int NEED_STOP_CAR = 2;
  int MAX_GEAR_LIMIT = 3;
  int MIN_SPEED_LIMIT = 4;
  int REGION_SPEED_MAX = 5;
  int STATE_NUM = 6;
  /// Last turn-start trigger seen by the route check.
  engine::Ref<TriggerCheck> last_route_trigger;
  /// Item type to its entry in the course's region lists.
  std::map<int, int> m_RegionSpeedID;
  /// The item types' entries in the course's region lists (the speed limits by region).
  [[nodiscard]] static const std::map<int, int>& RegionEntries();
  /// The error spoken when an item type's region speed limit is exceeded (the content
  /// builder makes its clip from this same function).
  [[nodiscard]] static std::string OverSpeedError(int item_type, int limit);
  /// Braking, horn and stop before the brake trigger (its flags, marks, ranges and texts).
  ApproachZone m_Approach;
  /// Gear limit and minimum speed up to the speed trigger.
  GearZone m_Gear;

  [[nodiscard]] bool NeedBrake() override;
  [[nodiscard]] bool IgnoreCheckClutch() override;
  void SetMissionTitle(const std::string& name, int id, bool check_brake, bool ignore_mission) override;
  void Run() override;
  void DoOverDistance() override;
  /// Leaves the checklist shown.
  void Stop() override;
  /// The car has reached the brake trigger.
  virtual void HitBrakeTrigger();

  void SetupBrakeTrigger();
  void SetupSpeedTrigger();
  void InitLimitToGear(S3MissionInfo& mission, const std::string& head) const;
  void InitLimitToSpeed(S3MissionInfo& mission) const;
  /// Within range of the brake trigger for sub-check id.
  bool CheckBrakeTrigger(int id);
  void CheckHonr();
  void CheckBrakeMission();
  void CheckGearLimit();
  void FinalGearLimit();
  void CheckRegionSpeed();
  void CheckRouteValid();
  /// Passes what is not required; with isStop the item ends and its marks are taken.
  void DoOverDeductMarks(bool isStop);

 protected:
  /// Entry of the item type in the course's region lists; -1 when none.
  [[nodiscard]] int RegionEntry() const;
  [[nodiscard]] bool RegionLimitOn() const;
  [[nodiscard]] int RegionLimit() const;
  /// The course requires the horn at this region (and the brake trigger configures it).
  [[nodiscard]] bool RegionNeedsHorn() const;
  /// Points the zones at the current sub-check indices.
  void RenumberZones();
  /// Binds the brake and speed triggers, or takes the random-segment ranges.
  void BindTriggers();
  /// Closes every sub-check at an end by distance or completion: open ones fail, each row is
  /// reported once.
  void CloseAllAtEnd();
  /// Calls visit(type, trigger) for each assist trigger the car is inside, in registry order.
  void ForEachAssistInside(const std::function<void(int, TriggerCheck&)>& visit) const;

 private:
  /// The item's marks have gone to the session (once per item).
  bool charged_ = false;
};
