#pragma once

#include "platform/core/Ref.h"

class PavioRoute;
namespace engine {
class SceneObject;
}  // namespace engine

/// Objects laid out along a route: the route they are bound to and their scene parent.
struct LayTarget {
  engine::Ref<PavioRoute> bound_route;
  engine::Ref<engine::SceneObject> parent;
};
