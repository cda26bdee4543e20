#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/Ref.h"

struct RoadEditSubject;
class RuntimeSelectable;
class Subject3ActionNormal;
class TriggerCheck;

/// The approach to a brake trigger shared by the region items and the U-turn: braking to slow
/// down, sounding the horn and stopping before the car reaches the trigger. The owner gives
/// the indices of the three sub-checks in its own state array; the zone sets those states and
/// reports their checklist rows through the owner item. Reading the "刹车触发器" rows, the
/// range test, the horn and brake checks and the failures at the trigger live here once.
class ApproachZone {
 public:
  using TriggerMap = std::map<int, engine::Ref<RuntimeSelectable>>;
  static constexpr const char* kGroupName = "刹车触发器";
  /// Horn range when its row gives no distance: anywhere before the trigger.
  static constexpr int kAnyDistance = 2147483647;

  /// The errors an item's three rows fail with, after its head word; spoken by the text (the
  /// content builder makes their clips from these same functions).
  [[nodiscard]] static std::string SlowError(const std::string& head) { return head + "必需刹车减速"; }
  [[nodiscard]] static std::string HornError(const std::string& head) { return head + "必需鸣笛"; }
  [[nodiscard]] static std::string StopError(const std::string& head) { return head + "必需停车"; }

  /// Sub-check indices in the owner's state array.
  struct Rows {
    int brake = 0;
    int horn = 1;
    int stop = 2;
  };

  explicit ApproachZone(Rows rows) : rows_(rows) {}

  bool m_IsNeedSlow = false;
  /// The braking sub-check has been passed.
  bool m_IsBraked = false;
  /// The horn sub-check is required; owners set it from their own rule after Setup.
  bool m_IsNeedCarHorn = true;
  bool m_HornIsConfiged = false;
  bool m_IsNeedStopCar = false;
  bool m_IsStopped = false;
  /// The car is within braking range and the braking sub-checks are watched.
  bool m_CheckingBrake = false;
  int m_BrakeMarks = 0;
  int m_CarHornMarks = 0;
  int m_NeedStopMarks = 0;
  /// Metres before the brake trigger.
  int m_BrakeDistance = 0;
  int m_CarHornDistance = 0;
  /// Bound from the session's trigger registry; none when no row names a known trigger.
  engine::Ref<TriggerCheck> m_BrakeTrigger;
  std::string brake_slow_speech;
  std::string need_horn_speech;
  std::string brake_stop_speech;
  /// The car has been found inside the brake trigger.
  bool has_hit_brake = false;
  /// Once the trigger is hit the zone answers "out of range" for the rest of the item (the
  /// U-turn's rule); the region items keep polling.
  bool stop_after_hit = false;
  /// Inside a random road segment: ranges count from the item's start, no trigger.
  bool m_InRandom = false;
  /// Called each time the car is found inside the brake trigger (the owner's
  /// HitBrakeTrigger, which acts only once).
  std::function<void()> on_hit;

  [[nodiscard]] const Rows& GetRows() const { return rows_; }
  /// Items that renumber their sub-checks after construction.
  void SetRows(Rows rows) { rows_ = rows; }

  /// Reads the first "刹车触发器" row keyed by the item's trigger id (and its two following
  /// rows, missing ones read as off) and binds the brake trigger from registry (the live
  /// session's when none). Passes the sub-checks that are not required and returns how many
  /// (the item's new skip count). A zone already bound does nothing and returns -1.
  int Setup(Subject3ActionNormal& item, const RoadEditSubject* group, const TriggerMap* registry = nullptr);
  /// Inside a random road segment: the ranges of the course settings, no trigger; braking and
  /// stop passed as not required. Returns the skip count (2).
  int SetupRandom(Subject3ActionNormal& item);

  /// Whether the car is within range for sub-check index (horn range for the horn, brake
  /// range otherwise); polls the trigger and calls on_hit when the car is inside it.
  bool InRange(Subject3ActionNormal& item, int index);
  /// Horn sounded within range while the horn sub-check is open: passed.
  void CheckHorn(Subject3ActionNormal& item);
  /// Braking and stop within range.
  void CheckBrake(Subject3ActionNormal& item);
  /// At the trigger: each of braking, horn and stop not passed fails and is reported, once per
  /// item (later calls change nothing).
  void FailOpenAtTrigger(Subject3ActionNormal& item);
  /// The session suspends its clutch checks while braking or stopping is being judged.
  [[nodiscard]] bool IgnoreClutch(const Subject3ActionNormal& item) const;
  /// Passes the sub-checks that are not required (the end of an item).
  void PassNotRequired(Subject3ActionNormal& item) const;

 private:
  Rows rows_;
  bool failed_at_trigger_ = false;
};
