#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "roads/model/LayTarget.h"
#include "roads/model/NodeChangeKind.h"
#include "roads/model/RoadLanePara.h"
#include "roads/model/RoadSpline.h"
#include "roads/model/RouteType.h"
#include "roads/model/SideMaterials.h"
#include "roads/model/TerrainCache.h"

class PavioLine;
class PavioNode;
class PavioRoad;
class PavioSection;
struct NodeData;
struct SectionData;
namespace engine {
class MeshRenderer;
class Terrain;
class Transform;
}  // namespace engine

/// Terrain caches by terrain, in the order the terrains were met.
using TerrainCacheTable = std::vector<std::pair<engine::Ref<engine::Terrain>, TerrainCache>>;

/// The common base of roads and marking lines: a component owning a chain of nodes (under
/// its "Nodes" group) and the sections that cover it (under "Sections"): one per straight
/// piece and one per curve run. Node Ids are 1-based list positions; lookups give none, -1
/// or 0 for what is missing.
class PavioRoute : public engine::Behaviour {
 public:
  PavioRoute() = default;

  /// Caches the "Sections" and "Nodes" groups (roads and lines add their options).
  virtual void InitRoute();
  /// Asks for a rebake; the base does nothing and answers true.
  virtual bool NotifyMeshDirty(bool update_terrain, bool force_all);
  /// Lets go of the shared tinted materials: with all, the renderers under this route first;
  /// then every cache entry nobody uses leaves the cache.
  virtual void ReleaseSharedMaterials(bool all);
  /// The baker's renderers about to go; the base keeps nothing of them.
  virtual void ForgetRenderers(const std::vector<engine::MeshRenderer*>& renderers);
  /// Copies the sampling step, fold state, grade and widths to target (none: nothing).
  virtual void CopyWidthsTo(PavioRoute* target);
  /// Runs when the route starts: a route made in the editor (not loading) becomes active.
  virtual void Activate();
  /// Runs when the route object is destroyed.
  virtual void OnRouteDestroy();
  /// Drops the baked objects under the sections and nodes (with dirty_all, marks them for a
  /// rebuild).
  virtual void DestroyResults(bool dirty_all);
  /// Fills the cache of one terrain under the route; the base leaves it as made.
  virtual void FitTerrain(engine::Terrain& terrain, TerrainCacheTable& table, TerrainCache& cache);
  /// Re-reads nodes and sections from the route's groups (links from source, when given);
  /// true when a section lacks a node.
  virtual bool RelinkAfterLoad(PavioRoute* source);

  engine::Transform& GetSectionsGroup();
  engine::Transform& GetNodesGroup();

  // ---- nodes ----
  /// Appends the node unless the list holds it; unless silent, tells the editor when the
  /// node is its last active one.
  void AddNode(PavioNode& node, bool silent);
  [[nodiscard]] int GetNodesCount() const { return static_cast<int>(nodes.size()); }
  [[nodiscard]] PavioNode* GetNodeByIndex(int index) const;
  [[nodiscard]] int GetNodeIndex(const PavioNode* node) const;
  [[nodiscard]] PavioNode* GetFirstNode() const { return GetNodeByIndex(0); }
  [[nodiscard]] bool ContainsNode(const PavioNode* node) const { return GetNodeIndex(node) >= 0; }
  /// The nodes in chain order (live ones).
  [[nodiscard]] std::vector<PavioNode*> GetCachedNodes() const;
  /// Steps from one node index to another along a closed chain (truncating remainder, so a
  /// far negative difference gives a result that is not positive); 0 without nodes.
  [[nodiscard]] int NodeStepsBetween(int from, int to) const;

  // ---- sections ----
  /// A new section "Section<k>" from start to end under the "Sections" group, counted on
  /// both nodes; filed in the page index unless ignore_page.
  PavioSection& CreateSection(PavioNode& start, PavioNode& end, bool ignore_page, bool silent);
  /// Re-reads the section components into the cache; tells the editor when the count changed.
  int RefreshSections(bool silent);
  [[nodiscard]] const std::vector<engine::Ref<PavioSection>>& GetCachedSections() const {
    return cached_sections;
  }
  [[nodiscard]] int GetSectionCount() const { return static_cast<int>(cached_sections.size()); }
  [[nodiscard]] PavioSection* GetFirstSection() const { return GetSection(0); }
  [[nodiscard]] PavioSection* GetLastSection() const { return GetSection(GetSectionCount() - 1); }
  [[nodiscard]] PavioSection* GetSection(int index) const;
  [[nodiscard]] int GetSectionIndex(const PavioSection* section) const;
  /// The section delta places after the given one (a section not held counts as index -1).
  [[nodiscard]] PavioSection* GetSectionOffset(const PavioSection* section, int delta) const;
  /// The section that holds the node: in the node's own route, else through its weld.
  [[nodiscard]] PavioSection* GetSectionByNode(const PavioNode* node) const;
  /// The section components under this route's object (active objects).
  [[nodiscard]] std::vector<PavioSection*> GetSections() const;
  /// Destroys the section objects at once.
  void DestroySections();
  void RefreshSectionBounds(PavioSection& section);
  void RefreshAllSectionBounds(bool respect_pages);

  // ---- bounds, length, other ----
  /// Grows the ground-plane bounds to take in r (an empty bounds becomes r).
  void GrowBounds(const engine::Rect& r, float height);
  void UpdateRouteLength();
  /// Enters the nodes and sections into the page index again.
  void RefreshPages();
  /// Moves the whole route by offset (translate), or places its objects at the nodes'
  /// stored positions again and rebuilds (not translate).
  void MoveRoute(const engine::Vector3& offset, bool translate);
  /// The terrains under the route's bounds: caches filled (FitTerrain) and their ids in TIDList.
  void CollectTerrains(bool clear_ids);
  /// Every node and section marked for a mesh rebuild.
  void DirtyMeshResults();
  /// Curve sections refresh after a change of the sampling step.
  void NotifyDeftionDirty();
  /// The lines of the road system built from road, into built_lines; false when none.
  bool CollectLinesOfRoad(PavioRoad* road);
  /// Bisection from a (nearer centre) to b for the point at distance from centre; false (out
  /// untouched) when none is found.
  static bool FindPointAtDistance(const engine::Vector3& centre, engine::Vector3 a, engine::Vector3 b,
                                  float distance, engine::Vector3& point);
  [[nodiscard]] PavioRoad* AsRoad();
  [[nodiscard]] engine::Vector3 GetAuxPoint() const { return aux_point; }
  void SetAuxPoint(const engine::Vector3& v) { aux_point = v; }

  // ---- editing the chain ----
  /// Takes a node just made by node creation into the chain at index (at the head, or into
  /// section); node may be replaced by the node that ends up at the insertion point.
  void InsertNode(PavioSection* section, PavioNode*& node, int index, bool at_head);
  /// Takes the node out of the list and renumbers the Ids (names, sections, links stay).
  void RemoveNode(PavioNode& node, bool keep_pages);
  /// With rename, names "Node<i>" and Ids i + 1; then the sections are assigned again.
  void RenumberNodes(NodeChangeKind kind, bool rename);
  /// Assigns start and end nodes to the section objects along the chain.
  void RebuildSectionNodes(const std::vector<PavioSection*>& sections, NodeChangeKind kind);
  /// The piece after node between straight and curve.
  void ToggleSegmentCurve(PavioNode& node);
  /// The curve flag of a welded end node.
  void ToggleEndCurve(PavioNode& node);
  /// The start node of the chain segment a ground point lies beside; none when none is near.
  [[nodiscard]] PavioNode* PickSegmentNode(const PavioSection* section, const engine::Vector3& point,
                                           float max_distance) const;
  /// Direction and distance from a node toward the crossing of other; true with a crossing.
  static bool CrossingApproach(const PavioNode& from, const PavioNode& other, float& distance,
                               engine::Vector3& direction, bool& found);

  // ---- tangent upkeep ----
  void OnNodeChanged(PavioNode* node, NodeChangeKind kind);
  /// The piece after node changed between straight and curve.
  void SegCurvyDirty(PavioNode& node);
  /// The node's own curve state changed.
  void NodeCurvyDirty(PavioNode& node);
  /// Turns the node's handle frame along its tangent.
  static void ApplyNodeAxis(PavioNode& node);
  /// Distances and tangents along the whole route again.
  void ResetNodesTension();

  /// False when a node is bound to another route's node or belongs to a crossing.
  [[nodiscard]] bool CanDelete() const;
  /// The editor's name for the route's kind.
  [[nodiscard]] std::string GetNamePrefix() const;

  float MaxRoadGrade = 0.0f;
  float SimpleRoadWidth = 0.0f;
  float TotalRoadWidth = 0.0f;
  /// Sampling step of the route's curves (m).
  float RouteDefinition = 0.0f;
  RouteType route_type = RouteType::Road;
  bool opt_DrawGizmo = true;
  bool OverideSubMat = false;
  bool opt_EverBuild = false;
  bool ignore_section_update = false;
  /// Set while the route is loaded or re-paged; a route starting with it set does not become
  /// the editor's active route. Cleared when the route starts.
  bool isLoading = false;
  bool NeedsRebuild = false;
  bool destroying = false;
  std::vector<engine::Ref<PavioNode>> nodes;
  std::vector<engine::Ref<PavioSection>> cached_sections;
  std::vector<LayTarget> lay_targets;
  std::unique_ptr<RoadSpline> forward_spline;
  std::unique_ptr<RoadSpline> insert_spline;
  /// Ground-plane bounds of the sections (x world X, y world Z).
  engine::Rect route_bounds;
  engine::Vector3 pivot_pos;
  SideMaterials side_materials;
  /// The cross-section, left to right (absent until the route builds or loads one).
  std::optional<std::vector<RoadLanePara>> side_para_list;
  /// Working value of the side rebuild: afterwards the last side appended, at the total width.
  RoadLanePara lane_para;
  float route_length = 0.0f;
  bool ArrayFoldbtn = false;
  /// Road-terrain ids of the terrains under the route (CollectTerrains).
  std::vector<int> TIDList;
  /// Marking lines built from this road (CollectLinesOfRoad).
  std::vector<engine::Ref<PavioLine>> built_lines;
  engine::Vector3 aux_point;

 protected:
  // The readers' shared passes over stored nodes and sections (node ids 1-based; a bad
  // one reads as none, with a log line).
  /// Nodes "Node<i>" under the "Nodes" group, each taking its record, then the links inside the route.
  void LoadStoredNodes(const std::vector<NodeData>& records);
  /// Welds to the node bind_node_id of the route at bind_route_id (route_at gives it, or none).
  void BindStoredNodes(const std::vector<NodeData>& records, const std::function<PavioRoute*(int)>& route_at);
  /// Sections between the loaded nodes, in record order; one without both nodes is skipped.
  void LoadStoredSections(const std::vector<SectionData>& records);

  void Start() override;
  void OnDestroy() override;

 private:
  // The two ways a long curve is cut into a weld when a node goes in at the head; each gives
  // the node that ends up at the insertion point.
  PavioNode* SplitHeadCurve(PavioNode& node, int index);
  PavioNode* SplitCurveAtStart(PavioNode& node, int index, PavioSection& curve);

  engine::Ref<engine::Transform> sections_group;
  engine::Ref<engine::Transform> nodes_group;
};
