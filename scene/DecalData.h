#pragma once

#include <cstdint>

#include "persistence/serialization/EngineValueTypes.h"
#include "persistence/serialization/RecordType.h"

/// One stored road decal of a scene's design data.
struct DecalData {
  /// Which atlas (0 to 3) and which of its sprites.
  std::int32_t atlas_index{};
  std::int32_t sprite_index{};
  /// World placement; the local scale is the decal box's size.
  engine::Vector3 position;
  engine::Vector3 lcalscale{1.0f, 1.0f, 1.0f};
  engine::Quaternion rotation = engine::Quaternion::kIdentity;
};

template <>
struct RecordType<DecalData> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<DecalData>& b) {
    b.Name("Plintor.DecalData", kSceneEditorLibrary)
        .Member("atlas_index", &DecalData::atlas_index)
        .Member("sprite_index", &DecalData::sprite_index)
        .Member("position", &DecalData::position)
        .Member("lcalscale", &DecalData::lcalscale)
        .Member("rotation", &DecalData::rotation);
  }
};
