#pragma once

#include <string>
#include <vector>

#include "subject3/LightTab.h"

/// One light-exam question as asked: its speech id, text and the lamps that must be on.
struct LightData {
  int id = 0;
  int nowTime = 0;
  std::string content;
  std::string audioPath;
  std::vector<LightTab> lightTab;
};
