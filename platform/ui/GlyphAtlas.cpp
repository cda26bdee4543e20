/*
 * Draws glyphs into one shared texture as they are first asked for, and describes each in em
 * units. Get looks in the map and calls Rasterise on a miss, which renders through FreeType,
 * places the bitmap at the pen and moves the pen on. Rows fill left to right and stack upward from
 * the bottom of the texture. Both Rasterise and Texture call Fill, so the pixels exist before
 * anyone writes or reads them.
 */
#include "platform/ui/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/World.h"
#include "platform/ui/Font.h"

namespace engine {
namespace {

// Red is the top byte and alpha the lowest, so OR-ing in a coverage byte sets alpha and leaves the
// white alone.
constexpr std::uint32_t kClearWhite = 0xFFFFFF00u;

}  // namespace

struct GlyphAtlas::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face is released before the library that owns it; either may be null after a failed open.
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

GlyphAtlas& GlyphAtlas::Of(World& world) {
  return world.Service<GlyphAtlas>();
}

GlyphAtlas::GlyphAtlas(const std::filesystem::path& font_path)
    : texture_(std::make_shared<Texture2D>()),
      material_(std::make_shared<Material>(std::string(kShaderName))) {
  texture_->SetName("Font Texture");
  material_->SetName("Font Material");
  material_->SetMainTexture(texture_);

  const std::string path = font_path.empty() ? Settings::GetString(Font::kFontSetting, Font::kDefaultFontPath)
                                             : font_path.string();
  auto face = std::make_unique<Face>();
  if (FT_Init_FreeType(&face->library) != 0 ||
      FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0 || !FT_IS_SCALABLE(face->face) ||
      face->face->units_per_EM == 0) {
    Log::Warning("GlyphAtlas: cannot open the font " + path + "; text draws no glyphs until \"" +
                 Font::kFontSetting + "\" names a readable font");
    // face_ stays null, so Rasterise returns empty glyphs and the line metrics keep their
    // defaults.
    return;
  }
  FT_Set_Pixel_Sizes(face->face, 0, kRasterPixels);
  const float units = static_cast<float>(face->face->units_per_EM);
  ascent_em_ = static_cast<float>(face->face->ascender) / units;
  line_height_em_ = static_cast<float>(face->face->height) / units;
  face_ = std::move(face);
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Fill() {
  // Filled when first drawn into or shown: a world that never draws text (headless) skips it.
  if (texture_->Width() != 0) return;
  // White everywhere: the glyphs live in alpha alone, so a tint needs no special shader.
  std::vector<std::uint8_t> pixels(
      static_cast<std::size_t>(kTextureSize) * kTextureSize * Texture2D::kBytesPerPixel, 255);
  // Alpha is the fourth byte of each pixel.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
  (void)texture_->SetPixels(kTextureSize, kTextureSize, std::move(pixels));
}

bool GlyphAtlas::HasFace() const {
  return face_ != nullptr;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t code_point) {
  const auto found = glyphs_.find(code_point);
  if (found != glyphs_.end()) return found->second;
  // Empty results are stored too, so a code point that failed is not tried again. References to
  // map elements survive rehashing, so earlier glyphs stay valid as more are added.
  return glyphs_.emplace(code_point, Rasterise(code_point)).first->second;
}

GlyphAtlas::Glyph GlyphAtlas::Rasterise(char32_t code_point) {
  Glyph glyph;
  if (face_ == nullptr) return glyph;
  const FT_Face f = face_->face;
  if (FT_Load_Char(f, code_point, FT_LOAD_RENDER) != 0) return glyph;
  const float em = static_cast<float>(kRasterPixels);
  // The advance is in 1/64 pixel: 1536 is 24 pixels, or 0.5 em at 48 pixels per em.
  glyph.advance_em = static_cast<float>(f->glyph->advance.x) / 64.0f / em;
  const FT_Bitmap& bitmap = f->glyph->bitmap;
  const int width = static_cast<int>(bitmap.width);
  const int height = static_cast<int>(bitmap.rows);
  // A space ends here with its advance set and no area, using no room in the texture.
  if (width == 0 || height == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
  // With the pen at 2020, a glyph 30 wide needs 2052 of 2048 pixels, so it starts a new row above
  // the tallest glyph of this one.
  if (pen_x_ + width + kPadding > kTextureSize) {
    pen_x_ = kPadding;
    pen_y_ += row_height_ + kPadding;
    row_height_ = 0;
  }
  // The width test catches a glyph too wide even for an empty row.
  if (width + 2 * kPadding > kTextureSize || pen_y_ + height + kPadding > kTextureSize) {
    if (!full_logged_)
      Log::Warning("GlyphAtlas: the glyph texture is full; further characters are not drawn");
    full_logged_ = true;
    return glyph;
  }
  // FreeType rows run top down; the texture stores the bottom row first.
  Fill();
  for (int row = 0; row < height; ++row) {
    // Rows lie pitch bytes apart, which need not equal the width.
    const std::uint8_t* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    const int y = pen_y_ + (height - 1 - row);
    for (int x = 0; x < width; ++x) texture_->SetPixelRgba(pen_x_ + x, y, kClearWhite | source[x]);
  }
  const float size = static_cast<float>(kTextureSize);
  glyph.uv = Rect(static_cast<float>(pen_x_) / size, static_cast<float>(pen_y_) / size,
                  static_cast<float>(width) / size, static_cast<float>(height) / size);
  glyph.left_em = static_cast<float>(f->glyph->bitmap_left) / em;
  // bitmap_top is the height of the top edge above the baseline; 30 with a height of 40 puts the
  // bottom 10 pixels below it.
  glyph.bottom_em = static_cast<float>(f->glyph->bitmap_top - height) / em;
  glyph.width_em = static_cast<float>(width) / em;
  glyph.height_em = static_cast<float>(height) / em;
  pen_x_ += width + kPadding;
  row_height_ = std::max(row_height_, height);
  return glyph;
}

const std::shared_ptr<Texture2D>& GlyphAtlas::Texture() {
  Fill();
  return texture_;
}

}  // namespace engine
