#pragma once

#include <memory>
#include <string>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"

namespace engine {

class Texture2D;

/// A picture for UI images: a region of a texture with a pivot and slicing borders.
/// Shared by std::shared_ptr between the images that show it.
class Sprite {
 public:
  /// A sprite over the whole texture (an empty rectangle for a null texture).
  [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);
  /// A sprite over region (pixels) of texture; pivot is normalised within the region.
  [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& region,
                                                      const Vector2& pivot = {0.5f, 0.5f});

  [[nodiscard]] const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
  /// Region in texture pixels.
  [[nodiscard]] const Rect& Region() const { return region_; }
  [[nodiscard]] const Vector2& Pivot() const { return pivot_; }
  /// Slicing borders in pixels: left, bottom, right, top.
  [[nodiscard]] const Vector4& Border() const { return border_; }
  void SetBorder(const Vector4& border) { border_ = border; }

 private:
  std::string name_;
  std::shared_ptr<Texture2D> texture_;
  Rect region_;
  Vector2 pivot_{0.5f, 0.5f};
  Vector4 border_;
};

}  // namespace engine
