#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class PavioSection;

/// A range picked along a section for split editing: the build flag to paint, two distances
/// along the section with their curve times, the picked point and the section it lies on.
struct SplitPick {
  bool build = false;
  float first_dis = 0.0f;
  float second_dis = 0.0f;
  float first_time = 0.0f;
  float second_time = 0.0f;
  engine::Vector3 point;
  engine::Ref<PavioSection> locked_section;
};
