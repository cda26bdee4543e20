#pragma once

#include "persistence/serialization/RecordList.h"
#include "persistence/serialization/RecordType.h"
#include "roads/records/CrossData.h"
#include "roads/records/FieldData.h"
#include "roads/records/FreeLayout.h"
#include "roads/records/LineData.h"
#include "roads/records/RoadData.h"
#include "roads/records/RoadRecordLibrary.h"

/// The saved road network of a scene file: crossings, roads (in road-index order), marking
/// lines, and lay-outs and fields that are carried but not built. A null list reads empty.
class RoadSystem {
 public:
  RecordList<FreeLayout> layouts;
  RecordList<FieldData> fields;
  RecordList<CrossData> cross_list;
  RecordList<RoadData> road_list;
  RecordList<LineData> line_list;

  /// Whether there is anything to build: a road, a line, a lay-out or a field (crossings
  /// alone do not count, they hang on roads).
  [[nodiscard]] bool HasContents() const {
    return !road_list.empty() || !line_list.empty() || !layouts.empty() || !fields.empty();
  }
};

template <>
struct RecordType<RoadSystem> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<RoadSystem>& b) {
    b.Name("Pavio.DataType.RoadSystem", kRoadLibrary)
        .Member("layouts", &RoadSystem::layouts)
        .Member("fields", &RoadSystem::fields)
        .Member("cross_list", &RoadSystem::cross_list)
        .Member("road_list", &RoadSystem::road_list)
        .Member("line_list", &RoadSystem::line_list);
  }
};
