#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "roads/model/RoadSpline.h"

class PavioRoad;
class PavioRoute;
class PavioSection;
class XPage;
namespace engine {
class Transform;
}  // namespace engine

/// The base of every control point of the road network (an ordinary route node or a
/// crossing), a component on its own object: position, tangents, curve flags, the links of
/// its chain, an optional weld to a coincident node of another chain, its page, its corner
/// patch and the editor's move protocol (NotifyStartMove, UpdateNodePos..., NotifyEndMove).
class PavioNode : public engine::Behaviour {
 public:
  PavioNode() = default;

  /// The node object's world position (`pos` is the authoritative one during a move).
  [[nodiscard]] engine::Vector3 Position() const;
  /// The page the node is filed in; none when not filed (or the index is gone).
  [[nodiscard]] std::shared_ptr<XPage> Page() const { return page.lock(); }

  /// The logical neighbours: across a weld both partners stand for one node, so the walk
  /// continues along the partner's chain (backwards for an end-to-end weld).
  [[nodiscard]] static PavioNode* NextNode(const PavioNode* n);
  [[nodiscard]] static PavioNode* PrevNode(const PavioNode* n);
  [[nodiscard]] PavioNode* NextNode() const { return NextNode(this); }
  [[nodiscard]] PavioNode* PrevNode() const { return PrevNode(this); }

  [[nodiscard]] bool HasCurveFlag() const { return bCurveStart || bCurveEnd; }
  /// Both partners of a weld carry curve flags.
  [[nodiscard]] bool IsBoundCurvePair() const;
  /// A curve piece starts (ends) at this inner node, counting the partner's flags.
  [[nodiscard]] bool CurveStartsHere() const;
  [[nodiscard]] bool CurveEndsHere() const;
  /// A curve flag of its own, or a curve section holding it.
  [[nodiscard]] bool IsCurveNode() const;
  /// A road end at a crossing.
  [[nodiscard]] bool HasCrossing() const;
  /// The route component on the node object's grandparent (route > "Nodes" > node).
  [[nodiscard]] PavioRoute* FindOwnerRoute() const;
  /// A corner between two straight pieces.
  [[nodiscard]] bool isLineLine() const;

  /// Places the node (position, rotation, object name) as it is made.
  virtual void InitNode(const engine::Vector3& position, const engine::Quaternion& rotation,
                        const std::string& name);
  /// Files the node in the page index.
  virtual void AddToPages();
  /// Files the node again unless it is kept out of the index.
  void RefreshPage();

  /// The move protocol an editor drives: start, any number of position updates, end.
  /// update_bounds false is a drag step (tangents follow, curve keys rebuilt), true a
  /// placement (each affected section gets a full bounds refresh).
  virtual void NotifyStartMove();
  virtual void UpdateNodePos(const engine::Vector3& new_pos, bool update_bounds);
  virtual void NotifyEndMove();

  /// The sections a move of this node changes, by where it sits (chain end or middle,
  /// curve boundary or corner, welded or not), into a fresh dirty list.
  void CollectDirtySections();
  /// Appends a section not yet in the dirty list (none is ignored).
  void AddDirtySection(PavioSection* section);
  /// While dragged: the tangents and strengths of the node and its neighbours follow it.
  void UpdateMovedTangents();
  /// A welded partner takes over the moved node's distances and tangent rule.
  static void RefreshBoundPartner(PavioNode* partner);
  /// The section of m's route holding m; the partner form steps back for an end-bound node.
  [[nodiscard]] static PavioSection* SectionOf(const PavioNode* m);
  [[nodiscard]] static PavioSection* PartnerSectionOf(const PavioNode* b);
  /// Drops the corner patch where the corner no longer has one (see the cases inside).
  void ClearCornerPatch(bool force);
  /// Turns the handle frame to the node's tangent.
  void UpdatePivotRotation();

  /// The node's child groups of baked pieces: found by name, else made when create is set
  /// (the side groups only on a road with that side; none otherwise).
  engine::Transform* GetMeshGroup(bool create);
  engine::Transform* GetMidBeltGroup(bool create);
  engine::Transform* GetLeftBeltGroup(bool create);
  engine::Transform* GetRightBeltGroup(bool create);
  engine::Transform* GetLeftWalkGroup(bool create);
  engine::Transform* GetRightWalkGroup(bool create);

  engine::Color Color_NodeDefaultColor{0.0f, 1.0f, 1.0f, 0.75f};
  engine::Color Color_NodeHoverColor{1.0f, 1.0f, 0.0f, 0.75f};
  /// World position, authoritative; the object follows it at the end of a move.
  engine::Vector3 pos;
  engine::Vector3 tangent;
  bool drawHeighlight = false;
  /// Sections created with this node as start or end node.
  int ref_count = 0;
  bool destroying = false;
  bool undo_deleting = false;
  bool bMoving = false;
  /// Sections affected by the move under way; none outside a move.
  std::optional<std::vector<engine::Ref<PavioSection>>> dirty_sections;
  /// Handle frame rotation, turned to the tangent.
  engine::Quaternion axisPivot = engine::Quaternion::kIdentity;

  /// Numbering inside the route (from 1; -1 until numbered).
  std::int32_t Id = -1;
  /// Tangent directions and their strengths (m).
  engine::Vector3 inTangent;
  engine::Vector3 outTangent;
  float inn_strenth = 0.0f;
  float out_strenth = 0.0f;
  float next_node_dis = 0.0f;
  bool bSharpCurvy = false;
  bool bCurveStart = false;
  bool bCurveEnd = false;
  bool bKeepHidden = false;
  float height = 0.0f;
  /// Corner angle (degrees) and marking indent at the corner.
  float line_angle = 0.0f;
  float line_indent = 0.0f;
  /// Sampling step of the corner patch (m).
  float definition = 1.5f;
  bool tail_extend = false;
  bool weld_corner = false;
  bool use_auto_indent = true;
  bool start_binding = false;
  bool end_binding = false;
  bool mesh_dirty = true;
  /// Real time (s) the node was made in preview editing.
  float time_stamp = 0.0f;
  engine::Ref<PavioNode> prev_node;
  engine::Ref<PavioNode> next_node;
  bool bIntersection = false;
  bool ignore_paged = false;
  /// Set before a crossing is destroyed by clearing all roads.
  bool manual_deleting = false;
  engine::Ref<PavioRoute> target_route;
  /// The coincident node of another chain this node is bound to; none when unbound.
  engine::Ref<PavioNode> bind_node;
  std::weak_ptr<XPage> page;
  /// The native spline of the corner patch; none until made.
  std::unique_ptr<RoadSpline> patch_spline;
  /// The cached "Meshs" child.
  engine::Ref<engine::Transform> mesh_group;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Transform* SideGroup(const char* name, bool has_side, bool create);
};
