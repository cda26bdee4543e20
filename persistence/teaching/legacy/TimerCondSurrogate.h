#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/TimerCond.h"

/// Reads step timers of old teaching files, whose prompt may be an inline text.
class TimerCondSurrogate final : public RecordSurrogate<TimerCond> {
 public:
  void GetObjectData(const TimerCond& value, MemberStore& store) const override;
  void SetObjectData(TimerCond& value, MemberReader& members) const override;
};
