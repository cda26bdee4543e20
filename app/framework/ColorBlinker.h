#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

/// Common part of the colour blinkers: every frame the colour runs from Color1 to Color2 in
/// ChgTime seconds, then back in the next ChgTime seconds, and so on; the derived blinker
/// writes the result to its materials. Scaled frame time, so blinking stops while paused.
class ColorBlinker : public engine::Behaviour {
 public:
  /// A ChgTime of 0 is taken as this many seconds, which holds the colour practically still.
  static constexpr float kStillChangeTime = 23333.0f;

  engine::Color Color1 = engine::Color::kGreen;
  engine::Color Color2 = engine::Color::kRed;
  /// Seconds of one fade.
  float ChgTime = 1.0f;
  /// The current colour.
  engine::Color TintColor = engine::Color::kGreen;
  /// Seconds since blinking started.
  float dTime = 0.0f;

  /// The colour dTime seconds into the blinking.
  [[nodiscard]] static engine::Color ColorAt(const engine::Color& from, const engine::Color& to,
                                             float change_time, float elapsed);

 protected:
  ColorBlinker() = default;
  ColorBlinker(const ColorBlinker& other) = default;

  void Update() override;
  /// Writes TintColor to the blinker's materials.
  virtual void WriteColor() = 0;
};
