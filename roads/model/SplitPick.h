#pragma once

#include <cstdint>

#include "platform/core/Ref.h"

class PavioNode;
class PavioSection;

/// A pick handed to split editing; the counterpart of SectionHit.
struct SplitPick {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  std::int32_t index = 0;
  engine::Ref<PavioNode> node;
  engine::Ref<PavioSection> section;
};
