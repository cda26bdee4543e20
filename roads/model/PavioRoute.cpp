/*
 * Keeps a route's node list and section cache in step with the scene objects under its "Nodes" and
 * "Sections" groups, and passes changes on to the editor events and the page index. Loading has a
 * fixed order: nodes are made first, because both the welds and the sections look their nodes up
 * by list position, and a weld needs the nodes of the other route as well. The section cache is a
 * copy of what a scan of the child components finds, so it has to be read again after sections
 * come or go. The bounds are shared state: zero width and height mean empty, section updates fill
 * them, and the terrain search reads them.
 */
#include "roads/model/PavioRoute.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Terrain.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/PavioUtility.h"
#include "roads/model/TerrainRegistry.h"
#include "roads/model/UpdateReason.h"
#include "roads/model/XPageManager.h"
#include "roads/records/NodeData.h"
#include "roads/records/RoadRecordDefaults.h"
#include "roads/records/SectionData.h"

namespace {

// Welds between routes are outside input; a ring of them ends the search.
constexpr int kMaxRouteHops = 64;

// Looks in the cache first, then for a child of that name, and creates the group as a last resort.
// A group that already exists in the scene is therefore taken over instead of doubled.
engine::Transform& Group(engine::Transform& owner, engine::Ref<engine::Transform>& cache, const char* name) {
  if (engine::Transform* held = cache.Get()) return *held;
  engine::Transform* group = owner.Find(name);
  if (group == nullptr) {
    group = &engine::SceneObject::Create(name, owner).GetTransform();
    // A zero local position puts the new group on its owner's origin.
    group->SetLocalPosition(engine::Vector3::kZero);
  }
  cache = engine::Ref<engine::Transform>(group);
  return *group;
}

// Tests by node Id with the end left out, so a node shared by two sections belongs to the one it
// starts: a section from 2 to 5 holds 2, 3 and 4. When the start Id is not below the end Id the
// section runs over the end of the list, and here the end counts too: from 5 to 1 with 6 nodes it
// holds 5, 6 and 1.
bool Holds(const PavioSection& section, int n, int count) {
  const PavioNode* start = section.start_node.Get();
  const PavioNode* end = section.end_node.Get();
  if (start == nullptr || end == nullptr) return false;
  const int s = start->Id;
  const int e = end->Id;
  if (s < e) return s <= n && n < e;
  return (n >= s && n <= count) || n <= e;
}

}  // namespace

// The getters are called for their side effect: they find or create both groups and store them.
void PavioRoute::InitRoute() {
  (void)GetSectionsGroup();
  (void)GetNodesGroup();
}

bool PavioRoute::NotifyMeshDirty(bool /*update_terrain*/, bool /*force_all*/) {
  return true;
}

void PavioRoute::ReleaseSharedMaterials(bool all) {
  SideMaterials::ReleaseShared(all ? &GetTransform() : nullptr);
}

engine::Transform& PavioRoute::GetSectionsGroup() {
  return Group(GetTransform(), sections_group, "Sections");
}

engine::Transform& PavioRoute::GetNodesGroup() {
  return Group(GetTransform(), nodes_group, "Nodes");
}

// The event does not depend on whether the node was new, so adding a held node again still raises
// it when that node is the active one.
void PavioRoute::AddNode(PavioNode& node, bool silent) {
  if (!ContainsNode(&node)) nodes.emplace_back(&node);
  if (!silent && EditorState::last_active_node == &node) PavioCommand::NodeChangeEvent.Raise();
}

// The index is 0-based while Ids start at 1, so the node with Id 3 is found at index 2. An entry
// whose node is gone gives null just like an index out of range.
PavioNode* PavioRoute::GetNodeByIndex(int index) const {
  if (index < 0 || index >= GetNodesCount()) return nullptr;
  return nodes[static_cast<std::size_t>(index)].Get();
}

int PavioRoute::GetNodeIndex(const PavioNode* node) const {
  // Entries whose node is gone also read as null, so without this test a null argument would match
  // one of them.
  if (node == nullptr) return -1;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].Get() == node) return static_cast<int>(i);
  }
  return -1;
}

// Dead entries are left out, so a position in this result can differ from the node's index in the
// list.
std::vector<PavioNode*> PavioRoute::GetCachedNodes() const {
  std::vector<PavioNode*> live;
  live.reserve(nodes.size());
  for (const auto& node : nodes) {
    if (PavioNode* n = node.Get()) live.push_back(n);
  }
  return live;
}

int PavioRoute::NodeStepsBetween(int from, int to) const {
  const int count = GetNodesCount();
  if (count == 0) return 0;
  // Adding count keeps a step backwards positive: from 4 to 1 with 6 nodes gives (1 + 6 - 4) % 6 =
  // 3.
  return (to + count - from) % count;
}

PavioSection& PavioRoute::CreateSection(PavioNode& start, PavioNode& end, bool ignore_page, bool silent) {
  // Counted before the new object joins the group, inactive sections included, so the first
  // section is "Section0".
  const auto k = static_cast<int>(Owner().GetComponentsInChildren<PavioSection>(true).size());
  engine::SceneObject& object = engine::SceneObject::Create("Section" + std::to_string(k));
  PavioSection& section = object.AddComponent<PavioSection>();
  // The start node's route wins, then the end node's, then this one. The object itself goes under
  // this route's group in each case.
  PavioRoute* owner = start.target_route ? start.target_route.Get() : end.target_route.Get();
  section.route = engine::Ref<PavioRoute>(owner != nullptr ? owner : this);
  section.start_node = &start;
  section.end_node = &end;
  ++start.ref_count;
  ++end.ref_count;
  object.GetTransform().SetParent(&GetSectionsGroup(), true);
  // The scan looks at child components, so it must come after SetParent or the new section would
  // be missing from the cache.
  RefreshSections(silent);
  if (ignore_page) {
    // On this path the section gets neither a bounds update nor a page entry; callers that want
    // them later clear the flag and leave it to a following pass.
    section.ignore_page = true;
  } else {
    section.NotifyBoundsDirty(UpdateReason::NodeNew, false);
    section.ignore_page = false;
    if (PavioSystem::page_manager) PavioSystem::page_manager->AddObject(&section);
  }
  return section;
}

// The cache takes the order in which the scan gives the components, and the first, last and offset
// lookups go by that order. The event compares counts alone, so swapping one section for another
// raises nothing.
int PavioRoute::RefreshSections(bool silent) {
  const std::size_t before = cached_sections.size();
  cached_sections.clear();
  for (PavioSection* section : Owner().GetComponentsInChildren<PavioSection>(true)) {
    cached_sections.emplace_back(section);
  }
  if (!silent && before != cached_sections.size()) PavioCommand::SectionsDirtyEvent.Raise(true);
  return GetSectionCount();
}

PavioSection* PavioRoute::GetSection(int index) const {
  if (index < 0 || index >= GetSectionCount()) return nullptr;
  return cached_sections[static_cast<std::size_t>(index)].Get();
}

int PavioRoute::GetSectionIndex(const PavioSection* section) const {
  if (section == nullptr) return -1;
  for (std::size_t i = 0; i < cached_sections.size(); ++i) {
    if (cached_sections[i].Get() == section) return static_cast<int>(i);
  }
  return -1;
}

PavioSection* PavioRoute::GetSectionOffset(const PavioSection* section, int delta) const {
  // A section that is not held has index -1, so a delta of 1 gives the first section and a delta
  // of 0 gives none.
  return GetSection(GetSectionIndex(section) + delta);
}

// Works in hops: first to the node's own route, then through its sections by Id, and if none holds
// the node, across its weld to the partner. The last node of an open chain without a weld gives
// null, since an ordinary section does not hold its end node.
PavioSection* PavioRoute::GetSectionByNode(const PavioNode* node) const {
  const PavioRoute* route = this;
  for (int hop = 0; hop < kMaxRouteHops && node != nullptr && route != nullptr; ++hop) {
    // A node without a route of its own is searched for in the route at hand. Changing route uses
    // up one hop of the limit.
    if (const PavioRoute* own = node->target_route.Get(); own != nullptr && own != route) {
      route = own;
      continue;
    }
    if (route->nodes.empty()) return nullptr;
    for (const auto& held : route->cached_sections) {
      const PavioSection* section = held.Get();
      if (section != nullptr && Holds(*section, node->Id, route->GetNodesCount()))
        return const_cast<PavioSection*>(section);
    }
    const PavioNode* bound = node->bind_node.Get();
    if (bound == nullptr) return nullptr;
    // A partner that ends its chain is in no ordinary section, because Holds leaves the end out.
    // The search then goes on from the node that PrevNode gives.
    node = bound->end_binding ? PavioNode::PrevNode(node) : bound;
    route = node != nullptr ? node->target_route.Get() : nullptr;
  }
  return nullptr;
}

// Scans the scene and skips inactive sections, unlike the cache, which takes them in. The length
// and the removal of baked results go by this list.
std::vector<PavioSection*> PavioRoute::GetSections() const {
  return Owner().GetComponentsInChildren<PavioSection>(false);
}

// The cache is not emptied here; the next RefreshSections does that.
void PavioRoute::DestroySections() {
  // Only the components go: the section objects keep the baked meshes under them.
  for (const auto& held : cached_sections) {
    if (PavioSection* section = held.Get()) engine::Object::Destroy(section);
  }
}

void PavioRoute::RefreshSectionBounds(PavioSection& section) {
  section.NotifyBoundsDirty(UpdateReason::NodeNew, false);
}

// Sections kept out of the page index get false as the second argument even when pages are to be
// respected.
void PavioRoute::RefreshAllSectionBounds(bool respect_pages) {
  for (const auto& held : cached_sections) {
    if (PavioSection* section = held.Get())
      section->NotifyBoundsDirty(UpdateReason::NodeNew, respect_pages && !section->ignore_page);
  }
}

void PavioRoute::GrowBounds(const engine::Rect& r, float height) {
  // Bounds flat in one axis (a section along world X or Z) are bounds all the same; only
  // bounds without extent in both axes count as empty.
  if (route_bounds.width <= 0.0f && route_bounds.height <= 0.0f) {
    // The first rectangle replaces the empty bounds instead of being merged, otherwise the old
    // corner position would stay part of the result.
    route_bounds = r;
  } else {
    // The union of both rectangles: x 0 to 10 with y 0 to 0, grown by x 5 to 20 and y 3 to 8,
    // becomes x 0 to 20 and y 0 to 8.
    route_bounds = engine::Rect::MinMaxRect(
        std::min(route_bounds.XMin(), r.XMin()), std::min(route_bounds.YMin(), r.YMin()),
        std::max(route_bounds.XMax(), r.XMax()), std::max(route_bounds.YMax(), r.YMax()));
  }
  const engine::Vector2 centre = route_bounds.Center();
  // The rectangle's y is world Z, hence centre.y in the third place. The height is that of the
  // latest call, not an average.
  pivot_pos = engine::Vector3(centre.x, height, centre.y);
}

// Sums the lengths the sections hold at this moment, so they must be up to date first. Inactive
// sections add nothing.
void PavioRoute::UpdateRouteLength() {
  route_length = 0.0f;
  for (const PavioSection* section : GetSections()) route_length += section->length;
}

void PavioRoute::RefreshPages() {
  const auto& index = PavioSystem::page_manager;
  if (!index) return;
  // While this is set, a route that starts does not make itself the editor's active route. It ends
  // up false whatever it was before the call.
  isLoading = true;
  // Removing comes before adding, so that the objects are not entered twice.
  index->RemoveRouteObjects(*this, PageObjectType::TYPE_FOR_ALL);
  index->AddRouteObjects(*this, PageObjectType::TYPE_FOR_ALL);
  isLoading = false;
}

bool PavioRoute::CanDelete() const {
  for (const PavioNode* node : GetCachedNodes()) {
    if (node->bIntersection) return false;
    // A weld inside the same route does not block deletion, since both of its nodes go together.
    if (const PavioNode* bound = node->bind_node.Get(); bound != nullptr && bound->target_route != this)
      return false;
    if (const auto* route_node = dynamic_cast<const PavioNodeN*>(node);
        route_node && route_node->cross_node) {
      return false;
    }
  }
  return true;
}

std::string PavioRoute::GetNamePrefix() const {
  switch (route_type) {
    case RouteType::Line:
      return "标线";
    case RouteType::Layout:
      return "阵列";
    case RouteType::Field:
      return "场地";
    default:
      // A road less than 1 wide in total is named as a kerb, so 0.3 gives "路牙" and exactly 1.0
      // gives "道路".
      return TotalRoadWidth < 1.0f ? "路牙" : "道路";
  }
}

// Runs in two passes, because a record can link to a node further down the list that does not
// exist during the first pass. Empty input leaves the present list untouched.
void PavioRoute::LoadStoredNodes(const std::vector<NodeData>& records) {
  if (records.empty()) return;
  nodes.clear();
  nodes.reserve(records.size());
  engine::Transform& group = GetNodesGroup();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const NodeData& record = records[i];
    engine::SceneObject& object = engine::SceneObject::Create("Node" + std::to_string(i), group);
    PavioNodeN& node = object.AddComponent<PavioNodeN>();
    node.target_route = engine::Ref<PavioRoute>(this);
    node.InitNode(record.pos, engine::Quaternion::kIdentity, object.Name());
    // The record is read after InitNode, so its values win over the starting ones, and before the
    // paging flag is tested below.
    node.Deserialize(record);
    if (!node.ignore_paged) node.AddToPages();
    // Each new node is appended, which keeps node i at the position of record i; the second pass
    // and BindStoredNodes rely on that.
    AddNode(node, true);
  }
  const std::size_t count = nodes.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    PavioNode* node = nodes[i].Get();
    if (node == nullptr) continue;
    // Stored ids count from 1, so id 3 means list index 2. An id that fits no node leaves the link
    // null.
    node->prev_node =
        GetNodeByIndex(RoadRecordDefaults::NodeIndex(records[i].prev_node_id, count, "prev_node_id"));
    node->next_node =
        GetNodeByIndex(RoadRecordDefaults::NodeIndex(records[i].next_node_id, count, "next_node_id"));
  }
}

// Call it once the nodes of the other routes are loaded too, since the partner is looked up in
// their lists. Just this side of a weld is set here; the partner gets its own side from its own
// record.
void PavioRoute::BindStoredNodes(const std::vector<NodeData>& records,
                                 const std::function<PavioRoute*(int)>& route_at) {
  const std::size_t n = std::min(nodes.size(), records.size());
  for (std::size_t i = 0; i < n; ++i) {
    const NodeData& record = records[i];
    PavioNode* node = nodes[i].Get();
    if (node == nullptr) continue;
    // An id below 1 means no weld, so both flags are cleared.
    if (record.bind_node_id < 1) {
      node->start_binding = false;
      node->end_binding = false;
      continue;
    }
    // With a node id but no route id the node is left as it is, flags included.
    if (record.bind_route_id < 0) continue;
    PavioNode* bound = nullptr;
    if (const PavioRoute* other = route_at(record.bind_route_id)) {
      const auto count = static_cast<std::size_t>(other->GetNodesCount());
      bound =
          other->GetNodeByIndex(RoadRecordDefaults::NodeIndex(record.bind_node_id, count, "bind_node_id"));
    }
    // A weld to nothing (or to the node itself) leaves the node unbound, flags included.
    if (bound == node) bound = nullptr;
    node->bind_node = bound;
    if (bound == nullptr) {
      node->start_binding = false;
      node->end_binding = false;
    }
  }
}

// Needs LoadStoredNodes to have run, as both ends are found by position in the node list. Each
// section made re-reads the cache, so the work grows with the square of the number of records.
void PavioRoute::LoadStoredSections(const std::vector<SectionData>& records) {
  const auto count = static_cast<std::size_t>(GetNodesCount());
  for (const SectionData& record : records) {
    PavioNode* start =
        GetNodeByIndex(RoadRecordDefaults::NodeIndex(record.startNodeID, count, "startNodeID"));
    PavioNode* end = GetNodeByIndex(RoadRecordDefaults::NodeIndex(record.endNodeID, count, "endNodeID"));
    if (start == nullptr || end == nullptr) {
      engine::Log::Warning(Owner().Name() + ": a stored section without both of its nodes is skipped");
      continue;
    }
    // Sections inside a crossing are created without page entry as well, even if their record does
    // not ask for it.
    PavioSection& section = CreateSection(*start, *end, record.ignore_page || record.inter_seg, true);
    // This replaces the owner that CreateSection picked from the nodes.
    section.SetRoute(this);
    section.Deserialize(record);
  }
}

void PavioRoute::Start() {
  Activate();
}

void PavioRoute::Activate() {
  if (!isLoading) {
    EditorState::last_active_route = this;
    PavioCommand::RouteChangeEvent.Raise(true);
  }
  // The flag is used up here: it holds back one activation, and a later call makes the route
  // active.
  isLoading = false;
}

void PavioRoute::OnDestroy() {
  OnRouteDestroy();
}

void PavioRoute::OnRouteDestroy() {
  // Set before anything is released, so that code called from here on can tell the route is going.
  destroying = true;
  // The preview curves are native: they go with the route whatever the road system does.
  if (forward_spline) forward_spline->Release();
  if (insert_spline) insert_spline->Release();
  // When the road system itself is going down or is absent, shared materials, laid objects and
  // editor state are left alone.
  if (PavioSystem::destroying || PavioSystem::Instance() == nullptr) return;
  ReleaseSharedMaterials(true);
  for (auto it = lay_targets.rbegin(); it != lay_targets.rend(); ++it) {
    if (engine::SceneObject* parent = it->scene_parent.Get()) engine::Object::DestroyImmediate(parent);
  }
  lay_targets.clear();
  // The editor must not keep pointing at a route that is gone, and its active node is dropped
  // along with it.
  if (EditorState::last_active_route == this) {
    EditorState::last_active_route = nullptr;
    EditorState::last_active_node = nullptr;
    EditorState::bPreviewEditing = false;
  }
  PavioSystem::Instance()->NotifyRoadsDirty(false);
}

void PavioRoute::ForgetRenderers(const std::vector<engine::MeshRenderer*>& /*renderers*/) {}

void PavioRoute::CopyWidthsTo(PavioRoute* target) {
  if (target == nullptr) return;
  target->RouteDefinition = RouteDefinition;
  target->ArrayFoldbtn = ArrayFoldbtn;
  target->MaxRoadGrade = MaxRoadGrade;
  target->SimpleRoadWidth = SimpleRoadWidth;
  target->TotalRoadWidth = TotalRoadWidth;
}

void PavioRoute::FitTerrain(engine::Terrain& /*terrain*/, TerrainCacheTable& /*table*/,
                            TerrainCache& /*cache*/) {}

void PavioRoute::DestroyResults(bool dirty_all) {
  // GrowBounds takes zero width and height as empty, so the next rebuild starts from fresh bounds.
  // The section loop below covers active sections, and inactive ones keep their baked children.
  route_bounds.width = 0.0f;
  route_bounds.height = 0.0f;
  for (PavioSection* section : GetSections()) {
    if (dirty_all) section->SetMeshDirty(true);
    PavioUtility::DestroyChildren(&section->GetTransform());
  }
  for (PavioNode* node : GetCachedNodes()) {
    if (dirty_all) node->mesh_dirty = true;
    PavioUtility::DestroyChildren(&node->GetTransform());
  }
  if (!EditorState::disable_build) ReleaseSharedMaterials(true);
}

// Uses Find instead of the group getters, so a missing group is not created. Without a "Nodes"
// group the call ends early and returns false.
bool PavioRoute::RelinkAfterLoad(PavioRoute* source) {
  engine::Transform* sections = GetTransform().Find("Sections");
  engine::Transform* node_group = GetTransform().Find("Nodes");
  sections_group = sections;
  nodes_group = node_group;
  if (node_group == nullptr) return false;
  // A list already held is kept: the objects under "Nodes" are what it was read from, and
  // emptying it would orphan the sections that point at its nodes.
  if (node_group->ChildCount() == 0) {
    nodes.clear();
    return false;
  }
  if (nodes.empty()) {
    for (PavioNode* node : node_group->Owner().GetComponentsInChildren<PavioNode>(true))
      nodes.emplace_back(node);
  }
  const std::size_t count = nodes.size();
  for (std::size_t i = 0; i < count; ++i) {
    PavioNode* node = nodes[i].Get();
    if (node == nullptr) continue;
    if (source != nullptr) {
      if (const PavioNode* original = source->GetNodeByIndex(static_cast<int>(i)))
        node->line_indent = original->line_indent;
      // With a source the links are rebuilt from list order, cut at welds. For four nodes with the
      // second welded to the third this gives 1-2 and 3-4. The last node has no successor in the
      // list, so its next link stays as it was.
      if (i + 1 < count) {
        if (node->bind_node && node->end_binding) {
          node->next_node = nullptr;
        } else {
          if (node->bind_node && node->start_binding) node->prev_node = nullptr;
          PavioNode* next = nodes[i + 1].Get();
          node->next_node = next;
          // Setting the neighbour's back link here is enough, because a node that starts at a weld
          // has its prev link cleared in its own turn.
          if (next != nullptr) next->prev_node = node;
        }
      }
    }
    if (!node->ignore_paged) node->AddToPages();
  }
  bool broken = false;
  cached_sections.clear();
  if (sections != nullptr) {
    for (PavioSection* section : sections->Owner().GetComponentsInChildren<PavioSection>(true))
      cached_sections.emplace_back(section);
  }
  for (const auto& held : cached_sections) {
    PavioSection* section = held.Get();
    if (section == nullptr) continue;
    // A broken section is logged and kept out of the page index, but the others are still
    // processed.
    if (!section->start_node || !section->end_node) {
      engine::Log::Error(Owner().Name() + "加载出错，请检查修复!");
      broken = true;
      continue;
    }
    section->NotifyBoundsDirty(UpdateReason::Reload, false);
    if (!section->ignore_page && PavioSystem::page_manager) PavioSystem::page_manager->AddObject(section);
  }
  return broken;
}

// A drag has two phases. Moving by (5, 0, 0) with translate shifts the root and each stored
// position by 5; the closing call without translate sets the root back to zero and puts the node
// objects at their stored positions.
void PavioRoute::MoveRoute(const engine::Vector3& offset, bool translate) {
  if (translate) {
    GetTransform().SetPosition(GetTransform().Position() + offset);
    for (PavioNode* node : GetCachedNodes()) node->pos = node->pos + offset;
  } else {
    route_bounds.width = 0.0f;
    route_bounds.height = 0.0f;
    // The root is reset before the nodes are placed, since resetting it afterwards would carry the
    // node objects away from their positions.
    GetTransform().SetLocalPosition(engine::Vector3::kZero);
    GetTransform().SetLocalEulerAngles(engine::Vector3::kZero);
    for (PavioNode* node : GetCachedNodes()) node->GetTransform().SetPosition(node->pos);
    for (const auto& held : cached_sections) {
      if (PavioSection* section = held.Get()) section->NotifyBoundsDirty(UpdateReason::NodeMove, true);
    }
    DirtyMeshResults();
    NotifyMeshDirty(false, false);
  }
  if (route_type == RouteType::Road) {
    for (const auto& line : built_lines) {
      // Lines built from a road move with it. Comparing with this keeps a route from calling
      // itself.
      if (PavioLine* l = line.Get(); l != nullptr && l != this) l->MoveRoute(offset, translate);
    }
  }
}

void PavioRoute::DirtyMeshResults() {
  for (PavioNode* node : GetCachedNodes()) node->mesh_dirty = true;
  for (const auto& held : cached_sections) {
    if (PavioSection* section = held.Get()) section->SetMeshDirty(true);
  }
}

void PavioRoute::NotifyDeftionDirty() {
  // An empty cache is filled first, so that a call before any scan still reaches the curves.
  if (cached_sections.empty()) RefreshSections(false);
  for (const auto& held : cached_sections) {
    if (PavioSection* section = held.Get(); section != nullptr && section->isCurve())
      section->NotifyBoundsDirty(UpdateReason::Other, false);
  }
}

// Goes by route_bounds, so the sections must have filled them before. The local table lets
// FitTerrain see the terrains met earlier in this call and is gone afterwards; what lasts is the
// registry entry and the id list.
void PavioRoute::CollectTerrains(bool clear_ids) {
  TerrainCacheTable local;
  if (clear_ids) TIDList.clear();
  engine::World* world = engine::World::CurrentOrNull();
  if (world == nullptr) return;
  for (engine::Terrain* terrain : world->FindObjectsOfType<engine::Terrain>(false)) {
    const auto& data = terrain->GetTerrainData();
    if (!terrain->Owner().ActiveInHierarchy() || !data) continue;
    const engine::Rect rect = TerrainRegistry::GetTerrainRect(*terrain);
    if (!rect.Overlaps(route_bounds)) continue;
    const bool known = std::any_of(local.begin(), local.end(),
                                   [terrain](const auto& entry) { return entry.first.Get() == terrain; });
    if (known) continue;
    TerrainCache cache;
    const int resolution = data->HeightmapResolution();
    cache.terrain_rect = rect;
    cache.heightmap_width = resolution;
    cache.heightmap_height = resolution;
    const engine::HeightGrid grid = data->GetHeights(0, 0, resolution, resolution);
    // Starts as a square of zeros, which stays that way when the height grid is not consistent.
    cache.heights.assign(static_cast<std::size_t>(resolution),
                         std::vector<float>(static_cast<std::size_t>(resolution)));
    for (int r = 0; r < resolution && grid.IsConsistent(); ++r) {
      for (int c = 0; c < resolution; ++c)
        cache.heights[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = grid.At(r, c);
    }
    const float size_x = data->Size().x;
    // The two scales are inverse to each other: 500 samples over a size of 1000 give 0.5 samples
    // per unit and 2 units per sample. A zero divisor gives 0.
    cache.samples_per_unit = size_x > 0.0f ? static_cast<float>(resolution) / size_x : 0.0f;
    cache.units_per_sample = resolution > 0 ? size_x / static_cast<float>(resolution) : 0.0f;
    // Runs before the cache is stored and its id is listed, so whatever an override fills in is
    // part of both.
    FitTerrain(*terrain, local, cache);
    // An entry that the registry already holds is kept and not overwritten.
    if (TerrainRegistry::FindCache(*terrain) == nullptr) TerrainRegistry::CacheFor(*terrain) = cache;
    TIDList.push_back(cache.terrain_id);
    // The cache is moved from here, so it must come after the last use.
    local.emplace_back(engine::Ref<engine::Terrain>(terrain), std::move(cache));
  }
}

// Matches are added behind what built_lines already holds, in the reverse of the road system's
// order.
bool PavioRoute::CollectLinesOfRoad(PavioRoad* road) {
  PavioSystem* root = PavioSystem::Instance();
  if (road == nullptr || root == nullptr || root->cached_lines.empty()) return false;
  bool any = false;
  for (auto it = root->cached_lines.rbegin(); it != root->cached_lines.rend(); ++it) {
    PavioLine* line = it->Get();
    if (line != nullptr && line->SourceRoad.Get() == road) {
      built_lines.emplace_back(line);
      any = true;
    }
  }
  return any;
}

bool PavioRoute::FindPointAtDistance(const engine::Vector3& centre, engine::Vector3 a, engine::Vector3 b,
                                     float distance, engine::Vector3& point) {
  // The bisection halves the segment each step; past float resolution it cannot get closer.
  for (int step = 0; step < 64 && std::isfinite(distance); ++step) {
    const engine::Vector3 m = (a + b) * 0.5f;
    const float d = engine::Vector3::Distance(centre, m);
    if (std::fabs(d - distance) < 0.01f) {
      point = m;
      return true;
    }
    if (d > distance) {
      b = m;
    } else {
      a = m;
    }
  }
  return false;
}

PavioRoad* PavioRoute::AsRoad() {
  return dynamic_cast<PavioRoad*>(this);
}
