/*
 * Stores one node of a route, with its position, tangents, links to other nodes and shape flags,
 * and describes them to the serializer. Links are numbers, not pointers, so a node can be copied
 * or stored alone but means something only together with its route. Whoever reorders or removes
 * nodes has to renumber the links.
 */
#pragma once

#include <cstdint>

#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector3.h"
#include "roads/records/RoadRecordLibrary.h"

/// One stored node of a road or line. Node references count from 1 within the route; below 1 is none.
struct NodeData {
  engine::Vector3 pos{};
  engine::Vector3 inTangent{};
  engine::Vector3 outTangent{};
  std::int32_t nodeId{};
  std::int32_t bind_route_id{};
  std::int32_t bind_node_id{};
  // The default of 0 means no neighbour. A node with prev_node_id 0 and next_node_id 2 has none
  // before it and is followed by the second node, which sits at position 1 of a list counted from
  // 0.
  std::int32_t prev_node_id{};
  std::int32_t next_node_id{};
  float next_node_dis{};
  float innLength{};
  float outLength{};
  bool sharpCurvy{};
  bool bIntersection{};
  bool bCurveStart{};
  bool bCurveEnd{};
  bool bKeepHidden{};
  float height{};
  float line_angle{};
  float line_indent{};
  float definition{};
  float curve_tesion{};
  bool weld_corner{};
  bool tail_extend{};
  bool ignore_paged{};
  bool use_auto_indent{};
  bool start_binding{};
  bool end_binding{};
};

template <>
struct RecordType<NodeData> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<NodeData>& b) {
    // Neighbouring members often share a type, as prev_node_id and next_node_id do, so swapping
    // their pointers would compile and silently exchange the links. Names such as curve_tesion and
    // innLength match the fields letter for letter.
    b.Name("Pavio.DataType.NodeData", kRoadLibrary)
        .Member("pos", &NodeData::pos)
        .Member("inTangent", &NodeData::inTangent)
        .Member("outTangent", &NodeData::outTangent)
        .Member("nodeId", &NodeData::nodeId)
        .Member("bind_route_id", &NodeData::bind_route_id)
        .Member("bind_node_id", &NodeData::bind_node_id)
        .Member("prev_node_id", &NodeData::prev_node_id)
        .Member("next_node_id", &NodeData::next_node_id)
        .Member("next_node_dis", &NodeData::next_node_dis)
        .Member("innLength", &NodeData::innLength)
        .Member("outLength", &NodeData::outLength)
        .Member("sharpCurvy", &NodeData::sharpCurvy)
        .Member("bIntersection", &NodeData::bIntersection)
        .Member("bCurveStart", &NodeData::bCurveStart)
        .Member("bCurveEnd", &NodeData::bCurveEnd)
        .Member("bKeepHidden", &NodeData::bKeepHidden)
        .Member("height", &NodeData::height)
        .Member("line_angle", &NodeData::line_angle)
        .Member("line_indent", &NodeData::line_indent)
        .Member("definition", &NodeData::definition)
        .Member("curve_tesion", &NodeData::curve_tesion)
        .Member("weld_corner", &NodeData::weld_corner)
        .Member("tail_extend", &NodeData::tail_extend)
        .Member("ignore_paged", &NodeData::ignore_paged)
        .Member("use_auto_indent", &NodeData::use_auto_indent)
        .Member("start_binding", &NodeData::start_binding)
        .Member("end_binding", &NodeData::end_binding);
  }
};
