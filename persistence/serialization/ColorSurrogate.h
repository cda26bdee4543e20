/*
 * Converts colours to and from named stored members, adding no state of its own to the base.
 */
#pragma once

#include "persistence/serialization/RecordType.h"

/// Colour: "r", "g", "b", "a".
class ColorSurrogate final : public RecordSurrogate<engine::Color> {
 public:
  void GetObjectData(const engine::Color& value, MemberStore& store) const override;
  void SetObjectData(engine::Color& value, MemberReader& members) const override;
};
