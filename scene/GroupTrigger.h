#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "scene/TriggerSegment.h"

class TriggerCheck;

/// A polyline trigger: a band along a chain of world points (a road centre or edge line, a
/// region boundary, a wall). Each segment is a child object with a box collider and a
/// TriggerCheck that hands its contacts to the TriggerCheck on this object; this object's
/// TriggerCheck answers the distance questions from the polyline (DistanceToPoint) and its
/// half-width (GetTriggerThick). AddTo adds both components; creation adds the
/// TriggerCheck when it is missing.
///
/// The enabled flag is the polyline's shown state; it does not affect contacts.
class GroupTrigger : public engine::Behaviour {
 public:
  /// usage_tag values.
  static constexpr int kTriggerBoundary = 0;
  static constexpr int kCollisionBoundary = 1;
  static constexpr int kRoadCentreLine = 2;
  static constexpr int kRoadEdgeLine = 3;

  SegmentSide depthAnchor = SegmentSide::Middle;
  /// Registry id, from the stored record.
  std::int32_t InstanceId = 0;
  /// 0 trigger boundary, 1 collision boundary (solid walls), 2 road centre line, 3 road edge.
  int usage_tag = 0;
  /// Band height and width, metres.
  float height = 0.0f;
  float width = 0.0f;
  engine::Color color;
  /// The polyline's middle point lifted by half the height.
  engine::Vector3 Center;
  /// The ribbon mesh; null for fewer than two points.
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Material> simple_material;
  std::shared_ptr<engine::Material> flash_material;
  /// flash_material while flashing, else simple_material.
  std::shared_ptr<engine::Material> active_material;
  /// The polyline; none until SetPoints.
  std::optional<std::vector<engine::Vector3>> positions;
  /// True until the segment colliders match positions.
  bool colliders_dirty = true;
  bool trigger_flash = false;
  /// Not used at run time.
  engine::Color Color1 = engine::Color::kGreen;
  engine::Color Color2 = engine::Color::kRed;
  /// Scratch record of the segment being built.
  TriggerSegment segment;
  /// The layer "TeachTrigger", taken at creation.
  int trigger_layer = -1;

  GroupTrigger() = default;
  GroupTrigger(const GroupTrigger&) = default;

  /// Adds a TriggerCheck (when missing) and a GroupTrigger to object.
  static GroupTrigger& AddTo(engine::SceneObject& object);

  [[nodiscard]] bool VisibleInGame() const { return trigger_flash; }
  /// Replaces the polyline: destroys the children, rebuilds the mesh, marks the colliders
  /// stale and, with generate_colliders, rebuilds them.
  void SetPoints(std::span<const engine::Vector3> points, bool generate_colliders);
  /// Builds or updates one child per segment when stale (at least two points needed).
  void GenerateColliders();
  [[nodiscard]] std::optional<std::vector<engine::Vector3>> GetPoints() const { return positions; }
  /// SetPoints with other's points, colliders on; nothing for null.
  void CloneFrom(const GroupTrigger* other);
  void SetFlashable(bool blink);
  [[nodiscard]] bool HasValidMesh() const { return mesh != nullptr && mesh->VertexCount() > 0; }
  /// Half the width, metres (the thickness function).
  [[nodiscard]] float GetTriggerThick() const { return width * 0.5f; }
  /// The distance function. Zero dir: distance to the nearest point of the polyline, with
  /// pos moved to the height of each segment's foot (proj ends on the last segment tested).
  /// Otherwise: distance to the infinite line through the segment whose start point is
  /// nearest to pos, proj its foot. 0 with fewer than two points.
  [[nodiscard]] float DistanceToPoint(const engine::Vector3& pos, const engine::Vector3& dir,
                                      engine::Vector3& proj) const;
  /// Destroys every child of parent (deferred), last child first.
  static void DestroyChildren(engine::Transform& parent);

 protected:
  void Awake() override;

 private:
  /// The layer and materials of the creation step, when Awake has not run yet (the object
  /// may be inactive while the loader fills it).
  void EnsureCreated();
};
