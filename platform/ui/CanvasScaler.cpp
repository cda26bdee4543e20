/*
 * Computes a canvas scale from the screen size, working in log2 so that doubling and halving weigh
 * the same.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::SetScaleFactor(float scale_factor) {
  if (scale_factor > 0.0f) scale_factor_ = scale_factor;
}

void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
  // The floor of 1 keeps the later divisions away from zero.
  reference_resolution_ = {std::max(1.0f, resolution.x), std::max(1.0f, resolution.y)};
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = std::clamp(match, 0.0f, 1.0f);
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screen_size) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return scale_factor_;
  const float log_width = std::log2(std::max(1.0f, screen_size.x) / reference_resolution_.x);
  const float log_height = std::log2(std::max(1.0f, screen_size.y) / reference_resolution_.y);
  if (match_mode_ == ScreenMatchMode::Expand) return std::exp2(std::min(log_width, log_height));
  if (match_mode_ == ScreenMatchMode::Shrink) return std::exp2(std::max(log_width, log_height));
  // For an 800 x 600 reference on a 1600 x 600 screen the logs are 1 and 0. A match of 0.5 gives
  // 2^0.5, about 1.41; Expand gives 1 and Shrink 2.
  return std::exp2(log_width + (log_height - log_width) * match_);
}

}  // namespace engine
