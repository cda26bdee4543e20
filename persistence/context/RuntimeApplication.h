#pragma once

/// Whether the teaching scene is in play. False at first; the scene start-up sets it when
/// play begins. Placed objects add their trigger colliders only while it is false.
class RuntimeApplication {
 public:
  static inline bool IsPlaying = false;
};
