/*
 * Checks the pixels of a real atlas before and after one glyph is drawn, and is skipped where the
 * default font file is absent.
 */
#include "platform/ui/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/ui/Font.h"

namespace engine {
namespace {

// Must match the clear value in the atlas source, which is local to that file.
constexpr std::uint32_t kClearWhite = 0xFFFFFF00u;

// The texture is white everywhere with the coverage in alpha, whether it is asked for before
// any glyph is drawn or after.
TEST(GlyphAtlasTest, TextureIsWhiteWithTheGlyphsInAlpha) {
  if (!std::filesystem::exists(Font::kDefaultFontPath)) GTEST_SKIP() << "font file not installed";
  GlyphAtlas atlas;
  constexpr int kLast = GlyphAtlas::kTextureSize - 1;
  EXPECT_EQ(atlas.Texture()->GetPixelRgba(0, 0), kClearWhite);
  EXPECT_EQ(atlas.Texture()->GetPixelRgba(kLast, kLast), kClearWhite);

  const GlyphAtlas::Glyph glyph = atlas.Get(U'科');
  ASSERT_TRUE(glyph.HasArea());
  const auto& texture = atlas.Texture();
  // Undoes the division by the texture size, which is exact in float because 2048 is a power of
  // two.
  const auto texel = [](float uv) { return static_cast<int>(uv * GlyphAtlas::kTextureSize); };
  std::uint32_t most_alpha = 0;
  bool all_white = true;
  for (int y = texel(glyph.uv.YMin()); y < texel(glyph.uv.YMax()); ++y) {
    for (int x = texel(glyph.uv.XMin()); x < texel(glyph.uv.XMax()); ++x) {
      const std::uint32_t rgba = texture->GetPixelRgba(x, y);
      most_alpha = std::max(most_alpha, rgba & 0xFFu);
      all_white = all_white && (rgba >> 8) == 0xFFFFFFu;
    }
  }
  // Some texel must be more than half covered, so a blank or barely visible glyph fails.
  EXPECT_GT(most_alpha, 128u);
  EXPECT_TRUE(all_white);
  // The far corner lies outside the first glyph's cell and must still be clear.
  EXPECT_EQ(texture->GetPixelRgba(kLast, kLast), kClearWhite);
}

}  // namespace
}  // namespace engine
