#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

/// A font face used to measure text. Metrics come from the font file through FreeType;
/// glyph advances are read once per code point and cached in em units, so one cache
/// serves every font size. A Font without a face (the font file is missing) measures with
/// fixed approximations: half an em for narrow characters, one em for wide ones.
/// Main thread only.
class Font {
 public:
  /// Setting that names the default font file.
  static constexpr const char* kFontSetting = "ui.font";
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

  /// Opens face face_index of a font file (.ttf, .otf, .ttc). None, with a log line, when
  /// the file is missing or not a font FreeType can read.
  [[nodiscard]] static std::shared_ptr<Font> Load(const std::filesystem::path& path, int face_index = 0);
  /// The font named by "ui.font", opened once per distinct path; never null (falls back to
  /// approximate metrics, logged once, when the file cannot be opened).
  [[nodiscard]] static std::shared_ptr<Font> Default();
  /// A face-less font with the approximate metrics (tests, missing font files).
  [[nodiscard]] static std::shared_ptr<Font> Approximate();

  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  /// Family name from the file ("approximate" without a face).
  [[nodiscard]] const std::string& Name() const { return name_; }
  /// True when metrics come from a real font file.
  [[nodiscard]] bool HasFace() const { return face_ != nullptr; }

  /// Horizontal advance of one code point at size_px pixels per em.
  [[nodiscard]] float Advance(char32_t code_point, float size_px) const;
  /// Baseline-to-baseline distance at size_px.
  [[nodiscard]] float LineHeight(float size_px) const { return line_height_em_ * size_px; }
  /// Height above the baseline at size_px (positive).
  [[nodiscard]] float Ascent(float size_px) const { return ascent_em_ * size_px; }
  /// Depth below the baseline at size_px (positive).
  [[nodiscard]] float Descent(float size_px) const { return descent_em_ * size_px; }

 private:
  struct Face;

  Font();
  [[nodiscard]] float AdvanceEm(char32_t code_point) const;
  [[nodiscard]] float ReadAdvanceEm(char32_t code_point) const;

  std::unique_ptr<Face> face_;
  std::string name_ = "approximate";
  float line_height_em_ = 1.2f;
  float ascent_em_ = 0.9f;
  float descent_em_ = 0.3f;
  /// ASCII advances in em; negative means not read yet.
  mutable std::array<float, 128> ascii_em_;
  mutable std::unordered_map<char32_t, float> other_em_;
};

}  // namespace engine
