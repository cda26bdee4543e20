#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/math/Vector2.h"
#include "roads/records/LineData.h"
#include "roads/records/NodeData.h"
#include "roads/records/RoadProperty.h"

/// What the stored road records mean where they hold 0 for "not set", and the checks every
/// reader applies to the indexes a stored record carries (outside input: a bad one reads as
/// none, with a log line naming it).
class RoadRecordDefaults {
 public:
  static constexpr float kCurvyness = 1.0f;
  static constexpr float kBedSlope = 45.0f;
  static constexpr float kBedExtend = 50.0f;
  static constexpr float kSimpleRoadWidth = 7.5f;
  /// Sampling steps in metres: of a road, of a line, of a node's corner patch.
  static constexpr float kRouteDefinition = 2.0f;
  static constexpr float kLineDefinition = 1.0f;
  static constexpr float kNodeDefinition = 1.0f;

  /// Curve tension; 0 means 1.
  [[nodiscard]] static float RoadCurvyness(const RoadProperty& properties);
  /// Road-bed slope in degrees; 0 means 45.
  [[nodiscard]] static float RoadBedSlope(const RoadProperty& properties);
  /// Road-bed extension left and right; (0, 0) means (50, 50).
  [[nodiscard]] static engine::Vector2 SideBedExtend(const RoadProperty& properties);
  /// Drivable width: 0 means the smaller of 7.5 and the total width; never above the total.
  [[nodiscard]] static float SimpleRoadWidth(const RoadProperty& properties);
  /// The road's sampling step; a step of zero or less (or not finite) is the default 2 m.
  [[nodiscard]] static float RouteDefinition(const RoadProperty& properties);
  /// The line's sampling step; zero or less means 1 m.
  [[nodiscard]] static float LineDefinition(const LineData& line);
  /// A stored sampling step, or fallback when it is zero, negative or not finite.
  [[nodiscard]] static float SamplingStep(float stored, float fallback);

  /// 0-based position of a 1-based stored node reference (prev, next, start, end, bind):
  /// -1 for none (below 1), and -1 with a log line naming `what` when it lies beyond count.
  [[nodiscard]] static int NodeIndex(std::int32_t stored_id, std::size_t count, std::string_view what);
  /// A stored 0-based index (road, line, crossing, node of a connection, split slot): the
  /// index when it lies in [0, count), else -1 with a log line naming `what`.
  [[nodiscard]] static int CheckedIndex(std::int32_t index, std::size_t count, std::string_view what);

  /// A node's binding as it loads: bound only when bind_node_id is at least 1 and, for road
  /// nodes, bind_route_id at least 0; an unbound node has both binding flags cleared.
  struct Binding {
    bool bound = false;
    std::int32_t route = -1;
    std::int32_t node_id = -1;  // still 1-based: the bound route's count is checked there
    bool start_binding = false;
    bool end_binding = false;
  };
  [[nodiscard]] static Binding NodeBinding(const NodeData& node, bool road_node);
};
