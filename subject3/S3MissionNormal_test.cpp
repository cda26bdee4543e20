/*
 * Checks that the whole-course list shows one row per error kind, stacks rows by text height,
 * restarts on Init and stops at the end of its pool. Rows come from the rig's checklist, so the
 * expected positions are worked out from the measured text heights.
 */
#include "subject3/S3MissionNormal.h"

#include <gtest/gtest.h>

#include "subject3/testing/ChecklistRig.h"

namespace {

class S3MissionNormalTest : public checklisttest::ChecklistRig {
 protected:
  int Shown() const {
    int shown = 0;
    for (const auto& row : normal->m_MissionList) shown += row->InUse() && row->IsFailed() ? 1 : 0;
    return shown;
  }
  NormalConfig config;
};

TEST_F(S3MissionNormalTest, EachKindShowsOneStackedRow) {
  Open();
  normal->MissionFailed(14);  // before any Init: nothing
  EXPECT_EQ(Shown(), 0);

  normal->Init(config, 0);
  normal->MissionFailed(19);
  normal->MissionFailed(14);
  // The repeated 14 must add no row, so four reports give three rows.
  normal->MissionFailed(14);
  normal->MissionFailed(20);
  EXPECT_EQ(Shown(), 3);
  EXPECT_EQ(normal->m_MissionIds, (std::vector<int>{19, 14, 20}));
  const S3MissionComp& first = *normal->m_MissionList[0];
  const S3MissionComp& second = *normal->m_MissionList[1];
  const S3MissionComp& third = *normal->m_MissionList[2];
  EXPECT_FLOAT_EQ(Y(first), normal->m_BeginPos.y);
  // Restates the stacking rule on its own: a row 40 high puts the next one 40 - 15 + 5 = 30 lower.
  const auto below = [](const S3MissionComp& above) {
    const float h = above.GetTextHeight();
    return Y(above) - h + (h > 30.0f ? 15.0f : 0.0f) - 5.0f;
  };
  EXPECT_FLOAT_EQ(Y(second), below(first));
  EXPECT_FLOAT_EQ(Y(third), below(second));

  // Init forgets the kinds shown and hides the rows.
  normal->Init(config, 1);
  EXPECT_EQ(Shown(), 0);
  normal->MissionFailed(14);
  EXPECT_EQ(Shown(), 1);
}

TEST_F(S3MissionNormalTest, SurplusKindsAreNotShownAndTipsOffShowsFullScale) {
  Open();
  config.m_ActiveTips = false;
  normal->Init(config, 0);
  const int pool = static_cast<int>(normal->m_MissionList.size());
  // Three kinds more than the pool holds; the surplus must neither move the index past the end nor
  // touch a row.
  for (int kind = 0; kind < pool + 3; ++kind) normal->MissionFailed(kind);
  EXPECT_EQ(Shown(), pool);
  EXPECT_EQ(normal->m_CurrIndex, pool);
  // Init gave these rows zero scale because tips are off, so full scale here proves that the
  // failure restored it.
  for (const auto& row : normal->m_MissionList) EXPECT_EQ(row->GetTransform().LocalScale(), row->m_PrevScale);
}

}  // namespace
