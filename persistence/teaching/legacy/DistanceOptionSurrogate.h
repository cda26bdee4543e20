#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/DistanceOption.h"

/// Reads distance grades of old teaching files, whose prompt was an inline text up to a later version than
/// the other records'.
class DistanceOptionSurrogate final : public RecordSurrogate<DistanceOption> {
 public:
  void GetObjectData(const DistanceOption& value, MemberStore& store) const override;
  void SetObjectData(DistanceOption& value, MemberReader& members) const override;
};
