#pragma once

#include <string>

#include "persistence/serialization/Codec.h"
#include "persistence/serialization/SceneTypeBinder.h"

/// The saved road network inside a scene stream. The road records belong to the road
/// subsystem, which registers them; until it has, the network is left unread (its stored type
/// name kept) instead of failing the whole scene read.
struct StoredRoadNetwork {
  AnyObject record;
  /// The stored type name when the record's type is not registered; empty otherwise.
  std::string unread_type;
};

template <>
struct Codec<StoredRoadNetwork> {
  static const TypeInfo& Info() { return Codec<AnyObject>::Info(); }
  static MemberType Declared() { return Codec<AnyObject>::Declared(); }
  static bool IsNull(const StoredRoadNetwork& value) { return value.record.IsNull(); }
  static void Read(ReadContext& context, const NrbfValue& value, StoredRoadNetwork& out) {
    if (value.kind == NrbfValueKind::kReference &&
        context.Object(value.node).kind == NrbfObjectKind::kClass) {
      const std::string_view name = context.ClassName(value.node);
      if (SceneTypeBinder::Bind({}, name) == nullptr) {
        out.unread_type = std::string(name);
        return;
      }
    }
    out.record = context.ReadAny(value);
  }
  static void Write(WriteContext& context, const StoredRoadNetwork& value) { context.WriteAny(value.record); }
};
