#pragma once

#include <cstdint>

/// The kind of chain change an editing step hands to the route's tangent upkeep.
enum class NodeChangeKind : std::int32_t {
  FowardNew = 0,
  InsertNew = 1,
  Connect = 2,
  NodeCurvyDirty = 3,
  SegCurvyDirty = 4,
  ResetOneByOne = 5,
  Destroyed = 6,
};
