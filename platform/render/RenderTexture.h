#pragma once

#include "platform/render/Texture.h"

namespace engine {

/// An off-screen colour target a camera renders into (mirrors, the assist view). Headless
/// it holds only its description; a back end allocates the surface.
class RenderTexture : public Texture {
 public:
  /// width and height in pixels (negative values read as 0); depth is the depth-buffer bit
  /// count (0, 16 or 24 by convention; stored as given).
  RenderTexture(int width, int height, int depth = 24);

  [[nodiscard]] int Width() const override { return width_; }
  [[nodiscard]] int Height() const override { return height_; }
  [[nodiscard]] int Depth() const { return depth_; }
  /// Resizing drops any back-end surface; negative values read as 0.
  void SetSize(int width, int height);
  void SetDepth(int depth) { depth_ = depth; }

 private:
  int width_ = 0;
  int height_ = 0;
  int depth_ = 24;
};

}  // namespace engine
