/*
 * Pairs a node list with its sections for routes that are not roads, and names both for storage.
 * RoadData holds the same two lists next to its road-only settings.
 */
#pragma once

#include "persistence/serialization/RecordList.h"
#include "persistence/serialization/RecordType.h"
#include "roads/records/NodeData.h"
#include "roads/records/RoadRecordLibrary.h"
#include "roads/records/SectionData.h"

/// The nodes and sections of a line, field or free lay-out.
struct RouteData {
  RecordList<SectionData> sections{};
  RecordList<NodeData> node_list{};
};

template <>
struct RecordType<RouteData> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<RouteData>& b) {
    b.Name("Pavio.DataType.RouteData", kRoadLibrary)
        .Member("sections", &RouteData::sections)
        .Member("node_list", &RouteData::node_list);
  }
};
