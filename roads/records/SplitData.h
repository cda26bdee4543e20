/*
 * Describes one piece of a section side by its start and end, given both as distances and as
 * times, along with its own flags and step, and names each for storage.
 */
#pragma once

#include "persistence/serialization/RecordType.h"
#include "roads/records/RoadRecordLibrary.h"

/// One split piece of a section side.
struct SplitData {
  bool build_mesh{};
  bool ignore_terrain{};
  float start_dis{};
  float end_dis{};
  float start_time{};
  float end_time{};
  // Kept as stored: a new record holds 0, which is no usable step for sampling.
  float definition{};
};

template <>
struct RecordType<SplitData> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<SplitData>& b) {
    b.Name("Pavio.DataType.SplitData", kRoadLibrary)
        .Member("build_mesh", &SplitData::build_mesh)
        .Member("ignore_terrain", &SplitData::ignore_terrain)
        .Member("start_dis", &SplitData::start_dis)
        .Member("end_dis", &SplitData::end_dis)
        .Member("start_time", &SplitData::start_time)
        .Member("end_time", &SplitData::end_time)
        .Member("definition", &SplitData::definition);
  }
};
