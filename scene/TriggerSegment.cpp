/*
 * Derives the box of one band segment, its size, offset and rotation, from the two end points
 * alone.
 */
#include "scene/TriggerSegment.h"

using engine::Vector3;

Vector3 TriggerSegment::GetSize(float height, float width) const {
  return {Vector3::Distance(start, end), height, width};
}

Vector3 TriggerSegment::GetCenterOffset(float height, float width, SegmentSide side) {
  switch (side) {
    case SegmentSide::Middle:
      return {0.0f, height * 0.5f, 0.0f};
    case SegmentSide::Left:
      return {0.0f, height * 0.5f, width * 0.5f};
    case SegmentSide::Right:
      return {0.0f, height * 0.5f, -width * 0.5f};
  }
  return Vector3::kZero;
}

engine::Quaternion TriggerSegment::GetRotation() const {
  // From (0, 0, 0) to (0, 0, 4) forward is (0, 0, -1), which turns +X to world -X, so Left lies
  // towards -X there.
  const Vector3 forward = (start - end).Normalized();
  if (forward == Vector3::kZero) return engine::Quaternion::kIdentity;
  return engine::Quaternion::LookRotation(forward, Vector3::kUp);
}

Vector3 TriggerSegment::GetMidpoint() const {
  return (start + end) * 0.5f;
}
