#pragma once

#include <cstdint>

#include "persistence/serialization/RecordType.h"
#include "persistence/teaching/ObjectSequence.h"

/// Kind of a design layer of a scene. Older files name it "Plintor.Designer.DesignType";
/// the type binder maps that name here.
enum class DesignType : std::int32_t {
  Trigger = 0,
  Decal = 1,
  RoadSystem = 2,
  RoadLines = 3,
  LayoutTarget = 4,
  CreateField = 5
};

template <>
struct RecordType<DesignType> {
  static void Describe(EnumBuilder<DesignType>& b) { b.Name("Plintor.DesignType", kSceneEditorLibrary); }
};

/// One design layer: its kind and its stored items (triggers, decals, ...).
struct DesignData {
  DesignType type{};
  ObjectSequence datas;
};

template <>
struct RecordType<DesignData> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<DesignData>& b) {
    b.Name("Plintor.DesignData", kSceneEditorLibrary)
        .Member("type", &DesignData::type)
        .Member("datas", &DesignData::datas);
  }
};
