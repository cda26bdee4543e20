/*
 * Turns raw stored road values into usable ones without changing the records. The tension, slope,
 * extension and width getters swap a stored zero for a default, while both step getters share
 * SamplingStep, which also rejects negative and non-finite numbers. The index checks answer -1 for
 * anything unusable, so callers have to test for that before indexing.
 */
#include "roads/records/RoadRecordDefaults.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"

float RoadRecordDefaults::RoadCurvyness(const RoadProperty& properties) {
  return properties.RoadCurvyness == 0.0f ? kCurvyness : properties.RoadCurvyness;
}

float RoadRecordDefaults::RoadBedSlope(const RoadProperty& properties) {
  return properties.RoadBedSlope == 0.0f ? kBedSlope : properties.RoadBedSlope;
}

engine::Vector2 RoadRecordDefaults::SideBedExtend(const RoadProperty& properties) {
  const engine::Vector2& stored = properties.SideBedExtend;
  return (stored.x == 0.0f && stored.y == 0.0f) ? engine::Vector2(kBedExtend, kBedExtend) : stored;
}

float RoadRecordDefaults::SimpleRoadWidth(const RoadProperty& properties) {
  const float total = properties.TotalRoadWidth;
  const float width =
      properties.SimpleRoadWidth == 0.0f ? std::min(kSimpleRoadWidth, total) : properties.SimpleRoadWidth;
  // Caps a stored width too: 9 on a road 8 wide gives 8.
  return std::min(width, total);
}

float RoadRecordDefaults::RouteDefinition(const RoadProperty& properties) {
  return SamplingStep(properties.RoadDefinition, kRouteDefinition);
}

float RoadRecordDefaults::LineDefinition(const LineData& line) {
  return SamplingStep(line.definition, kLineDefinition);
}

float RoadRecordDefaults::SamplingStep(float stored, float fallback) {
  // A step of zero would sample a curve without end; a negative one never advances.
  return (std::isfinite(stored) && stored > 0.0f) ? stored : fallback;
}

int RoadRecordDefaults::NodeIndex(std::int32_t stored_id, std::size_t count, std::string_view what) {
  // Has to come before the cast below: -1 converted to size_t would be huge, and a plain "none"
  // would then log a warning.
  if (stored_id < 1) return -1;
  if (static_cast<std::size_t>(stored_id) > count) {
    engine::Log::Warning("Road records: " + std::string(what) + " names node " + std::to_string(stored_id) +
                         " of " + std::to_string(count) + "; read as none");
    return -1;
  }
  return stored_id - 1;
}

int RoadRecordDefaults::CheckedIndex(std::int32_t index, std::size_t count, std::string_view what) {
  if (index >= 0 && static_cast<std::size_t>(index) < count) return index;
  // The count becomes signed before 1 is taken off, so an empty list prints 0..-1 instead of
  // wrapping to a huge number.
  engine::Log::Warning("Road records: " + std::string(what) + " index " + std::to_string(index) +
                       " is outside 0.." + std::to_string(static_cast<long long>(count) - 1) +
                       "; read as none");
  return -1;
}

RoadRecordDefaults::Binding RoadRecordDefaults::NodeBinding(const NodeData& node, bool road_node) {
  Binding binding;
  // Returns the default Binding, so flags set on an unbound node are dropped.
  if (node.bind_node_id < 1 || (road_node && node.bind_route_id < 0)) return binding;
  binding.bound = true;
  binding.route = node.bind_route_id;
  binding.node_id = node.bind_node_id;
  binding.start_binding = node.start_binding;
  binding.end_binding = node.end_binding;
  return binding;
}
