/*
 * Stores a field's settings together with its whole route, and describes the four values to the
 * serializer by name.
 */
#pragma once

#include "persistence/serialization/RecordType.h"
#include "roads/records/RoadRecordLibrary.h"
#include "roads/records/RouteData.h"

/// A ground field; carried, not built.
struct FieldData {
  bool buildKerb{};
  float height{};
  float textureTiling{};
  // Held by value, so the field owns its route data and refers to no route stored elsewhere.
  RouteData route{};
};

template <>
struct RecordType<FieldData> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<FieldData>& b) {
    b.Name("Pavio.DataType.FieldData", kRoadLibrary)
        .Member("buildKerb", &FieldData::buildKerb)
        .Member("height", &FieldData::height)
        .Member("textureTiling", &FieldData::textureTiling)
        .Member("route", &FieldData::route);
  }
};
