/*
 * Checks HTML colour parsing, the conversions between float and 8-bit channels, and interpolation
 * in both forms. Exact comparisons are made on Color32 or on end values, while computed float
 * channels are compared within a tolerance.
 */
#include "platform/math/Color.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/math/Color32.h"

namespace engine {
namespace {

TEST(ColorTest, ParseHtmlAcceptsRichTextForms) {
  struct Case {
    const char* text;
    Color32 expected;
  };
  // A short form doubles its digits, so F0A means FF00AA, or 255, 0, 170; without alpha digits the
  // alpha is 255.
  const std::vector<Case> cases = {
      {"#FFDF00", {255, 223, 0, 255}},   {"#fd7b93", {253, 123, 147, 255}},
      {"#A2FF99", {162, 255, 153, 255}}, {"#12345678", {0x12, 0x34, 0x56, 0x78}},
      {"#F0A", {255, 0, 170, 255}},      {"#F0A8", {255, 0, 170, 136}},
      {"red", {255, 0, 0, 255}},         {"Orange", {255, 165, 0, 255}},
      {"yellow", {255, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Color> parsed = Color::ParseHtml(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(Color32(*parsed), c.expected);
  }
  // "#-1-1-1" has a valid length, so it proves that signs are refused as digits.
  for (const char* bad : {"", "#", "FFDF00", "#FFDF0", "#FFDF00F", "#GG0000", "#FFDF00 ", "#FFDF00FF00",
                          "reddish", "#-1-1-1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Color::ParseHtml(bad).has_value());
  }
}

TEST(ColorTest, EightBitConversionRoundsAndClamps) {
  EXPECT_EQ(Color32(Color(0.5f, 1.2f, -0.3f, 0.999f)), Color32(128, 255, 0, 255));
  const Color back = Color32(51, 102, 153, 204);
  EXPECT_TRUE(Color::Approximately(back, {0.2f, 0.4f, 0.6f, 0.8f}, 1e-6f));
  EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 0.8f).ToHtmlRgba(), "336699CC");
  EXPECT_EQ(Color::kWhite.ToHtmlRgb(), "FFFFFF");
  // Halfway is 127.5, which Lerp truncates to 127, while the Color32 constructor rounds the same
  // 127.5 to 128.
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f), Color32(127, 127, 127, 127));
}

TEST(ColorTest, LerpClamps) {
  EXPECT_EQ(Color::Lerp(Color::kBlack, Color::kWhite, 2.0f), Color::kWhite);
  EXPECT_EQ(Color::Lerp(Color::kBlack, Color::kWhite, -1.0f), Color::kBlack);
  EXPECT_TRUE(Color::Approximately(Color::Lerp(Color::kClear, Color::kRed, 0.5f), {0.5f, 0, 0, 0.5f}));
}

}  // namespace
}  // namespace engine
