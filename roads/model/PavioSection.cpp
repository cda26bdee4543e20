#include "roads/model/PavioSection.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioRoute.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/XPageManager.h"
#include "roads/records/RoadRecordDefaults.h"
#include "roads/records/SectionData.h"

namespace {

// A run is walked node by node; a chain that never reaches its end stops here.
constexpr int kMaxRunNodes = 100000;

}  // namespace

void PavioSection::SetCurve(std::unique_ptr<RoadSpline> spline) {
  if (curve_spline) curve_spline->Release();
  curve_spline = std::move(spline);
}

bool PavioSection::isCurve() const {
  const PavioNode* s = start_node.Get();
  const PavioNode* e = end_node.Get();
  return s != nullptr && e != nullptr && s->bCurveStart && e->bCurveEnd;
}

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
      splitbles[i].reset();
      continue;
    }
    if (i == 0) {
      (void)GetMeshGroup();
      if (!splitbles[0]) splitbles[0] = std::make_unique<RoadSplitble>(*this, SideId::DefaultRoad);
    } else if (SideGroup(static_cast<int>(i)) == nullptr) {
      continue;  // the road has no such part: nothing to split
    }
    for (const SplitData& piece : *stored) {
      splitbles[i]->splits.push_back(SplitPara{piece.build_mesh, piece.ignore_terrain, piece.start_dis,
                                               piece.end_dis, piece.start_time, piece.end_time,
                                               piece.definition});
    }
  }
}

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

void PavioSection::SetRoute(PavioRoute* owner) {
  route = engine::Ref<PavioRoute>(owner);
  if (owner != nullptr) side_materials.CopyFrom(owner->side_materials);
}

void PavioSection::SetMeshDirty(bool dirty) {
  mesh_dirty = dirty;
  if (!dirty) return;
  if (const PavioNode* s = start_node.Get()) {
    if (PavioRoute* owner = s->target_route.Get()) owner->NeedsRebuild = true;
  }
}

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
  for (int guard = 0; n != nullptr && n != s && n != stop && guard < kMaxRunNodes; ++guard) {
    GrowBoundsToPoint(n->pos);
    n = PavioNode::NextNode(n);
  }
}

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
  const PavioNode* stop = closes ? nullptr : PavioNode::NextNode(e);
  for (const PavioNode* n = PavioNode::NextNode(s);
       n != nullptr && n != s && n != stop && static_cast<int>(run.size()) < kMaxRunNodes;
       n = PavioNode::NextNode(n)) {
    run.push_back(n);
  }
  if (closes && run.size() > 1) run.push_back(s);
  const PavioRoute* owner = route.Get();
  int steps = owner != nullptr ? owner->NodeStepsBetween(s->Id, e->Id) : 0;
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
  length = keep;
  curve_spline->SetKeyFrames(key_frames);
  std::vector<engine::Vector3> points;
  curve_spline->GetCachedPoints(points);
  if (points.size() >= 2) spline_points = std::move(points);
}

void PavioSection::NotifyBoundsDirty(UpdateReason reason, bool update_page) {
  PavioNode* s = start_node.Get();
  PavioNode* e = end_node.Get();
  if (s == nullptr || e == nullptr) return;
  if (const PavioRoute* owner = s->target_route.Get(); owner != nullptr && owner->ignore_section_update) {
    length = engine::Vector3::Distance(s->pos, e->pos);
    SetRoute(s->target_route.Get());
    return;
  }
  SetMeshDirty(!EditorState::disable_build);
  length = 0.0f;
  if (!route) SetRoute(s->target_route.Get());
  if (update_page && PavioSystem::page_manager) PavioSystem::page_manager->RemoveObject(this);
  float height = PavioConfig::road_defaults.HeightOffset;
  if (reason == UpdateReason::Reload || curve_spline) height = GetTransform().Position().y;
  PavioRoute* owner = route.Get();
  if (isCurve()) {
    BuildBounds();
    s->line_indent = 0.0f;
    e->line_indent = 0.0f;
    const engine::Vector2 centre = bounds.Center();
    GetTransform().SetPosition(engine::Vector3(centre.x, height, centre.y));
    key_frames.clear();
    BuildKeyFrames(key_frames, 0.0f);
    if (curve_spline) {
      curve_spline->SetKeyFrames(key_frames);
    } else {
      SetCurve(std::make_unique<RoadSpline>(key_frames, true));
      if (const auto* road = dynamic_cast<const PavioRoad*>(owner))
        curve_spline->SetCurvyness(road->RouteCurvyness);
    }
    const float step = RoadRecordDefaults::SamplingStep(owner != nullptr ? owner->RouteDefinition : 0.0f,
                                                        RoadRecordDefaults::kRouteDefinition);
    curve_spline->SetupSpline(length, step);
    length = curve_spline->GetLength();
    std::vector<engine::Vector3> points;
    curve_spline->GetCachedPoints(points);
    if (points.size() >= 2) spline_points = std::move(points);
    ClampSplits();
    RefreshSideGroups(false);
  } else {
    SetCurve(nullptr);
    spline_points.clear();
    bounds = engine::Rect::MinMaxRect(std::min(s->pos.x, e->pos.x), std::min(s->pos.z, e->pos.z),
                                      std::max(s->pos.x, e->pos.x), std::max(s->pos.z, e->pos.z));
    const engine::Vector3 mid = (s->pos + e->pos) * 0.5f;
    GetTransform().SetPosition(engine::Vector3(mid.x, height, mid.z));
    length = engine::Vector3::Distance(s->pos, e->pos);
  }
  if (owner != nullptr) {
    owner->GrowBounds(bounds, height);
    owner->UpdateRouteLength();
  }
  if (update_page && !ignore_page && PavioSystem::page_manager) PavioSystem::page_manager->AddObject(this);
}

void PavioSection::RemoveSideGroup(int slot) {
  if (slot < 1 || slot >= kSplitSlots) return;
  auto& held = splitbles[static_cast<std::size_t>(slot)];
  if (!held) return;
  if (engine::Transform* parent = held->mesh_parent.Get()) engine::Object::DestroyImmediate(&parent->Owner());
  held->splits.clear();
  PavioCommand::SplitDirtyEvent.Raise(this, false);
  held.reset();
}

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
    for (PavioNode* end : {start_node.Get(), end_node.Get()}) {
      if (end != nullptr && end->patch_spline) end->mesh_dirty = !EditorState::disable_build;
    }
  }
  SetMeshDirty(!EditorState::disable_build);
}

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
  if (isInterSeg) {
    if (s != nullptr && e != nullptr) length = engine::Vector3::Distance(s->pos, e->pos);
    return;
  }
  if (ignore_page || !PavioSystem::page_manager) return;
  SetCurve(nullptr);
  page.reset();
  PavioSystem::page_manager->AddObject(this);
  NotifyBoundsDirty(UpdateReason::Reload, false);
}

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

void PavioSection::OnDestroy() {
  if (PavioSystem::page_manager) PavioSystem::page_manager->RemoveObject(this);
  SetCurve(nullptr);
}
