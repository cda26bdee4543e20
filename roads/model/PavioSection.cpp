/*
 * Models one stretch of a road or line between two nodes: its length, bounds and curve, the split
 * pieces of the road surface and its sides, and the objects that hold its meshes.
 * NotifyBoundsDirty is the centre: it recomputes the geometry from the nodes, builds either a
 * spline or a corner patch, cuts the splits to the new length and passes the result on to the
 * route. The work is handed to the baker through the mesh_dirty flags of sections and nodes, which
 * EditorState::disable_build holds back. Both nodes and the route must be set before the geometry
 * methods do useful work.
 */
#include "roads/model/PavioSection.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioRoute.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/PavioUtility.h"
#include "roads/model/XPageManager.h"
#include "roads/records/RoadRecordDefaults.h"
#include "roads/records/SectionData.h"

namespace {

// A run is walked node by node; a chain that never reaches its end stops here.
constexpr int kMaxRunNodes = 100000;

}  // namespace

// Takes ownership of the new spline and releases the old one first. Passing null is how the code
// drops a curve, so Release is not skipped on that path.
void PavioSection::SetCurve(std::unique_ptr<RoadSpline> spline) {
  if (curve_spline) curve_spline->Release();
  curve_spline = std::move(spline);
}

// Needs both ends: a section with one curve flag, or with a node not yet set, is treated as
// straight.
bool PavioSection::isCurve() const {
  const PavioNode* s = start_node.Get();
  const PavioNode* e = end_node.Get();
  return s != nullptr && e != nullptr && s->bCurveStart && e->bCurveEnd;
}

// Fills the section from its record. The route has to be set already, because SideGroup reads the
// road's flags to decide whether a stored side slot may exist.
void PavioSection::Deserialize(const SectionData& data) {
  isInterSeg = data.inter_seg;
  ignore_page = data.ignore_page;
  SetMeshDirty(!data.inter_seg);
  if (data.splits_data.size() > static_cast<std::size_t>(kSplitSlots)) {
    engine::Log::Warning(Owner().Name() + ": " + std::to_string(data.splits_data.size()) +
                         " stored split slots, only " + std::to_string(kSplitSlots) +
                         " exist; the rest are skipped");
  }
  const std::size_t slots = std::min(data.splits_data.size(), static_cast<std::size_t>(kSplitSlots));
  for (std::size_t i = 0; i < slots; ++i) {
    const auto& stored = data.splits_data[i];
    if (!stored) {
      // A slot stored as none removes the live slot, which is different from a stored empty list:
      // that one keeps the slot with no pieces.
      splitbles[i].reset();
      continue;
    }
    if (i == 0) {
      (void)GetMeshGroup();
      if (!splitbles[0]) splitbles[0] = std::make_unique<RoadSplitble>(*this, SideId::DefaultRoad);
    } else if (SideGroup(static_cast<int>(i)) == nullptr) {
      engine::Log::Warning(Owner().Name() + ": stored splits of side slot " + std::to_string(i) +
                           " are skipped; the road has no such part");
      continue;
    }
    // The stored list is the slot's whole content: applying a record twice must not double it.
    splitbles[i]->splits.clear();
    for (const SplitData& piece : *stored) {
      splitbles[i]->splits.push_back(SplitPara{piece.build_mesh, piece.ignore_terrain, piece.start_dis,
                                               piece.end_dis, piece.start_time, piece.end_time,
                                               piece.definition});
    }
  }
  // Also removes side slots whose flag is off on the road, so the order matters: the stored slots
  // are applied first and then trimmed to what the road has.
  RefreshSideGroups(false);
  // The refresh marks the meshes; a piece inside a curve run has none of its own.
  if (isInterSeg) mesh_dirty = false;
}

// Writes what Deserialize reads. Nodes are stored by Id with -1 for none, and the slot list always
// has kSplitSlots entries so that a position keeps its meaning.
void PavioSection::Serialize(SectionData& data) const {
  data.local_pos = GetTransform().LocalPosition();
  const PavioNode* s = start_node.Get();
  const PavioNode* e = end_node.Get();
  data.startNodeID = s != nullptr ? s->Id : -1;
  data.endNodeID = e != nullptr ? e->Id : -1;
  data.inter_seg = isInterSeg;
  data.ignore_page = ignore_page;
  data.splits_data.assign(static_cast<std::size_t>(kSplitSlots), std::nullopt);
  for (std::size_t i = 0; i < splitbles.size(); ++i) {
    const RoadSplitble* slot = splitbles[i].get();
    if (slot == nullptr) continue;
    // The list is created even for a slot without pieces, so the slot exists again after loading.
    RecordList<SplitData>& stored = data.splits_data[i].emplace();
    stored.reserve(slot->splits.size());
    for (const SplitPara& piece : slot->splits) {
      stored.push_back(SplitData{piece.build_mesh, piece.ignore_terrain, piece.start_dis, piece.end_dis,
                                 piece.start_time, piece.end_time, piece.definition});
    }
  }
}

// Finds the child named Meshs or creates it, so repeated calls yield the same group. Slot 0 is
// created along with it when it does not exist yet.
engine::Transform* PavioSection::GetMeshGroup() {
  engine::Transform* group = GetTransform().Find("Meshs");
  if (group == nullptr) {
    group = &engine::SceneObject::Create("Meshs", GetTransform()).GetTransform();
    group->SetLocalPosition(engine::Vector3::kZero);
  }
  if (!splitbles[0]) {
    splitbles[0] = std::make_unique<RoadSplitble>(*this, SideId::DefaultRoad);
    splitbles[0]->mesh_parent = group;
  }
  return group;
}

// Gets or creates the group of side slot 1 to 5. The result is null for slot 0, for a slot out of
// range, for a route that is not a road and for a road whose flag for that side is off.
engine::Transform* PavioSection::SideGroup(int slot) {
  struct Group {
    SideId side;
    const char* name;
    bool PavioRoad::*flag;
  };
  static constexpr Group kGroups[] = {{SideId::Left_Belt, "LeftBelt", &PavioRoad::LeftBelt},
                                      {SideId::Mid_Belt, "MidBelt", &PavioRoad::MidBelt},
                                      {SideId::Right_Belt, "RightBelt", &PavioRoad::RightBelt},
                                      {SideId::Left_SideWalk, "LeftWalk", &PavioRoad::LeftSideWalk},
                                      {SideId::Right_SideWalk, "RightWalk", &PavioRoad::RightSideWalk}};
  if (slot < 1 || slot >= kSplitSlots) return nullptr;
  // Row slot - 1 belongs to the slot, so slot 4 uses row 3, LeftWalk, and tests LeftSideWalk
  // through the member pointer. The rows must keep the order of the flags array in
  // RefreshSideGroups.
  const Group& g = kGroups[slot - 1];
  const auto* road = dynamic_cast<const PavioRoad*>(route.Get());
  if (road == nullptr || !(road->*g.flag)) return nullptr;
  auto& held = splitbles[static_cast<std::size_t>(slot)];
  if (!held) {
    held = std::make_unique<RoadSplitble>(*this, g.side);
    engine::Transform* group = GetTransform().Find(g.name);
    if (group == nullptr) {
      group = &engine::SceneObject::Create(g.name, GetTransform()).GetTransform();
      group->SetLocalPosition(engine::Vector3::kZero);
    }
    held->mesh_parent = group;
  }
  return held->mesh_parent.Get();
}

// Side slots are returned as they are and may be null; just the road slot is created on demand.
// Callers asking for a belt or walk have to check.
RoadSplitble* PavioSection::GetSplitbleBySide(SideId side) {
  switch (side) {
    case SideId::Left_Belt:
      return splitbles[1].get();
    case SideId::Mid_Belt:
      return splitbles[2].get();
    case SideId::Right_Belt:
      return splitbles[3].get();
    case SideId::Left_SideWalk:
      return splitbles[4].get();
    case SideId::Right_SideWalk:
      return splitbles[5].get();
    default:
      if (!splitbles[0]) splitbles[0] = std::make_unique<RoadSplitble>(*this, SideId::DefaultRoad);
      return splitbles[0].get();
  }
}

// Materials are copied at this moment, so a later change on the route reaches the section through
// another copy, such as RefreshSideGroups(true). A null owner clears the route but keeps the
// materials.
void PavioSection::SetRoute(PavioRoute* owner) {
  route = engine::Ref<PavioRoute>(owner);
  if (owner != nullptr) side_materials.CopyFrom(owner->side_materials);
}

// Marking also asks the route for a rebuild, found through the start node and not through the
// route member. Clearing the mark leaves the route's NeedsRebuild alone, since other sections may
// still need it.
void PavioSection::SetMeshDirty(bool dirty) {
  mesh_dirty = dirty;
  if (!dirty) return;
  if (const PavioNode* s = start_node.Get()) {
    if (PavioRoute* owner = s->target_route.Get()) owner->NeedsRebuild = true;
  }
}

// Builds a box in the ground plane, where the y of the Rect holds world z. It starts from the two
// ends and is widened by each node walked between them.
void PavioSection::BuildBounds() {
  const PavioNode* s = start_node.Get();
  const PavioNode* e = end_node.Get();
  if (s == nullptr || e == nullptr) return;
  bounds = engine::Rect::MinMaxRect(std::min(s->pos.x, e->pos.x), std::min(s->pos.z, e->pos.z),
                                    std::max(s->pos.x, e->pos.x), std::max(s->pos.z, e->pos.z));
  const PavioNode* stop = PavioNode::NextNode(e);
  const PavioNode* n = PavioNode::NextNode(s);
  if (n == nullptr) {
    engine::Log::Error("PavioSection : BuildBounds 出错.找不到首节点的下一个节点!");
    return;
  }
  // The walk ends at the chain's end, back at the start of a ring, one node past e, or at the
  // guard limit.
  for (int guard = 0; n != nullptr && n != s && n != stop && guard < kMaxRunNodes; ++guard) {
    GrowBoundsToPoint(n->pos);
    n = PavioNode::NextNode(n);
  }
}

// Appends one key per node of the run, so callers clear the list first. With given_length 0 the
// length becomes the sum of the straight distances between the nodes; with another value that
// value is kept. Tangents are stored as direction times strength.
void PavioSection::BuildKeyFrames(std::vector<SplineKeyFrame>& frames, float given_length) {
  const PavioNode* s = start_node.Get();
  const PavioNode* e = end_node.Get();
  if (s == nullptr || e == nullptr) return;
  const auto key_of = [](const PavioNode& node, float time) {
    SplineKeyFrame key(time, node.pos);
    key.in_tangent = node.inTangent * node.inn_strenth;
    key.out_tangent = node.outTangent * node.out_strenth;
    return key;
  };
  // The run's nodes first: a run that closes on its own start node has no step count from
  // the Ids, so the times are spread over the nodes actually walked.
  std::vector<const PavioNode*> run{s};
  const bool closes = s == e;  // the run goes round the ring back to its own node
  // On a ring no stop node is set, because the return to s ends the walk. The start is then added
  // once more: nodes A, B, C give the run A, B, C, A.
  const PavioNode* stop = closes ? nullptr : PavioNode::NextNode(e);
  for (const PavioNode* n = PavioNode::NextNode(s);
       n != nullptr && n != s && n != stop && static_cast<int>(run.size()) < kMaxRunNodes;
       n = PavioNode::NextNode(n)) {
    run.push_back(n);
  }
  if (closes && run.size() > 1) run.push_back(s);
  const PavioRoute* owner = route.Get();
  int steps = owner != nullptr ? owner->NodeStepsBetween(s->Id, e->Id) : 0;
  // Without a usable count from the Ids the steps come from the run. The ring A, B, C, A has 3
  // steps, which puts the keys at 0, 1/3, 2/3 and 1.
  if (steps < 1) steps = static_cast<int>(run.size()) - 1;
  length = given_length;
  for (std::size_t k = 0; k < run.size(); ++k) {
    if (k > 0 && given_length == 0.0f) length += engine::Vector3::Distance(run[k - 1]->pos, run[k]->pos);
    const float time = steps > 0 ? static_cast<float>(k) / static_cast<float>(steps) : 0.0f;
    frames.push_back(key_of(*run[k], time));
  }
}

void PavioSection::RebuildCurveKeys() {
  if (!curve_spline) return;
  const float keep = length;
  key_frames.clear();
  BuildKeyFrames(key_frames, keep);
  // Restored because a kept length of 0 would have made BuildKeyFrames sum the node distances into
  // it.
  length = keep;
  curve_spline->SetKeyFrames(key_frames);
  std::vector<engine::Vector3> points;
  curve_spline->GetCachedPoints(points);
  if (points.size() >= 2) spline_points = std::move(points);
}

// Recomputes the section after its nodes have moved or been loaded. The route, length and bounds
// are settled first, then the curve or corner, then the splits, which depend on the length; the
// route's own bounds and length follow at the end.
void PavioSection::NotifyBoundsDirty(UpdateReason reason, bool update_page) {
  PavioNode* s = start_node.Get();
  PavioNode* e = end_node.Get();
  if (s == nullptr || e == nullptr) return;
  // While the route suppresses section updates, just the straight length and the route link are
  // kept up to date; spline, bounds, pages and dirty marks stay as they were.
  if (const PavioRoute* owner = s->target_route.Get(); owner != nullptr && owner->ignore_section_update) {
    length = engine::Vector3::Distance(s->pos, e->pos);
    SetRoute(s->target_route.Get());
    return;
  }
  SetMeshDirty(!EditorState::disable_build);
  length = 0.0f;
  if (!route) SetRoute(s->target_route.Get());
  // Taken out of the page index before the bounds change and put back further down, when they are
  // final. A section with ignore_page is taken out and not put back.
  if (update_page && PavioSystem::page_manager) PavioSystem::page_manager->RemoveObject(this);
  PavioRoute* owner = route.Get();
  float height = PavioConfig::road_defaults.HeightOffset;
  if (const auto* line = dynamic_cast<const PavioLine*>(owner)) {
    height = line->SourceRoad ? height + line->line_options.height_off : line->line_options.height_off;
  }
  // On a reload, or when a curve already exists, the object keeps its present height instead of
  // going back to the configured offset.
  if (reason == UpdateReason::Reload || curve_spline) height = GetTransform().Position().y;
  if (isCurve()) {
    BuildBounds();
    // Indents cut a straight section back to make room for a corner patch; a curve run meets its
    // ends directly, so both are zero.
    s->line_indent = 0.0f;
    e->line_indent = 0.0f;
    if (owner == nullptr || !owner->isLoading) {
      // Free ends are re-derived from the curve below; an end held by a crossing is kept.
      if (s->PrevNode() == nullptr && !s->HasCrossing()) s->outTangent = engine::Vector3::kZero;
      if (e->NextNode() == nullptr && e->HasCrossing()) e->inTangent = engine::Vector3::kZero;
    }
    const engine::Vector2 centre = bounds.Center();
    GetTransform().SetPosition(engine::Vector3(centre.x, height, centre.y));
    key_frames.clear();
    // Length 0 asks for a fresh estimate from the node distances, which SetupCurve then replaces
    // with the length of the spline itself.
    BuildKeyFrames(key_frames, 0.0f);
    if (curve_spline) {
      curve_spline->SetKeyFrames(key_frames);
    } else {
      // Curvyness is set just when the spline is created; an existing spline receives new keys and
      // keeps its setting. A line passes its value on only above 0.1.
      SetCurve(std::make_unique<RoadSpline>(key_frames, true));
      if (const auto* road = dynamic_cast<const PavioRoad*>(owner)) {
        curve_spline->SetCurvyness(road->RouteCurvyness);
      } else if (const auto* line = dynamic_cast<const PavioLine*>(owner);
                 line != nullptr && line->line_options.curvyness > 0.1f) {
        curve_spline->SetCurvyness(line->line_options.curvyness);
      }
    }
    SetupCurve();
    // Free-end tangents can be derived only from a sampled curve, hence the second round: sample,
    // derive, rebuild the keys with the new tangents, sample again. The length is passed in this
    // time so that it is not estimated anew.
    if (SetFreeEndTangents()) {
      key_frames.clear();
      BuildKeyFrames(key_frames, length);
      curve_spline->SetKeyFrames(key_frames);
      SetupCurve();
    }
    ClampSplits();
    RefreshSideGroups(false);
  } else {
    spline_points.clear();
    bounds = engine::Rect::MinMaxRect(std::min(s->pos.x, e->pos.x), std::min(s->pos.z, e->pos.z),
                                      std::max(s->pos.x, e->pos.x), std::max(s->pos.z, e->pos.z));
    const engine::Vector3 mid = (s->pos + e->pos) * 0.5f;
    GetTransform().SetPosition(engine::Vector3(mid.x, height, mid.z));
    length = engine::Vector3::Distance(s->pos, e->pos);
    RefreshStraightCorner();
    ClampSplits();
    RefreshSideGroups(false);
    // The spline goes last, and nothing before it in this branch reads it, because isCurve is
    // false here and ClampSplits then leaves the spline parameters alone.
    SetCurve(nullptr);
  }
  if (update_page && !ignore_page && PavioSystem::page_manager) PavioSystem::page_manager->AddObject(this);
  s->ClearCornerPatch(false);
  e->ClearCornerPatch(false);
  if (owner != nullptr) {
    owner->GrowBounds(bounds, height);
    owner->UpdateRouteLength();
  }
  s->mesh_dirty = !EditorState::disable_build;
  e->mesh_dirty = !EditorState::disable_build;
}

// Needs a curve_spline. Even when a preview keeps the old sampling, length and points are read
// back from the spline, so they agree with what it holds.
void PavioSection::SetupCurve() {
  const PavioRoute* owner = route.Get();
  // While the editor previews a drag it keeps the curve it has, unless shift is held over
  // empty ground.
  const bool held = EditorState::preview_keep_curve && EditorState::bPreviewEditing &&
                    !(EditorState::shift_down && !EditorState::mouse_hover_node);
  if (!held) {
    const float step = RoadRecordDefaults::SamplingStep(owner != nullptr ? owner->RouteDefinition : 0.0f,
                                                        RoadRecordDefaults::kRouteDefinition);
    curve_spline->SetupSpline(length, step);
  }
  length = curve_spline->GetLength();
  std::vector<engine::Vector3> points;
  curve_spline->GetCachedPoints(points);
  // With fewer than two points the earlier polyline stays, because SetFreeEndTangents and others
  // need at least one segment.
  if (points.size() >= 2) spline_points = std::move(points);
}

// Gives an open end the direction of the polyline's outermost segment, if its tangent is still
// zero; a tangent that is already set is respected. Returns true when an end changed, and the
// caller must then rebuild the key frames. The caller has checked both nodes.
bool PavioSection::SetFreeEndTangents() {
  PavioNode& s = *start_node.Get();
  PavioNode& e = *end_node.Get();
  if (spline_points.size() < 2 || key_frames.empty()) return false;
  const engine::Vector3 zero = engine::Vector3::kZero;
  bool set = false;
  if (e.NextNode() == nullptr && e.inTangent == zero) {
    const std::size_t n = spline_points.size();
    e.inTangent = (spline_points[n - 1] - spline_points[n - 2]).Normalized();
    const PavioNode* before = e.PrevNode();
    // The strength is the distance to the neighbour, at most 10: a neighbour 4 away gives 4, one
    // 40 away gives 10, and no neighbour gives 0.
    e.inn_strenth = std::min(10.0f, before != nullptr ? engine::Vector3::Distance(e.pos, before->pos) : 0.0f);
    // The end's own frame: counting by node Ids would miss on a run that crosses a weld.
    engine::Vector3 in = e.inTangent * e.inn_strenth;
    engine::Vector3 out = zero;
    curve_spline->UpdateFrameTension(static_cast<std::int32_t>(key_frames.size() - 1), in, out);
    length = curve_spline->GetLength();
    set = true;
  }
  if (s.PrevNode() == nullptr && s.outTangent == zero) {
    s.outTangent = (spline_points[1] - spline_points[0]).Normalized();
    const PavioNode* after = s.NextNode();
    s.out_strenth = std::min(10.0f, after != nullptr ? engine::Vector3::Distance(s.pos, after->pos) : 0.0f);
    engine::Vector3 in = zero;
    engine::Vector3 out = s.outTangent * s.out_strenth;
    curve_spline->UpdateFrameTension(0, in, out);
    length = curve_spline->GetLength();
    set = true;
  }
  return set;
}

// Shapes the corner at the start of a straight section: measures the angle, decides how far both
// sections are cut back and builds the small patch spline between the cuts. Results are written to
// c and copied to its welded partner at the end, so that both nodes of a weld agree.
void PavioSection::RefreshStraightCorner() {
  PavioNode& s = *start_node.Get();
  PavioNode& e = *end_node.Get();
  PavioRoute* owner = route.Get();
  const bool building = !EditorState::disable_build;
  // Off when indents are locked, when building is disabled and during the start-up load, so that
  // values already stored on the node stay in force.
  const bool auto_indent = !EditorState::lock_auto_indent && building && !PavioSystem::startup_loading;

  // The corner belongs to the start node, or to its partner when the start is welded to
  // another chain's start and has no patch of its own.
  PavioNode* c = &s;
  if (s.start_binding && s.bind_node && !s.patch_spline) c = s.bind_node.Get();
  c->tail_extend = false;
  c->line_angle = 0.0f;
  c->bSharpCurvy = false;
  if (PavioNode* b = c->bind_node.Get()) {
    b->tail_extend = false;
    b->bSharpCurvy = false;
    b->line_indent = c->line_indent;
    b->line_angle = 0.0f;
  }
  PavioNode* prev = s.PrevNode();
  PavioSection* s0 = nullptr;
  if (owner != nullptr) {
    // At a weld of two starts the neighbour is the section that starts at the partner node.
    // Otherwise it is the section that starts at the previous node and ends here.
    const PavioNode* cb = c->bind_node.Get();
    if (s.bind_node && cb != nullptr && cb->start_binding && s.start_binding)
      s0 = owner->GetSectionByNode(s.bind_node.Get());
    else if (prev != nullptr)
      s0 = owner->GetSectionByNode(prev);
  }
  auto* cn = dynamic_cast<PavioNodeN*>(c);
  // A corner needs two different straight sections meeting at a node that is not part of a
  // crossing and is not being held by the editor. Anything else goes to the branch that merely
  // tidies up welds.
  const bool corner = cn != nullptr && !cn->cross_node && c != EditorState::held_node.Get() &&
                      prev != nullptr && !c->start_binding && s.isLineLine() && s0 != nullptr && s0 != this &&
                      owner != nullptr;
  if (corner) {
    const std::size_t sides = owner->side_para_list ? owner->side_para_list->size() : 0;
    if (sides < 2) {
      if (owner->TotalRoadWidth < 1.0f && EditorState::bPreviewEditing) c->weld_corner = true;
    } else {
      c->weld_corner = false;
    }
    const engine::Vector3 d_in = (c->pos - prev->pos).Normalized();
    const engine::Vector3 d_out = (e.pos - c->pos).Normalized();
    // Measured between the incoming direction and the reversed outgoing one, so straight on gives
    // 180, a right-angle turn 90 and a full turn back 0.
    float angle = engine::Vector3::Angle(d_in, -d_out);
    angle = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
    c->line_angle = angle;
    if (!c->bCurveEnd) {
      const float w = owner->TotalRoadWidth * 0.5f * 1.5f;
      // The reach factor grows as the turn sharpens: 0 at 180 degrees, 1 at 90 and about 1.73 at
      // 60.
      const float reach = std::tan((90.0f - angle * 0.5f) * engine::Mathf::kDeg2Rad);
      // Nearly straight joints get no patch. The sections are cut back by 1.5 plus a little: for a
      // width of 8 at 175 degrees, w is 6 and the indent about 1.76.
      if (angle >= 175.0f) {
        c->ClearCornerPatch(true);
        c->line_angle = angle;
        c->weld_corner = false;
        c->line_indent = 1.5f + w * reach;
        c->tail_extend = c->line_indent > 0.1f;
      } else if (!(c->bind_node && c->bind_node->bCurveEnd)) {
        // The previous section is cut back at this corner as well, so its mesh has to be built
        // again.
        s0->SetMeshDirty(building);
        if (c->weld_corner) {
          c->ClearCornerPatch(true);
          c->line_indent = 0.0f;
          c->tail_extend = false;
        } else {
          if (auto_indent && !cn->indent_editing && !cn->tension_editing) {
            // For a width of 8 and a right angle, w is 6 and t = 1 + 6 * 1 = 7. The extra 2.5
            // applies only to angles below 90.
            const float t = 1.0f + w * reach + (angle < 90.0f ? 2.5f : 0.0f);
            // The indent is only ever raised to t here, so a larger value already on the node
            // survives this step.
            if (t > c->line_indent) c->line_indent = t;
            const float v = std::tan(angle * 0.5f * engine::Mathf::kDeg2Rad);
            const float m = owner->TotalRoadWidth * 0.65f;
            if (t * v < m && angle > 5.0f) c->line_indent = std::clamp(m / v, 0.0f, std::max(length, 0.0f));
            const PavioNode* before = c->PrevNode();
            const float before_indent = before != nullptr ? before->line_indent : 0.0f;
            // Two corners share the previous section. If it is 12 long and its other end already
            // uses 8, an indent of 7 is reduced to the remaining 4.
            if (s0->length < before_indent + c->line_indent) c->line_indent = s0->length - before_indent;
            if (c == &s)
              c->line_indent =
                  std::clamp(c->line_indent, 0.0f, std::max(0.0f, std::min(s0->length, length) * 0.5f));
          }
          // Runs for manual indents too. Neither section gives up more than half its length, so
          // the 7 from above becomes 5 when one of them is 10 long.
          c->line_indent = std::min({c->line_indent, length * 0.5f, s0->length * 0.5f});
          // The patch runs from a point on the incoming section to a point on the outgoing one,
          // each one indent away from the corner. The tangents are filled in below, once the
          // tension is known.
          corner_keys = {SplineKeyFrame(0.0f, c->pos - d_in * c->line_indent),
                         SplineKeyFrame(0.0f, c->pos + d_out * c->line_indent)};
          bool changed = false;
          if (auto_indent) {
            // With an indent of 7 at a right angle the cuts are about 9.9 apart, so d is about
            // 14.35.
            const float d = engine::Vector3::Distance(corner_keys[0].pos, corner_keys[1].pos) * 1.45f;
            if (c->definition > d) c->definition = std::max(d * 0.5f, 0.02f);
            if (c->definition == 0.0f) {
              const auto* line = dynamic_cast<const PavioLine*>(owner);
              c->definition = line != nullptr ? PavioConfig::line_sessions.definition * 0.5f
                                              : PavioConfig::road_sessions.NodeDefinition;
            }
            const float lo = std::min(d, c->line_indent);
            // With those numbers lo is 7 and the upper limit 17.5, so hi stays at 14.35 and
            // becomes the tension when it is not being edited by hand.
            const float hi = std::clamp(d, lo, std::max(lo, c->line_indent * 2.5f));
            if (cn->tension_editing) {
              if (cn->curve_tesion < lo) {
                cn->curve_tesion = lo;
                changed = true;
              } else if (cn->curve_tesion > hi * 2.5f) {
                cn->curve_tesion = cn->curve_tesion > c->line_indent * 2.5f ? c->line_indent * 2.5f : hi;
                changed = true;
              }
            } else {
              cn->curve_tesion = hi;
              changed = true;
            }
          }
          corner_keys[0].out_tangent = d_in * cn->curve_tesion;
          corner_keys[1].in_tangent = d_out * cn->curve_tesion;
          if (cn->curve_tesion > 0.0f) {
            // An existing patch is given new keys instead of being replaced, so the same spline
            // object lives on while the corner is adjusted.
            if (c->patch_spline)
              c->patch_spline->SetKeyFrames(corner_keys);
            else
              c->patch_spline = std::make_unique<RoadSpline>(corner_keys, false);
            // Raised just when the tension was altered and the node is the one last active in the
            // editor.
            if (changed && EditorState::last_active_node.Get() == c) PavioCommand::NodeChangeEvent.Raise();
          }
        }
        // The edit flag counts for one refresh; the next one calculates the tension again unless
        // the flag has been set anew.
        cn->tension_editing = false;
        c->mesh_dirty = building;
      }
    }
  } else {
    if (!s.bind_node) s.bSharpCurvy = false;
    PavioNode* b = s.bind_node.Get();
    // Two chains welded start to start share one corner, so one patch at most may remain. The
    // partner's is kept when it alone has one; otherwise the partner's is cleared and s is
    // updated.
    if (b != nullptr && s.start_binding && !s.bCurveStart && b->start_binding && !b->bCurveStart) {
      if (!s.patch_spline && b->patch_spline) {
        s.ClearCornerPatch(true);
        PavioUtility::UpdateNodeAngle(*b, false);
      } else {
        b->ClearCornerPatch(true);
        PavioUtility::UpdateNodeAngle(s, false);
      }
    }
  }
  if (const PavioNode* eb = e.bind_node.Get(); eb != nullptr && eb->HasCurveFlag()) e.line_indent = 0.0f;
  if (PavioNode* b = c->bind_node.Get()) {
    b->tail_extend = c->tail_extend;
    b->bSharpCurvy = c->bSharpCurvy;
    b->line_indent = c->line_indent;
    b->line_angle = c->line_angle;
  }
  if (const PavioNode* eb = e.bind_node.Get(); eb != nullptr && !e.start_binding && !eb->HasCurveFlag())
    PavioUtility::UpdateNodeAngle(e, false);
}

// Removes a side part with its objects. Slot 0, the road surface, is refused.
void PavioSection::RemoveSideGroup(int slot) {
  if (slot < 1 || slot >= kSplitSlots) return;
  auto& held = splitbles[static_cast<std::size_t>(slot)];
  if (!held) return;
  if (engine::Transform* parent = held->mesh_parent.Get()) engine::Object::DestroyImmediate(&parent->Owner());
  // The list is emptied before the event and the slot dropped after it, so listeners still find
  // the slot but no pieces in it.
  held->splits.clear();
  PavioCommand::SplitDirtyEvent.Raise(this, false);
  held.reset();
}

// Brings the side slots in line with the road's flags, creating those that are on and removing
// those that are off. Lines have no side parts and return at once, without being marked dirty.
void PavioSection::RefreshSideGroups(bool copy_materials) {
  auto* road = dynamic_cast<PavioRoad*>(route.Get());
  if (road == nullptr) return;
  if (copy_materials) side_materials.CopyFrom(road->side_materials);
  const bool flags[] = {road->LeftBelt, road->MidBelt, road->RightBelt, road->LeftSideWalk,
                        road->RightSideWalk};
  for (int slot = 1; slot < kSplitSlots; ++slot) {
    if (flags[slot - 1]) {
      (void)SideGroup(slot);
    } else {
      RemoveSideGroup(slot);
    }
  }
  if (!isCurve()) {
    // The patch at a straight section's end depends on the side parts as well, so the nodes
    // holding one are marked too.
    for (PavioNode* end : {start_node.Get(), end_node.Get()}) {
      if (end != nullptr && end->patch_spline) end->mesh_dirty = !EditorState::disable_build;
    }
  }
  SetMeshDirty(!EditorState::disable_build);
}

// Cuts the pieces to the current length. In a section of 20 a piece from 8 to 40 becomes 8 to 20,
// and a piece that starts beyond the end shrinks to zero length at 20 but stays in the list. On a
// curve the spline parameters are derived again from the distances, since the old ones belonged to
// the earlier shape.
void PavioSection::ClampSplits() {
  for (auto& slot : splitbles) {
    if (!slot) continue;
    for (auto it = slot->splits.rbegin(); it != slot->splits.rend(); ++it) {
      it->start_dis = std::min(it->start_dis, length);
      it->end_dis = std::min(it->end_dis, length);
      if (isCurve() && curve_spline) {
        it->start_time = curve_spline->TranslateDistBasedToParam(it->start_dis);
        it->end_time = curve_spline->TranslateDistBasedToParam(it->end_dis);
      }
    }
  }
}

void PavioSection::RefreshPage() {
  const PavioNode* s = start_node.Get();
  const PavioNode* e = end_node.Get();
  // A piece inside a curve run has no page and no curve of its own; just its length is refreshed.
  if (isInterSeg) {
    if (s != nullptr && e != nullptr) length = engine::Vector3::Distance(s->pos, e->pos);
    return;
  }
  if (ignore_page || !PavioSystem::page_manager) return;
  // Dropping the curve makes NotifyBoundsDirty build a new spline with the route's present
  // curvyness instead of giving new keys to the old one.
  SetCurve(nullptr);
  page.reset();
  PavioSystem::page_manager->AddObject(this);
  // Reload keeps the object at its present height, and false stops a second filing, as the section
  // has just been added.
  NotifyBoundsDirty(UpdateReason::Reload, false);
}

// The margin of 2 matters for straight sections: two nodes with the same x give a box of no width,
// which would otherwise catch hardly any point. A box from x = 0 to 40 accepts -2 to 42.
bool PavioSection::ContainsPoint(float x, float z) const {
  return x >= bounds.XMin() - 2.0f && x <= bounds.XMax() + 2.0f && z >= bounds.YMin() - 2.0f &&
         z <= bounds.YMax() + 2.0f;
}

void PavioSection::GrowBoundsToPoint(const engine::Vector3& p) {
  float x0 = bounds.XMin();
  float x1 = bounds.XMax();
  float y0 = bounds.YMin();
  float y1 = bounds.YMax();
  if (p.x < x0) {
    x0 = p.x;
  } else if (p.x > x1) {
    x1 = p.x;
  }
  if (p.z < y0) y0 = p.z;
  if (p.z > y1) y1 = p.z;
  bounds = engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

// The index and the spline must let go of the section here; otherwise the page manager would keep
// an entry for a destroyed object.
void PavioSection::OnDestroy() {
  if (PavioSystem::page_manager) PavioSystem::page_manager->RemoveObject(this);
  SetCurve(nullptr);
}

// ---- splits by side, lane edges ----

std::vector<SplitPara>* PavioSection::GetSplitsBySide(SideId side) {
  int slot = 0;
  switch (side) {
    case SideId::Left_Belt:
      slot = 1;
      break;
    case SideId::Mid_Belt:
      slot = 2;
      break;
    case SideId::Right_Belt:
      slot = 3;
      break;
    case SideId::Left_SideWalk:
      slot = 4;
      break;
    case SideId::Right_SideWalk:
      slot = 5;
      break;
    default:
      break;
  }
  // A side without a slot of its own falls back to the road's list, unlike GetSplitbleBySide,
  // which yields null. Null comes back only when the road slot does not exist either, and a caller
  // that edits the list may thus be editing the road's pieces.
  if (RoadSplitble* held = splitbles[static_cast<std::size_t>(slot)].get()) return &held->splits;
  if (RoadSplitble* road = splitbles[0].get()) return &road->splits;
  return nullptr;
}

// Creates the edge on first use and keeps it, so the pointer stays the same between calls. A type
// outside the range gives null.
RoadLaneEdge* PavioSection::GetLaneEdgeByType(LaneEdgeType type) {
  const auto index = static_cast<std::int32_t>(type);
  if (index < 0 || index >= kLaneEdgeTypeCount) return nullptr;
  auto& held = lane_edges[static_cast<std::size_t>(index)];
  if (!held) held = std::make_unique<RoadLaneEdge>(*this, type);
  return held.get();
}

// Asking for the shapes creates the edge when there is none, so a valid type gives a list, perhaps
// empty, and not null.
std::vector<EdgeShape>* PavioSection::GetEdgeShapes(LaneEdgeType type) {
  RoadLaneEdge* edge = GetLaneEdgeByType(type);
  return edge != nullptr ? &edge->shapes : nullptr;
}

// ---- materials of baked meshes ----

std::shared_ptr<engine::Material> PavioSection::GetMaterialForMesh(SideId side, int kind,
                                                                   engine::MeshRenderer* renderer) {
  // Mesh kinds as the baker numbers them.
  enum : int { kRoad = 0, kBelt = 1, kWalk = 2, kKerb = 3, kBed = 4, kCrossRoad = 7 };
  const auto id = static_cast<std::int32_t>(side);
  const bool belt = side == SideId::Left_Belt || side == SideId::Mid_Belt || side == SideId::Right_Belt;
  MatrialParam param;
  // A fixed slot the road names no material for is drawn with the configuration's default for
  // it (else the default road material), so a built piece never goes undrawn.
  const auto slot = [&](int index, const MatrialParam& fallback) {
    // Three steps: the slot's own material, then the given fallback, then the default road
    // material.
    std::shared_ptr<engine::Material> material = side_materials.GetMaterialForIndex(index, param, renderer);
    if (!material) material = fallback.material;
    return material ? material : PavioConfig::default_road_mat.material;
  };
  switch (kind) {
    case kKerb:
      // Kerbs depend on where they stand: those of the side walks use slot 6, those of the road
      // and the other low ids use slot 3.
      if (id >= static_cast<std::int32_t>(SideId::Left_SideWalk) &&
          id <= static_cast<std::int32_t>(SideId::Right_SideWalk))
        return slot(6, PavioConfig::belts_kerb_mat);
      if (id >= 0 && id <= static_cast<std::int32_t>(SideId::DefaultRoad))
        return slot(3, PavioConfig::default_kerb_mat);
      break;
    case kBed:
      return slot(4, PavioConfig::road_basebed_mat);
    case kRoad:
    case kWalk:
    case kCrossRoad:
      // Surface materials are looked up by side, and the answer is returned as it is, without the
      // fallback of the slot helper.
      return side_materials.GetMaterialForSide(side, param, renderer);
    case kBelt:
      if (side == SideId::Mid_Belt) return slot(1, PavioConfig::midbelt_covr_mat);
      if (belt) return slot(2, PavioConfig::sidbelt_covr_mat);
      break;
    default:
      if (belt) return side_materials.GetMaterialForSide(side, param, renderer);
      break;
  }
  return PavioConfig::default_road_mat.material;
}

// ---- underside copies ----

engine::Transform& PavioSection::MakeBottomsGroup() {
  // The cached group is found through a Ref, so a destroyed group is noticed and a new one made.
  if (engine::Transform* cached = bottoms_group.Get()) return *cached;
  engine::SceneObject& group = engine::SceneObject::Create("Bottoms", GetTransform());
  const engine::Transform* meshes = GetTransform().Find("Meshs");
  // Takes the offset of the Meshs group, so a copy at local position zero lies exactly over its
  // source.
  group.GetTransform().SetLocalPosition(meshes != nullptr ? meshes->LocalPosition() : engine::Vector3::kZero);
  bottoms_group = &group.GetTransform();
  return group.GetTransform();
}

void PavioSection::AddBottomCopyOf(const engine::SceneObject& mesh_object) {
  engine::SceneObject& copy = engine::SceneObject::Instantiate(mesh_object, &MakeBottomsGroup());
  // Instantiate clones the whole subtree, and only the mesh object itself is wanted.
  PavioUtility::DestroyChildren(&copy.GetTransform());
  copy.GetTransform().SetLocalPosition(engine::Vector3::kZero);
  std::string name = mesh_object.Name();
  // Replaces each Mesh in the name, so RoadMesh0 becomes RoadBottom0. The search goes on 6
  // characters later, just past the inserted word.
  for (std::size_t at = name.find("Mesh"); at != std::string::npos; at = name.find("Mesh", at + 6))
    name.replace(at, 4, "Bottom");
  copy.SetName(std::move(name));
  PavioUtility::InvertMesh(copy.GetComponent<engine::MeshFilter>());
  auto* renderer = copy.GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr) return;
  MatrialParam param;
  const std::shared_ptr<engine::Material> bed = side_materials.GetMaterialForIndex(4, param, renderer);
  const int slots = renderer->MaterialCount();
  // Fills each of the renderer's slots with the one material, and at least one slot when the
  // renderer has none.
  renderer->SetSharedMaterials(
      std::vector<std::shared_ptr<engine::Material>>(static_cast<std::size_t>(std::max(slots, 1)), bed));
}

// Does nothing for lines and for roads that are not double sided, so it can be called for any
// baked mesh.
void PavioSection::AddBottomCopy(engine::SceneObject& mesh_object) {
  const auto* road = dynamic_cast<const PavioRoad*>(route.Get());
  if (road == nullptr || !road->RoadDoubleSide) return;
  AddBottomCopyOf(mesh_object);
}

void PavioSection::ClearBottoms() {
  if (engine::Transform* group = bottoms_group.Get()) PavioUtility::DestroyChildren(group);
}

void PavioSection::RefreshBottoms() {
  const auto* road = dynamic_cast<const PavioRoad*>(route.Get());
  if (road == nullptr) return;
  const engine::Transform* meshes = GetTransform().Find("Meshs");
  if (meshes == nullptr) return;
  if (!road->RoadDoubleSide) {
    ClearBottoms();
    return;
  }
  const int road_layer = engine::LayerMask::NameToLayer("Road");
  MakeBottomsGroup();
  // The children are listed first and then copied, so the loop does not walk a live child list
  // while new objects are being created.
  const std::vector<engine::Transform*> children(meshes->Children().begin(), meshes->Children().end());
  for (const engine::Transform* child : children)
    if (child->Owner().Layer() == road_layer) AddBottomCopyOf(child->Owner());
}

// ---- split editing ----

void PavioSection::ApplySplitPick(const SplitPick& pick, RoadSplitble* splitble) {
  if (splitble == nullptr) return;
  // Building on a side part follows the slot's own rule. Removing, and all work while the road is
  // selected, goes through the code below.
  if (pick.build && EditorState::selected_side != SideId::DefaultRoad) {
    splitble->UpdateSplits(pick);
    return;
  }
  SetMeshDirty(true);
  // The two clicks may come in either order. The parameters are swapped along with the distances,
  // so each distance keeps its own parameter.
  const bool first_lower = pick.first_dis <= pick.second_dis;
  const float lo = first_lower ? pick.first_dis : pick.second_dis;
  const float hi = first_lower ? pick.second_dis : pick.first_dis;
  const float lo_t = first_lower ? pick.first_time : pick.second_time;
  const float hi_t = first_lower ? pick.second_time : pick.first_time;
  split_template.build_mesh = pick.build;
  split_template.start_dis = lo;
  split_template.end_dis = hi;
  split_template.start_time = lo_t;
  split_template.end_time = hi_t;
  split_template.definition = route ? route->RouteDefinition : 0.0f;
  std::vector<SplitPara>& pieces = splitble->splits;
  if (pieces.empty()) {
    pieces.push_back(split_template);
    return;
  }
  const auto meets = [lo, hi](const SplitPara& s) { return s.end_dis >= lo && s.start_dis <= hi; };
  for (const SplitPara& s : pieces)
    if (s.build_mesh == pick.build && s.start_dis <= lo && s.end_dis >= hi) return;  // painted already

  std::vector<SplitPara> before, heads, tails, after;
  const SplitPara* first_same = nullptr;
  const SplitPara* last_same = nullptr;
  for (const SplitPara& s : pieces) {
    if (s.end_dis < lo) {
      before.push_back(s);
    } else if (s.start_dis > hi) {
      after.push_back(s);
    } else if (s.start_dis >= lo && s.end_dis <= hi) {
      // Swallowed by the new piece whatever its state was.
      continue;  // lies within the range
    } else if (meets(s) && s.build_mesh == pick.build) {
      // Pointers into pieces, valid just until the list is replaced at the end; middle copies what
      // it needs before that.
      if (first_same == nullptr) first_same = &s;
      last_same = &s;
    } else {
      // Clearing 5 to 8 in a built piece from 0 to 20 leaves a head from 0 to 5 and a tail from 8
      // to 20, with the cleared piece between them.
      if (s.start_dis < lo)
        heads.push_back(
            SplitPara{s.build_mesh, s.ignore_terrain, s.start_dis, lo, s.start_time, lo_t, s.definition});
      if (s.end_dis > hi)
        tails.push_back(
            SplitPara{s.build_mesh, s.ignore_terrain, hi, s.end_dis, hi_t, s.end_time, s.definition});
    }
  }
  SplitPara middle = split_template;
  if (first_same != nullptr) {
    // Painting 4 to 10 over a piece of the same state from 0 to 5 gives one piece from 0 to 10. It
    // keeps the first piece's definition and terrain setting, not those of the template.
    middle = *first_same;
    middle.start_dis = first_same->start_dis < lo ? first_same->start_dis : lo;
    middle.start_time = first_same->start_dis < lo ? first_same->start_time : lo_t;
    middle.end_dis = last_same->end_dis > hi ? last_same->end_dis : hi;
    middle.end_time = last_same->end_dis > hi ? last_same->end_time : hi_t;
  }
  std::vector<SplitPara> painted;
  painted.reserve(pieces.size() + 2);
  painted.insert(painted.end(), before.begin(), before.end());
  painted.insert(painted.end(), heads.begin(), heads.end());
  painted.push_back(middle);
  painted.insert(painted.end(), tails.begin(), tails.end());
  painted.insert(painted.end(), after.begin(), after.end());
  pieces = std::move(painted);
}
