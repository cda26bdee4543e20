/*
 * Declares the stateless surrogate through which rectangles are stored, its two overrides
 * mirroring each other by member name.
 */
#pragma once

#include "persistence/serialization/RecordType.h"

/// Rectangle: "x", "y", "width", "height".
class RectSurrogate final : public RecordSurrogate<engine::Rect> {
 public:
  void GetObjectData(const engine::Rect& value, MemberStore& store) const override;
  void SetObjectData(engine::Rect& value, MemberReader& members) const override;
};
