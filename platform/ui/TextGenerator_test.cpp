/*
 * Checks where TextGenerator::Generate breaks lines and how height follows from the line count.
 * Approximate metrics with round sizes let the expected breaks be worked out by hand. The
 * real-font test is skipped when its file is absent.
 */
#include "platform/ui/TextGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/Font.h"

namespace engine {
namespace {

std::vector<std::string> LineTexts(std::string_view text, const TextGenerator::Layout& layout) {
  std::vector<std::string> lines;
  for (const auto& line : layout.lines) lines.emplace_back(text.substr(line.begin, line.end - line.begin));
  return lines;
}

TEST(TextGeneratorTest, WrapsLatinAtSpacesAndCjkBetweenCharacters) {
  // Approximate metrics: narrow characters are half an em, wide ones a full em.
  const auto font = Font::Approximate();
  TextGenerator::Settings settings{.font = font.get(), .font_size = 10.0f, .max_width = 30.0f};
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // At 30 px a line holds three ideographs or six Latin letters. In the comma case 一二三 would fill
  // the line exactly, but the comma would then lead the next one, so 三 moves down with it.
  const std::vector<Case> cases = {
      {"aa bb cc", {"aa bb", "cc"}},   // 25 px fits, "cc" would reach 40
      {"abcdefgh", {"abcdef", "gh"}},  // a word wider than the line breaks anywhere
      {"请系好安全带", {"请系好", "安全带"}},
      {"一二三，四", {"一二", "三，四"}},  // a comma never starts a line
      {"a\n\nb", {"a", "", "b"}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    const TextGenerator::Layout layout = TextGenerator::Generate(c.text, settings);
    EXPECT_EQ(LineTexts(c.text, layout), c.lines) << c.text;
    EXPECT_FLOAT_EQ(layout.height, static_cast<float>(c.lines.size()) * font->LineHeight(10.0f)) << c.text;
  }
}

TEST(TextGeneratorTest, WithoutWrappingOnlyLineBreaksSplit) {
  const auto font = Font::Approximate();
  // max_width is far below the text's width to show that it is ignored: seven characters of 5 px,
  // space included, give the 35 px checked below.
  TextGenerator::Settings settings{.font = font.get(), .font_size = 10.0f, .wrap = false, .max_width = 10.0f};
  const TextGenerator::Layout layout = TextGenerator::Generate("abc def\nx", settings);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_FLOAT_EQ(layout.width, 35.0f);
}

TEST(TextGeneratorTest, RealFontMetricsGrowHeightWithWrappedLines) {
  if (!std::filesystem::exists(Font::kDefaultFontPath)) GTEST_SKIP() << "font file not installed";
  const auto font = Font::Load(Font::kDefaultFontPath);
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(font->HasFace());
  // CJK ideographs are one em wide in this font; Latin letters are narrower and differ.
  EXPECT_NEAR(font->Advance(U'驾', 20.0f), 20.0f, 0.01f);
  EXPECT_LT(font->Advance(U'i', 20.0f), font->Advance(U'W', 20.0f));
  EXPECT_GT(font->LineHeight(20.0f), 20.0f);

  const std::string text = "科目二倒车入库请注意观察后视镜";  // 15 ideographs
  float previous_height = 0.0f;
  // Widths go from wide to narrow because each pass must be taller than the last: 1, 2, then 5
  // lines.
  for (const float width : {400.0f, 160.0f, 60.0f}) {
    TextGenerator::Settings settings{.font = font.get(), .font_size = 20.0f, .max_width = width};
    const TextGenerator::Layout layout = TextGenerator::Generate(text, settings);
    // 300 px of text over 160 px is 1.875, so two lines. Over 60 px it is exactly 5, and the small
    // subtraction keeps float error from rounding that up to 6.
    const auto expected_lines = static_cast<std::size_t>(std::ceil(15.0f * 20.0f / width - 1e-3f));
    EXPECT_EQ(layout.lines.size(), std::max<std::size_t>(1, expected_lines)) << width;
    EXPECT_GT(layout.height, previous_height);
    previous_height = layout.height;
  }
}

}  // namespace
}  // namespace engine
