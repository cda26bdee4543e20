#pragma once

#include <cstdint>

#include "persistence/serialization/RecordType.h"
#include "roads/records/RoadRecordLibrary.h"

/// The shape of a crossing, stored as a 32-bit integer.
enum class CrossType : std::int32_t { CROSS_N = 0, CROSS_T = 1, CROSS_R = 2 };

template <>
struct RecordType<CrossType> {
  static void Describe(EnumBuilder<CrossType>& b) { b.Name("Pavio.DataType.CrossType", kRoadLibrary); }
};
