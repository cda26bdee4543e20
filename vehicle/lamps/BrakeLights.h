#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "vehicle/HolderFollower.h"

namespace engine {
class Material;
}

class CarController;

/// Brightens the brake-lamp material ("_Intensity") while the followed input holder's brake
/// is pressed: up to one above its brightness at creation, at 10 per second, and back down
/// at the same rate. Steps with the physics.
class BrakeLights : public engine::Behaviour, public HolderFollower {
 public:
  static constexpr const char* kIntensity = "_Intensity";
  /// Seconds for the whole rise (or fall) of one unit.
  static constexpr float kRiseSeconds = 0.1f;

  BrakeLights() = default;
  BrakeLights(const BrakeLights& other) = default;

  void FollowCarController(CarController* holder) override { carController = holder; }

  engine::Ref<CarController> carController;
  std::shared_ptr<engine::Material> brakeLights;
  float startValue = 0.0f;
  float intensityValue = 0.0f;

 protected:
  void Awake() override;
  void FixedUpdate() override;
};
