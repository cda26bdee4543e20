/*
 * Switches the shared CarCameras component between the driver look and the orbit by overwriting
 * its mode, target, distances and angles. Start and the view button both go through SetCamera with
 * index 0 and the car the camera already has. SetCamera picks a target from the car's Setup, and
 * ValidateTarget may then replace it with a tagged or named driver-view object. UpdateBoundingSize
 * stands apart and measures a car from its colliders.
 */
#include "vehicle/cameras/CarCamerasController.h"

#include <algorithm>

#include "platform/core/CloneMap.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "vehicle/CarCameras.h"
#include "vehicle/Setup.h"

namespace {

bool IsDriverView(const engine::SceneObject& object) {
  return object.CompareTag(CarCamerasController::kDriverViewName) ||
         object.Name() == CarCamerasController::kDriverViewName;
}

/// The first descendant of root in hierarchy order (root excluded) that is a driver view.
engine::Transform* FindDriverView(const engine::Transform& root) {
  // Depth first: a child is tested before its own descendants, and its whole subtree before the
  // next sibling.
  for (engine::Transform* child : root.Children()) {
    if (IsDriverView(child->Owner())) return child;
    if (engine::Transform* found = FindDriverView(*child)) return found;
  }
  return nullptr;
}

}  // namespace

void CarCamerasController::RemapReferences(const engine::CloneMap& map) {
  map.Remap(carCameras);
  map.Remap(cachedTarget);
  map.Remap(view_switch_btn);
}

void CarCamerasController::Awake() {
  if (!carCameras) carCameras = GetComponent<CarCameras>();
  // Holds until UpdateBoundingSize works out a size from a real car.
  bounds_size = externalSizez;
}

void CarCamerasController::Start() {
  if (engine::Button* button = view_switch_btn.Get())
    button->OnClick().AddListener([this] { SwitchLookView(); });
  SetCamera(0, carCameras ? carCameras->mtarget.Get() : nullptr);
}

void CarCamerasController::SwitchLookView() {
  SetCamera(0, carCameras ? carCameras->mtarget.Get() : nullptr);
}

void CarCamerasController::SetCamera(int index, engine::SceneObject* car) {
  CarCameras* camera = carCameras.Get();
  if (car == nullptr || camera == nullptr) return;
  const Setup* setup = car->GetComponent<Setup>();
  // A car without a Setup clears the target. Mode 1 sets its own below, while ValidateTarget
  // leaves an empty target empty.
  camera->target = setup != nullptr ? setup->DriveViewPoint : engine::Ref<engine::Transform>();
  i = index;
  if (cachedTarget != car) camera->mtarget = car;
  // Both flags are cleared before the mode is chosen, so the orbit does not inherit them from an
  // earlier driver look.
  camera->dampFixedCamera = false;
  camera->mouseOrbitFixedCamera = false;
  if (index == 1) {
    camera->mycamera = CarCameras::Cameras::TouchMove;
    camera->target = &car->GetTransform();
    camera->distance = 6.0f;
    camera->x = 91.0f;
    camera->y = 7.0f;
  } else if (index == 0) {
    camera->mycamera = CarCameras::Cameras::DriverLook;
    // Has to come after target and mtarget are written, because it reads both from the camera.
    ValidateTarget();
    camera->distance = 0.0f;
    camera->height = 0.0f;
    camera->pitchAngle = 0.0f;
    camera->yawAngle = 0.0f;
    camera->dampFixedCamera = true;
    camera->mouseOrbitFixedCamera = camera->mouseOrbitFixed;
    camera->x = 0.0f;
    camera->y = 0.0f;
  }
}

void CarCamerasController::ValidateTarget() {
  CarCameras* camera = carCameras.Get();
  if (camera == nullptr || !camera->target) return;
  if (IsDriverView(camera->target->Owner())) return;
  engine::SceneObject* car = camera->mtarget.Get();
  if (car == nullptr) return;
  // When the car has no driver view, the target from Setup stays in use.
  if (engine::Transform* view = FindDriverView(car->GetTransform())) camera->target = view;
}

engine::SceneObject* CarCamerasController::LookTarget() const {
  const CarCameras* camera = carCameras.Get();
  return camera != nullptr && camera->target ? &camera->target->Owner() : nullptr;
}

void CarCamerasController::UpdateBoundingSize(engine::SceneObject& car) {
  const int wheel_layer = engine::LayerMask::NameToLayer("Wheel");
  // Starting from zero keeps a second call from adding to the first car's sums.
  sizex = sizey = sizez = 0.0f;
  for (const engine::Collider* collider : car.GetComponentsInChildren<engine::Collider>(true)) {
    if (collider->Owner().Layer() == wheel_layer) continue;
    const engine::Vector3 size = collider->WorldBounds().Size();
    sizex += size.x;
    sizey += size.y;
    sizez += size.z;
  }
  // Sizes are added up, not merged into one box: colliders 4 and 1 long with externalSizez 0.5
  // give 5.5 for z, wherever they sit. The largest of the three axes wins.
  bounds_size = std::max({sizex + externalSizex, sizey + externalSizey, sizez + externalSizez});
}
