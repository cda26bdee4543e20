#pragma once

namespace engine {

/// Device-wide drawing state that a back end honours. Main thread only.
class GraphicsState {
 public:
  GraphicsState() = delete;

  /// When set, front and back faces swap for culling (a mirrored projection reverses the
  /// winding of every triangle). Off at start.
  [[nodiscard]] static bool InvertCulling() { return invert_culling_; }
  static void SetInvertCulling(bool invert) { invert_culling_ = invert; }

 private:
  static inline bool invert_culling_ = false;
};

}  // namespace engine
