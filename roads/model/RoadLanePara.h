#pragma once

#include "roads/records/SideId.h"

/// One side of a road's cross-section: which part it is, where its left edge lies from the
/// road's left edge and how wide it is (metres). Laid out as the native baker reads it.
struct RoadLanePara {
  SideId ID = SideId::Side_LeftLane;
  bool rail_belt = false;
  float side_offset = 0.0f;
  float side_width = 0.0f;

  bool operator==(const RoadLanePara&) const = default;
};
static_assert(sizeof(RoadLanePara) == 16);
