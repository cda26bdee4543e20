/*
 * Translates the rows of the school's settings groups into typed thresholds, marks and texts for
 * judging a drive. CreateNormalFile looks up each group by name and passes it to one reader, and
 * each reader fills its own set of fields by fixed row index. Clear has to run before the fields
 * are built again, because several readers append to lists. Two layers of fallback apply: a group
 * that is absent leaves the cleared values, while a row that is absent inside a present group
 * reads as switched off.
 */
#include "subject3/NormalConfig.h"

#include <array>

#include "persistence/teaching/SpeechUtility.h"
#include "subject3/Subject3Config.h"
#include "subject3/Subject3Runtime.h"
#include "vehicle/InputMapping.h"

namespace {

// Used when the row is off or holds less than one mark.
constexpr std::int32_t kDefaultFailedMarks = 11;
constexpr std::size_t kGearSlots = 5;
constexpr std::size_t kRegionCount = 7;
constexpr std::size_t kFirstGearRow = 4;
constexpr std::size_t kFirstShiftRow = 9;
constexpr std::size_t kFirstRegionRow = 5;
constexpr std::size_t kStrideRow = 14;

/// Item type of each row of "项目语音播报".
constexpr std::array<int, 15> kAnnounceTypes = {0, 1, 2, 3, 4, 6, 16, 17, 5, 9, 7, 8, 10, 12, 14};
// Rows 8 to 14 also carry the horn flag, which gives the seven region entries.
constexpr std::size_t kFirstHornRow = 8;

/// A row the group lacks reads as switched off, all zeros.
const RoadEditUnitInfo& RowOf(const RoadEditSubject& group, std::size_t index) {
  // Static, so the returned reference stays valid after the call.
  static const RoadEditUnitInfo kMissing{ZeroInit{}};
  const RoadEditUnitInfo* row = group.Row(index);
  return row ? *row : kMissing;
}

std::string ErrText(const RoadEditUnitInfo& row) {
  return SpeechUtility::GetSpeechById(row.m_ErrSpeech);
}
std::string TipText(const RoadEditUnitInfo& row) {
  return SpeechUtility::GetSpeechById(row.m_TipSpeech);
}
// A negative number wraps round: -1 becomes 4294967295, which equals kNone and so turns the
// threshold off.
std::uint32_t Unsigned(std::int32_t value) {
  return static_cast<std::uint32_t>(value);
}

// Returns null both for an unknown name and for an entry that holds no group, so callers need a
// single check.
const RoadEditSubject* Find(const RoadEditSubjectIndex& groups, const char* name) {
  const auto found = groups.find(name);
  return found != groups.end() ? found->second.get() : nullptr;
}

}  // namespace

NormalConfig::NormalConfig() {
  Clear();
}

void NormalConfig::Clear() {
  m_IsFrontWheelRedLight = false;
  m_MinSpeedErrMarks = m_FlameOutMarks = m_StartingFlameOutMarks = m_FailedMarks = 0;
  m_RedLightErrMarks = m_MidLineMarks = m_SideLineMarks = m_RouteErrorMarks = 0;
  m_MaxRPM = 0;
  m_MaxRpmErrMarks = 0;
  m_MaxSpeed = 0;
  m_MaxSpeedErrMarks = 0;
  m_MinSpeed = 0;
  m_MinSpeedDist = 0;
  for (std::string* text :
       {&m_MinSpeedErrText, &m_FlameOutErrText, &m_StartingFlameOutErrText, &m_RedLightErrText,
        &m_MidLineErrText, &m_SideLineErrText, &m_RouteErrText, &m_MaxRpmErrText, &m_MaxSpeedErrText}) {
    text->clear();
  }
  // These two start as true, so without their groups braking is required and tips are shown.
  m_MettingNeedBrake = true;
  m_ActiveTips = true;
  m_StepsTitle.clear();
  m_StepsTitleID.clear();
  m_NeedCarHorn.clear();
  m_SideLineList.clear();
  m_DontWaitDis.clear();
  m_MaxDistance.clear();
  m_OverDistMarks.clear();
  m_OverDistTextSucceed.clear();
  m_OverDistTextFailed.clear();
  m_GearSpeed.Clear();
  m_TurnLight.Clear();
  m_RegionSpeed.Clear();
}

// Without a runtime every group counts as absent and the fields stay as they are.
void NormalConfig::CreateNormalFile() {
  static const RoadEditSubjectIndex kNoGroups;
  const Subject3Runtime* runtime = Subject3Runtime::Instance.Get();
  CreateNormalFile(runtime ? runtime->m_FileConfigList : kNoGroups, Subject3Config::Instance()->teach_version,
                   InputMapping::autoClutch);
}

void NormalConfig::CreateNormalFile(const RoadEditSubjectIndex& groups, std::int64_t teach_version,
                                    bool automatic_gearbox) {
  if (const RoadEditSubject* group = Find(groups, kOtherGroup)) ReadOther(*group, teach_version);
  if (const RoadEditSubject* group = Find(groups, kGearSpeedGroup)) ReadGearSpeed(*group);
  if (const RoadEditSubject* group = Find(groups, kMeetingGroup)) ReadMeeting(*group);
  if (const RoadEditSubject* group = Find(groups, kAnnounceGroup)) ReadAnnouncements(*group);
  if (const RoadEditSubject* group = Find(groups, kSpeedGroup)) ReadSpeed(*group, automatic_gearbox);
  if (const RoadEditSubject* group = Find(groups, kDistanceGroup)) ReadDistances(*group);
}

void NormalConfig::ReadOther(const RoadEditSubject& group, std::int64_t teach_version) {
  // Files after 20210413 dropped row 7; the rows from the stall row on moved up by one.
  const std::size_t b = teach_version > kCompactOtherVersion ? 7 : 8;
  // Clear leaves zeros here, and a maximum of zero would be exceeded at once. Setting kNone first
  // means a row that is switched off leaves its limit out of reach.
  m_MaxRPM = kNone;
  m_TurnLight.m_MaxDist = kNone;
  m_TurnLight.m_MaxTime = kNone;
  m_TurnLight.m_MinTime = 0;

  const RoadEditUnitInfo& rpm = RowOf(group, 0);
  m_MaxRpmErrMarks = rpm.m_DeductMarks;
  m_MaxRpmErrText = ErrText(rpm);
  if (rpm.IsOn()) m_MaxRPM = Unsigned(rpm.m_Number1);

  const RoadEditUnitInfo& min_time = RowOf(group, 1);
  if (min_time.IsOn()) m_TurnLight.m_MinTime = 3;  // fixed by the rules, whatever the row holds
  m_TurnLight.m_MinTimeErrMarks = min_time.m_DeductMarks;
  m_TurnLight.m_MinTimeErrText = ErrText(min_time);

  const RoadEditUnitInfo& max_dist = RowOf(group, 2);
  if (max_dist.IsOn()) m_TurnLight.m_MaxDist = Unsigned(max_dist.m_Number1);
  m_TurnLight.m_MaxDistErrMarks = max_dist.m_DeductMarks;
  m_TurnLight.m_MaxDistErrText = ErrText(max_dist);

  const RoadEditUnitInfo& max_time = RowOf(group, 3);
  if (max_time.IsOn()) m_TurnLight.m_MaxTime = Unsigned(max_time.m_Number1);
  m_TurnLight.m_MaxTimeErrMarks = max_time.m_DeductMarks;
  m_TurnLight.m_MaxTimeErrText = ErrText(max_time);

  const RoadEditUnitInfo& mid_line = RowOf(group, 4);
  // Marks are taken only from a row that is on, so otherwise the zero from Clear stands and the
  // error costs nothing. The text is taken either way.
  if (mid_line.IsOn()) m_MidLineMarks = mid_line.m_DeductMarks;
  m_MidLineErrText = ErrText(mid_line);

  const RoadEditUnitInfo& side_line = RowOf(group, 5);
  if (side_line.IsOn()) m_SideLineMarks = side_line.m_DeductMarks;
  m_SideLineErrText = ErrText(side_line);

  const RoadEditUnitInfo& red_light = RowOf(group, 6);
  m_RedLightErrText = ErrText(red_light);
  if (red_light.IsOn()) m_RedLightErrMarks = red_light.m_DeductMarks;
  m_IsFrontWheelRedLight = red_light.IsOn();

  // With b = 7 the stall row is 7 and the stop-speed row 13; with b = 8 they are 8 and 14. Version
  // 20210413 itself still takes 8, as the comparison is strict.
  const RoadEditUnitInfo& stall = RowOf(group, b);
  if (stall.IsOn()) m_FlameOutMarks = stall.m_DeductMarks;
  m_FlameOutErrText = ErrText(stall);

  const RoadEditUnitInfo& failed = RowOf(group, b + 1);
  // A row that is on with 0 marks gives 11, since a limit of zero would fail the session on the
  // first deduction.
  m_FailedMarks = failed.IsOn() && failed.m_DeductMarks >= 1 ? failed.m_DeductMarks : kDefaultFailedMarks;

  const RoadEditUnitInfo& route = RowOf(group, b + 2);
  if (route.IsOn()) m_RouteErrorMarks = route.m_DeductMarks;
  m_RouteErrText = ErrText(route);

  // A missing row turns the tips off, whereas a missing group leaves them on.
  m_ActiveTips = RowOf(group, b + 3).IsOn();

  const RoadEditUnitInfo& start_stall = RowOf(group, b + 4);
  if (start_stall.IsOn()) m_StartingFlameOutMarks = start_stall.m_DeductMarks;
  m_StartingFlameOutErrText = ErrText(start_stall);

  // Read without looking at the row's switch; a missing row gives 0.
  m_TipsHideTime = RowOf(group, b + 5).m_Number1;

  // Asks the group directly, because a missing row must differ here from a row of zeros: a stored
  // 0 becomes 1, while a missing row keeps the earlier speed, such as the initial 2.
  if (const RoadEditUnitInfo* stop = group.Row(b + 6)) {
    m_WillStopVelo = stop->m_Number1 == 0 ? 1 : stop->m_Number1;
  } else if (m_WillStopVelo == 0) {
    m_WillStopVelo = 1;
  }

  // A fixed index: in files with b = 8 it is the same row as b + 6.
  if (group.RowCount() > kStrideRow) {
    const RoadEditUnitInfo& stride = RowOf(group, kStrideRow);
    if (stride.IsOn()) {
      m_GearStrideAdd = stride.m_Number4 > 0;
      m_GearStrideDec = stride.m_Number5 > 0;
      // With neither direction enabled the marks drop to 0, even if the row holds some.
      m_StrideGearMark = m_GearStrideAdd || m_GearStrideDec ? stride.m_DeductMarks : 0;
      // The tip text stands in when the row has no error text.
      const std::string error = ErrText(stride);
      m_StrideGearSpeech = error.empty() ? TipText(stride) : error;
    }
  }
}

void NormalConfig::ReadGearSpeed(const RoadEditSubject& group) {
  GearSpeedConfig& gear = m_GearSpeed;
  // As with the turn-light limits, kNone holds unless the row is on.
  gear.m_ClutchMaxTime = kNone;
  gear.m_ClutchMaxDist = kNone;

  const RoadEditUnitInfo& reset_clutch = RowOf(group, 0);
  gear.m_ResetClutchErrText = ErrText(reset_clutch);
  if (reset_clutch.IsOn()) gear.m_ResetClutchMarks = reset_clutch.m_DeductMarks;

  const RoadEditUnitInfo& null_clutch = RowOf(group, 1);
  gear.m_NullClutchGearErrText = ErrText(null_clutch);
  if (null_clutch.IsOn()) gear.m_NullClutchGearMarks = null_clutch.m_DeductMarks;

  const RoadEditUnitInfo& clutch_time = RowOf(group, 2);
  gear.m_ClutchMaxTimeMarks = clutch_time.m_DeductMarks;
  gear.m_ClutchMaxTimeErrText = ErrText(clutch_time);
  if (clutch_time.IsOn()) gear.m_ClutchMaxTime = Unsigned(clutch_time.m_Number1);

  const RoadEditUnitInfo& clutch_dist = RowOf(group, 3);
  gear.m_ClutchMaxDistMarks = clutch_dist.m_DeductMarks;
  gear.m_ClutchMaxDistErrText = ErrText(clutch_dist);
  if (clutch_dist.IsOn()) gear.m_ClutchMaxDist = Unsigned(clutch_dist.m_Number1);

  // Always five gear slots, so that every gear index has an (inactive) entry.
  for (std::size_t slot = 0; slot < kGearSlots; ++slot) {
    // Slot 0 is row 4 and slot 4 is row 8. All six lists grow together, so one slot index serves
    // them all.
    const RoadEditUnitInfo& row = RowOf(group, kFirstGearRow + slot);
    gear.m_MinGearSpeed.push_back(static_cast<float>(row.m_Number1));
    gear.m_MaxGearSpeed.push_back(static_cast<float>(row.m_Number2));
    gear.m_GearSpeedTime.push_back(static_cast<float>(row.m_Number3));
    gear.m_IsExistGearSpeed.push_back(row.IsOn());
    gear.m_GearSpeedMarks.push_back(row.m_DeductMarks);
    gear.m_GearSpeedErrText.push_back(ErrText(row));
  }
  // Unlike the gear slots, these lists are not padded: a group of 12 rows gives three entries,
  // from rows 9 to 11.
  for (std::size_t index = kFirstShiftRow; index < group.RowCount(); ++index) {
    const RoadEditUnitInfo& row = RowOf(group, index);
    gear.m_MinGearShiftSpeed.push_back(static_cast<float>(row.m_Number1));
    gear.m_MaxGearShiftSpeed.push_back(static_cast<float>(row.m_Number2));
    gear.m_IsExistGearShiftSpeed.push_back(row.IsOn());
  }
}

// A group without row 0 switches the braking demand off, though Clear had set it.
void NormalConfig::ReadMeeting(const RoadEditSubject& group) {
  m_MettingNeedBrake = RowOf(group, 0).IsOn();
  for (std::size_t index = 1; index <= 3; ++index) {
    const bool present = index < group.m_UnitList.size() && group.m_UnitList[index];
    // The pointer is shared, not the row copied, so a later change to the group's row shows here
    // too. The zero row keeps the positions fixed: entry 0 is row 1 even if that row is missing.
    m_SideLineList.push_back(present ? group.m_UnitList[index]
                                     : std::make_shared<RoadEditUnitInfo>(ZeroInit{}));
  }
}

// Row position and item type differ, so the type table does the mapping: row 5 fills type 6 and
// row 8 fills type 5. A missing row adds no title, so readers of the maps must expect absent keys.
void NormalConfig::ReadAnnouncements(const RoadEditSubject& group) {
  for (std::size_t index = 0; index < kAnnounceTypes.size(); ++index) {
    const RoadEditUnitInfo* row = group.Row(index);
    if (row) {
      m_StepsTitle[kAnnounceTypes[index]] = TipText(*row);
      m_StepsTitleID[kAnnounceTypes[index]] = row->m_TipSpeech;
    }
    // Kept outside the row check so that a missing row still adds a false entry; otherwise later
    // regions would move down one index.
    if (index >= kFirstHornRow) m_NeedCarHorn.push_back(row && row->m_Number4 > 0);
  }
  // The "closing" types share the title of their region.
  constexpr std::array<std::pair<std::size_t, int>, 3> kSecondKeys = {{{12, 11}, {13, 13}, {14, 15}}};
  // Row 12, for example, has already set type 10 and now sets type 11 as well.
  for (const auto& [index, type] : kSecondKeys) {
    if (const RoadEditUnitInfo* row = group.Row(index)) {
      m_StepsTitle[type] = TipText(*row);
      m_StepsTitleID[type] = row->m_TipSpeech;
    }
  }
}

void NormalConfig::ReadSpeed(const RoadEditSubject& group, bool automatic_gearbox) {
  m_MaxSpeed = kNone;
  m_MinSpeed = 0;
  m_MinSpeedDist = kNone;
  // Clear does not touch the gear limits, so they are reset here; otherwise a limit from an
  // earlier build would survive a row that is now off.
  m_LimitDisGear = m_LimitTimeGear = m_LimitLowGear = -1;

  const RoadEditUnitInfo& max_speed = RowOf(group, 0);
  m_MaxSpeedErrMarks = max_speed.m_DeductMarks;
  m_MaxSpeedErrText = ErrText(max_speed);
  if (max_speed.IsOn()) m_MaxSpeed = Unsigned(max_speed.m_Number1);

  const RoadEditUnitInfo& min_speed = RowOf(group, 1);
  m_MinSpeedErrMarks = min_speed.m_DeductMarks;
  m_MinSpeedErrText = ErrText(min_speed);
  // When the row is off, the minimum stays 0 and its distance kNone.
  if (min_speed.IsOn()) {
    m_MinSpeed = min_speed.m_Number1;
    m_MinSpeedDist = Unsigned(min_speed.m_Number2);
  }

  const auto read_gear = [&](std::size_t index, std::int32_t& gear, bool& range, std::uint32_t& limit,
                             std::int32_t& marks, std::string& text) {
    const RoadEditUnitInfo& row = RowOf(group, index);
    // Gear demands make no sense without manual shifting, so with an automatic gearbox the gear
    // stays -1 and the other outputs keep their values.
    if (!row.IsOn() || automatic_gearbox) return;
    gear = row.m_Number1;
    range = row.m_Number4 > 0;
    limit = Unsigned(row.m_Number2);
    marks = row.m_DeductMarks;
    text = ErrText(row);
  };
  read_gear(2, m_LimitDisGear, m_isDisGearRange, m_LimitGearDist, m_DisGearMarks, m_DisGearText);
  read_gear(3, m_LimitTimeGear, m_isTimeGearRange, m_LimitGearTime, m_TimeGearMarks, m_TimeGearText);
  read_gear(4, m_LimitLowGear, m_isLowGearRange, m_LimitLowGearDis, m_DisLowGearMarks, m_DisLowGearText);

  // Every region index has an entry; regions the group lacks are not limited.
  const std::size_t rows =
      group.RowCount() > kFirstRegionRow + kRegionCount ? group.RowCount() : kFirstRegionRow + kRegionCount;
  // The bound is at least 12, so a group of 8 rows still yields seven entries, the last four
  // disabled. One of 14 rows yields nine.
  for (std::size_t index = kFirstRegionRow; index < rows; ++index) {
    const RoadEditUnitInfo& row = RowOf(group, index);
    m_RegionSpeed.m_IsEnable.push_back(row.IsOn());
    // A disabled entry may hold 0 here, so the enable flag has to be checked before the speed is
    // used as a limit.
    m_RegionSpeed.m_RegionMaxSpeed.push_back(Unsigned(row.m_Number1));
    m_RegionSpeed.m_OverSpeedErrText.push_back(ErrText(row));
  }
}

// The row's switch is not consulted, so the values of a row that is off are stored as well. All
// five lists have one entry per row and share its index.
void NormalConfig::ReadDistances(const RoadEditSubject& group) {
  for (std::size_t index = 0; index < group.RowCount(); ++index) {
    const RoadEditUnitInfo& row = RowOf(group, index);
    m_DontWaitDis.push_back(row.m_Number4 > 0);
    m_MaxDistance.push_back(Unsigned(row.m_Number1));
    m_OverDistMarks.push_back(row.m_DeductMarks);
    // These two lists hold speech ids, not resolved texts as elsewhere: the error speech for
    // failure and the tip speech for success.
    m_OverDistTextFailed.push_back(row.m_ErrSpeech);
    m_OverDistTextSucceed.push_back(row.m_TipSpeech);
  }
}
