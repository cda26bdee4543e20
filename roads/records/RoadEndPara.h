/*
 * Keeps the settings of one road end as a plain value, with numbers starting at 0 and flags at
 * false, and ties each field to its stored name.
 */
#pragma once

#include "persistence/serialization/RecordType.h"
#include "roads/records/RoadRecordLibrary.h"

/// One road end at a crossing.
struct RoadEndPara {
  bool create_walks{};
  bool create_zebra{};
  float prev_tension{};
  float next_tension{};
  float zebra_indent{};
  float zebra_width{};
  float left_offset{};
  float right_offset{};
  // The spelling of this field and the next is repeated in their stored names below. The strings
  // have to match the saved data letter for letter, so do not change them along with the fields.
  float texutre_offset{};
  float texutre_tiling{};
  float height_offset{};
};

template <>
struct RecordType<RoadEndPara> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<RoadEndPara>& b) {
    b.Name("Pavio.DataType.RoadEndPara", kRoadLibrary)
        .Member("create_walks", &RoadEndPara::create_walks)
        .Member("create_zebra", &RoadEndPara::create_zebra)
        .Member("prev_tension", &RoadEndPara::prev_tension)
        .Member("next_tension", &RoadEndPara::next_tension)
        .Member("zebra_indent", &RoadEndPara::zebra_indent)
        .Member("zebra_width", &RoadEndPara::zebra_width)
        .Member("left_offset", &RoadEndPara::left_offset)
        .Member("right_offset", &RoadEndPara::right_offset)
        .Member("texutre_offset", &RoadEndPara::texutre_offset)
        .Member("texutre_tiling", &RoadEndPara::texutre_tiling)
        .Member("height_offset", &RoadEndPara::height_offset);
  }
};
