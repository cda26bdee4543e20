#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

/// The scene's sky, sun and fog settings as the scene host applies them. Headless: the
/// values are kept for a sky renderer back end, which reads them after each Apply.
class SceneSky : public engine::Behaviour {
 public:
  enum class FogMode { Linear, Exponential, ExponentialSquared };

  SceneSky() = default;
  SceneSky(const SceneSky&) = default;

  bool auto_time = false;
  /// Time of day, hours.
  float time_line = 12.0f;
  float rayleigh = 1.0f;
  float exposure = 1.0f;
  engine::Color sky_tint{0.5f, 0.5f, 0.5f, 1.0f};

  FogMode fog_mode = FogMode::Linear;
  /// Linear fog distances, metres.
  float fog_start = 0.0f;
  float fog_end = 300.0f;
  /// Density of the exponential fog modes.
  float fog_density = 0.01f;

  /// Takes the changed values into the sky; counts the applications.
  void Apply() { ++apply_count_; }
  [[nodiscard]] int ApplyCount() const { return apply_count_; }

 private:
  int apply_count_ = 0;
};
