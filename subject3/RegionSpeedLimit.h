#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Speed limits of the region items, by region index (0 meeting, 1 straight through a
/// crossing, 2 left turn, 3 right turn, 4 pedestrian crossing, 5 bus stop, 6 school area).
class RegionSpeedLimit {
 public:
  std::vector<bool> m_IsEnable;
  std::vector<std::uint32_t> m_RegionMaxSpeed;
  std::vector<std::string> m_OverSpeedErrText;

  void Clear();
};
