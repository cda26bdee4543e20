#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "roads/model/EdgeShape.h"
#include "roads/model/LaneEdgeType.h"

class PavioSection;

/// The edge shapes of one lane edge of a section (the baker sends every edge, shapes or not).
class RoadLaneEdge {
 public:
  RoadLaneEdge(PavioSection& owner, LaneEdgeType type) : section(&owner), edge_type(type) {
    shapes.reserve(5);
  }

  std::vector<EdgeShape> shapes;
  engine::Ref<PavioSection> section;
  LaneEdgeType edge_type;
};
