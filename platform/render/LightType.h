#pragma once

namespace engine {

/// Shape of a light source.
enum class LightType { Spot, Directional, Point, Area };

}  // namespace engine
