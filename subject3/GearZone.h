#pragma once

#include <map>
#include <string>

#include "platform/core/Ref.h"

struct RoadEditSubject;
class RuntimeSelectable;
class S3MissionInfo;
class Subject3ActionNormal;
class TriggerCheck;

/// The gear stretch shared by the region items and the U-turn: from a start distance up to the
/// speed trigger, the highest gear used must stay within a limit, or the speed must stay above
/// a minimum while in a higher gear. Manual gearbox only. The owner gives the indices of the two
/// sub-checks in its own state array; the zone sets them and reports their rows.
class GearZone {
 public:
  using TriggerMap = std::map<int, engine::Ref<RuntimeSelectable>>;
  static constexpr const char* kGroupName = "车速触发器";

  struct Rows {
    int gear = 3;
    int speed = 4;
  };

  explicit GearZone(Rows rows) : rows_(rows) {}

  bool m_NeedLimitGear = false;
  bool m_NeedLimitSpeed = false;
  /// The speed trigger has been reached and both sub-checks closed.
  bool m_SpeedTriggered = false;
  /// Highest allowed gear number (first gear 1).
  int m_LimitGearValue = 0;
  int m_GearLimitMarks = 0;
  /// Gear number above which the minimum speed applies.
  int m_LimitSpeedGear = 0;
  /// km/h.
  int m_LimitSpeedValue = 0;
  int m_SpeedLimitMarks = 0;
  /// Metres driven in the item before the stretch starts.
  float m_GearCheckDis = 0.0f;
  engine::Ref<TriggerCheck> m_SpeedTrigger;
  std::string gear_limit_speech;
  std::string speed_limit_speech;
  /// Highest gear number engaged since the stretch started; never decreases.
  int user_max_gear = 1;
  /// Unscaled seconds while the gear limit is exceeded.
  float max_gear_timer = 0.0f;

  [[nodiscard]] const Rows& GetRows() const { return rows_; }
  /// Items that renumber their sub-checks after construction.
  void SetRows(Rows rows) { rows_ = rows; }
  [[nodiscard]] bool Bound() const;

  /// Reads the first "车速触发器" row keyed by the item's trigger id and the row after it and
  /// binds the speed trigger (the live session's registry when none). Automatic gearbox: both
  /// off, no trigger. Sub-checks off or without a trigger are passed; returns skip_count plus
  /// their number.
  int Setup(Subject3ActionNormal& item, const RoadEditSubject* group, int skip_count,
            const TriggerMap* registry = nullptr);
  /// Per frame (CheckGearLimit): nothing before the start distance or after the trigger;
  /// at the trigger the stretch is closed (Final).
  void Check(Subject3ActionNormal& item);
  /// Closes the stretch (FinalGearLimit): passes what has not failed.
  void Final(Subject3ActionNormal& item);

  /// The gear-limit row: gear_limit_speech or "{head}不能超过XX档"; active when a gear limit
  /// is set and a speed trigger is bound; error "{head}行驶中超过了{limit}档".
  void AddGearRow(S3MissionInfo& info, const std::string& head) const;
  /// The minimum-speed row: speed_limit_speech or "大于{gear}档车速不得低于{speed}迈"; error
  /// "大于{gear}档时车速超过了{speed}迈".
  void AddSpeedRow(S3MissionInfo& info) const;

  /// The head word an item type's own checklist texts start with: the U-turn, the turns at a
  /// crossing and the regions; empty for the others (the meeting takes its step title).
  [[nodiscard]] static std::string ItemHead(int item_type);
  /// The error spoken when the gear limit fails (by its text: the data and the content
  /// builder make its clip from this same function).
  [[nodiscard]] static std::string GearLimitError(const std::string& head, int limit_gear);
  /// The error spoken when the minimum speed above a gear fails.
  [[nodiscard]] static std::string SpeedLimitError(int above_gear, int min_speed);

 private:
  Rows rows_;
};
