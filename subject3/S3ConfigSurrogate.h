#pragma once

#include "persistence/serialization/Surrogate.h"
#include "subject3/Subject3Config.h"

/// Reads and writes a Subject3Config by its stored keys; "horn_distance" is written, never
/// read, and "version" is read, never written.
class S3ConfigSurrogate final : public RecordSurrogate<Subject3Config> {
 public:
  /// Writes the eight keys in their fixed order; the speech texts are the registry's.
  void GetObjectData(const Subject3Config& value, MemberStore& store) const override;
  void SetObjectData(Subject3Config& value, MemberReader& members) const override;
};
