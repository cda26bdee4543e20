#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class SceneObject;
class Transform;
}  // namespace engine

class CarCameras;

/// Puts the main camera into a look mode for a car: 0 the driver look with head motion
/// from the car's drive view point (or its child named "Fixed_Camera_Driver_View"), 1 the
/// orbit around the car itself.
class CarCamerasController : public engine::Behaviour {
 public:
  /// Tag or name of the object that gives a car its driver look.
  static constexpr const char* kDriverViewName = "Fixed_Camera_Driver_View";

  CarCamerasController() = default;
  CarCamerasController(const CarCamerasController& other) = default;

  /// Look mode index for car; nothing for a missing car.
  void SetCamera(int index, engine::SceneObject* car);
  /// Back to the driver look on the current car.
  void SwitchLookView();
  /// Points the camera at the car's driver-view object unless its target is one already.
  void ValidateTarget();
  /// The camera's look point object; null when none.
  [[nodiscard]] engine::SceneObject* LookTarget() const;
  /// Sums the sizes of car's colliders (those on the layer "Wheel" left out).
  void UpdateBoundingSize(engine::SceneObject& car);

  engine::Ref<CarCameras> carCameras;
  float sizex = 0.0f;
  float sizey = 0.0f;
  float sizez = 0.0f;
  float externalSizex = 0.0f;
  float externalSizey = 0.0f;
  float externalSizez = 0.0f;
  int i = 0;
  int startIndex = 0;
  engine::Ref<engine::SceneObject> cachedTarget;
  float bounds_size = 1.0f;
  int look_type_count = 4;
  engine::Ref<engine::Button> view_switch_btn;

 protected:
  void Awake() override;
  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
