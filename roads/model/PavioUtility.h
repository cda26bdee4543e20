#pragma once

#include <array>

#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "roads/model/SplineKeyFrame.h"

class PavioNode;
class PavioSection;
struct LayTarget;
namespace engine {
class MeshFilter;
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
  /// A side direction at the node pointing toward point: at an end straight to it, at a corner
  /// the bisector, on a curve the curve's normal; otherwise the direction given is kept.
  static void GetNodeSideDirection(const PavioNode& node, const engine::Vector3& point,
                                   engine::Vector3& direction);
  /// The node's distance along the curve of section (which may move on to the welded
  /// partner's section); false when the node's place on the curve is not found.
  static bool TryGetNodeDistance(PavioSection*& section, const PavioNode& node,
                                 const engine::Vector3& position, float& distance);
  /// The target's bounds from its template's renderers (skinned first, else plain), centred
  /// on zero; false when none contributed.
  static bool DetectTargetBounds(LayTarget& target, bool force);
  /// Turns the holder's mesh inside out (a copy of its own; winding swapped, normals negated)
  /// and drops its collider.
  static void InvertMesh(engine::MeshFilter* holder);
  /// Grows rect to contain other.
  static void EncapsulateRect(engine::Rect& rect, const engine::Rect& other);
  /// Both nodes sit under the same route object.
  [[nodiscard]] static bool SameRouteObject(const PavioNode& a, const PavioNode& b);
  /// Destroys every child object of the transform at once, last first.
  static void DestroyChildren(engine::Transform* transform);
};
