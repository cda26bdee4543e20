/*
 * Holds the placement of one belt or walk as a plain value and lists its stored type and member
 * names, so that saved data can be matched to the fields.
 */
#pragma once

#include "persistence/serialization/RecordType.h"
#include "roads/records/RoadRecordLibrary.h"
#include "roads/records/SideId.h"

/// One extra side (belt or walk) of a road.
struct RoadBeltPara {
  SideId ID{};
  float side_offset{};
  float side_width{};
};

template <>
struct RecordType<RoadBeltPara> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<RoadBeltPara>& b) {
    b.Name("Pavio.DataType.RoadBeltPara", kRoadLibrary)
        .Member("ID", &RoadBeltPara::ID)
        .Member("side_offset", &RoadBeltPara::side_offset)
        .Member("side_width", &RoadBeltPara::side_width);
  }
};
