#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector2.h"

namespace engine {

class Graphic;

/// One graphic under a pointer. Results sort top-most first: higher sorting order, then
/// later in drawing order (children after parents, later siblings after earlier ones).
struct RaycastResult {
  Ref<SceneObject> object;
  Ref<Graphic> graphic;
  Vector2 screen_position;
  int sorting_order = 0;
  /// Position in drawing order among the hits of one query (higher lies on top).
  int depth = 0;

  [[nodiscard]] bool IsValid() const { return static_cast<bool>(object); }
};

}  // namespace engine
