#pragma once

#include <array>

#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "roads/model/SplineKeyFrame.h"

class PavioNode;
namespace engine {
class Transform;
}  // namespace engine

/// Geometry routines of the road library; no state. The weighty one is UpdateNodeAngle: the
/// corner angle of a node between two straight pieces, the marking indent and the corner patch.
class PavioUtility {
 public:
  /// Recomputes the corner of one node (the flag is accepted and has no effect).
  static void UpdateNodeAngle(PavioNode& node, bool unused);
  /// Two key frames rounding a corner from start to end.
  [[nodiscard]] static std::array<SplineKeyFrame, 2> MakeCornerKeyFrames(const engine::Vector3& start,
                                                                         const engine::Vector3& end,
                                                                         const engine::Vector3& in_dir,
                                                                         const engine::Vector3& out_dir,
                                                                         float tension);
  /// A side direction at the node pointing toward point (straight and corner cases; along
  /// a curve the direction given is kept).
  static void GetNodeSideDirection(const PavioNode& node, const engine::Vector3& point,
                                   engine::Vector3& direction);
  /// Grows rect to contain other.
  static void EncapsulateRect(engine::Rect& rect, const engine::Rect& other);
  /// Both nodes sit under the same route object.
  [[nodiscard]] static bool SameRouteObject(const PavioNode& a, const PavioNode& b);
  /// Destroys every child object of the transform at once, last first.
  static void DestroyChildren(engine::Transform* transform);
};
