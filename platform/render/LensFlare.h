#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace engine {

/// The glare drawn around a bright light source; shown while enabled.
class LensFlare : public Behaviour {
 public:
  LensFlare() = default;
  LensFlare(const LensFlare&) = default;

  /// Strength of the flare, 0 shows nothing (default 1).
  [[nodiscard]] float Brightness() const { return brightness_; }
  void SetBrightness(float brightness) { brightness_ = brightness; }
  [[nodiscard]] const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  /// How fast the flare fades in and out when it becomes (in)visible, per second (default 3).
  [[nodiscard]] float FadeSpeed() const { return fade_speed_; }
  void SetFadeSpeed(float speed) { fade_speed_ = speed; }

 private:
  float brightness_ = 1.0f;
  Color color_ = Color::kWhite;
  float fade_speed_ = 3.0f;
};

}  // namespace engine
