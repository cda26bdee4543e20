#pragma once

/// The alignment part of a mirror camera that the car's set-up adjusts.
class MirrorAlignTarget {
 public:
  virtual ~MirrorAlignTarget() = default;
  /// Degrees.
  virtual void SetAlignAngle(float align_deg) = 0;
};
