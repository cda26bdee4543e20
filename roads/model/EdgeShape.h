#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"

/// One shape along a lane edge: its material id and the offsets and tension at its ends.
struct EdgeShape {
  std::int64_t material = 0;
  engine::Vector2 start_off;
  engine::Vector2 end_off;
  engine::Vector2 tension;
};
