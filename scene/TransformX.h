#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

/// A stored placement: world position, rotation and scale.
struct TransformX {
  engine::Vector3 position;
  engine::Quaternion rotation = engine::Quaternion::kIdentity;
  engine::Vector3 scale{1.0f, 1.0f, 1.0f};
};
