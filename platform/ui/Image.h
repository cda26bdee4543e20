#pragma once

#include <memory>

#include "platform/ui/Graphic.h"

namespace engine {

class Sprite;

/// A graphic that shows a sprite, whole, sliced, tiled or partly filled (progress bars,
/// radial timers).
class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  [[nodiscard]] const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  /// Null shows a plain rectangle of the colour.
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  [[nodiscard]] Type GetType() const { return type_; }
  void SetType(Type type) { type_ = type; }
  [[nodiscard]] FillMethod GetFillMethod() const { return fill_method_; }
  void SetFillMethod(FillMethod method) { fill_method_ = method; }
  /// Shown fraction for Type::Filled, clamped to [0, 1].
  [[nodiscard]] float FillAmount() const { return fill_amount_; }
  void SetFillAmount(float amount);
  /// Which edge or corner the fill starts from (0 = left / bottom / first quadrant).
  [[nodiscard]] int FillOrigin() const { return fill_origin_; }
  void SetFillOrigin(int origin) { fill_origin_ = origin; }
  [[nodiscard]] bool FillClockwise() const { return fill_clockwise_; }
  void SetFillClockwise(bool clockwise) { fill_clockwise_ = clockwise; }
  [[nodiscard]] bool PreserveAspect() const { return preserve_aspect_; }
  void SetPreserveAspect(bool preserve) { preserve_aspect_ = preserve; }

  /// Resizes the rectangle to the sprite's pixel size; nothing without a sprite.
  void SetNativeSize();

 private:
  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fill_method_ = FillMethod::Radial360;
  float fill_amount_ = 1.0f;
  int fill_origin_ = 0;
  bool fill_clockwise_ = true;
  bool preserve_aspect_ = false;
};

}  // namespace engine
