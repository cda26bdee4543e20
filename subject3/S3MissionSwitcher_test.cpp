/*
 * Drives a checklist through its public calls and reads back the current row, marks, colours,
 * scales and score. Each test opens the rig, fills an S3MissionInfo and hands it to InitMission,
 * which appends the completion row, so n item rows put that row at index n and the finished value
 * at n + 1. Rows are then decided by direct calls, while Frame gives the list the update in which
 * it speaks, passes over rows or judges completion.
 */
#include "subject3/S3MissionSwitcher.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "subject3/testing/ChecklistRig.h"

namespace {

class S3MissionSwitcherTest : public checklisttest::ChecklistRig {};

// No item row is left to wait for, so InitMission itself goes on to judge the completion row
// without a Frame: the current row runs past index 2 to 3, and with nothing failed the mark is a
// tick.
TEST_F(S3MissionSwitcherTest, AllRowsInactiveFinishesAtOnce) {
  Open();
  S3MissionInfo info = Info({false, false});
  list->InitMission(&info, true, "完成");
  EXPECT_EQ(list->m_MissinoNum, 2);
  EXPECT_EQ(list->GetCurMission(), 3);  // finished
  EXPECT_TRUE(RowAt(2).InUse());
  EXPECT_TRUE(Checked(RowAt(2)));
  EXPECT_EQ(list->GetMissionText(2), "");  // the completion row is no item row
  EXPECT_EQ(list->GetActiveCount(), 0);
  EXPECT_TRUE(list->Owner().ActiveSelf());
}

TEST_F(S3MissionSwitcherTest, RowsStackDownwardsAndSkipInactiveOnes) {
  Open();
  S3MissionInfo info = Info({true, false, true});
  info.m_TextList[2] = "很长的一行提示文本\n第二行\n第三行";
  list->InitMission(&info, true, "完成");
  EXPECT_EQ(list->GetCurMission(), 0);
  EXPECT_FALSE(RowAt(1).InUse());
  EXPECT_FALSE(RowAt(1).Owner().ActiveSelf());
  const float y0 = list->m_BeginPos.y;
  EXPECT_FLOAT_EQ(Y(RowAt(0)), y0);
  const float h0 = RowAt(0).GetTextHeight();
  // The next row in use starts one text height lower, and a height above 30 gives 13 back: a
  // height of 40 would put it 27 below, a height of 30 the full 30. Row 1 is off and takes up no
  // space.
  EXPECT_FLOAT_EQ(Y(RowAt(2)), y0 - h0 + (h0 > 30.0f ? 13.0f : 0.0f));
  const float h2 = RowAt(2).GetTextHeight();
  EXPECT_GT(h0, 0.0f);
  EXPECT_GT(h2, 30.0f);  // the tall row leaves less gap below it
  EXPECT_FLOAT_EQ(Y(RowAt(3)), Y(RowAt(2)) - h2 + (h2 > 30.0f ? 13.0f : 0.0f));
  EXPECT_EQ(list->GetActiveCount(), 2);
}

// Four item rows occupy 0 to 3, so the completion row is 4 and finished is 5. An id ahead of the
// current row is marked at once, but the position moves only when the current row itself is
// decided.
TEST_F(S3MissionSwitcherTest, PassAndFailByIdMoveTheCurrentRowOnlyWhenReached) {
  Open();
  S3MissionInfo info = Info({true, true, true, true});
  list->InitMission(&info, true, "完成");
  list->MissionSuccess();  // row 0
  EXPECT_EQ(list->GetCurMission(), 1);

  list->MissionSuccess(2, false);  // ahead of the current row
  EXPECT_TRUE(Checked(RowAt(2)));
  EXPECT_EQ(RowAt(2).m_DescText->GetColor(), engine::Color::kGreen);
  EXPECT_EQ(list->GetCurMission(), 1);

  list->MissionFailed(1, false);  // row 2 passed: row 3 is next
  EXPECT_TRUE(Crossed(RowAt(1)));
  EXPECT_EQ(RowAt(1).m_DescText->GetColor(), engine::Color::kRed);
  EXPECT_EQ(list->GetCurMission(), 3);

  list->MissionFailed(3, true);  // told not to move on
  EXPECT_EQ(list->GetCurMission(), 3);
  list->MissionFailed();  // the current row again: on to the completion row
  EXPECT_EQ(list->GetCurMission(), 4);
  Frame();
  EXPECT_EQ(list->GetCurMission(), 5);
  EXPECT_TRUE(Crossed(RowAt(4)));  // two rows failed

  // Indices outside the item rows are ignored.
  for (const int id : {-1, 4, 40}) {
    // Index 4 has a pool row, the completion row, yet it is refused like -1 and 40 because it is
    // no item row.
    list->MissionSuccess(id, false);
    list->MissionFailed(id, false);
    list->MissionSkip(id);
    list->MissionIgnoreWait(id);
    list->SetIgnoreSpeak(id, true);
    list->SetHiddenButScore(id);
    EXPECT_EQ(list->GetMissionText(id), "");
    EXPECT_EQ(list->GetErrorText(id), "");
  }
  EXPECT_EQ(list->GetCurMission(), 5);
}

TEST_F(S3MissionSwitcherTest, AFailingRowIsChargedOnceAndShownWithTipsOff) {
  Open();
  S3MissionInfo info = Info({true, true});
  list->InitMission(&info, false, "完成");
  // With tips off the row is in the list but scaled to nothing; failing it has to bring back the
  // scale kept in m_PrevScale.
  EXPECT_EQ(RowAt(0).GetTransform().LocalScale(), engine::Vector3{});
  const int before = logic->user_score_residue;
  list->MissionFailed(0, true);
  list->MissionFailed(0, true);
  list->MissionFailed();  // row 0 again, as items do when they keep reporting
  // Three reports of the same failing row cost its 10 marks once; a charge per report would leave
  // before - 30.
  EXPECT_EQ(logic->user_score_residue, before - 10);
  EXPECT_EQ(RowAt(0).GetTransform().LocalScale(), RowAt(0).m_PrevScale);
  EXPECT_NE(RowAt(0).m_PrevScale, engine::Vector3{});

  // A new item's rows are charged afresh.
  S3MissionInfo next = Info({true});
  list->InitMission(&next, true, "完成");
  list->MissionFailed();
  EXPECT_EQ(logic->user_score_residue, before - 20);
}

TEST_F(S3MissionSwitcherTest, IgnoreWaitAndSkippedRowsArePassedOver) {
  Open();
  S3MissionInfo info = Info({true, true, true, true});
  list->InitMission(&info, true, "完成");
  list->MissionIgnoreWait(0);
  Frame();  // the prompt is given on the first free update
  EXPECT_TRUE(RowAt(0).SpeakCompleted);
  EXPECT_EQ(list->GetCurMission(), 1);
  EXPECT_FALSE(Checked(RowAt(0)));

  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_EQ(list->GetCurMission(), 1);  // waits for the item to decide

  list->MissionSkip(2);
  // Skipping takes the row out of the count, from four to three, though it still gets its turn as
  // the current row.
  EXPECT_EQ(list->GetActiveCount(), 3);
  list->MissionSuccess();
  EXPECT_EQ(list->GetCurMission(), 2);
  Frame();  // shows the skipped row's text once
  EXPECT_EQ(list->GetCurMission(), 2);
  Frame();
  EXPECT_EQ(list->GetCurMission(), 3);
  EXPECT_FALSE(Checked(RowAt(2)));
  EXPECT_FALSE(RowAt(2).m_Frame->Owner().ActiveSelf());

  list->Pause();
  Frame();
  EXPECT_EQ(list->GetCurMission(), 3);
  list->TipComplete();  // judged at once: row 0 was passed over unmarked, row 3 is open
  EXPECT_EQ(list->GetCurMission(), 5);
  EXPECT_TRUE(Crossed(RowAt(4)));
}

TEST_F(S3MissionSwitcherTest, HiddenButScoredRowFailsTheCompletionRow) {
  Open();
  S3MissionInfo info = Info({true});
  list->InitMission(&info, true, "完成");
  list->SetHiddenButScore(0);
  // The row is passed in the ordinary way and completion is crossed all the same:
  // SetHiddenButScore alone turns the final judgement.
  list->MissionSuccess();
  EXPECT_EQ(list->GetCurMission(), 1);
  const int before = logic->user_score_residue;
  Frame();
  EXPECT_TRUE(Crossed(RowAt(1)));
  EXPECT_EQ(logic->user_score_residue, before);  // the completion row costs nothing itself
}

TEST_F(S3MissionSwitcherTest, MismatchedListsAndSmallPoolLeaveNoRows) {
  Open();
  S3MissionInfo mismatched = Info({true, true});
  // InitMission adds the completion row to all four lists, so removing one mark here gives 2 marks
  // against 3 texts, 3 flags and 3 errors.
  mismatched.m_DeductMarks.pop_back();
  {
    engine::LogCapture capture;
    list->InitMission(&mismatched, true, "完成");
    EXPECT_TRUE(
        capture.Contains("S3MissionSwitcher 长度不匹配  项目0  项目1  完成 textList = 3, activeList = 3, "
                         "marksList = 2, errorList = 3"));
  }
  EXPECT_EQ(list->GetCurMission(), -1);
  Frame();
  EXPECT_EQ(list->GetCurMission(), -1);

  S3MissionInfo many;
  for (int i = 0; i < TaskListS3::kPracticeRows; ++i) many.Add("行", true, 1, "", 0, 0);
  engine::LogCapture capture;
  list->InitMission(&many, true, "完成");
  EXPECT_TRUE(capture.Contains(
      "S3MissionSwitcher 提示文本索引越界 curNum = " + std::to_string(TaskListS3::kPracticeRows + 1) +
      ", maxNum = " + std::to_string(TaskListS3::kPracticeRows)));
  EXPECT_EQ(list->GetCurMission(), -1);
}

TEST_F(S3MissionSwitcherTest, ExamWithoutSchoolTipsHidesTheChecklist) {
  Open(true, false);
  EXPECT_FALSE(list->Owner().ActiveSelf());
  S3MissionInfo info = Info({true, true});
  list->InitMission(&info, true, "完成");
  EXPECT_FALSE(list->Owner().ActiveSelf());  // still judged, unseen
  EXPECT_EQ(list->GetCurMission(), 0);
  list->CloseSound();
  EXPECT_FALSE(list->m_IsHaveSound);
  // While the list is hidden, CloseSound changes its own flag and leaves the row's sound on,
  // unlike the visible case in the next test.
  EXPECT_TRUE(RowAt(0).m_IsHaveSound);
}

TEST_F(S3MissionSwitcherTest, ExamWithSchoolTipsAndPracticeFollowSound) {
  for (const bool exam : {false, true}) {
    SCOPED_TRACE(exam);
    Open(exam, true);
    EXPECT_TRUE(list->Owner().ActiveSelf());
    S3MissionInfo info = Info({true});
    list->InitMission(&info, true, "完成");
    list->CloseSound();
    EXPECT_FALSE(RowAt(0).m_IsHaveSound);
    list->OpenSound();
    EXPECT_TRUE(RowAt(0).m_IsHaveSound);
    panel->IsExam(false);
    EXPECT_FALSE(list->Owner().ActiveSelf());
  }
}

}  // namespace
