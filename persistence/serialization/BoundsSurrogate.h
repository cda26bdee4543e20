#pragma once

#include "persistence/serialization/RecordType.h"

/// Box: "center", "size", "extents", "min", "max", applied in that order, so the box read spans the stored
/// min to the stored max.
class BoundsSurrogate final : public RecordSurrogate<engine::Bounds> {
 public:
  void GetObjectData(const engine::Bounds& value, MemberStore& store) const override;
  void SetObjectData(engine::Bounds& value, MemberReader& members) const override;
};
