/*
 * Checks which tags Parse removes and which byte ranges it colours. The first test compares the
 * stripped text for well-formed, malformed and unknown tags; the second follows nested colours
 * through the runs.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(RichTextTest, DisplayTextDropsWellFormedTagsOnly) {
  struct Case {
    const char* text;
    const char* display;
  };
  const std::vector<Case> cases = {
      {"<color=#FD7B93>错误</color>", "错误"},
      {"溜车距离小于 <color=red>30</color> 厘米", "溜车距离小于 30 厘米"},
      {"<color=\"#A2FF99\">ok</color>", "ok"},
      {"<b>bold</b> and <i>it</i>", "bold and it"},
      {"<color=#FFDF00>unclosed", "unclosed"},
      {"a </color> b", "a </color> b"},  // nothing open: literal
      {"<color=nonsense>x</color>", "<color=nonsense>x</color>"},
      {"1 < 2 > 0", "1 < 2 > 0"},
      {"<size=20>big</size>", "<size=20>big</size>"},
      {"trailing <", "trailing <"},
  };
  // The source text is added to the message, since the cases have no names.
  for (const Case& c : cases) {
    EXPECT_EQ(RichText::Strip(c.text), c.display) << c.text;
  }
}

TEST(RichTextTest, NestedColoursGiveRunsOverTheDisplayText) {
  // Closing green returns to red, so "b" and "e" are separate red runs [1, 2) and [4, 5) around
  // green [2, 4). The uncoloured "a" and "f" get no run.
  const RichText::Parsed parsed = RichText::Parse("a<color=#FF0000>b<color=#00FF00>cd</color>e</color>f");
  EXPECT_EQ(parsed.display, "abcdef");
  ASSERT_EQ(parsed.runs.size(), 3u);
  EXPECT_EQ(parsed.runs[0].begin, 1u);
  EXPECT_EQ(parsed.runs[0].end, 2u);
  EXPECT_EQ(parsed.runs[0].color, Color::kRed);
  EXPECT_EQ(parsed.runs[1].begin, 2u);
  EXPECT_EQ(parsed.runs[1].end, 4u);
  EXPECT_EQ(parsed.runs[1].color, Color::kGreen);
  EXPECT_EQ(parsed.runs[2].begin, 4u);
  EXPECT_EQ(parsed.runs[2].end, 5u);
  EXPECT_EQ(parsed.runs[2].color, Color::kRed);
}

}  // namespace
}  // namespace engine
