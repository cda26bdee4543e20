#pragma once

#include "platform/core/Behaviour.h"

/// A marker component of the road-test scene; it carries nothing.
class CompleteUI : public engine::Behaviour {
 public:
  CompleteUI() = default;
  CompleteUI(const CompleteUI&) = default;
};
