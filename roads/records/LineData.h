/*
 * Stores one marking line with its look, its optional source road and its own route data, and
 * describes them to the serializer by name. The material and the flag beside it are independent
 * values, both described whatever the flag says.
 */
#pragma once

#include <cstdint>

#include "persistence/serialization/RecordType.h"
#include "roads/records/RoadMaterial.h"
#include "roads/records/RoadRecordLibrary.h"
#include "roads/records/RouteData.h"

/// One stored marking line; road_id below 0 is no source road.
struct LineData {
  std::int32_t line_type{};
  // The default of 0 is not "none": it is a valid index, so a line without a source road must be
  // given a negative value such as -1.
  std::int32_t road_id{};
  std::int32_t color_option{};
  std::int32_t node_option{};
  bool override_mat{};
  float node_dis{};
  float road_offset{};
  float line_width{};
  float height_off{};
  float definition{};
  float curvyness{};
  RoadMaterial material{};
  // The line keeps route data of its own, whether or not road_id names a road.
  RouteData route_data{};
};

template <>
struct RecordType<LineData> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<LineData>& b) {
    // Option and type fields go out as bare 32-bit integers, with no enum to limit their values.
    b.Name("Pavio.DataType.LineData", kRoadLibrary)
        .Member("line_type", &LineData::line_type)
        .Member("road_id", &LineData::road_id)
        .Member("color_option", &LineData::color_option)
        .Member("node_option", &LineData::node_option)
        .Member("override_mat", &LineData::override_mat)
        .Member("node_dis", &LineData::node_dis)
        .Member("road_offset", &LineData::road_offset)
        .Member("line_width", &LineData::line_width)
        .Member("height_off", &LineData::height_off)
        .Member("definition", &LineData::definition)
        .Member("curvyness", &LineData::curvyness)
        .Member("material", &LineData::material)
        .Member("route_data", &LineData::route_data);
  }
};
