#pragma once

#include "persistence/entities/RuntimeSelectable.h"

/// The registry identity a polyline trigger gives its own object (it is no placed entity
/// of the scene file, so it has no RuntimeEntity).
class GroupTriggerSelectable final : public RuntimeSelectable {
 public:
  GroupTriggerSelectable() = default;
  GroupTriggerSelectable(const GroupTriggerSelectable&) = default;
};
