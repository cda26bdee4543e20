/*
 * Takes the mistake list through one session: empty, two deductions, their text, the score limits
 * and the reset.
 */
#include "hud/SummaryPanel.h"

#include <gtest/gtest.h>

#include "hud/HudTestScene.h"
#include "platform/core/SceneObject.h"

namespace {

TEST(SummaryPanel, CollectsDeductionsAsText) {
  hudtest::HudScene scene;
  Common::SummaryPanel& summary = Common::SummaryPanel::Instance();
  EXPECT_EQ(summary.Owner().Name(), "Common.SummaryPanel(S)");
  EXPECT_EQ(summary.GetErrorScoreList(), "");
  EXPECT_EQ(summary.countLocalError("车辆熄火", 10, "advice"), 10);
  summary.countLocalError("未打转向灯", 5, "");
  ASSERT_EQ(summary.GetErrorScore().size(), 2u);
  // Order and spacing are compared exactly, including the two spaces before each line break.
  EXPECT_EQ(summary.GetErrorScoreList(), "车辆熄火 -- 扣 10 分  \n未打转向灯 -- 扣 5 分  \n");
  // A negative score is stored as 0, while 85 passes unchanged.
  summary.SetUserScore(-20);
  EXPECT_EQ(summary.userScore, 0);
  summary.SetUserScore(85);
  EXPECT_EQ(summary.userScore, 85);
  summary.ResetSummary();
  EXPECT_TRUE(summary.GetErrorScore().empty());
  EXPECT_EQ(summary.countDataMinus(3.5), 0);
}

}  // namespace
