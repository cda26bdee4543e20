#include "roads/model/PavioNodeO.h"

#include <algorithm>
#include <map>
#include <utility>

#include "persistence/resources/RuntimeResourceMap.h"
#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/XPageManager.h"
#include "roads/records/CrossData.h"
#include "roads/records/RoadRecordDefaults.h"

void PavioNodeO::Awake() {
  bIntersection = true;
  EditorState::last_created_node = this;
  height_curve = {CurveKey{0.0f, 0.0f, 0.0f, 0.0f}, CurveKey{inner_radius, 0.25f, 0.0f, 0.0f}};
  RebuildHeightSpline();
}

void PavioNodeO::RebuildHeightSpline() {
  if (height_spline) height_spline->Release();
  height_spline.reset();
  // A radius below half a metre (or not finite) has no profile to stretch over.
  if (!(inner_radius >= kMinHeightRadius) || !std::isfinite(inner_radius) || !RoadSpline::IsBound()) return;
  std::vector<CurveKey> keys = height_curve;
  height_spline = RoadSpline::FromCurve(keys, inner_radius);
}

void PavioNodeO::AddToPages() {
  PavioNode::AddToPages();
  RebuildHeightSpline();
}

void PavioNodeO::Deserialize(const CrossData& record) {
  pos = record.pos;
  GetTransform().SetPosition(pos);
  const RuntimeResourceMap& registry = RuntimeResourceMap::Instance();
  inner_material = registry.GetMaterialById(record.inner_mat_id);
  cross_type = record.cross_type;
  inner_radius = record.inner_radius;
  outter_indent = record.outter_indent;
  inner_indent = record.inner_indent;
  terrain_subtract = record.terrain_subtract;
  ground_material = MatrialParam::FromStored(record.ground_material);
  walks_material = MatrialParam::FromStored(record.walks_material);
  kerbs_material = MatrialParam::FromStored(record.kerbs_material);
  beds_material = MatrialParam::FromStored(record.beds_material);
  invert_material = MatrialParam::FromStored(record.invert_material);
  opt_IgnoreZebra = record.ignore_zebra;
  for (const auto& stored : record.line_targets) {
    LineTarget target;
    target.dash_line = stored.dash_line;
    target.radius = stored.radius;
    target.texture_offset = stored.texture_offset;
    target.height_offset = stored.height_offset;
    target.material = registry.GetMaterialById(stored.material_id);
    line_targets.push_back(std::move(target));
  }
  if (!record.entry_params.empty())
    entry_params.assign(record.entry_params.begin(), record.entry_params.end());

  if (!record.connect_nodes.empty()) {
    const PavioSystem* root = PavioSystem::Instance();
    const std::size_t before = connected_nodes.size();
    std::map<int, std::pair<int, int>> ends_of_road;
    bool failed = false;
    for (const IntPair& pair : record.connect_nodes) {
      PavioRoad* road = nullptr;
      if (root != nullptr) {
        road = root->GetRoad(RoadRecordDefaults::CheckedIndex(
            pair.i1, static_cast<std::size_t>(root->GetRoadCount()), "crossing road"));
      }
      auto* node = road != nullptr ? dynamic_cast<PavioNodeN*>(road->GetNodeByIndex(pair.i2)) : nullptr;
      if (node == nullptr) {
        engine::Log::Warning(Owner().Name() + ": connection to node " + std::to_string(pair.i2) +
                             " of road " + std::to_string(pair.i1) +
                             " does not exist; the crossing keeps no connections");
        failed = true;
        break;
      }
      connected_nodes.emplace_back(node);
      node->cross_node = this;
      auto [it, fresh] = ends_of_road.try_emplace(pair.i1, pair.i2, -1);
      if (!fresh) it->second = {std::min(it->second.first, pair.i2), std::max(it->second.first, pair.i2)};
    }
    if (failed) {
      // A half-read connection list leaves nothing behind: no list and no back-links.
      for (std::size_t i = before; i < connected_nodes.size(); ++i) {
        if (auto* node = dynamic_cast<PavioNodeN*>(connected_nodes[i].Get());
            node && node->cross_node == this)
          node->cross_node = nullptr;
      }
      connected_nodes.clear();
    } else {
      for (const auto& [road_index, ends] : ends_of_road) {
        if (ends.second < 0) continue;
        const PavioRoad* road = root->GetRoad(road_index);
        PavioSection* inner = road->GetSectionByNode(road->GetNodeByIndex(ends.first));
        if (inner == nullptr) continue;
        if (PavioSystem::page_manager && inner->Page()) PavioSystem::page_manager->RemoveObject(inner);
        inner->ignore_page = true;
        inner->isInterSeg = true;
      }
    }
  }
  UpdateVisibleDis();
}

PavioNode* PavioNodeO::GetConnectedNode(int index) const {
  if (index < 0 || index >= ConnectedCount()) return nullptr;
  return connected_nodes[static_cast<std::size_t>(index)].Get();
}

bool PavioNodeO::HasSideWalk() const {
  return std::any_of(entry_params.begin(), entry_params.end(),
                     [](const RoadEndPara& para) { return para.create_walks; });
}

bool PavioNodeO::IsConnectedOrSelf(const PavioNode* node) const {
  if (node == this) return true;
  return std::any_of(
      connected_nodes.begin(), connected_nodes.end(),
      [node](const engine::Ref<PavioNode>& held) { return node != nullptr && held.Get() == node; });
}

void PavioNodeO::OrderConnectedNodes() {
  if (ConnectedCount() < 3) return;
  const PavioNode* a = GetConnectedNode(0);
  const PavioNode* b = GetConnectedNode(1);
  const PavioNode* c = GetConnectedNode(2);
  if (a == nullptr || b == nullptr || c == nullptr) return;
  const float cross =
      (b->pos.z - a->pos.z) * (c->pos.x - a->pos.x) - (b->pos.x - a->pos.x) * (c->pos.z - a->pos.z);
  if (cross >= 0.0f) return;
  std::swap(connected_nodes[0], connected_nodes[2]);
  if (entry_params.size() >= 3) std::swap(entry_params[0], entry_params[2]);
}

void PavioNodeO::GetConnectSection(const PavioNode& node, PavioSection*& section,
                                   PavioSection*& next_section) const {
  const PavioRoute* route = node.target_route.Get();
  if (route == nullptr) return;
  const PavioNode* prev = node.PrevNode();
  const PavioNode* next = node.NextNode();
  const auto crossing_of = [](const PavioNode* n) {
    const auto* route_node = dynamic_cast<const PavioNodeN*>(n);
    return route_node != nullptr ? route_node->cross_node.Get() : nullptr;
  };
  if (prev == nullptr) {
    section = route->GetFirstSection();
    if (section != nullptr && section->end_node && section->end_node->bCurveStart)
      next_section = route->GetSection(1);
  } else if (next == nullptr) {
    section = route->GetLastSection();
    if (section != nullptr && section->start_node && section->start_node->bCurveEnd)
      next_section = route->GetSectionOffset(section, -1);
  } else if (crossing_of(prev) == this) {
    section = route->GetSectionByNode(&node);
    if (section != nullptr && section->end_node && section->end_node->bCurveStart)
      next_section = route->GetSectionOffset(section, 1);
  } else if (crossing_of(next) == this) {
    section = route->GetSectionByNode(prev);
    if (section != nullptr && section->start_node && section->start_node->bCurveEnd)
      next_section = route->GetSectionOffset(section, -1);
  }
}

void PavioNodeO::UpdateVisibleDis() {
  float farthest = -1.0f;
  for (const auto& held : connected_nodes) {
    if (const PavioNode* node = held.Get())
      farthest = std::max(farthest, engine::Vector3::Distance(pos, node->pos));
  }
  visible_dis = farthest + 1.25f;
}

void PavioNodeO::GetArmDirection(const PavioNode& node, engine::Vector3& dir) const {
  const int n = ConnectedCount();
  if (n == 0) return;  // a crossing without ends has no arms; dir stays
  int i = 1;
  for (int k = 0; k < n; ++k) {
    if (connected_nodes[static_cast<std::size_t>(k)].Get() == &node) i = k;
  }
  const PavioNode* a = GetConnectedNode((i + 1) % n);
  const PavioNode* b = GetConnectedNode((n + i - 1) % n);
  if (a == nullptr || b == nullptr) return;
  const engine::Vector3 d = a->pos - b->pos;
  const engine::Vector3 v = engine::Vector3(d.z, d.y, -d.x).Normalized();
  dir = engine::Vector3::Dot(v, dir) < 0.0f ? v * -1.0f : v;
}

engine::Vector3 PavioNodeO::GetEntryDirection(const PavioNode& node, const PavioNode& other) const {
  if (PavioNode::PrevNode(&other) == &node) return (node.pos - pos).Normalized();
  return (pos - node.pos).Normalized();
}

void PavioNodeO::OnDestroy() {
  if (height_spline) height_spline->Release();
  if (kerb_spline) kerb_spline->Release();
  for (LineTarget& target : line_targets) {
    if (target.spline) target.spline->Release();
  }
  // Road ends stop pointing at a crossing that is gone.
  for (const auto& held : connected_nodes) {
    if (auto* node = dynamic_cast<PavioNodeN*>(held.Get()); node && node->cross_node == this)
      node->cross_node = nullptr;
  }
  PavioNode::OnDestroy();
}
