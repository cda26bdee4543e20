#pragma once

#include <filesystem>
#include <memory>
#include <unordered_map>

#include "platform/math/Rect.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace engine {

class World;

/// The glyphs of one font face rasterised with FreeType into one texture, on demand: the
/// first time a code point is asked for it is drawn at kRasterPixels per em and packed in
/// rows. Every text (UI labels and text meshes) draws from it, scaled to its size. The
/// texture is white with the coverage in alpha, so a tint colours the glyphs. When the
/// texture is full, further code points read as missing (advance only, nothing drawn), with
/// one log line. Main thread only.
class GlyphAtlas {
 public:
  static constexpr int kRasterPixels = 48;
  static constexpr int kTextureSize = 2048;
  /// Pixels left empty around each glyph, so sampling never bleeds into a neighbour.
  static constexpr int kPadding = 2;
  /// Shader name of the font material.
  static constexpr std::string_view kShaderName = "GUI/Text Shader";

  /// One glyph, in em units relative to the pen on the baseline (y up); uv in texture
  /// coordinates (0..1, origin bottom left). An empty glyph (space, missing) has no area.
  struct Glyph {
    Rect uv;
    float left_em = 0.0f;
    float bottom_em = 0.0f;
    float width_em = 0.0f;
    float height_em = 0.0f;
    float advance_em = 0.5f;
    [[nodiscard]] bool HasArea() const { return width_em > 0.0f && height_em > 0.0f; }
  };

  /// The face of font_path ("ui.font" when empty). Without a readable font every glyph is
  /// empty (logged once).
  explicit GlyphAtlas(const std::filesystem::path& font_path = {});
  /// The atlas of world (a world service), for the default font.
  [[nodiscard]] static GlyphAtlas& Of(World& world);

  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;
  ~GlyphAtlas();

  /// The glyph of code_point, rasterised on first use.
  [[nodiscard]] const Glyph& Get(char32_t code_point);
  /// Height above the baseline and line height, em.
  [[nodiscard]] float AscentEm() const { return ascent_em_; }
  [[nodiscard]] float LineHeightEm() const { return line_height_em_; }
  [[nodiscard]] bool HasFace() const;

  /// The texture, its pixels current with every glyph asked for so far.
  [[nodiscard]] const std::shared_ptr<Texture2D>& Texture();
  /// A material whose main texture is Texture(): the font material of text meshes.
  [[nodiscard]] const std::shared_ptr<Material>& FontMaterial() const { return material_; }
  /// Glyphs held (tests: what was rasterised).
  [[nodiscard]] std::size_t GlyphCount() const { return glyphs_.size(); }

 private:
  struct Face;
  Glyph Rasterise(char32_t code_point);
  /// Gives the texture its clear pixels on first use.
  void Fill();

  std::unique_ptr<Face> face_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::shared_ptr<Texture2D> texture_;
  std::shared_ptr<Material> material_;
  float ascent_em_ = 0.9f;
  float line_height_em_ = 1.2f;
  int pen_x_ = kPadding;
  int pen_y_ = kPadding;
  int row_height_ = 0;
  bool full_logged_ = false;
};

}  // namespace engine
