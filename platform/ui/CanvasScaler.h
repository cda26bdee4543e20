#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace engine {

/// Chooses the scale factor of the canvas on the same object: a constant factor, or one
/// that fits a reference resolution to the screen, matching its width, its height or a
/// blend of both (in log space, so halfway between a factor of 0.5 and 2 is 1).
class CanvasScaler final : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  /// How ScaleWithScreenSize fits the reference: a blend of width and height, or Expand, the
  /// largest factor that keeps the whole reference rectangle on the screen (the canvas grows
  /// in the screen's longer direction), or Shrink, the smallest that covers the screen.
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  [[nodiscard]] ScaleMode Mode() const { return mode_; }
  void SetMode(ScaleMode mode) { mode_ = mode; }
  [[nodiscard]] float ScaleFactor() const { return scale_factor_; }
  /// For ConstantPixelSize; values <= 0 are refused.
  void SetScaleFactor(float scale_factor);
  [[nodiscard]] Vector2 ReferenceResolution() const { return reference_resolution_; }
  /// For ScaleWithScreenSize; components below 1 are raised to 1.
  void SetReferenceResolution(const Vector2& resolution);
  /// 0 matches the width, 1 the height; clamped to [0, 1].
  [[nodiscard]] float MatchWidthOrHeight() const { return match_; }
  [[nodiscard]] ScreenMatchMode MatchMode() const { return match_mode_; }
  void SetMatchMode(ScreenMatchMode mode) { match_mode_ = mode; }
  void SetMatchWidthOrHeight(float match);

  /// The scale factor for a screen of this size in pixels.
  [[nodiscard]] float ComputeScaleFactor(const Vector2& screen_size) const;

 private:
  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  float scale_factor_ = 1.0f;
  Vector2 reference_resolution_{800.0f, 600.0f};
  float match_ = 0.0f;
  ScreenMatchMode match_mode_ = ScreenMatchMode::MatchWidthOrHeight;
};

}  // namespace engine
