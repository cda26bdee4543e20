#pragma once

#include <cstdint>

#include "app/framework/StoredApplicationLibrary.h"
#include "persistence/serialization/RecordType.h"
#include "persistence/serialization/StoredLibraries.h"
#include "platform/math/Vector3.h"

/// A stored viewpoint of a look point, keyed by the scene object's instance id.
struct TransformInfo {
  bool has_setup{};
  std::int32_t instance_id{};
  engine::Vector3 local_pos;
  engine::Vector3 local_euler;  // degrees

  friend bool operator==(const TransformInfo&, const TransformInfo&) = default;
};

template <>
struct RecordType<TransformInfo> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<TransformInfo>& b) {
    b.Name("TransformInfo", kApplicationLibrary)
        .Alias("Plintor.TransformInfo")
        .Member("has_setup", &TransformInfo::has_setup)
        .Member("instance_id", &TransformInfo::instance_id)
        .Member("local_pos", &TransformInfo::local_pos)
        .Member("local_euler", &TransformInfo::local_euler);
  }
};
