#pragma once

#include "platform/core/Behaviour.h"

/// A message box that closes itself (its close button calls OffObj).
class SystemMessage : public engine::Behaviour {
 public:
  SystemMessage() = default;
  SystemMessage(const SystemMessage& other) = default;

  /// Hides the box's own object.
  void OffObj();
};
