#pragma once

#include <memory>

#include "platform/math/Rect.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Texture;

/// A graphic that shows any texture (a camera's render target for the mirrors) through a
/// rectangle of texture coordinates.
class RawImage final : public Graphic {
 public:
  [[nodiscard]] const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  /// Texture coordinates shown, (0, 0, 1, 1) for the whole texture.
  [[nodiscard]] const Rect& UvRect() const { return uv_rect_; }
  void SetUvRect(const Rect& uv_rect) { uv_rect_ = uv_rect; }

 private:
  std::shared_ptr<Texture> texture_;
  Rect uv_rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
