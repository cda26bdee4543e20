#include "roads/model/PavioRoute.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/UpdateReason.h"
#include "roads/model/XPageManager.h"
#include "roads/records/NodeData.h"
#include "roads/records/RoadRecordDefaults.h"
#include "roads/records/SectionData.h"

namespace {

// Welds between routes are outside input; a ring of them ends the search.
constexpr int kMaxRouteHops = 64;

engine::Transform& Group(engine::Transform& owner, engine::Ref<engine::Transform>& cache, const char* name) {
  if (engine::Transform* held = cache.Get()) return *held;
  engine::Transform* group = owner.Find(name);
  if (group == nullptr) {
    group = &engine::SceneObject::Create(name, owner).GetTransform();
    group->SetLocalPosition(engine::Vector3::kZero);
  }
  cache = engine::Ref<engine::Transform>(group);
  return *group;
}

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

void PavioRoute::AddNode(PavioNode& node, bool silent) {
  if (!ContainsNode(&node)) nodes.emplace_back(&node);
  if (!silent && EditorState::last_active_node == &node) PavioCommand::NodeChangeEvent.Raise();
}

PavioNode* PavioRoute::GetNodeByIndex(int index) const {
  if (index < 0 || index >= GetNodesCount()) return nullptr;
  return nodes[static_cast<std::size_t>(index)].Get();
}

int PavioRoute::GetNodeIndex(const PavioNode* node) const {
  if (node == nullptr) return -1;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].Get() == node) return static_cast<int>(i);
  }
  return -1;
}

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
  return (to + count - from) % count;
}

PavioSection& PavioRoute::CreateSection(PavioNode& start, PavioNode& end, bool ignore_page, bool silent) {
  const auto k = static_cast<int>(Owner().GetComponentsInChildren<PavioSection>(true).size());
  engine::SceneObject& object = engine::SceneObject::Create("Section" + std::to_string(k));
  PavioSection& section = object.AddComponent<PavioSection>();
  PavioRoute* owner = start.target_route ? start.target_route.Get() : end.target_route.Get();
  section.route = engine::Ref<PavioRoute>(owner != nullptr ? owner : this);
  section.start_node = &start;
  section.end_node = &end;
  ++start.ref_count;
  ++end.ref_count;
  object.GetTransform().SetParent(&GetSectionsGroup(), true);
  RefreshSections(silent);
  if (ignore_page) {
    section.ignore_page = true;
  } else {
    section.NotifyBoundsDirty(UpdateReason::NodeNew, false);
    section.ignore_page = false;
    if (PavioSystem::page_manager) PavioSystem::page_manager->AddObject(&section);
  }
  return section;
}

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
  return GetSection(GetSectionIndex(section) + delta);
}

PavioSection* PavioRoute::GetSectionByNode(const PavioNode* node) const {
  const PavioRoute* route = this;
  for (int hop = 0; hop < kMaxRouteHops && node != nullptr && route != nullptr; ++hop) {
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
    node = bound->end_binding ? PavioNode::PrevNode(node) : bound;
    route = node != nullptr ? node->target_route.Get() : nullptr;
  }
  return nullptr;
}

std::vector<PavioSection*> PavioRoute::GetSections() const {
  return Owner().GetComponentsInChildren<PavioSection>(false);
}

void PavioRoute::DestroySections() {
  for (PavioSection* section : GetSections()) engine::Object::DestroyImmediate(&section->Owner());
  cached_sections.clear();
}

void PavioRoute::RefreshSectionBounds(PavioSection& section) {
  section.NotifyBoundsDirty(UpdateReason::NodeNew, false);
}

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
    route_bounds = r;
  } else {
    route_bounds = engine::Rect::MinMaxRect(
        std::min(route_bounds.XMin(), r.XMin()), std::min(route_bounds.YMin(), r.YMin()),
        std::max(route_bounds.XMax(), r.XMax()), std::max(route_bounds.YMax(), r.YMax()));
  }
  const engine::Vector2 centre = route_bounds.Center();
  pivot_pos = engine::Vector3(centre.x, height, centre.y);
}

void PavioRoute::UpdateRouteLength() {
  route_length = 0.0f;
  for (const PavioSection* section : GetSections()) route_length += section->length;
}

void PavioRoute::RefreshPages() {
  const auto& index = PavioSystem::page_manager;
  if (!index) return;
  isLoading = true;
  index->RemoveRouteObjects(*this, PageObjectType::TYPE_FOR_ALL);
  index->AddRouteObjects(*this, PageObjectType::TYPE_FOR_ALL);
  isLoading = false;
}

bool PavioRoute::CanDelete() const {
  for (const PavioNode* node : GetCachedNodes()) {
    if (node->bIntersection) return false;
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
      return TotalRoadWidth < 1.0f ? "路牙" : "道路";
  }
}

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
    node.Deserialize(record);
    if (!node.ignore_paged) node.AddToPages();
    AddNode(node, true);
  }
  const std::size_t count = nodes.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    PavioNode* node = nodes[i].Get();
    if (node == nullptr) continue;
    node->prev_node =
        GetNodeByIndex(RoadRecordDefaults::NodeIndex(records[i].prev_node_id, count, "prev_node_id"));
    node->next_node =
        GetNodeByIndex(RoadRecordDefaults::NodeIndex(records[i].next_node_id, count, "next_node_id"));
  }
}

void PavioRoute::BindStoredNodes(const std::vector<NodeData>& records,
                                 const std::function<PavioRoute*(int)>& route_at) {
  const std::size_t n = std::min(nodes.size(), records.size());
  for (std::size_t i = 0; i < n; ++i) {
    const NodeData& record = records[i];
    PavioNode* node = nodes[i].Get();
    if (node == nullptr) continue;
    if (record.bind_node_id < 1) {
      node->start_binding = false;
      node->end_binding = false;
      continue;
    }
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
    PavioSection& section = CreateSection(*start, *end, record.ignore_page || record.inter_seg, true);
    section.SetRoute(this);
    section.Deserialize(record);
  }
}

void PavioRoute::Update() {
  // The first update after the start-up load activates the route.
  isLoading = false;
}

void PavioRoute::OnDestroy() {
  destroying = true;
  if (forward_spline) forward_spline->Release();
  if (insert_spline) insert_spline->Release();
  if (PavioSystem::destroying || PavioSystem::Instance() == nullptr) return;
  ReleaseSharedMaterials(true);
  if (EditorState::last_active_route == this) EditorState::last_active_route = nullptr;
}
