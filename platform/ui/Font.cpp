/*
 * Measures text in em units and scales to pixels only at the end, so one cached advance serves
 * every size. Load reads the line metrics from a font file and hands its open face to the Font;
 * Default keeps the last font it opened, or the approximate one. Advances go through AdvanceEm,
 * which asks ReadAdvanceEm only on a cache miss. The caches are filled from const methods without
 * a lock, so calls must stay on one thread.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace engine {
namespace {

/// East Asian wide and fullwidth ranges, for the approximate metrics only.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  float units_per_em = 1000.0f;

  // The face goes first, because FT_Done_FreeType also destroys the faces of its library. The null
  // checks cover a Load that stopped part way.
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

Font::Font() {
  // Zero cannot mark an unread slot, since it is the real advance of a line break.
  ascii_em_.fill(-1.0f);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Approximate() {
  // make_shared cannot reach the private constructor.
  return std::shared_ptr<Font>(new Font());
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path, int face_index) {
  auto face = std::make_unique<Face>();
  if (FT_Init_FreeType(&face->library) != 0) {
    Log::Error("Font: FreeType could not start");
    return nullptr;
  }
  if (FT_New_Face(face->library, path.c_str(), face_index, &face->face) != 0) {
    Log::Warning("Font: cannot open the font file " + path.string() + " (face " + std::to_string(face_index) +
                 "); set \"" + kFontSetting + "\" to a readable .ttf, .otf or .ttc file");
    return nullptr;
  }
  const FT_Face f = face->face;
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) {
    Log::Warning("Font: " + path.string() + " is not a scalable font");
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  face->units_per_em = static_cast<float>(f->units_per_EM);
  font->name_ = f->family_name != nullptr ? f->family_name : path.filename().string();
  font->ascent_em_ = static_cast<float>(f->ascender) / face->units_per_em;
  // FreeType gives the descender as negative below the baseline, so -120 in a 1000-unit face
  // becomes a depth of 0.12.
  font->descent_em_ = static_cast<float>(-f->descender) / face->units_per_em;
  font->line_height_em_ = static_cast<float>(f->height) / face->units_per_em;
  if (font->line_height_em_ <= 0.0f) font->line_height_em_ = font->ascent_em_ + font->descent_em_;
  font->face_ = std::move(face);
  return font;
}

std::shared_ptr<Font> Font::Default() {
  static std::string loaded_path;
  static std::shared_ptr<Font> loaded;
  const std::string path = Settings::GetString(kFontSetting, kDefaultFontPath);
  // The path is remembered even when loading fails, so a bad file is not reopened and logged on
  // every call, only once the setting changes.
  if (loaded == nullptr || path != loaded_path) {
    loaded_path = path;
    loaded = Load(path);
    if (loaded == nullptr) {
      Log::Warning("Font: text is measured with approximate metrics until \"" + std::string(kFontSetting) +
                   "\" names a font file");
      loaded = Approximate();
    }
  }
  return loaded;
}

float Font::Advance(char32_t code_point, float size_px) const {
  return AdvanceEm(code_point) * size_px;
}

float Font::AdvanceEm(char32_t code_point) const {
  if (code_point < ascii_em_.size()) {
    float& cached = ascii_em_[code_point];
    if (cached < 0.0f) cached = ReadAdvanceEm(code_point);
    return cached;
  }
  const auto found = other_em_.find(code_point);
  if (found != other_em_.end()) return found->second;
  const float advance = ReadAdvanceEm(code_point);
  other_em_.emplace(code_point, advance);
  return advance;
}

float Font::ReadAdvanceEm(char32_t code_point) const {
  // Line breaks take no width, with or without a face.
  if (code_point == '\n' || code_point == '\r') return 0.0f;
  if (face_ == nullptr) return IsWide(code_point) ? 1.0f : 0.5f;
  // A missing glyph measures as the .notdef box (index 0), which is what gets drawn.
  const FT_UInt glyph = FT_Get_Char_Index(face_->face, code_point);
  FT_Fixed advance = 0;
  // FT_LOAD_NO_SCALE yields font units: 500 in a 1000-unit face is 0.5 em.
  if (FT_Get_Advance(face_->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0.5f;
  return static_cast<float>(advance) / face_->units_per_em;
}

}  // namespace engine
