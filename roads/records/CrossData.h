/*
 * Holds one crossing as plain data and describes it to the serializer. The struct carries the
 * values, and the RecordType specialization pairs each field with a name, in declaration order.
 * Nested records such as materials and lists are described by their own types, so their headers
 * have to be included here.
 */
#pragma once

#include <cstdint>

#include "persistence/serialization/IntPair.h"
#include "persistence/serialization/RecordList.h"
#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector3.h"
#include "roads/records/CrossType.h"
#include "roads/records/LineTarget.h"
#include "roads/records/RoadEndPara.h"
#include "roads/records/RoadMaterial.h"
#include "roads/records/RoadRecordLibrary.h"

/// One stored crossing; connect_nodes pairs a road index with a node position from 0.
struct CrossData {
  // Value-initialized to 0, which is CROSS_N.
  CrossType cross_type{};
  engine::Vector3 pos{};
  bool ignore_zebra{};
  // A 64-bit material id, whereas the surfaces below each carry a whole RoadMaterial.
  std::int64_t inner_mat_id{};
  float inner_radius{};
  float outter_indent{};
  float inner_indent{};
  float terrain_subtract{};
  RoadMaterial ground_material{};
  RoadMaterial walks_material{};
  RoadMaterial kerbs_material{};
  RoadMaterial beds_material{};
  RoadMaterial invert_material{};
  // Positions start at 0 here, unlike the node references in NodeData, which count from 1;
  // carrying a value from one to the other needs a shift by one.
  RecordList<IntPair> connect_nodes{};
  RecordList<LineTarget> line_targets{};
  RecordList<RoadEndPara> entry_params{};
};

// The specialization has to be visible wherever the record is serialized, so it sits beside the
// struct.
template <>
struct RecordType<CrossData> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<CrossData>& b) {
    // Names are separate strings: renaming a C++ field, even to mend the spelling of
    // outter_indent, need not change the name given here. A new field stays out of the description
    // until it gets its own line.
    b.Name("Pavio.DataType.CrossData", kRoadLibrary)
        .Member("cross_type", &CrossData::cross_type)
        .Member("pos", &CrossData::pos)
        .Member("ignore_zebra", &CrossData::ignore_zebra)
        .Member("inner_mat_id", &CrossData::inner_mat_id)
        .Member("inner_radius", &CrossData::inner_radius)
        .Member("outter_indent", &CrossData::outter_indent)
        .Member("inner_indent", &CrossData::inner_indent)
        .Member("terrain_subtract", &CrossData::terrain_subtract)
        .Member("ground_material", &CrossData::ground_material)
        .Member("walks_material", &CrossData::walks_material)
        .Member("kerbs_material", &CrossData::kerbs_material)
        .Member("beds_material", &CrossData::beds_material)
        .Member("invert_material", &CrossData::invert_material)
        .Member("connect_nodes", &CrossData::connect_nodes)
        .Member("line_targets", &CrossData::line_targets)
        .Member("entry_params", &CrossData::entry_params);
  }
};
