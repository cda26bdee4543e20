#pragma once

#include <cstdint>

/// The edges of a road's cross-section that carry edge shapes, one slot per value.
enum class LaneEdgeType : std::int32_t {
  LeftOuter = 0,
  RightOuter = 1,
  MidBeltLeft = 2,
  MidBeltRight = 3,
  LeftWalkRight = 4,
  LeftBeltLeft = 5,
  LeftBeltRight = 6,
  RightBeltLeft = 7,
  RightBeltRight = 8,
  RightWalkLeft = 9,
};
inline constexpr int kLaneEdgeTypeCount = 10;
