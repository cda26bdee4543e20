#pragma once

#include "platform/core/Component.h"

/// Marks a car model's lamp binding point; carries nothing and does nothing.
class LightsBinding : public engine::Component {
 public:
  LightsBinding() = default;
  LightsBinding(const LightsBinding&) = default;
};
