#pragma once

#include <memory>
#include <vector>

#include "subject3/LightData.h"

/// One group of questions; id is the group's index in the file.
struct LightGroupData {
  int id = 0;
  /// Shared so that a drawn list is the stored list itself (shuffles persist).
  std::shared_ptr<std::vector<LightData>> lightData = std::make_shared<std::vector<LightData>>();
};
