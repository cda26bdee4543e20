/*
 * Keeps the fill fraction in range and sizes an image to its sprite.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  fill_amount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
  if (sprite_ == nullptr) return;
  RectTransform& rect = GetRectTransform();
  // With both anchors together, the parent's size no longer affects the result.
  rect.SetAnchorMax(rect.AnchorMin());
  rect.SetSizeDelta(sprite_->Region().Size());
}

}  // namespace engine
