/*
 * Stores one lay-out as its own ids, a nested LayoutParam and the route it follows, and describes
 * all of them by name.
 */
#pragma once

#include <cstdint>

#include "persistence/serialization/RecordType.h"
#include "roads/records/LayoutParam.h"
#include "roads/records/RoadRecordLibrary.h"
#include "roads/records/RouteData.h"

/// A free lay-out of objects along a route; carried, not built.
struct FreeLayout {
  // Only 32 bits wide, while the prefab_id inside layout_param has 64, so copying that one here
  // can lose the upper half.
  std::int32_t prefab_id{};
  std::int32_t usage{};
  LayoutParam layout_param{};
  RouteData route{};
};

template <>
struct RecordType<FreeLayout> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<FreeLayout>& b) {
    b.Name("Pavio.DataType.FreeLayout", kRoadLibrary)
        .Member("prefab_id", &FreeLayout::prefab_id)
        .Member("usage", &FreeLayout::usage)
        .Member("layout_param", &FreeLayout::layout_param)
        .Member("route", &FreeLayout::route);
  }
};
