#pragma once

#include "platform/core/Component.h"

/// Marks a mirror object of a car template; carries nothing and does nothing.
class MirrorReflection : public engine::Component {
 public:
  MirrorReflection() = default;
  MirrorReflection(const MirrorReflection&) = default;
};
