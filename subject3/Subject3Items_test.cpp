/*
 * Checks how road-test items turn settings rows into check states, error texts and deducted marks,
 * and how random items are drawn. Item tests either write m_CurState by hand or pass hand-made
 * rows through the item's setters, then read its public fields. Group gives its rows marks by
 * position, so an expected total tells which rows were charged. The random tests need a
 * Subject3Config instance in place before a Subject3RTLogic is built, because its constructor
 * reads the road segments; the fixture installs one and takes it away again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "subject3/NormalConfig.h"
#include "subject3/RandomRoadSeg.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/Subject3ActionNormal.h"
#include "subject3/Subject3ActionStarting.h"
#include "subject3/Subject3ActionStop.h"
#include "subject3/Subject3Config.h"
#include "subject3/Subject3RTLogic.h"

namespace {

// Besides these two values the tests use 0.0f for a check that is still open.
constexpr float kPass = Subject3ActionNormal::OPERATE_SUCCESS;
constexpr float kFail = Subject3ActionNormal::OPERATE_FAILED;

// A bare item with three checks and no mission_info, so a test decides for itself whether a
// checklist exists.
class ThreeCheckItem : public Subject3ActionNormal {
 public:
  ThreeCheckItem() {
    SetStateCount(3);
    ResetAct();
  }
};

// Row i gets i + 1 marks, so row 4 costs 5 marks and no two rows cost the same. The group is
// shared, which lets a test see what an item writes back into the rows.
std::shared_ptr<RoadEditSubject> Group(const std::vector<int>& switches) {
  auto group = std::make_shared<RoadEditSubject>();
  for (std::size_t i = 0; i < switches.size(); ++i) {
    auto row = std::make_shared<RoadEditUnitInfo>();
    row->m_Number0 = switches[i];
    row->m_DeductMarks = static_cast<int>(i) + 1;
    group->m_UnitList.push_back(row);
  }
  return group;
}

TEST(Subject3ItemBase, ErrorListHoldsOpenAndFailedChecksWithTheirMarks) {
  ThreeCheckItem item;
  item.mission_info = std::make_unique<S3MissionInfo>();
  item.mission_info->Add("a", true, 3, "ok row", 0, 0);
  item.mission_info->Add("b", true, 10, "failed row", 0, 0);
  item.mission_info->Add("c", true, 5, "open row", 0, 0);
  item.m_CurState = {kPass, kFail, 0.0f};

  // With false the open check is listed beside the failed one, 10 + 5 = 15; with true it is left
  // out. The second call gives 10 and not 25, so m_DeductMarks is worked out anew per call and not
  // added up.
  EXPECT_EQ(item.GetErrorList(false), (std::vector<std::string>{"failed row  -10", "open row  -5"}));
  EXPECT_EQ(item.m_DeductMarks, 15);
  EXPECT_EQ(item.GetErrorList(true), (std::vector<std::string>{"failed row  -10"}));
  EXPECT_EQ(item.m_DeductMarks, 10);
}

TEST(Subject3ItemBase, MissingRowsCountAsRowsWithoutTextOrMarks) {
  ThreeCheckItem item;
  item.m_CurState = {kFail, kPass, kFail};
  // The text is the row's text, two spaces, a minus sign and the marks; without a checklist this
  // shrinks to an empty text and 0 marks. The passed middle check adds no entry.
  EXPECT_EQ(item.GetErrorList(false), (std::vector<std::string>{"  -0", "  -0"}));
  EXPECT_EQ(item.m_DeductMarks, 0);
  // Indexes outside the three checks count as completed, above the range as well as below it.
  EXPECT_TRUE(item.IsOperateCompleted(7, true));
  EXPECT_TRUE(item.IsOperateCompleted(-1, false));
  // Without a checklist an in-range check is never taken as decided.
  EXPECT_FALSE(item.IsOperateCompleted(0, false));
}

TEST(Subject3ItemBase, ItemDistanceRowFollowsTheItemType) {
  NormalConfig config;
  // Twelve item rows and one more, so that the "type minus 6" rule above 17 is seen.
  for (int row = 0; row < 13; ++row) {
    config.m_DontWaitDis.push_back(row % 2 == 0);
    config.m_MaxDistance.push_back(static_cast<std::uint32_t>(100 + row));
    config.m_OverDistTextFailed.push_back(1000 + row);
    config.m_OverDistTextSucceed.push_back(2000 + row);
  }
  struct Case {
    int type;
    float distance;
  };
  // The row is not simply the type: 0 to 5 use their own number, 9 uses row 6, 11 uses row 7, 12
  // uses row 8, and 15 to 17 use rows 9 to 11. Type 18 gives 18 - 6 = 12, the last row here; type
  // 30 gives 24, past the 13 rows, and so a distance of 0. Types 6, 8 and -1 have no row and get 0
  // too.
  for (const Case c :
       {Case{0, 100}, Case{5, 105}, Case{6, 0}, Case{8, 0}, Case{9, 106}, Case{11, 107}, Case{12, 108},
        Case{15, 109}, Case{16, 110}, Case{17, 111}, Case{18, 112}, Case{30, 0}, Case{-1, 0}}) {
    ThreeCheckItem item;
    item.SetActStep(c.type);
    item.SetNormalFileData(&config);
    EXPECT_EQ(item.m_MaxDistance, c.distance) << "type " << c.type;
  }
}

TEST(Subject3VehicleStart, IndicatorTimeErrorComesLastOnEveryList) {
  NormalConfig config;
  config.m_TurnLight.m_MinTimeErrText = "indicator too short";
  config.m_TurnLight.m_MinTimeErrMarks = 10;
  Subject3ActionStarting item;
  item.SetActStep(0);
  item.SetNormalFileData(&config);
  item.SetFileData(Group({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  // Starting from all passed leaves just the two failures set below. The horn is row 4, so Group
  // gives it 5 marks, while the indicator time check takes its text and its 10 marks from the
  // NormalConfig.
  for (float& state : item.m_CurState) state = kPass;
  item.m_CurState[START_STATE::START_STATE_HORN] = kFail;
  item.m_CurState[START_STATE::START_STATE_LEFT_LIGHT_TIME] = kFail;

  const auto first = item.GetErrorList(true);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first.back(), "indicator too short  -10");
  EXPECT_EQ(item.m_DeductMarks, 5 + 10);  // the horn row's marks, then the indicator's
  // The session lists an item again for its result: the deduction taken stays on it.
  EXPECT_EQ(item.GetErrorList(false), first);
  EXPECT_EQ(item.m_DeductMarks, 5 + 10);
}

TEST(Subject3VehicleStart, InactiveRowsPassAndCountAsSkipped) {
  Subject3ActionStarting item;
  // Rows 1 and 4 are switched off, which are the neutral gear and horn checks. Both must read as
  // passed straight after SetFileData, before anything has been driven.
  item.SetFileData(Group({1, 0, 1, 1, 0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(item.m_CurState[START_STATE::START_STATE_GEAR0], kPass);
  EXPECT_EQ(item.m_CurState[START_STATE::START_STATE_HORN], kPass);
  EXPECT_EQ(item.STEP_SKIPD_NUM, 3);  // two inactive rows and the safe-start row
}

TEST(Subject3Stop, RightIndicatorOffSwitchesItsDependentRowsOffAndPicksTheStopMark) {
  struct Case {
    std::vector<int> rows;  // 8 rows of the final stop (row 3 is the second side-line limit)
    int stop_mark;
  };
  // The stop mark moves on as rows are switched off. With row 5 on it is the handbrake; without
  // row 5 it is neutral gear; without rows 4 and 5 it is the engine switch-off; and with row 7 off
  // as well it falls to the right indicator check.
  for (const Case& c : {Case{{0, 1, 1, 1, 1, 1, 1, 1}, STOP_STATE::STATE_HANDBRAKE},
                        Case{{1, 1, 1, 1, 1, 0, 1, 1}, STOP_STATE::STATE_WITH_GEAR0},
                        Case{{1, 1, 1, 1, 0, 0, 1, 1}, STOP_STATE::STATE_FLAMEOUT},
                        Case{{1, 1, 1, 1, 0, 0, 1, 0}, STOP_STATE::STATE_CLOSE_RIGHT}}) {
    Subject3ActionStop item(true);
    // Kept in a variable because the item changes the rows it is given: with row 0 off, rows 1 and
    // 6 must come back as 0 although the case passed them as 1.
    const auto group = Group(c.rows);
    item.SetActStep(17);
    item.SetFileData(group);
    item.SetMissionTitle("终点停车", 0, false, false);
    EXPECT_EQ(item.STOPPED_MARK_ID, c.stop_mark);
    if (c.rows[0] == 0) {
      EXPECT_EQ(group->m_UnitList[1]->m_Number0, 0);
      EXPECT_EQ(group->m_UnitList[6]->m_Number0, 0);
      EXPECT_EQ(item.m_CurState[STOP_STATE::RIGHT_LIGHT_TIME], kPass);
      EXPECT_EQ(item.m_CurState[STOP_STATE::STATE_CLOSE_RIGHT], kPass);
    }
  }
}

TEST(Subject3Stop, SecondSideLineRowGivesTheFarErrorAndNoChecklistRow) {
  Subject3ActionStop item(false);
  auto group = Group({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  // Row 3 would have 4 marks from Group; 20 makes it plain that side_error_score comes from this
  // row. Row 2 keeps its 3 marks, which are expected in m_SideLineDeductMarks.
  group->m_UnitList[3]->m_DeductMarks = 20;
  item.SetFileData(group);
  item.SetMissionTitle("靠边停车", 0, false, false);
  EXPECT_EQ(item.side_error_score, 20);
  ASSERT_TRUE(item.mission_info);
  // Twelve rows go in and eleven come out, since row 3 only sets the far error and gets no line of
  // its own.
  EXPECT_EQ(item.mission_info->m_TextList.size(), 11u);
  EXPECT_EQ(item.m_SideLineDeductMarks, 3);
  EXPECT_TRUE(item.enable_flameout);
}

class RandomSegments : public ::testing::Test {
 protected:
  // The fixed seed makes the draws repeatable, and the instance has to be set before a test body
  // creates its logic.
  void SetUp() override {
    engine::Random::InitState(7);
    config_ = std::make_shared<Subject3Config>();
    Subject3Config::SetInstance(config_);
  }
  void TearDown() override { Subject3Config::SetInstance(nullptr); }

  // Ids count up from 1 in the order of the names, so a candidate's id is its index in
  // m_RandomSubjects plus one. Candidates are added after the logic exists because its constructor
  // empties the list.
  static void AddCandidates(Subject3RTLogic& logic, const std::vector<std::string>& names) {
    int id = 1;
    for (const auto& name : names) logic.m_RandomSubjects.push_back({id++, 1, false, name});
  }
  void AddSegment(int limit) {
    auto seg = std::make_shared<RandomRoadSeg>();
    seg->random_limit = limit;
    config_->road_segs.push_back(seg);
  }

  std::shared_ptr<Subject3Config> config_;
};

TEST_F(RandomSegments, LimitOneDrawsOnceAndCountsTheLastDrawToTheNextSegment) {
  // Both segments are added before the logic is built, so that Clear finds them when it sizes the
  // per-segment counters.
  AddSegment(1);
  AddSegment(1);
  Subject3RTLogic logic({}, {});
  AddCandidates(logic, {"直线行驶", "加减档", "变更车道"});
  logic.m_SubjectsRunByRoad = {0, 0};

  logic.m_RandomRoadIndex = 0;
  // Three candidates are on offer, so the second call fails because of the limit of one and not
  // because nothing is left.
  EXPECT_TRUE(logic.GetNextRandom());
  EXPECT_FALSE(logic.GetNextRandom());
  EXPECT_EQ(logic.m_SubjectsRunByRoad[0], 1);

  logic.m_RandomRoadIndex = 1;
  // Segment 1 has not yielded an item yet, but its first call already returns false and leaves its
  // count at 1.
  EXPECT_FALSE(logic.GetNextRandom());
  EXPECT_EQ(logic.m_SubjectsRunByRoad[1], 1);
}

TEST_F(RandomSegments, FinalStopIsDrawnOnlyWhenNothingElseIsLeft) {
  // Several seeds are tried so that a single lucky draw cannot pass the test. The final stop
  // stands first in the list, so choosing simply by position would be caught as well.
  for (int seed = 0; seed < 8; ++seed) {
    engine::Random::InitState(seed);
    Subject3RTLogic logic({}, {});
    AddCandidates(logic, {"终点停车", "直线行驶"});
    ASSERT_TRUE(logic.GetNextRandom());
    EXPECT_EQ(logic.m_RandomSubjects[static_cast<std::size_t>(logic.m_RandomSubject)].subject_name,
              "直线行驶");
  }
  Subject3RTLogic logic({}, {});
  AddCandidates(logic, {"终点停车"});
  ASSERT_TRUE(logic.GetNextRandom());
  // m_RandomSubject is an index into m_RandomSubjects, not a trigger id; the id of this candidate
  // is 1.
  EXPECT_EQ(logic.m_RandomSubject, 0);
  EXPECT_FALSE(logic.IsRandomRoad());
}

}  // namespace
