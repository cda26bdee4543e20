#pragma once

#include <cstdint>

#include "platform/core/Ref.h"

class PavioNode;
class PavioSection;

/// A pick on a section: three floats, an int, the picked node and section. Empty is all zero
/// with both references none.
struct SectionHit {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  std::int32_t index = 0;
  engine::Ref<PavioNode> node;
  engine::Ref<PavioSection> section;

  [[nodiscard]] bool Empty() const {
    return a == 0.0f && b == 0.0f && c == 0.0f && index == 0 && !node && !section;
  }
};
