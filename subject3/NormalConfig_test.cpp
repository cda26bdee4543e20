/*
 * Checks how NormalConfig turns numbered settings rows into exam limits, marks and texts. The
 * fixture builds named groups in memory, fills chosen rows, registers texts in the process-wide
 * speech registry and passes the groups to CreateNormalFile with a file version and a gearbox
 * flag. The expectations then pin which row feeds which field, and what a switched-off row, a
 * missing row or a missing group leaves behind. The last test takes its groups and version from a
 * session instead.
 */
#include "subject3/NormalConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/SpeechUtility.h"
#include "subject3/Subject3Config.h"
#include "subject3/testing/S3CoreRig.h"

namespace {

constexpr std::int64_t kOld = 20210413;  // "其它设置" still has row 7
// One above kOld, so the pair brackets the change of row layout: each later row is looked up one
// index lower from here on.
constexpr std::int64_t kNew = 20210414;

// GoogleTest builds a new fixture for each test, so the groups start empty and speech ids restart;
// only the speech registry outlives a test.
class NormalConfigTest : public ::testing::Test {
 protected:
  // The registry is static, so it is emptied both before and after: texts left by other tests
  // cannot satisfy an expectation here, nor ours one of theirs.
  NormalConfigTest() { SpeechUtility::ClearSpeeches(false); }
  ~NormalConfigTest() override { SpeechUtility::ClearSpeeches(false); }

  /// A group of rows, all off and zero.
  RoadEditSubject& Group(const char* name, int rows) {
    // Calling this again with the same name replaces the map entry, and references to the earlier
    // group or its rows must not be used afterwards.
    auto group = std::make_shared<RoadEditSubject>();
    group->m_SubjectName = name;
    for (int i = 0; i < rows; ++i) group->m_UnitList.push_back(std::make_shared<RoadEditUnitInfo>());
    groups_[name] = group;
    return *group;
  }
  static RoadEditUnitInfo& Row(RoadEditSubject& group, int index, int on, int n1 = 0, int marks = 0) {
    // at() throws on an index outside the group, so a wrong row number fails the test instead of
    // writing past the list. Numbers 2 to 5 and the speech ids keep their values.
    RoadEditUnitInfo& row = *group.m_UnitList.at(static_cast<std::size_t>(index));
    row.m_Number0 = on;
    row.m_Number1 = n1;
    row.m_DeductMarks = marks;
    return row;
  }
  // Each call takes the next id, so two texts in one test never share one.
  int Speech(const std::string& text) { return SpeechUtility::RecordSpeech(next_speech_++, text, ""); }

  NormalConfig Read(std::int64_t version, bool automatic = false) {
    NormalConfig config;
    // Every read fills a new config from the current groups_, so a test can edit a row and read
    // again without values carried over from the first read.
    config.CreateNormalFile(groups_, version, automatic);
    return config;
  }

  RoadEditSubjectIndex groups_;
  // Tests that write literal ids, such as 200090, must stay clear of the few ids handed out from
  // here.
  int next_speech_ = 200001;
};

// The same 15 rows are read under both versions. With b the first row that moves, b is 8 for kOld
// and 7 for kNew: stall marks come from row b, so 8 or 7, and fail marks from row b + 1, so 15 or
// 8.
TEST_F(NormalConfigTest, OtherSettingsRowsMoveUpAfter20210413) {
  struct Case {
    std::int64_t version;
    int stall_marks;
    int failed_marks;
    bool tips;
  };
  for (const Case& c : {Case{kOld, 8, 15, false}, Case{kNew, 7, 8, true}}) {
    SCOPED_TRACE(c.version);
    // The group is rebuilt in each pass, so nothing from the previous version's rows remains.
    RoadEditSubject& other = Group(NormalConfig::kOtherGroup, 15);
    Row(other, 7, 1, 0, 7).m_ErrSpeech = Speech("熄火");
    Row(other, 8, 1, 0, 8);   // b + 1 of new files: fail marks 8
    Row(other, 9, 1, 0, 15);  // b + 1 of old files: fail marks 15
    Row(other, 10, 1, 0, 0);  // b + 3 of new files: tips on
    Row(other, 11, 0, 0, 0);  // b + 3 of old files: tips off
    const NormalConfig config = Read(c.version);
    EXPECT_EQ(config.m_FlameOutMarks, c.stall_marks);
    EXPECT_EQ(config.m_FailedMarks, c.failed_marks);
    EXPECT_EQ(config.m_ActiveTips, c.tips);
  }
}

// With kOld, b is 8, so the 14 rows end at b + 5 and the stopping-speed row b + 6 (index 14) is
// absent at first.
TEST_F(NormalConfigTest, OtherSettingsThresholdsAndDefaults) {
  RoadEditSubject& other = Group(NormalConfig::kOtherGroup, 14);
  NormalConfig config = Read(kOld);
  // All rows off: thresholds off, default fail marks, stopping speed 2 (no row b + 6).
  EXPECT_EQ(config.m_MaxRPM, NormalConfig::kNone);
  EXPECT_EQ(config.m_TurnLight.m_MaxDist, NormalConfig::kNone);
  EXPECT_EQ(config.m_TurnLight.m_MaxTime, NormalConfig::kNone);
  // Unlike the maximum limits, a minimum that is off reads as 0, not kNone.
  EXPECT_EQ(config.m_TurnLight.m_MinTime, 0u);
  EXPECT_EQ(config.m_FailedMarks, 11);
  EXPECT_EQ(config.m_WillStopVelo, 2);
  EXPECT_FALSE(config.m_IsFrontWheelRedLight);

  Row(other, 0, 1, 3000, 10).m_ErrSpeech = Speech("转速过高");
  Row(other, 1, 1, 5, 10);  // the minimum time is fixed at 3 s
  Row(other, 2, 1, 50, 5);
  // Switched off but with marks 5: the time limit stays kNone while the marks are still taken
  // over.
  Row(other, 3, 0, 30, 5);
  Row(other, 6, 1, 0, 100).m_ErrSpeech = Speech("闯红灯");
  // A switched-on row with 0 marks still gives the default of 11, so the exam never gets a fail
  // threshold of zero from it.
  Row(other, 9, 1, 0, 0);  // fail marks on but 0
  Row(other, 13, 1, 7);    // b + 5
  config = Read(kOld);
  EXPECT_EQ(config.m_MaxRPM, 3000u);
  EXPECT_EQ(config.m_MaxRpmErrText, "转速过高");
  EXPECT_EQ(config.m_MaxRpmErrMarks, 10);
  EXPECT_EQ(config.m_TurnLight.m_MinTime, 3u);
  EXPECT_EQ(config.m_TurnLight.m_MaxDist, 50u);
  EXPECT_EQ(config.m_TurnLight.m_MaxTime, NormalConfig::kNone);
  EXPECT_EQ(config.m_TurnLight.m_MaxTimeErrMarks, 5);
  EXPECT_TRUE(config.m_IsFrontWheelRedLight);
  EXPECT_EQ(config.m_RedLightErrMarks, 100);
  EXPECT_EQ(config.m_RedLightErrText, "闯红灯");
  EXPECT_EQ(config.m_FailedMarks, 11);
  EXPECT_EQ(config.m_TipsHideTime, 7);

  // Row b + 6: its N1, 0 becoming 1.
  other.m_UnitList.push_back(std::make_shared<RoadEditUnitInfo>());
  EXPECT_EQ(Read(kOld).m_WillStopVelo, 1);
  // The switch is 0 here, yet the speed 5 is taken: this row is read for its value whether on or
  // off.
  Row(other, 14, 0, 5);
  EXPECT_EQ(Read(kOld).m_WillStopVelo, 5);
}

// Row 14 does not shift with the version here: kNew puts b at 7, so b + 6 is row 13 and row 14 is
// free for the gear-skip rule.
TEST_F(NormalConfigTest, GearSkipRowIsTheFixedRow14) {
  RoadEditSubject& other = Group(NormalConfig::kOtherGroup, 15);
  RoadEditUnitInfo& stride = Row(other, 14, 1, 4, 10);
  stride.m_Number4 = 1;
  stride.m_TipSpeech = Speech("越级加档");
  NormalConfig config = Read(kNew);
  EXPECT_TRUE(config.m_GearStrideAdd);
  EXPECT_FALSE(config.m_GearStrideDec);
  EXPECT_EQ(config.m_StrideGearMark, 10);
  EXPECT_EQ(config.m_StrideGearSpeech, "越级加档");  // no error text: the tip text
  EXPECT_EQ(config.m_WillStopVelo, 1);               // row 13 is b + 6: N1 0 becomes 1
  // With m_Number4 at 0 the mark reads 0 although the row still holds 10 deduct marks. The tip
  // text also remains set, which shows that the error text wins when both exist.
  stride.m_Number4 = 0;
  stride.m_ErrSpeech = Speech("越级减档");
  config = Read(kNew);
  EXPECT_EQ(config.m_StrideGearMark, 0);
  EXPECT_EQ(config.m_StrideGearSpeech, "越级减档");
}

// The same rows are read twice, first as an automatic car and then as a manual one, so the gearbox
// flag alone explains the differing gear limits.
TEST_F(NormalConfigTest, SpeedRowsGearLimitsOnlyForManualCars) {
  RoadEditSubject& speed = Group(NormalConfig::kSpeedGroup, 6);
  Row(speed, 0, 1, 60, 10);
  RoadEditUnitInfo& low = Row(speed, 1, 1, 15, 10);
  low.m_Number2 = 100;
  RoadEditUnitInfo& dist_gear = Row(speed, 2, 1, 4, 20);
  dist_gear.m_Number2 = 200;
  dist_gear.m_Number4 = 1;
  // Row 5 feeds region index 0; the group ends here, so the other six regions have no row.
  Row(speed, 5, 1, 30).m_ErrSpeech = Speech("会车超速");

  NormalConfig config = Read(kNew, true);
  EXPECT_EQ(config.m_MaxSpeed, 60u);
  EXPECT_EQ(config.m_MinSpeed, 15);
  EXPECT_EQ(config.m_MinSpeedDist, 100u);
  // The distance-gear row is switched on, but an automatic car still gets -1, meaning no gear
  // limit.
  EXPECT_EQ(config.m_LimitDisGear, -1);
  EXPECT_EQ(config.m_LimitTimeGear, -1);
  // Every region index has an entry; only the meeting region is limited.
  ASSERT_EQ(config.m_RegionSpeed.m_IsEnable.size(), 7u);
  EXPECT_TRUE(config.m_RegionSpeed.m_IsEnable[0]);
  EXPECT_EQ(config.m_RegionSpeed.m_RegionMaxSpeed[0], 30u);
  EXPECT_EQ(config.m_RegionSpeed.m_OverSpeedErrText[0], "会车超速");
  EXPECT_FALSE(config.m_RegionSpeed.m_IsEnable[6]);

  config = Read(kNew, false);
  EXPECT_EQ(config.m_LimitDisGear, 4);
  EXPECT_TRUE(config.m_isDisGearRange);
  EXPECT_EQ(config.m_LimitGearDist, 200u);
  EXPECT_EQ(config.m_DisGearMarks, 20);
  // Row 2 sets only the distance limit; the low-gear limit has no active row and stays at -1 for a
  // manual car as well.
  EXPECT_EQ(config.m_LimitLowGear, -1);
}

// Rows 4 to 8 hold the five gears as indices 0 to 4, and rows from 9 on hold the shift ranges, so
// shift id 0 is row 9 and id 1 is row 10.
TEST_F(NormalConfigTest, GearSpeedRowsAndShiftRanges) {
  RoadEditSubject& gear = Group(NormalConfig::kGearSpeedGroup, 11);
  Row(gear, 2, 0, 5, 10);  // off: marks kept, no time limit
  RoadEditUnitInfo& first = Row(gear, 4, 1, 0, 10);
  first.m_Number2 = 20;
  first.m_Number3 = 3;
  RoadEditUnitInfo& shift = Row(gear, 9, 1, 20);
  shift.m_Number2 = 40;
  Row(gear, 10, 0, 30);
  const NormalConfig config = Read(kNew);
  const GearSpeedConfig& rules = config.m_GearSpeed;
  EXPECT_EQ(rules.m_ClutchMaxTime, NormalConfig::kNone);
  EXPECT_EQ(rules.m_ClutchMaxTimeMarks, 10);
  ASSERT_EQ(rules.m_IsExistGearSpeed.size(), 5u);
  EXPECT_TRUE(rules.m_IsExistGearSpeed[0]);
  EXPECT_FLOAT_EQ(rules.m_MaxGearSpeed[0], 20.0f);
  EXPECT_FLOAT_EQ(rules.m_GearSpeedTime[0], 3.0f);

  struct Case {
    int id;
    float kmh;
    bool ok;
  };
  // Both ends of the 20 to 40 range are accepted. Id -1, the switched-off id 1 and id 2, which has
  // no row, accept any speed.
  for (const Case& c :
       {Case{0, 20.0f, true}, Case{0, 40.0f, true}, Case{0, 40.1f, false}, Case{0, 19.9f, false},
        Case{-1, 99.0f, true}, Case{1, 99.0f, true}, Case{2, 99.0f, true}}) {
    SCOPED_TRACE(testing::Message() << c.id << " at " << c.kmh);
    EXPECT_EQ(rules.CheckGearShiftSpeedAt(c.id, c.kmh), c.ok);
  }
  float low = -1.0f;
  float high = -1.0f;
  // False tells the caller that there is no range to apply, here because row 10 is switched off.
  EXPECT_FALSE(rules.GetGearShiftSpeedRange(1, low, high));
  EXPECT_TRUE(rules.GetGearShiftSpeedRange(0, low, high));
  EXPECT_FLOAT_EQ(low, 20.0f);
  EXPECT_FLOAT_EQ(high, 40.0f);

  // A short group: the missing gear rows are inactive, the lists still five long.
  Group(NormalConfig::kGearSpeedGroup, 5);
  EXPECT_EQ(Read(kNew).m_GearSpeed.m_IsExistGearSpeed.size(), 5u);
}

// Announcement rows are not in title order: row 0 gives title 0, row 6 gives title 16, and row 12
// gives both 10 and 11.
TEST_F(NormalConfigTest, AnnouncementsMeetingAndDistances) {
  RoadEditSubject& announce = Group(NormalConfig::kAnnounceGroup, 15);
  announce.m_UnitList[0]->m_TipSpeech = Speech("车辆起步");
  announce.m_UnitList[12]->m_TipSpeech = Speech("人行横道");
  // This asks for the horn at the pedestrian crossing, which is index 4 of the seven-entry horn
  // list.
  announce.m_UnitList[12]->m_Number4 = 1;
  announce.m_UnitList[6]->m_TipSpeech = Speech("靠边停车");
  RoadEditSubject& meeting = Group(NormalConfig::kMeetingGroup, 2);  // lacks rows 2 and 3
  Row(meeting, 0, 1);
  Row(meeting, 1, 1, 30);
  RoadEditSubject& distance = Group(NormalConfig::kDistanceGroup, 2);
  RoadEditUnitInfo& start_distance = Row(distance, 0, 1, 50, 10);
  start_distance.m_Number4 = 1;
  // The config keeps these two as ids, not texts, so they need no registered speech.
  start_distance.m_ErrSpeech = 200090;
  start_distance.m_TipSpeech = 200091;

  const NormalConfig config = Read(kNew);
  EXPECT_EQ(config.m_StepsTitle.at(0), "车辆起步");
  EXPECT_EQ(config.m_StepsTitle.at(16), "靠边停车");
  EXPECT_EQ(config.m_StepsTitle.at(10), "人行横道");
  EXPECT_EQ(config.m_StepsTitle.at(11), "人行横道");
  EXPECT_EQ(config.m_StepsTitleID.at(11), announce.m_UnitList[12]->m_TipSpeech);
  EXPECT_EQ(config.m_StepsTitle.count(18), 0u);
  ASSERT_EQ(config.m_NeedCarHorn.size(), 7u);
  EXPECT_TRUE(config.m_NeedCarHorn[4]);
  EXPECT_FALSE(config.m_NeedCarHorn[0]);

  EXPECT_TRUE(config.m_MettingNeedBrake);
  ASSERT_EQ(config.m_SideLineList.size(), 3u);
  // The config shares the row object itself, so this compares pointers; meeting row 1 becomes list
  // entry 0.
  EXPECT_EQ(config.m_SideLineList[0], meeting.m_UnitList[1]);
  // Rows 2 and 3 are missing, yet their entries hold a switched-off row, so readers of the list
  // can dereference them.
  ASSERT_TRUE(config.m_SideLineList[2]);
  EXPECT_FALSE(config.m_SideLineList[2]->IsOn());

  ASSERT_EQ(config.m_MaxDistance.size(), 2u);
  EXPECT_EQ(config.m_MaxDistance[0], 50u);
  EXPECT_TRUE(config.m_DontWaitDis[0]);
  EXPECT_FALSE(config.m_DontWaitDis[1]);
  EXPECT_EQ(config.m_OverDistTextFailed[0], 200090);
  EXPECT_EQ(config.m_OverDistTextSucceed[0], 200091);

  // Fewer than 15 announcement rows: the missing items keep no title, the horn list is whole.
  Group(NormalConfig::kAnnounceGroup, 3);
  const NormalConfig short_file = Read(kNew);
  EXPECT_EQ(short_file.m_StepsTitle.count(16), 0u);
  EXPECT_EQ(short_file.m_NeedCarHorn.size(), 7u);
}

TEST_F(NormalConfigTest, MissingGroupsKeepValuesAndClearResetsWhatGroupsSet) {
  NormalConfig config;
  config.m_MaxRPM = 4000;
  config.m_LimitDisGear = 3;
  config.m_WillStopVelo = 5;
  // With no groups at all nothing is overwritten, so the 4000 set above survives.
  config.CreateNormalFile({}, kNew, false);
  EXPECT_EQ(config.m_MaxRPM, 4000u);
  config.m_StepsTitle[0] = "x";
  config.m_NeedCarHorn.push_back(true);
  // Set to false first because Clear brings the tips back to true, not to false.
  config.m_ActiveTips = false;
  config.Clear();
  EXPECT_EQ(config.m_MaxRPM, 0u);
  EXPECT_TRUE(config.m_StepsTitle.empty());
  EXPECT_TRUE(config.m_NeedCarHorn.empty());
  EXPECT_TRUE(config.m_ActiveTips);
  EXPECT_EQ(config.m_LimitDisGear, 3);  // gear limits and the stopping speed are kept
  EXPECT_EQ(config.m_WillStopVelo, 5);
}

// Adds nothing to the rig; it gives the session test its own suite name.
class NormalConfigSessionTest : public s3core::SessionRig {};

TEST_F(NormalConfigSessionTest, SessionReadUsesTheRoadTestFilesOwnVersion) {
  auto other = Settings(NormalConfig::kOtherGroup);
  for (int i = 0; i < 15; ++i) other->m_UnitList.push_back(s3core::Row(0));
  // Marks 7 and 8 tell the layouts apart: the new one takes stall marks from row 7, the old one
  // from row 8.
  other->m_UnitList[7] = s3core::Row(1, 0, 0, 7);
  other->m_UnitList[8] = s3core::Row(1, 0, 0, 8);
  // Must be set before the instance is installed, as the session read is expected to use this
  // version and not the one set later.
  RuntimeSaveLoadData::TeachVersion = kNew;
  Subject3Config::SetInstance(std::make_shared<Subject3Config>());
  // A later file read (the light-exam configuration) leaves the road-test layout alone.
  RuntimeSaveLoadData::TeachVersion = kOld;
  NormalConfig config;
  config.CreateNormalFile();
  EXPECT_EQ(config.m_FlameOutMarks, 7);
  // The version is static and would otherwise leak into later tests.
  RuntimeSaveLoadData::TeachVersion = -1;
}

}  // namespace
