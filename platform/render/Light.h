#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/render/LightType.h"

namespace engine {

/// A light source at its object's placement, shining along the object's +Z (spot and
/// directional). Switched on and off with the enabled flag.
class Light : public Behaviour {
 public:
  Light() = default;
  Light(const Light&) = default;

  [[nodiscard]] LightType Type() const { return type_; }
  void SetType(LightType type) { type_ = type; }
  [[nodiscard]] const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  /// Brightness multiplier (default 1).
  [[nodiscard]] float Intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  /// Reach of point and spot lights, metres (default 10).
  [[nodiscard]] float Range() const { return range_; }
  void SetRange(float range) { range_ = range; }
  /// Full cone angle of a spot light, degrees (default 30).
  [[nodiscard]] float SpotAngle() const { return spot_angle_deg_; }
  void SetSpotAngle(float degrees) { spot_angle_deg_ = degrees; }

 private:
  LightType type_ = LightType::Point;
  Color color_ = Color::kWhite;
  float intensity_ = 1.0f;
  float range_ = 10.0f;
  float spot_angle_deg_ = 30.0f;
};

}  // namespace engine
