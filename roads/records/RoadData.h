/*
 * Gathers what a scene stores for one road: a property block plus lists of sections, nodes,
 * lay-outs and side data. Node references in these records count from 1 into a road's node_list,
 * so reordering that list changes what they point to.
 */
#pragma once

#include "persistence/serialization/RecordList.h"
#include "persistence/serialization/RecordType.h"
#include "roads/records/LayoutParam.h"
#include "roads/records/NodeData.h"
#include "roads/records/RoadBeltPara.h"
#include "roads/records/RoadMaterial.h"
#include "roads/records/RoadProperty.h"
#include "roads/records/RoadRecordLibrary.h"
#include "roads/records/RoadSidePara.h"
#include "roads/records/SectionData.h"

/// One stored road.
struct RoadData {
  RoadProperty properties{};
  RecordList<SectionData> sections{};
  RecordList<NodeData> node_list{};
  RecordList<LayoutParam> layouts{};
  RecordList<RoadSidePara> side_edge_paras{};
  RecordList<RoadBeltPara> belts_paras{};
  RecordList<RoadMaterial> belts_materials{};
};

template <>
struct RecordType<RoadData> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  // Each string is the name a member is stored under. A C++ field may be renamed, but its string
  // has to stay.
  static void Describe(RecordBuilder<RoadData>& b) {
    b.Name("Pavio.DataType.RoadData", kRoadLibrary)
        .Member("properties", &RoadData::properties)
        .Member("sections", &RoadData::sections)
        .Member("node_list", &RoadData::node_list)
        .Member("layouts", &RoadData::layouts)
        .Member("side_edge_paras", &RoadData::side_edge_paras)
        .Member("belts_paras", &RoadData::belts_paras)
        .Member("belts_materials", &RoadData::belts_materials);
  }
};
