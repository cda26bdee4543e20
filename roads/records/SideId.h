#pragma once

#include <cstdint>

#include "persistence/serialization/RecordType.h"
#include "roads/records/RoadRecordLibrary.h"

/// The parts of a road's cross-section, stored as a 32-bit integer.
enum class SideId : std::int32_t {
  Side_LeftLane = 0,
  Mid_LeftLane = 1,
  Mid_RightLane = 2,
  Side_RightLane = 3,
  DefaultRoad = 4,
  Left_SideWalk = 5,
  Left_Belt = 6,
  Mid_Belt = 7,
  Right_Belt = 8,
  Right_SideWalk = 9,
  Side_Count = 10,
};

template <>
struct RecordType<SideId> {
  static void Describe(EnumBuilder<SideId>& b) { b.Name("Pavio.DataType.SideId", kRoadLibrary); }
};
