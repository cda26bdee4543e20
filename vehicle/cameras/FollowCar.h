#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {
class Mesh;
}

/// Makes a helper object ride with the player's car: 0.1 s after it is enabled it moves
/// under the shared object "FollowCars" (made under the facade's selected car when
/// missing), 0.1 s after it is disabled it is detached. Objects on the layer "Reserve" stay
/// where they are. An object whose mesh filter has no mesh gets a unit cube.
class FollowCar : public engine::Behaviour {
 public:
  static constexpr const char* kParentName = "FollowCars";
  static constexpr const char* kReserveLayer = "Reserve";
  /// Seconds before re-parenting after an enable or a disable.
  static constexpr float kDelay = 0.1f;

  FollowCar() = default;
  FollowCar(const FollowCar& other) = default;

  /// The shared unit cube (8 corners at +-0.5, 12 triangles), made on first use.
  [[nodiscard]] static std::shared_ptr<engine::Mesh> CubeMesh();

  engine::Ref<engine::SceneObject> parent;
  int parentChildCount = -1;
  std::vector<engine::Ref<engine::SceneObject>> followCars;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] bool Reserved() const;
  void Check();
  void SetNullParent();
};
