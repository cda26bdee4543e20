/*
 * Stores a render target's description, clamping negative sizes to 0: a request for -5 by 64
 * becomes 0 by 64.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depth)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), depth_(depth) {}

void RenderTexture::SetSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
}

}  // namespace engine
