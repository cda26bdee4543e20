#pragma once

#include <memory>

#include "platform/physics/PhysicMaterial.h"
#include "vehicle/VehicleEnums.h"

/// One entry of a car's surface table: the ground collider material it stands for and the
/// tyre values on it. An entry without a material matches nothing.
struct MyPhysicMaterial {
  std::shared_ptr<engine::PhysicMaterial> physicMaterial;
  float grip = 1.0f;
  float rollingFriction = 0.018f;
  float staticFriction = 1.0f;
  bool isSkidSmoke = true;
  bool isSkidMark = true;
  SurfaceType surfaceType = SurfaceType::track;
};
