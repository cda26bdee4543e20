#pragma once

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

/// Which side of a polyline its band lies on. Left is the +s side, s being the horizontal
/// unit vector across a segment (its rotation applied to +X).
enum class SegmentSide : std::int32_t { Middle = 0, Left = 1, Right = 2 };

/// One segment of a polyline band, from start to end (world points, metres).
struct TriggerSegment {
  engine::Vector3 start;
  engine::Vector3 end;

  /// (length, height, width): the segment's box before rotation.
  [[nodiscard]] engine::Vector3 GetSize(float height, float width) const;
  /// (0, height / 2, z): z is 0 for Middle, width / 2 for Left, -width / 2 for Right; all
  /// zero for any other side value.
  [[nodiscard]] static engine::Vector3 GetCenterOffset(float height, float width, SegmentSide side);
  /// Forward along end -> start, world up kept; identity when the points coincide.
  [[nodiscard]] engine::Quaternion GetRotation() const;
  [[nodiscard]] engine::Vector3 GetMidpoint() const;
};
