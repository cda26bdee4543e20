#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/WeatherCond.h"

/// Reads weather conditions of old teaching files, whose prompt may be an inline text.
class WeatherCondSurrogate final : public RecordSurrogate<WeatherCond> {
 public:
  void GetObjectData(const WeatherCond& value, MemberStore& store) const override;
  void SetObjectData(WeatherCond& value, MemberReader& members) const override;
};
