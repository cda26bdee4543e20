#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "roads/model/LayTarget.h"
#include "roads/model/RoadSpline.h"
#include "roads/model/RouteType.h"
#include "roads/model/SideMaterials.h"

class PavioNode;
class PavioSection;
struct NodeData;
struct SectionData;
namespace engine {
class Transform;
}  // namespace engine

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
  /// Set while the start-up load creates the route; cleared by its first update.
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
  float route_length = 0.0f;

 protected:
  // The readers' shared passes over stored nodes and sections (node ids 1-based; a bad
  // one reads as none, with a log line).
  /// Nodes "Node<i>" under the "Nodes" group, each taking its record, then the links inside the route.
  void LoadStoredNodes(const std::vector<NodeData>& records);
  /// Welds to the node bind_node_id of the route at bind_route_id (route_at gives it, or none).
  void BindStoredNodes(const std::vector<NodeData>& records, const std::function<PavioRoute*(int)>& route_at);
  /// Sections between the loaded nodes, in record order; one without both nodes is skipped.
  void LoadStoredSections(const std::vector<SectionData>& records);

  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Transform> sections_group;
  engine::Ref<engine::Transform> nodes_group;
};
