#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "persistence/serialization/RecordList.h"
#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector3.h"
#include "roads/records/RoadRecordLibrary.h"
#include "roads/records/SplitData.h"

/// One stored section between two nodes (node positions from 1). splits_data has one slot per side group (0
/// road, 1 left belt, 2 middle belt, 3 right belt, 4 left walk, 5 right walk); a null slot has no split
/// record.
struct SectionData {
  engine::Vector3 local_pos{};
  bool ignore_page{};
  bool inter_seg{};
  std::int32_t startNodeID{};
  std::int32_t endNodeID{};
  std::vector<std::optional<RecordList<SplitData>>> splits_data{};
};

template <>
struct RecordType<SectionData> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<SectionData>& b) {
    b.Name("Pavio.DataType.SectionData", kRoadLibrary)
        .Member("local_pos", &SectionData::local_pos)
        .Member("ignore_page", &SectionData::ignore_page)
        .Member("inter_seg", &SectionData::inter_seg)
        .Member("startNodeID", &SectionData::startNodeID)
        .Member("endNodeID", &SectionData::endNodeID)
        .Member("splits_data", &SectionData::splits_data);
  }
};
