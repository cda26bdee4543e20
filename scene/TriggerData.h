#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "persistence/serialization/EngineValueTypes.h"
#include "persistence/serialization/RecordType.h"

/// One stored polyline trigger of a scene's design data.
struct TriggerData {
  /// Registry id of the trigger.
  std::int32_t instance_id{};
  /// Side placement as the editor stored it; not applied at run time.
  std::int32_t anchor{};
  /// 0 trigger boundary, 1 collision boundary, 2 road centre line, 3 road edge line.
  std::int32_t usage_tag{};
  engine::Color color;
  /// Band width and height, metres.
  float width{};
  float height{};
  /// World points of the polyline; none when the editor stored none.
  std::optional<std::vector<engine::Vector3>> points;
};

template <>
struct RecordType<TriggerData> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<TriggerData>& b) {
    b.Name("Plintor.TriggerData", kSceneEditorLibrary)
        .Member("instance_id", &TriggerData::instance_id)
        .Member("anchor", &TriggerData::anchor)
        .Member("usage_tag", &TriggerData::usage_tag)
        .Member("color", &TriggerData::color)
        .Member("width", &TriggerData::width)
        .Member("height", &TriggerData::height)
        .Member("points", &TriggerData::points);
  }
};
