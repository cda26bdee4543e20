#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "roads/model/EdgeShape.h"
#include "roads/model/LaneEdgeType.h"
#include "roads/model/RoadLaneEdge.h"
#include "roads/model/RoadSpline.h"
#include "roads/model/RoadSplitble.h"
#include "roads/model/SideMaterials.h"
#include "roads/model/SplineKeyFrame.h"
#include "roads/model/UpdateReason.h"

class PavioNode;
class PavioRoute;
class XPage;
struct SectionData;
namespace engine {
class Material;
class MeshRenderer;
class SceneObject;
class Transform;
}  // namespace engine

/// The piece of a route between two nodes, or a whole curve run from a curve-start node to
/// the next curve-end node: a component on its own object under the route's "Sections"
/// group, holding the bounds, length, curve and sampled points the baker reads.
class PavioSection : public engine::Behaviour {
 public:
  PavioSection() = default;

  [[nodiscard]] std::shared_ptr<XPage> Page() const { return page.lock(); }
  /// Replaces the curve, releasing the previous one first.
  void SetCurve(std::unique_ptr<RoadSpline> spline);
  /// Both ends carry the curve flags.
  [[nodiscard]] bool isCurve() const;

  /// Takes over the stored flags and split lists (a stored list replaces its slot's pieces),
  /// then follows the road's side groups.
  void Deserialize(const SectionData& data);
  /// The stored record of the section: placement, node Ids, flags and one split list per
  /// occupied slot.
  void Serialize(SectionData& data) const;
  /// Sets the route and inherits its materials.
  void SetRoute(PavioRoute* owner);
  /// Marks the meshes for a rebuild; a dirty section also marks its route.
  void SetMeshDirty(bool dirty);
  /// The central refresh: bounds, placement, length and, for a curve, its spline and points.
  void NotifyBoundsDirty(UpdateReason reason, bool update_page);
  /// Bounds of the two end nodes grown by every node of the run between them.
  void BuildBounds();
  /// Key frames of the run (time spread evenly over the steps); with given_length 0 the
  /// length becomes the polyline length of the run.
  void BuildKeyFrames(std::vector<SplineKeyFrame>& frames, float given_length);
  /// Hands moved nodes to the curve without setting it up again.
  void RebuildCurveKeys();
  /// Mesh parents of the split slots (0 road, 1-3 belts, 4-5 walks). The road surface's is
  /// always made; a belt or walk group only on a road with that part.
  engine::Transform* GetMeshGroup();
  engine::Transform* GetLeftBeltGroup() { return SideGroup(1); }
  engine::Transform* GetMidBeltGroup() { return SideGroup(2); }
  engine::Transform* GetRightBeltGroup() { return SideGroup(3); }
  engine::Transform* GetLeftWalkGroup() { return SideGroup(4); }
  engine::Transform* GetRightWalkGroup() { return SideGroup(5); }
  /// The slot of a belt or walk side, else the road surface's (made when empty).
  RoadSplitble* GetSplitbleBySide(SideId side);
  /// The pieces of the side's slot, else of the road surface's slot; none when both are empty.
  [[nodiscard]] std::vector<SplitPara>* GetSplitsBySide(SideId side);
  /// Paints the picked range with the pick's build flag (merging with pieces of that flag),
  /// or cuts it when building is picked on a side other than the road's.
  void ApplySplitPick(const SplitPick& pick, RoadSplitble* splitble);
  /// The piece painting inserts.
  static inline SplitPara split_template;
  /// The lane edge slot of type (made on first use); none for a value outside the types.
  RoadLaneEdge* GetLaneEdgeByType(LaneEdgeType type);
  /// The shapes of the edge of type (made on first use); none outside the types.
  std::vector<EdgeShape>* GetEdgeShapes(LaneEdgeType type);
  /// The material of a baked mesh of kind (a baker's mesh kind) on side, for renderer
  /// (registered with the material it gets).
  std::shared_ptr<engine::Material> GetMaterialForMesh(SideId side, int kind, engine::MeshRenderer* renderer);
  /// On a double-sided road: a flipped copy of the mesh object under "Bottoms".
  void AddBottomCopy(engine::SceneObject& mesh_object);
  /// Destroys the flipped copies.
  void ClearBottoms();
  /// Brings the flipped copies in line with the road's double-side option.
  void RefreshBottoms();
  /// Destroys a belt or walk group with its meshes and empties its slot.
  void RemoveSideGroup(int slot);
  /// A road section follows its road's belt and walk flags (groups made or dropped).
  void RefreshSideGroups(bool copy_materials);
  /// Keeps every split inside the section's length (curve times follow on a curve).
  void ClampSplits();
  /// Files the section again and rebuilds it from its stored height.
  void RefreshPage();

  /// The point lies within the bounds grown by 2 m.
  [[nodiscard]] bool ContainsPoint(float x, float z) const;
  void GrowBoundsToPoint(const engine::Vector3& p);

  engine::Ref<PavioRoute> route;
  engine::Ref<PavioNode> start_node;
  engine::Ref<PavioNode> end_node;
  /// Ground-plane bounds (x, world z).
  engine::Rect bounds;
  bool ignore_page = false;
  /// A node pair inside a curve run whose geometry the curve section carries.
  bool isInterSeg = false;
  bool mesh_dirty = false;
  float length = 0.0f;
  std::vector<SplineKeyFrame> key_frames;
  std::vector<engine::Vector3> spline_points;
  std::weak_ptr<XPage> page;
  std::unique_ptr<RoadSpline> curve_spline;
  SideMaterials side_materials;
  static constexpr int kSplitSlots = 6;
  std::array<std::unique_ptr<RoadSplitble>, kSplitSlots> splitbles;
  std::array<std::unique_ptr<RoadLaneEdge>, kLaneEdgeTypeCount> lane_edges;
  /// Key frames of the corner patch built at the start node of a straight section.
  std::array<SplineKeyFrame, 2> corner_keys{};
  engine::Ref<engine::Transform> bottoms_group;

 protected:
  void OnDestroy() override;

 private:
  engine::Transform* SideGroup(int slot);
  engine::Transform& MakeBottomsGroup();
  void AddBottomCopyOf(const engine::SceneObject& mesh_object);
  /// Sets the curve up from its frames (unless the editor holds it) and takes its length and
  /// points.
  void SetupCurve();
  /// Tangents of the run's open ends taken from the sampled curve; true when any was set.
  bool SetFreeEndTangents();
  /// The straight piece's corner at its start node: angle, indent and corner patch.
  void RefreshStraightCorner();
};
