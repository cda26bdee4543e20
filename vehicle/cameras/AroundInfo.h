#pragma once

#include "platform/math/Vector3.h"

/// A camera preset's stored position.
struct AroundInfo {
  engine::Vector3 pos;
};
