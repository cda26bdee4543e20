/*
 * Runs a road crossing: restores it from a stored record, ties road ends to it, moves it in the
 * editor and manages the materials and result objects of its parts. The code centres on
 * connected_nodes; Deserialize gives each listed road end a cross_node link back, and entry_params
 * is matched to the list slot by slot. A move goes through NotifyStartMove, UpdateNodePos and
 * NotifyEndMove in that order, since the first records the start positions and sections the others
 * use. Materials go by index 0 to 4, and part_renderers remembers the renderer for each, so later
 * colour changes can reach it.
 */
#include "roads/model/PavioNodeO.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "persistence/resources/RuntimeResourceMap.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/UpdateReason.h"
#include "roads/model/XPageManager.h"
#include "roads/records/CrossData.h"
#include "roads/records/RoadRecordDefaults.h"

void PavioNodeO::Awake() {
  bIntersection = true;
  EditorState::last_created_node = this;
  // The second key sits at inner_radius, the same length RebuildHeightSpline passes to FromCurve,
  // so the keys span the whole profile.
  height_curve = {engine::CurveKey{0.0f, 0.0f, 0.0f, 0.0f},
                  engine::CurveKey{inner_radius, 0.25f, 0.0f, 0.0f}};
  RebuildHeightSpline();
}

void PavioNodeO::RebuildHeightSpline() {
  // The native spline is released before its owner is dropped. height_spline then stays empty if
  // the check below turns the radius away, so users must test it for null. The negated comparison
  // there also catches NaN, which a plain "less than" would let through.
  if (height_spline) height_spline->Release();
  height_spline.reset();
  // A radius below half a metre (or not finite) has no profile to stretch over.
  if (!(inner_radius >= kMinHeightRadius) || !std::isfinite(inner_radius) || !RoadSpline::IsBound()) return;
  std::vector<engine::CurveKey> keys = height_curve;
  height_spline = RoadSpline::FromCurve(keys, inner_radius);
}

// Deserialize changes inner_radius without touching the height spline, so filing the crossing
// remakes it for the current radius.
void PavioNodeO::AddToPages() {
  PavioNode::AddToPages();
  RebuildHeightSpline();
}

// Restores plain settings first and connections last, because the connections are resolved through
// PavioSystem and need the roads and their nodes to exist already. Stored line targets are
// appended to those present, and a record without entry parameters leaves the current ones in
// place.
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
    // Holds, for each road, the indices of its ends at this crossing. One end is stored as {index,
    // -1}; a second one turns it into {lower, higher}. Ends 5 and 4 of road 2 give {5, -1} and
    // then {4, 5}.
    std::map<int, std::pair<int, int>> ends_of_road;
    bool failed = false;
    for (const IntPair& pair : record.connect_nodes) {
      PavioRoad* road = nullptr;
      if (root != nullptr) {
        road = root->GetRoad(RoadRecordDefaults::CheckedIndex(
            pair.i1, static_cast<std::size_t>(root->GetRoadCount()), "crossing road"));
      }
      // The cast also refuses a node that exists but is not a route node, so that case fails the
      // list just like a missing road or index.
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
        // Only a road with two ends here has a piece inside the crossing. That section, found from
        // the lower end, leaves the page index, and ignore_page keeps NotifyEndMove from filing it
        // again.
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

// The null check matters because a held link may be empty: without it, a null argument would match
// such a link and count as connected.
bool PavioNodeO::IsConnectedOrSelf(const PavioNode* node) const {
  if (node == this) return true;
  return std::any_of(
      connected_nodes.begin(), connected_nodes.end(),
      [node](const engine::Ref<PavioNode>& held) { return node != nullptr && held.Get() == node; });
}

// Gives the first three ends one turning sense over the ground, using the sign of the cross
// product of b - a and c - a. With a at x 0, z 0, b at x 1, z 0 and c at x 0, z 1 the value is -1,
// so the first and third ends change places. Zero, for ends in one line, keeps the order. The
// entry parameters are swapped too, so that each stays with its road end.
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

// Finds the section leading from a road end away from the crossing, and the one beyond it when a
// curve flag sits on their shared node. The outputs are written only when found, so callers must
// pass them in as null.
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
  // The ends of a chain are tested before the crossing links, since a missing neighbour already
  // tells which way the road runs. In the middle of a chain, the side whose neighbour belongs to
  // this crossing is the inner one, and the section on the other side is taken.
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

// Reaches a little past the farthest road end: with ends at 6 and 8 the result is 9.25. Without
// ends the start value of -1 leaves 0.25.
void PavioNodeO::UpdateVisibleDis() {
  float farthest = -1.0f;
  for (const auto& held : connected_nodes) {
    if (const PavioNode* node = held.Get())
      farthest = std::max(farthest, engine::Vector3::Distance(pos, node->pos));
  }
  visible_dis = farthest + 1.25f;
}

// Takes the line between the ends on either side of this one in the list and turns it a quarter
// over the ground. For neighbours at x 5 and x -5 the difference is (10, 0, 0), which gives (0, 0,
// -1). dir is input as well as output: it decides the sign, so an incoming (0, 0, 1) flips the
// result to (0, 0, 1).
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

// The result follows the order of the chain. If other comes right after node, the road runs from
// the end to other and the direction points away from the crossing centre; otherwise it points
// towards the centre.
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
    // The link is cleared only while it still names this crossing, so an end since taken over by
    // another crossing keeps its new link.
    if (auto* node = dynamic_cast<PavioNodeN*>(held.Get()); node && node->cross_node == this)
      node->cross_node = nullptr;
  }
  PavioNode::OnDestroy();
}

// ---- editing ----

namespace {

// Gives null for a null node, for a node that is not a route node and for a route node without a
// crossing, so callers can pass a neighbour unchecked.
PavioNodeO* CrossingOf(const PavioNode* node) {
  const auto* route_node = dynamic_cast<const PavioNodeN*>(node);
  return route_node != nullptr ? route_node->cross_node.Get() : nullptr;
}

// Compares squared length, so offsets closer than 0.00001 count as equal and rounding noise does
// not pass for a changed texture setting.
bool SameVector(const engine::Vector2& a, const engine::Vector2& b) {
  return (a - b).SqrMagnitude() < 1e-10f;
}

// The road end's neighbour away from the crossing: before it when the chain goes on into
// the crossing (or stops), else after it when the other side does; none otherwise.
PavioNode* OuterNeighbour(const PavioNode& node, const PavioNodeO& crossing) {
  PavioNode* prev = node.PrevNode();
  PavioNode* next = node.NextNode();
  if (prev != nullptr && CrossingOf(prev) != &crossing && (next == nullptr || CrossingOf(next) == &crossing))
    return prev;
  if (next != nullptr && CrossingOf(next) != &crossing && (prev == nullptr || CrossingOf(prev) == &crossing))
    return next;
  return nullptr;
}

}  // namespace

void PavioNodeO::NotifyStartMove() {
  bMoving = true;
  // The height limit is measured from the neighbours' distances at the start of the move, and
  // MoveCross applies it around move_start_pos for the whole drag.
  UpdateLimitDelta();
  const auto& index = PavioSystem::page_manager;
  if (index) index->RemoveObject(this);
  move_start_pos = pos;
  if (translate_self && cross_type != CrossType::CROSS_R) return;
  if (connected_nodes.empty()) return;
  sections_1.clear();
  sections_2.clear();
  old_positions.clear();
  sections_1.reserve(connected_nodes.size());
  sections_2.reserve(connected_nodes.size());
  old_positions.reserve(connected_nodes.size());
  // The three lists stay parallel to connected_nodes, because MoveCross pairs them by index. An
  // empty link or a section not found therefore still adds an entry instead of being skipped.
  for (const auto& held : connected_nodes) {
    PavioNode* node = held.Get();
    PavioSection* s1 = nullptr;
    PavioSection* s2 = nullptr;
    if (node != nullptr) {
      if (index) index->RemoveObject(node);
      GetConnectSection(*node, s1, s2);
    }
    sections_1.emplace_back(s1);
    sections_2.emplace_back(s2);
    old_positions.push_back(node != nullptr ? node->pos : engine::Vector3());
    if (s1 != nullptr) {
      if (index) index->RemoveObject(s1);
    } else {
      engine::Log::Error("Get Connect Section Failed  For Node " +
                         (node != nullptr ? node->Owner().Name() : ""));
    }
    if (s2 != nullptr && index) index->RemoveObject(s2);
  }
}

void PavioNodeO::UpdateNodePos(const engine::Vector3& new_pos, bool /*update_bounds*/) {
  MoveCross(new_pos);
}

void PavioNodeO::MoveCross(const engine::Vector3& new_pos) {
  // The order of the clamps decides which rule wins: the configured HeightOffset comes last and so
  // overrides the grade limit. Starting at height 10 with a limit of 3, a request for 20 gives 13
  // and one for 2 gives 7, or 8 if HeightOffset is 8.
  float y = std::min(new_pos.y, move_start_pos.y + limit_delta);
  y = std::max(y, move_start_pos.y - limit_delta);
  y = std::max(y, PavioConfig::road_defaults.HeightOffset);
  pos = {new_pos.x, y, new_pos.z};
  PavioCommand::NodePosChanged.Raise(this);
  if (!translate_self) {
    // Outside a move there are no start positions: only the ends that have one follow.
    const std::size_t count = std::min(connected_nodes.size(), old_positions.size());
    for (std::size_t i = 0; i < count; ++i) {
      PavioNode* node = connected_nodes[i].Get();
      if (node == nullptr) continue;
      // Each step is computed from the recorded start, not from the last step, so rounding does
      // not build up over a long drag. A crossing moved from x 0 to x 5 takes an end that began at
      // x 2 to x 7.
      node->pos = pos - move_start_pos + old_positions[i];
      if (i < sections_1.size())
        if (PavioSection* s = sections_1[i].Get()) s->RebuildCurveKeys();
      if (i < sections_2.size())
        if (PavioSection* s = sections_2[i].Get()) s->RebuildCurveKeys();
    }
  }
  if (cross_type == CrossType::CROSS_R) {
    if (kerb_spline && inner_radius > 0.0f) kerb_spline->MakeRing(pos, inner_radius);
    for (LineTarget& target : line_targets)
      if (target.spline) target.spline->MakeRing(pos, target.radius);
  }
}

// Brings the scene objects and the page index in line with the positions set during the drag. Ends
// and sections are filed again only here, once their positions are final, and those marked to be
// ignored stay out.
void PavioNodeO::NotifyEndMove() {
  bMoving = false;
  dirty_flags = DirtyFlag::ALL;
  Owner().GetTransform().SetPosition(pos);
  const auto& index = PavioSystem::page_manager;
  if (index) page = index->AddObject(*this);
  if (translate_self) return;
  if (!connected_nodes.empty()) {
    for (const auto& held : connected_nodes) {
      PavioNode* node = held.Get();
      if (node == nullptr) continue;
      node->Owner().GetTransform().SetPosition(node->pos);
      if (index && !node->ignore_paged) node->page = index->AddObject(*node);
    }
    for (const auto* list : {&sections_1, &sections_2}) {
      for (const auto& held : *list) {
        PavioSection* s = held.Get();
        if (s == nullptr) continue;
        if (index && !s->ignore_page) s->page = index->AddObject(s);
        PavioNode* start = s->start_node.Get();
        PavioNode* end = s->end_node.Get();
        // A curve that starts at one of this crossing's ends may lead to the last node of its
        // chain. If that node has no crossing of its own, its stored tangent is zeroed. The block
        // below does the same in the other direction.
        if (start != nullptr && start->bCurveStart && IsConnectedOrSelf(start)) {
          PavioNode* next = start->NextNode();
          if (next != nullptr && PavioNode::NextNode(next) == nullptr && CrossingOf(next) == nullptr)
            next->inTangent = engine::Vector3();
        }
        if (end != nullptr && end->bCurveEnd && IsConnectedOrSelf(end)) {
          PavioNode* prev = end->PrevNode();
          if (prev != nullptr && PavioNode::PrevNode(prev) == nullptr && CrossingOf(prev) == nullptr)
            prev->outTangent = engine::Vector3();
        }
        s->NotifyBoundsDirty(UpdateReason::NodeMove, false);
      }
    }
  }
  mesh_dirty = !EditorState::disable_build;
  if (mesh_ever_build) PavioSystem::RequestBakeAllOfType(PavioSystem::building_type, 5);
}

// Finds how far the crossing may rise or sink before a connected road gets steeper than its
// MaxRoadGrade, in degrees. A neighbour 20 away over the ground with a grade of 10 allows about
// 3.53, and the smallest value among the roads counts. Without a usable neighbour the limit is so
// large that it has no practical effect.
void PavioNodeO::UpdateLimitDelta() {
  limit_delta = 999999.0f;
  for (const auto& held : connected_nodes) {
    const PavioNode* node = held.Get();
    const auto* road = node != nullptr ? dynamic_cast<const PavioRoad*>(node->target_route.Get()) : nullptr;
    if (road == nullptr) continue;
    const PavioNode* prev = node->PrevNode();
    const PavioNode* next = node->NextNode();
    const PavioNode* other = nullptr;
    if (prev != nullptr && CrossingOf(prev) != this) {
      if (next != nullptr && CrossingOf(next) != this) continue;  // both neighbours lie outside
      other = prev;
    } else {
      other = next;
    }
    if (other == nullptr) continue;
    const float h = std::hypot(other->pos.x - pos.x, other->pos.z - pos.z);
    limit_delta = std::min(limit_delta, h * std::tan(road->MaxRoadGrade * engine::Mathf::kDeg2Rad));
  }
}

// Shifts each road end by the change in indent, along its own road where that direction can be
// told. Going from 8 to 10 moves an end by 2 times its direction, and a smaller value pulls it
// back. An equal value returns early, so no section is marked dirty for nothing.
void PavioNodeO::SetOuterIndent(float value) {
  if (value == outter_indent) return;
  const float diff = value - outter_indent;
  outter_indent = value;
  const auto& index = PavioSystem::page_manager;
  for (std::size_t i = 0; i < connected_nodes.size(); ++i) {
    PavioNode* node = connected_nodes[i].Get();
    if (node == nullptr) continue;
    if (index) index->RemoveObject(node);
    PavioSection* s = nullptr;
    PavioSection* s2 = nullptr;
    GetConnectSection(*node, s, s2);
    engine::Vector3 dir;
    bool radial = false;
    // A curve starting at the end already leads away from the crossing. One that ends there runs
    // towards it, so its direction is negated to make a positive change push outwards in both
    // cases.
    if (node->bCurveStart && s != nullptr && s->curve_spline) {
      dir = s->curve_spline->Evaluate(0.0f, true);
    } else if (node->bCurveEnd && s != nullptr && s->curve_spline) {
      dir = -s->curve_spline->Evaluate(1.0f, true);
    } else if (const PavioNode* outer = OuterNeighbour(*node, *this)) {
      dir = (outer->pos - node->pos).Normalized();
    } else {
      // Both neighbours (or none) lie outside the crossing: the end moves straight away from
      // the crossing point over the ground, as the indent is measured from there.
      dir = engine::Vector3(node->pos.x - pos.x, 0.0f, node->pos.z - pos.z).Normalized();
      radial = true;
    }
    node->pos += dir * diff;
    node->Owner().GetTransform().SetPosition(node->pos);
    if (s != nullptr) s->NotifyBoundsDirty(UpdateReason::Other, true);
    if (s2 != nullptr) s2->NotifyBoundsDirty(UpdateReason::Other, true);
    if (radial && s == nullptr) {
      // No arm section: every section of the node's route that ends at the node follows it.
      if (const PavioRoute* route = node->target_route.Get()) {
        for (const auto& held : route->GetCachedSections()) {
          PavioSection* touching = held.Get();
          if (touching != nullptr && (touching->start_node.Get() == node || touching->end_node.Get() == node))
            touching->NotifyBoundsDirty(UpdateReason::Other, true);
        }
      }
    }
    if (index && !node->ignore_paged) node->page = index->AddObject(*node);
    // Slots without an entry are skipped, as entry_params may be shorter than the list of ends.
    // The zebra values scale with the new indent: 10 gives an indent of 0.75 and a width of 1.5.
    if (i < entry_params.size()) {
      RoadEndPara& entry = entry_params[i];
      entry.zebra_indent = 0.075f * outter_indent;
      entry.zebra_width = 0.15f * outter_indent;
      entry.left_offset = 1.0f;
      entry.right_offset = 1.0f;
    }
  }
  UpdateVisibleDis();
}

// Only ever enlarges the indent. With 8 set and roads 6 and 10 wide, the candidates are 7.5 and
// 12.5, so 12.5 is used. The largest value is found first, so that the ends are shifted once.
void PavioNodeO::FitOuterIndentToRoads() {
  if (entry_params.empty()) return;
  float indent = outter_indent;
  for (const auto& held : connected_nodes) {
    const PavioNode* node = held.Get();
    const auto* road = node != nullptr ? dynamic_cast<const PavioRoad*>(node->target_route.Get()) : nullptr;
    if (road != nullptr) indent = std::max(indent, 1.25f * road->RoadWidthWithoutWalks());
  }
  SetOuterIndent(indent);
}

MatrialParam* PavioNodeO::MaterialByIndex(int index) {
  switch (index) {
    case 0:
      return &ground_material;
    case 1:
      return &walks_material;
    case 2:
      return &kerbs_material;
    case 3:
      return &beds_material;
    case 4:
      return &invert_material;
    default:
      return nullptr;
  }
}

// Hands out a copy of the setting, whose material may be swapped for a tinted one; the stored
// setting keeps the plain material. An index outside 0 to 4 gives null and a default param.
std::shared_ptr<engine::Material> PavioNodeO::GetCrossMatByIndex(int index, MatrialParam& param,
                                                                 engine::MeshRenderer* renderer) {
  param = MatrialParam();
  const MatrialParam* setting = MaterialByIndex(index);
  if (setting == nullptr) return nullptr;
  const auto slot = static_cast<std::size_t>(index);
  // Tinted materials held for the previous renderer of this slot are released before a new one is
  // requested, as the slot remembers one renderer at a time.
  if (engine::MeshRenderer* last = part_renderers[slot].Get())
    ReleaseTintedRenderers(last->Owner().GetTransform());
  param = *setting;
  const engine::Color tint = setting->color * setting->brightness;
  // Brightness is part of the tint, so a white colour at brightness 0.5 still needs a tinted
  // material. Without a renderer the plain material is returned.
  if (renderer != nullptr && tint != engine::Color::kWhite && setting->material)
    param.material =
        SideMaterials::TintedMaterial(setting->material, tint, setting->material->MainColor(), renderer);
  if (renderer != nullptr) part_renderers[slot] = renderer;
  return param.material;
}

// Returns true when rotation, material or texture placement changed; the renderer is then left
// alone. If only colour or brightness differs, the remembered renderer is updated at once and the
// result is false. False is also returned for an unknown index, so it does not prove that the
// setting was stored.
bool PavioNodeO::SetMaterialForIndex(int index, const MatrialParam& param) {
  MatrialParam* setting = MaterialByIndex(index);
  if (setting == nullptr) return false;
  const auto slot = static_cast<std::size_t>(index);
  if (slot < PavioConfig::cross_materials.size()) PavioConfig::cross_materials[slot].Assign(param);
  // The comparison has to come before the setting is overwritten, or the old and new values would
  // be equal.
  const bool changed = param.rotation != setting->rotation || param.material != setting->material ||
                       !SameVector(param.tex_scale, setting->tex_scale) ||
                       !SameVector(param.tex_offset, setting->tex_offset);
  *setting = param;
  if (changed) return true;
  engine::MeshRenderer* renderer = part_renderers[slot].Get();
  if (renderer == nullptr || !param.material) return false;
  const engine::Color tint = param.color * param.brightness;
  renderer->SetSharedMaterial(
      tint == engine::Color::kWhite
          ? param.material
          : SideMaterials::TintedMaterial(param.material, tint, param.material->MainColor(), renderer));
  return false;
}

void PavioNodeO::NotifyColorChanged(int index, const engine::Color& color, bool changing) {
  const MatrialParam* setting = MaterialByIndex(index);
  if (setting == nullptr) return;
  if (!changing) {
    MatrialParam committed = *setting;
    committed.color = preview_material.color;
    SetMaterialForIndex(index, committed);
    return;
  }
  if (!setting->material) return;  // nothing to preview on
  // The preview works on its own copy of the material, so dragging a colour does not alter the
  // shared one. The copy is made once and then recoloured on later calls.
  if (!preview_material.material) {
    preview_material = *setting;
    preview_material.material = std::make_shared<engine::Material>(*setting->material);
    preview_material.material->SetName(setting->material->Name() + "(Color)");
  }
  preview_material.color = color;
  preview_material.material->SetMainColor(color * preview_material.brightness *
                                          setting->material->MainColor());
  if (engine::MeshRenderer* renderer = part_renderers[static_cast<std::size_t>(index)].Get())
    renderer->SetSharedMaterial(preview_material.material);
}

void PavioNodeO::GetSurfaceMaterials(MatrialParam& ground, MatrialParam& walks, MatrialParam& kerbs) const {
  ground = ground_material;
  walks = walks_material;
  kerbs = kerbs_material;
}

// Returns the object held under the tag, or makes it when create is set. An entry whose object is
// gone counts as missing and is replaced. parent is written only when an object is made, so a
// caller must not rely on it after a hit.
engine::SceneObject* PavioNodeO::GetResultEntity(const std::string& tag, engine::Transform*& parent,
                                                 bool create) {
  if (auto it = result_entities.find(tag); it != result_entities.end()) {
    if (engine::SceneObject* held = it->second.Get()) return held;
  }
  if (!create) return nullptr;
  const bool bed = tag.find("CrossBed") != std::string::npos;
  if (bed) {
    if (!crossbeds_parent) {
      engine::SceneObject& group = engine::SceneObject::Create("CrossBeds", Owner().GetTransform());
      group.GetTransform().SetLocalPosition(engine::Vector3());
      crossbeds_parent = &group;
    }
    parent = &crossbeds_parent->GetTransform();
  } else {
    parent = &Owner().GetTransform();
  }
  // Bed pieces are made directly under the shared group. Other pieces are made without a parent,
  // and the caller only receives the crossing's transform through parent.
  engine::SceneObject& made =
      bed ? engine::SceneObject::Create(tag, *parent) : engine::SceneObject::Create(tag);
  result_entities[tag] = &made;
  return &made;
}

void PavioNodeO::RemoveResultEntity(const std::string& tag) {
  auto it = result_entities.find(tag);
  if (it == result_entities.end()) return;
  if (engine::SceneObject* held = it->second.Get()) {
    // The tinted materials are released while the object's transform still exists, since they are
    // looked up through it. The entry is erased even when the object is already gone.
    ReleaseTintedRenderers(held->GetTransform());
    engine::Object::DestroyImmediate(held);
  }
  result_entities.erase(it);
}

// Drops the map entries of pieces below the bed group without destroying the objects themselves.
// Entries whose object is gone stay, and GetResultEntity replaces them when asked to create.
void PavioNodeO::ForgetCrossBedEntities() {
  const engine::SceneObject* group = crossbeds_parent.Get();
  if (group == nullptr) return;
  std::erase_if(result_entities, [group](const auto& entry) {
    const engine::SceneObject* held = entry.second.Get();
    return held != nullptr && held->GetTransform().IsChildOf(group->GetTransform());
  });
}

void PavioNodeO::ReleaseTintedRenderers(const engine::Transform& root) {
  SideMaterials::ReleaseShared(&root);
}
