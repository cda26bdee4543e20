#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/LocalTransform.h"
#include "persistence/serialization/RecordType.h"
#include "persistence/serialization/UVPrefers.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"

/// One placed object of a scene file. Reads its stored members by name: unknown ones are
/// ignored, missing ones stay zero, false or null.
struct PersistentEntity {
  /// The object's id within the scene.
  std::int32_t instanceId = 0;
  std::int32_t instanceTag = 0;
  /// Instance id of the parent object; 0 for none.
  std::int32_t parentId = 0;
  /// Asset id: low word the asset number, high word flags.
  std::int64_t prefabId = 0;
  /// False: the object is built inactive.
  bool visible = false;
  /// The object is a text board showing its name.
  bool text_board = false;
  float heightoffset = 0.0f;
  std::string name;
  /// Custom bounds relative to the object's position.
  engine::Bounds bounds;
  engine::Color color;
  UVPrefers uvs_prefer;
  /// Local placement relative to the parent (Euler angles in degrees).
  LocalTransform transform;

  void ReadMembers(MemberReader& members);
  void WriteMembers(MemberStore& store) const;
};

template <>
struct RecordType<PersistentEntity> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<PersistentEntity>& b) {
    b.Name("Plintor.SaveLoad.PersistentEntity", kSceneEditorLibrary)
        .Schema<std::int32_t>("instanceId")
        .Schema<std::int32_t>("instanceTag")
        .Schema<std::int32_t>("parentId")
        .Schema<std::int64_t>("prefabId")
        .Schema<bool>("visible")
        .Schema<bool>("text_board")
        .Schema<float>("heightoffset")
        .Schema<std::string>("name")
        .Schema<engine::Bounds>("bounds")
        .Schema<engine::Color>("color")
        .Schema<UVPrefers>("uvs_prefer")
        .Schema<LocalTransform>("transform")
        .Knows<StoredPlacementComponent>()
        .SelfReading(&PersistentEntity::ReadMembers, &PersistentEntity::WriteMembers);
  }
};
