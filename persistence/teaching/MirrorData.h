#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector3.h"

/// Pose of a mirror camera for one subject (position local, Euler angles in degrees).
struct MirrorData {
  float fov{};  // field of view, degrees
  float align{};
  engine::Vector3 position;
  engine::Vector3 rotation;  // Euler angles, degrees

  friend bool operator==(const MirrorData&, const MirrorData&) = default;
};

template <>
struct RecordType<MirrorData> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<MirrorData>& b) {
    b.Name("Plintor.MirrorData", kSceneEditorLibrary)
        .Member("fov", &MirrorData::fov)
        .Member("align", &MirrorData::align)
        .Member("position", &MirrorData::position)
        .Member("rotation", &MirrorData::rotation);
  }
};
