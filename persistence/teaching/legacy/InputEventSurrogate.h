#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/InputEvent.h"

/// Reads operation prompts of old teaching files, whose prompt may be an inline text.
class InputEventSurrogate final : public RecordSurrogate<InputEvent> {
 public:
  void GetObjectData(const InputEvent& value, MemberStore& store) const override;
  void SetObjectData(InputEvent& value, MemberReader& members) const override;
};
