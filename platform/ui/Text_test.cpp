/*
 * Checks what the Text component shows and measures once colour tags are parsed. The first test
 * compares strings and colour runs. The second loads a real font, changes text, width and overflow
 * mode in turn, and reads each effect back through the preferred size.
 */
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/Font.h"
#include "platform/ui/UiTestScene.h"

namespace engine {
namespace {

using testing::UiScene;

TEST(TextTest, ColourTagsAreStrippedForDisplay) {
  UiScene scene;
  Text& text = scene.AddRect("Hint", {0, 0}, {300, 40}).Owner().AddComponent<Text>();
  text.SetText("<color=#FD7B93>未系安全带</color>，扣<color=red>10</color>分");
  EXPECT_EQ(text.DisplayText(), "未系安全带，扣10分");
  ASSERT_EQ(text.ColorRuns().size(), 2u);
  EXPECT_EQ(text.ColorRuns()[1].color, Color::kRed);
  // Without rich text the tags count as ordinary characters, so the raw string is shown.
  text.SetSupportRichText(false);
  EXPECT_EQ(text.DisplayText(), text.GetText());
}

TEST(TextTest, PreferredHeightGrowsWithWrappedLines) {
  if (!std::filesystem::exists(Font::kDefaultFontPath)) GTEST_SKIP() << "font file not installed";
  UiScene scene;
  RectTransform& rect = scene.AddRect("Message", {0, 0}, {400, 40});
  Text& text = rect.Owner().AddComponent<Text>();
  text.SetFont(Font::Load(Font::kDefaultFontPath));
  ASSERT_TRUE(text.GetFont()->HasFace());
  text.SetFontSize(20);
  text.SetText("<color=#FFDF00>请注意</color>");
  const float one_line = text.PreferredHeight();
  EXPECT_NEAR(one_line, text.GetFont()->LineHeight(20.0f), 1e-3f);
  EXPECT_NEAR(text.PreferredWidth(), 60.0f, 0.5f);  // three ideographs; the tags take no room

  // At 20 px per character a 400 px line takes 20 of them, so the text needs a second line.
  text.SetText("您溜车了，溜车距离小于三十厘米，扣十分。请重新起步");  // 24 characters, 480 px
  EXPECT_FLOAT_EQ(text.PreferredHeight(), 2.0f * one_line);
  // Five characters fit per line now. The check is a lower bound because punctuation barred from a
  // line start can force extra lines.
  rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100.0f);
  EXPECT_GE(text.PreferredHeight(), 5.0f * one_line);
  text.SetHorizontalOverflow(Text::HorizontalWrap::Overflow);
  EXPECT_FLOAT_EQ(text.PreferredHeight(), one_line);
}

}  // namespace
}  // namespace engine
