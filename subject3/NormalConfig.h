#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "subject3/GearSpeedConfig.h"
#include "subject3/RegionSpeedLimit.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/RoadEditUnitInfo.h"
#include "subject3/TurnLightConfig.h"

/// The whole-course judging settings of a Subject 3 session, built from the school's
/// whole-course settings groups: thresholds, marks and texts for the judging logic, the
/// items and the whole-course error list.
class NormalConfig {
 public:
  /// An unsigned threshold that is off: no measured value reaches it.
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  /// From this teaching-file version on (exclusive) "其它设置" lost its row 7.
  static constexpr std::int64_t kCompactOtherVersion = 20210413;

  static constexpr const char* kOtherGroup = "其它设置";
  static constexpr const char* kGearSpeedGroup = "车速与档位匹配设置";
  static constexpr const char* kMeetingGroup = "会车项目";
  static constexpr const char* kAnnounceGroup = "项目语音播报";
  static constexpr const char* kSpeedGroup = "车速相关要求设置";
  static constexpr const char* kDistanceGroup = "项目距离设置";

  NormalConfig();

  std::uint32_t m_MaxRPM{};
  std::string m_MaxRpmErrText;
  std::int32_t m_MaxRpmErrMarks{};
  std::uint32_t m_MaxSpeed{};
  std::int32_t m_MaxSpeedErrMarks{};
  std::string m_MaxSpeedErrText;
  std::int32_t m_MinSpeed{};
  std::uint32_t m_MinSpeedDist{};
  std::int32_t m_MinSpeedErrMarks{};
  std::string m_MinSpeedErrText;
  std::int32_t m_LimitDisGear = -1;
  bool m_isDisGearRange{};
  std::uint32_t m_LimitGearDist{};
  std::int32_t m_DisGearMarks{};
  std::string m_DisGearText;
  std::int32_t m_LimitTimeGear = -1;
  bool m_isTimeGearRange{};
  std::uint32_t m_LimitGearTime{};
  std::int32_t m_TimeGearMarks{};
  std::string m_TimeGearText;
  std::int32_t m_LimitLowGear = -1;
  bool m_isLowGearRange{};
  std::uint32_t m_LimitLowGearDis{};
  std::int32_t m_DisLowGearMarks{};
  std::string m_DisLowGearText;
  bool m_IsFrontWheelRedLight{};
  std::string m_RedLightErrText;
  std::int32_t m_RedLightErrMarks{};
  std::int32_t m_MidLineMarks{};
  std::string m_MidLineErrText;
  std::int32_t m_SideLineMarks{};
  std::string m_SideLineErrText;
  std::int32_t m_RouteErrorMarks{};
  std::string m_RouteErrText;
  std::int32_t m_FlameOutMarks{};
  std::string m_FlameOutErrText;
  std::int32_t m_StartingFlameOutMarks{};
  std::string m_StartingFlameOutErrText;
  /// The session fails when more than this is deducted.
  std::int32_t m_FailedMarks{};
  std::int32_t m_TipsHideTime{};
  /// Speed (km/h) at or below which the car counts as stopping.
  std::int32_t m_WillStopVelo = 2;
  bool m_GearStrideAdd{};
  bool m_GearStrideDec{};
  std::int32_t m_StrideGearMark{};
  std::string m_StrideGearSpeech = "错误,越级加档!";
  bool m_ActiveTips = true;
  /// Per item-distance row.
  std::vector<bool> m_DontWaitDis;
  std::vector<std::uint32_t> m_MaxDistance;
  std::vector<std::int32_t> m_OverDistMarks;
  std::vector<std::int32_t> m_OverDistTextSucceed;
  std::vector<std::int32_t> m_OverDistTextFailed;
  GearSpeedConfig m_GearSpeed;
  TurnLightConfig m_TurnLight;
  RegionSpeedLimit m_RegionSpeed;
  bool m_MettingNeedBrake = true;
  /// The meeting item's side-line rows 1 to 3 (rows of the installed Subject3Config; a
  /// zero, switched-off row where the group lacks one), never null.
  std::vector<std::shared_ptr<RoadEditUnitInfo>> m_SideLineList;
  /// Per region index (seven entries once the group is read): the horn is required.
  std::vector<bool> m_NeedCarHorn;
  /// Item title and its speech id, by item type.
  std::map<int, std::string> m_StepsTitle;
  std::map<int, int> m_StepsTitleID;

  /// Resets the thresholds the groups set (gear limits, m_TipsHideTime, m_WillStopVelo and
  /// the gear-skip fields stay).
  void Clear();
  /// Fills the fields from the session's groups (Subject3Runtime), laid out by the
  /// installed Subject3Config's teaching-file version, for the car's gearbox.
  void CreateNormalFile();
  /// The same from given groups. A missing group leaves its fields; a missing row reads as
  /// an inactive row of zeros.
  void CreateNormalFile(const RoadEditSubjectIndex& groups, std::int64_t teach_version,
                        bool automatic_gearbox);

 private:
  void ReadOther(const RoadEditSubject& group, std::int64_t teach_version);
  void ReadGearSpeed(const RoadEditSubject& group);
  void ReadMeeting(const RoadEditSubject& group);
  void ReadAnnouncements(const RoadEditSubject& group);
  void ReadSpeed(const RoadEditSubject& group, bool automatic_gearbox);
  void ReadDistances(const RoadEditSubject& group);
};
