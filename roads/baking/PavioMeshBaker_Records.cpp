/*
 * Copies the scene's roads, lines, crossings and cached terrains into plain record blocks for the
 * mesh bake, and removes the baked objects that a rebuild will replace. A route passes from
 * MarshalRoutes through FillRouteRecord and FillSectionRecord to FillNodeEnd, which
 * MarshalCrossNodes also uses for its arms. Dirtiness travels back up through the shared
 * node_end_dirty: node ends and rebuilt road sections raise it, and FillRouteRecord clears it
 * first and reads it after its sections. Blocks come from AllocRecords, while splines are passed
 * as borrowed handles that the scene still owns. Filling records also changes nodes, flags and
 * child objects, so it is not a read-only pass.
 */
#include <algorithm>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "roads/baking/PavioMeshBaker.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/RoadLaneEdge.h"
#include "roads/model/RoadSplitble.h"
#include "roads/model/SideMaterials.h"
#include "roads/model/TerrainRegistry.h"

namespace {

// A crossing with more arms than this is left out of the bake, whereas surplus line targets are
// merely cut off.
constexpr int kMaxArms = 4;
constexpr int kMaxLineTargets = 4;
// Lower bound for the definition of a corner node, applied in FillNodeEnd.
constexpr float kMinCornerDefinition = 0.02f;

pavio::PavioVector2 V2(const engine::Vector2& v) {
  return {v.x, v.y};
}
pavio::PavioVector3 V3(const engine::Vector3& v) {
  return {v.x, v.y, v.z};
}
// Lends out the raw handle while the unique_ptr keeps ownership, so the scene's spline has to live
// as long as the record is in use. No spline gives null.
void* Handle(const std::unique_ptr<RoadSpline>& spline) {
  return spline ? spline->GetHandle() : nullptr;
}

// Empties the group but keeps the group object. The children are copied to a separate list first,
// because destroying one immediately changes the list being walked.
void DestroyChildren(engine::Transform* group) {
  if (group == nullptr) return;
  const std::vector<engine::Transform*> children(group->Children().begin(), group->Children().end());
  for (engine::Transform* child : children) engine::Object::DestroyImmediate(&child->Owner());
}

// A plain lookup that yields null when the group is missing, so looking for old objects creates
// nothing.
engine::Transform* ChildGroup(const engine::Component& owner, const char* name) {
  return owner.GetTransform().Find(name);
}

/// Copies a list into a new block; an empty list gives none.
template <class Record, class Source, class Convert>
Record* PackList(const std::vector<Source>& list, int& count, Convert convert) {
  // Zeroed before any early return, so a null block goes with a count of 0. The real count is
  // written last, once the block exists and is filled.
  count = 0;
  if (list.empty()) return nullptr;
  auto* block = PavioMeshBaker::AllocRecords<Record>(list.size());
  if (block == nullptr) return nullptr;
  for (std::size_t i = 0; i < list.size(); ++i) block[i] = convert(list[i]);
  count = static_cast<int>(list.size());
  return block;
}

pavio::SplitPara ToRecord(const SplitPara& split) {
  pavio::SplitPara out{};
  out.build_mesh = split.build_mesh ? 1 : 0;
  out.ignore_terrain = split.ignore_terrain ? 1 : 0;
  out.start_dis = split.start_dis;
  out.end_dis = split.end_dis;
  out.start_time = split.start_time;
  out.end_time = split.end_time;
  out.definition = split.definition;
  return out;
}

// A missing slot and a slot without splits give the same answer, null and 0.
pavio::SplitPara* MarshalSplits(const RoadSplitble* slot, int& count) {
  count = 0;
  if (slot == nullptr) return nullptr;
  return PackList<pavio::SplitPara>(slot->splits, count, ToRecord);
}

/// tex_scale.y corrected by the main texture's aspect (width / height), or (1, 1) without one.
pavio::LaneUVParam UvFromParam(const MatrialParam& param) {
  pavio::LaneUVParam uv{};
  uv.rotation = param.rotation;
  uv.tex_offset = V2(param.tex_offset);
  // Stays in place when there is no material, no main texture or a texture of height 0, which also
  // keeps the division below from dividing by zero. Rotation and offset are passed on in any case.
  uv.tex_ratio = {1.0f, 1.0f};
  if (param.material) {
    if (auto texture = param.material->GetTexture(engine::Material::kMainTexture);
        texture && texture->Height() > 0) {
      uv.tex_ratio = {param.tex_scale.x, param.tex_scale.y * static_cast<float>(texture->Width()) /
                                             static_cast<float>(texture->Height())};
    }
  }
  return uv;
}

}  // namespace

// Reads the material by slot number, while UvForSide reads it by side. If the lookup leaves the
// material empty, the ratio falls back to (1, 1).
pavio::LaneUVParam PavioMeshBaker::UvForMaterialIndex(PavioSection& section, int slot) {
  MatrialParam param;
  section.side_materials.GetMaterialForIndex(slot, param, nullptr);
  return UvFromParam(param);
}

pavio::LaneUVParam PavioMeshBaker::UvForSide(PavioSection& section, int side) {
  MatrialParam param;
  section.side_materials.GetMaterialForSide(static_cast<SideId>(side), param, nullptr);
  return UvFromParam(param);
}

engine::Vector2 PavioMeshBaker::AspectUvScale(const std::shared_ptr<engine::Material>& material,
                                              const engine::Vector2& scale) {
  // Without a usable texture the scale comes back as given, where UvFromParam would answer (1, 1).
  // With a 512 x 256 texture a scale of (1, 2) becomes (1, 1).
  if (!material) return scale;
  auto texture = material->GetTexture(engine::Material::kMainTexture);
  if (!texture || texture->Width() <= 0) return scale;
  return {scale.x, scale.y * static_cast<float>(texture->Height()) / static_cast<float>(texture->Width())};
}

// ---- routes --------------------------------------------------------------------------------

pavio::BakeRouteRecord* PavioMeshBaker::MarshalRoads(std::vector<PavioRoute*>& done_routes, int& count,
                                                     int f) {
  return MarshalRoutes(RouteType::Road, done_routes, count, f);
}

pavio::BakeRouteRecord* PavioMeshBaker::MarshalLines(std::vector<PavioRoute*>& done_routes, int& count,
                                                     int f) {
  return MarshalRoutes(RouteType::Line, done_routes, count, f);
}

// Gathers the routes of one type, fills a record for each usable one and copies the records into a
// single block. Clean routes get a record too, while done_routes receives just those that
// FillRouteRecord reports as dirty.
pavio::BakeRouteRecord* PavioMeshBaker::MarshalRoutes(RouteType type, std::vector<PavioRoute*>& done_routes,
                                                      int& count, int f) {
  count = 0;
  PavioSystem* system = PavioSystem::Instance();
  if (system == nullptr) return nullptr;
  // Has to come before the cached lists are read, since the route indices below are positions in
  // those lists.
  system->RescanRoutes(type);
  std::vector<PavioRoute*> routes;
  if (type == RouteType::Road) {
    // Null entries are kept for the moment, because dropping them here would shift the index of
    // each later route.
    for (const auto& road : system->cached_roads) routes.push_back(road.Get());
  } else if (type == RouteType::Line && system->has_lines) {
    for (const auto& line : system->cached_lines) routes.push_back(line.Get());
  }
  std::vector<pavio::BakeRouteRecord> records;
  // The index passed on is the position in the cached list, not in the block. If the middle one of
  // three routes has a single node, the two records carry 0 and 2 and count is 2.
  for (std::size_t i = 0; i < routes.size(); ++i) {
    PavioRoute* route = routes[i];
    // A single node is no route yet; its index stays taken so results still find the others.
    if (route == nullptr || route->GetNodesCount() == 1) continue;
    pavio::BakeRouteRecord record{};
    route->opt_EverBuild = true;
    if (FillRouteRecord(*route, record, f, static_cast<int>(i))) done_routes.push_back(route);
    records.push_back(record);
  }
  if (records.empty()) return nullptr;
  auto* block = AllocRecords<pavio::BakeRouteRecord>(records.size());
  if (block == nullptr) return nullptr;
  // Records are collected in a vector first because the number of skipped routes is not known in
  // advance, and the block is allocated at its exact size.
  std::copy(records.begin(), records.end(), block);
  count = static_cast<int>(records.size());
  return block;
}

// Returns whether the route must be rebuilt. The sections have to be filled before that is
// decided, since they are what raises node_end_dirty.
bool PavioMeshBaker::FillRouteRecord(PavioRoute& route, pavio::BakeRouteRecord& record, int f,
                                     int route_index) {
  const std::vector<PavioSection*> sections = route.GetSections();
  if (sections.empty()) return false;
  // The flag is shared, and MarshalCrossNodes also raises it through FillNodeEnd without clearing
  // it. A leftover value would make a clean route look dirty.
  node_end_dirty = false;
  // At most one of road and line is non-null, and the rest of the method tests these pointers to
  // choose the road or line values.
  auto* road = route.route_type == RouteType::Road ? dynamic_cast<PavioRoad*>(&route) : nullptr;
  auto* line = route.route_type == RouteType::Line ? dynamic_cast<PavioLine*>(&route) : nullptr;

  record.is_line = 0;
  record.build_kerb = road != nullptr && road->BuildKerb ? 1 : 0;
  record.total_width = route.TotalRoadWidth;
  record.definition = route.RouteDefinition;
  record.base_height_offset = 0.0f;
  if (line != nullptr) {
    record.is_line = 1;
    // Lines bring their own height offset, while roads take the one from the bake settings. A line
    // with a source road also reports the configured road offset as its base.
    record.height_offset = line->line_options.height_off;
    if (line->SourceRoad) record.base_height_offset = PavioConfig::road_defaults.HeightOffset;
  } else {
    record.height_offset = bake_settings.height_offset;
  }
  // Bed values for a route that is not a road. A road overwrites extent, slope and delay in the
  // block below.
  record.bed_extend = {200.0f, 200.0f};
  record.bed_slope = 45.0f;
  record.bed_delay = 0.0f;
  record.double_side = 0;
  record.thruway = 0;
  if (road != nullptr) {
    record.thruway = road->ThruwayRoad ? 1 : 0;
    record.double_side = road->RoadDoubleSide ? 1 : 0;
    record.ignore_terrain = road->ignoreTerrain ? 1 : 0;
    record.match_heights_distance = road->MatchHeightsDistance;
    record.terrain_subtract = road->TerrainSubtract;
    record.side_kerb_size = V2(road->SideKerbSize);
    record.belt_kerb_size = V2(road->BeltKerbSize);
    record.bed_uv_scale = V2(road->BedUvScale());
    record.bed_uv_offset = V2(road->BedUvOffset());
    record.bed_slope = road->RoadBedSlope;
    record.bed_delay = road->RoadBedDelay;
    record.bed_extend = V2(road->RoadBedExtend);
    record.thruway_extend = V2(road->ThruwayExtend);
  }
  // Stays 0 until the sections have been walked, and is decided further down.
  record.dirty = 0;
  record.route_index = route_index;

  auto* section_block = AllocRecords<pavio::BakeSectionRecord>(sections.size());
  if (section_block != nullptr) {
    for (std::size_t k = 0; k < sections.size(); ++k) {
      FillSectionRecord(route, *sections[k], static_cast<int>(k), sizeof(pavio::BakeSectionRecord),
                        section_block, f);
    }
    // Pointer and count are set together and only when the block was allocated, so a reader never
    // sees a count without data.
    record.sections = section_block;
    record.section_count = static_cast<int>(sections.size());
  }

  // The side list is optional, and a missing one counts as zero entries.
  const std::size_t para_count = route.side_para_list ? route.side_para_list->size() : 0;
  if (auto* paras = AllocRecords<pavio::RoadLanePara>(para_count); paras != nullptr) {
    for (std::size_t i = 0; i < para_count; ++i) {
      const RoadLanePara& para = (*route.side_para_list)[i];
      // Rail mode exists for the three belts of a road. Walks, lanes and the sides of a line stay
      // at false.
      bool rail = false;
      if (road != nullptr) {
        if (para.ID == SideId::Left_Belt) rail = road->LeftBeltRailMode;
        if (para.ID == SideId::Mid_Belt) rail = road->MidBeltRailMode;
        if (para.ID == SideId::Right_Belt) rail = road->RightBeltRailMode;
      }
      paras[i].ID = static_cast<std::int32_t>(para.ID);
      paras[i].rail_belt = rail ? 1 : 0;
      paras[i].side_offset = para.side_offset;
      paras[i].side_width = para.side_width;
    }
    record.lane_paras = paras;
    record.lane_para_count = static_cast<int>(para_count);
  }

  // Without the UpdateRoute bit the route is reported clean whatever its state. NeedsRebuild
  // forces a rebuild even when no section or node end raised the flag.
  if ((f & UpdateRoute) != 0 && (node_end_dirty || route.NeedsRebuild)) record.dirty = 1;

  if ((f & UpdateTerrain) != 0 && PavioConfig::road_defaults.UseTerrain) {
    // Refreshes TIDList right before it is packed, so the ids belong to the route's present
    // course.
    route.CollectTerrains(true);
    int id_count = 0;
    record.terrain_ids = PackList<std::int32_t>(route.TIDList, id_count, [](int id) { return id; });
    record.terrain_id_count = id_count;
  }

  // The beds of a road hang under one group, not under their sections, so one dirty section is
  // enough to clear all of them. The group is requested without create, and a road without beds is
  // left alone.
  if (road != nullptr && record.dirty != 0) {
    if (engine::Transform* beds = road->GetRoadBedsGroup(false); beds != nullptr && beds->ChildCount() > 0) {
      DestroyChildren(beds);
      road->ClearBedsInvert();
    }
  }
  // Leaves the shared flag clear for whoever fills node ends next.
  node_end_dirty = false;
  return record.dirty != 0;
}

// Builds the record locally and stores it at block[index] as the last step. Besides filling it,
// the method removes the section's old meshes when a road is really being rebuilt.
void PavioMeshBaker::FillSectionRecord(PavioRoute& route, PavioSection& section, int index,
                                       std::size_t record_size, pavio::BakeSectionRecord* block, int f) {
  (void)record_size;
  pavio::BakeSectionRecord record{};
  record.is_inter_seg = section.isInterSeg ? 1 : 0;
  record.is_curve = section.isCurve() ? 1 : 0;
  record.length = section.length;
  // Node offsets in head and tail are measured from this position.
  const engine::Vector3 origin = section.GetTransform().Position();
  record.position = V3(origin);

  auto* road = route.route_type == RouteType::Road ? dynamic_cast<PavioRoad*>(&route) : nullptr;
  if (road != nullptr) {
    record.kerb_uv_scale = V2(road->KerbUvScale());
    record.kerb_uv_offset = V2(road->KerbUvOffset());
    record.belt_kerb_uv_scale = V2(road->BeltKerbUvScale());
    record.belt_kerb_uv_offset = V2(road->BeltKerbUvOffset());
  } else {
    record.kerb_uv_scale = {1.0f, 1.0f};
    record.belt_kerb_uv_scale = {1.0f, 1.0f};
  }
  // Both ends are filled before the section's own state is judged, because a dirty node at either
  // end forces the section to be rebuilt.
  record.head = FillNodeEnd(origin, section.start_node.Get());
  record.tail = FillNodeEnd(origin, section.end_node.Get());
  // The mesh_dirty mark of an inter segment is ignored, yet such a section still counts as dirty
  // when one of its end nodes is.
  const bool dirty =
      (section.mesh_dirty && !section.isInterSeg) || record.head.dirty != 0 || record.tail.dirty != 0;
  record.curve_spline = Handle(section.curve_spline);

  // Splits and side UVs are delivered for a dirty section even without the UpdateRoute bit.
  // Clearing old objects, further down, does need that bit.
  if (dirty) {
    int count = 0;
    record.splits = MarshalDefaultSplits(section, count);
    record.split_count = count;
    record.side_uvs = MarshalSideUvs(section, count);
    record.side_uv_count = count;
    // Runs after MarshalSideUvs, which still has to read the side materials.
    section.side_materials.InitForRebuild();
  }
  // With no route update requested the section is reported clean and its present meshes stay in
  // place.
  if ((f & UpdateRoute) == 0) {
    record.dirty = 0;
  } else {
    record.dirty = dirty ? 1 : 0;
    if (dirty && road != nullptr) {
      int count = 0;
      record.sides = MarshalSideRecords(*road, section, count);
      record.side_count = count;
      if (engine::Transform* meshes = ChildGroup(section, "Meshs"); meshes != nullptr) {
        // The road drops its references to the renderers before the objects go, otherwise it would
        // hold on to destroyed ones.
        road->ForgetRenderers(meshes->Owner().GetComponentsInChildren<engine::MeshRenderer>(true));
        DestroyChildren(meshes);
      }
      // Carries the section's own dirtiness up to FillRouteRecord, which would otherwise hear of
      // dirty nodes alone.
      node_end_dirty = true;
      section.ClearBottoms();
      record.lane_edges = MarshalLaneEdges(section, count);
      record.lane_edge_count = count;
    }
  }
  block[index] = record;
}

// Describes one end of a section or one arm of a crossing. The three indices start at -1 for
// "none", and a null node returns just that with the other fields at zero. The node itself may be
// altered on the way, so the order of the steps matters.
pavio::BakeNodeEnd PavioMeshBaker::FillNodeEnd(const engine::Vector3& origin, PavioNode* node) {
  pavio::BakeNodeEnd end{};
  end.cross_index = -1;
  end.bind_node_index = -1;
  end.bind_route_index = -1;
  if (node == nullptr) return end;
  auto* route_node = dynamic_cast<PavioNodeN*>(node);
  PavioNodeO* crossing = route_node != nullptr ? route_node->GetCrossNode() : nullptr;
  // A node at a crossing loses its indent and tail extension for good, since the values are
  // written to the node. This has to precede the copies below, which then pick up 0 and false.
  if (crossing != nullptr) {
    node->line_indent = 0.0f;
    node->tail_extend = false;
  }
  const bool corner = node->isLineLine();
  // Raises the value on the node before it is copied, so a corner with 0.005 is baked with 0.02
  // and keeps 0.02 afterwards.
  if (corner && node->definition < kMinCornerDefinition) node->definition = kMinCornerDefinition;

  PavioNode* prev = node->prev_node.Get();
  PavioNode* next = node->next_node.Get();
  PavioNode* bound = node->bind_node.Get();
  end.curve_start = node->bCurveStart ? 1 : 0;
  end.curve_end = node->bCurveEnd ? 1 : 0;
  // A bound node stands in for whichever neighbour is missing, so a bound route end reports both a
  // previous and a next node.
  end.has_prev = prev != nullptr || bound != nullptr ? 1 : 0;
  end.has_next = next != nullptr || bound != nullptr ? 1 : 0;
  end.weld_corner = node->weld_corner ? 1 : 0;
  // A patch spline overrides the tail extension in the record, though the node's own setting is
  // kept.
  end.tail_extend = node->tail_extend && !node->patch_spline ? 1 : 0;
  end.dirty = node->mesh_dirty ? 1 : 0;
  end.line_indent = node->line_indent;
  end.line_angle = node->line_angle;
  end.definition = node->definition;
  if (crossing != nullptr) end.cross_index = crossing->GetTransform().SiblingIndex();
  if (bound != nullptr) {
    // The bound node may belong to another route, so its route is looked up first. Both indices
    // stay at -1 when no owner is found.
    PavioRoute* bound_route = bound->FindOwnerRoute();
    PavioSystem* system = PavioSystem::Instance();
    if (bound_route != nullptr) end.bind_node_index = bound_route->GetNodeIndex(bound);
    if (bound_route != nullptr && system != nullptr)
      end.bind_route_index = system->GetRouteIndex(bound_route);
  }
  end.node_id = node->Id;
  // The offset is relative to origin, while the neighbour positions below are absolute.
  end.offset = V3(node->pos - origin);
  // has_prev is set when either prev or bound exists, so bound cannot be null in the fallback. The
  // next position works the same way.
  if (end.has_prev != 0) end.prev_position = V3(prev != nullptr ? prev->pos : bound->pos);
  if (end.has_next != 0) end.next_position = V3(next != nullptr ? next->pos : bound->pos);
  end.patch_spline = Handle(node->patch_spline);

  if (corner && node->tail_extend) DestroyChildren(node->GetMeshGroup(true));
  // Old corner objects are removed only for a dirty node, and the side groups only if a patch
  // spline or a welded corner is there to refill them.
  if (node->mesh_dirty) {
    if (route_node != nullptr) route_node->ClearBottoms();
    if (node->patch_spline || node->weld_corner) ClearNodeGroups(*node);
  }
  // Accumulates across nodes: a clean end never lowers a flag that an earlier one raised.
  node_end_dirty = node_end_dirty || end.dirty != 0;
  return end;
}

void PavioMeshBaker::ClearNodeGroups(PavioNode& node) {
  // Asked for with create, so a side group the node's road has is made when missing.
  for (auto group :
       {&PavioNode::GetMeshGroup, &PavioNode::GetMidBeltGroup, &PavioNode::GetLeftBeltGroup,
        &PavioNode::GetRightBeltGroup, &PavioNode::GetLeftWalkGroup, &PavioNode::GetRightWalkGroup}) {
    DestroyChildren((node.*group)(true));
  }
}

// Emits one record for each side that is switched on and has a slot of its own, in order from left
// to right. The record names its side because skipped sides make the position in the block
// meaningless.
pavio::BakeSideRecord* PavioMeshBaker::MarshalSideRecords(PavioRoad& road, PavioSection& section,
                                                          int& count) {
  count = 0;
  // Looked up once, as all sides of the section share the same kerb mapping.
  const pavio::LaneUVParam kerb_uv = UvForMaterialIndex(section, 6);
  struct Side {
    SideId id;
    bool on;
    engine::Transform* (PavioSection::*group)();
  };
  const Side sides[] = {
      {SideId::Left_SideWalk, road.LeftSideWalk, &PavioSection::GetLeftWalkGroup},
      {SideId::Left_Belt, road.LeftBelt, &PavioSection::GetLeftBeltGroup},
      {SideId::Mid_Belt, road.MidBelt, &PavioSection::GetMidBeltGroup},
      {SideId::Right_Belt, road.RightBelt, &PavioSection::GetRightBeltGroup},
      {SideId::Right_SideWalk, road.RightSideWalk, &PavioSection::GetRightWalkGroup},
  };
  std::vector<pavio::BakeSideRecord> records;
  for (const Side& side : sides) {
    if (!side.on) continue;
    RoadSplitble* slot = section.GetSplitbleBySide(side.id);
    // A slot that carries another side's id counts as missing, so its splits are not baked under
    // the wrong side.
    if (slot == nullptr || slot->side_id != side.id) continue;
    pavio::BakeSideRecord record{};
    record.side = static_cast<std::int32_t>(side.id);
    record.kerb_uv = kerb_uv;
    // Walks find their surface by side, so left and right can differ. The mid belt uses material
    // slot 1, and the left and right belts share slot 2.
    if (side.id == SideId::Left_SideWalk || side.id == SideId::Right_SideWalk) {
      record.surface_uv = UvForSide(section, static_cast<int>(side.id));
    } else if (side.id == SideId::Mid_Belt) {
      record.surface_uv = UvForMaterialIndex(section, 1);
    } else {
      record.surface_uv = UvForMaterialIndex(section, 2);
    }
    int split_count = 0;
    record.splits = MarshalSplits(slot, split_count);
    record.split_count = split_count;
    records.push_back(record);
    // Reached only for a side that got a record, so a skipped side keeps its children.
    DestroyChildren((section.*side.group)());
  }
  return PackList<pavio::BakeSideRecord>(records, count, [](const pavio::BakeSideRecord& r) { return r; });
}

// Asks for each edge type in turn and leaves out those the section lacks. If type 0 is missing,
// the first record carries a higher edge_type, so readers must go by that field and not by
// position.
pavio::BakeEdgeRecord* PavioMeshBaker::MarshalLaneEdges(PavioSection& section, int& count) {
  std::vector<pavio::BakeEdgeRecord> records;
  for (int type = 0; type < kLaneEdgeTypeCount; ++type) {
    RoadLaneEdge* edge = section.GetLaneEdgeByType(static_cast<LaneEdgeType>(type));
    if (edge == nullptr) continue;
    pavio::BakeEdgeRecord record{};
    record.edge_type = type;
    int shape_count = 0;
    record.shapes = PackList<pavio::EdgeShape>(edge->shapes, shape_count, [](const EdgeShape& shape) {
      return pavio::EdgeShape{shape.material, V2(shape.start_off), V2(shape.end_off), V2(shape.tension)};
    });
    record.shape_count = shape_count;
    records.push_back(record);
  }
  return PackList<pavio::BakeEdgeRecord>(records, count, [](const pavio::BakeEdgeRecord& r) { return r; });
}

// Packs the splits of the carriageway itself. The splits of walks and belts travel in their own
// side records.
pavio::SplitPara* PavioMeshBaker::MarshalDefaultSplits(PavioSection& section, int& count) {
  return MarshalSplits(section.GetSplitbleBySide(SideId::DefaultRoad), count);
}

pavio::LaneUVParam* PavioMeshBaker::MarshalSideUvs(PavioSection& section, int& count) {
  count = 0;
  // The list is optional. When present, the UVs follow its order, one for each entry.
  if (!section.side_materials.side_mat_list) return nullptr;
  return PackList<pavio::LaneUVParam>(
      *section.side_materials.side_mat_list, count,
      [&section](const SideMaterial& e) { return UvForSide(section, static_cast<int>(e.side_id)); });
}

// ---- crossings -----------------------------------------------------------------------------

bool PavioMeshBaker::FindCrossArm(PavioNodeO& crossing, PavioNode& node, int& route_index, int& section_index,
                                  bool& at_section_end) {
  // The results go into the reference parameters, and the caller may use them only when true is
  // returned. A node without an owning route, or a missing system, gives false.
  PavioRoute* route = node.FindOwnerRoute();
  PavioSystem* system = PavioSystem::Instance();
  if (route == nullptr || system == nullptr) return false;
  route_index = system->GetRouteIndex(route);
  PavioNode* prev = dynamic_cast<PavioNodeN*>(node.prev_node.Get());
  PavioNode* next = dynamic_cast<PavioNodeN*>(node.next_node.Get());
  // Compares with this very crossing, so a neighbour that belongs to a different crossing does not
  // count.
  const auto of_crossing = [&crossing](PavioNode* n) {
    auto* rn = dynamic_cast<PavioNodeN*>(n);
    return rn != nullptr && rn->GetCrossNode() == &crossing;
  };
  PavioSection* section = nullptr;
  // The route runs into the crossing after this node, so the arm is the far end of the section
  // that starts at prev. Without a prev there is no such section and the arm cannot be placed.
  if (next != nullptr && of_crossing(next)) {
    at_section_end = true;
    if (prev == nullptr) return false;
    section = route->GetSectionByNode(prev);
  } else if (prev != nullptr && of_crossing(prev)) {
    at_section_end = false;
    section = route->GetSectionByNode(&node);
  } else {
    // Neither neighbour belongs to the crossing, so the node is taken as an end of its route. The
    // first node gives the start of section 0, and a node with a predecessor gives the end of the
    // last section.
    if (prev == nullptr && next != nullptr) {
      section_index = 0;
      at_section_end = false;
    } else if (prev != nullptr) {
      PavioSection* last = route->GetLastSection();
      section_index = last != nullptr ? last->GetTransform().SiblingIndex() : 0;
      at_section_end = true;
    }
    return true;
  }
  if (section == nullptr) return false;
  section_index = section->GetTransform().SiblingIndex();
  return true;
}

// Builds one record per crossing that can be placed and logs the ones it leaves out. Old beds and
// kerbs are removed along the way according to the crossing's dirty flags.
pavio::BakeCrossRecord* PavioMeshBaker::MarshalCrossNodes(int f, int& count) {
  count = 0;
  PavioSystem* system = PavioSystem::Instance();
  if (system == nullptr) return nullptr;
  const std::vector<PavioNodeO*> crossings = system->Owner().GetComponentsInChildren<PavioNodeO>();
  std::vector<pavio::BakeCrossRecord> records;
  records.reserve(crossings.size());
  using Dirty = PavioNodeO::DirtyFlag;
  for (std::size_t m = 0; m < crossings.size(); ++m) {
    PavioNodeO& crossing = *crossings[m];
    if (crossing.mesh_dirty &&
        (crossing.dirty_flags == Dirty::ALL || crossing.dirty_flags == Dirty::CrossBeds)) {
      if (engine::SceneObject* beds = crossing.crossbeds_parent.Get();
          beds != nullptr && beds->GetTransform().ChildCount() > 0) {
        // The crossing forgets its bed entities before they are destroyed, so it keeps no
        // references to dead objects.
        crossing.ForgetCrossBedEntities();
        DestroyChildren(&beds->GetTransform());
      }
    }
    pavio::BakeCrossRecord record{};
    // Holds the position in the full list, so skipping a crossing does not renumber the rest. If
    // the second of three is left out, the records carry 0 and 2.
    record.cross_index = static_cast<std::int32_t>(m);
    record.cross_type = static_cast<std::int32_t>(crossing.cross_type);
    record.position = V3(crossing.pos);
    // When routes and crossings are both updated, each crossing is rebuilt completely. The flag is
    // written to the crossing itself, so the kerb check further down sees it too.
    if ((f & UpdateRoute) != 0 && (f & UpdateInter) != 0) crossing.dirty_flags = Dirty::ALL;
    record.dirty_flags = static_cast<std::int32_t>(crossing.dirty_flags);
    record.inner_radius = crossing.inner_radius;
    record.inner_indent = crossing.inner_indent;
    // Only this type hands over kerb and height splines. For the others both handles stay null.
    if (crossing.cross_type == CrossType::CROSS_R) {
      record.kerb_spline = Handle(crossing.kerb_spline);
      record.height_spline = Handle(crossing.height_spline);
    }
    record.terrain_subtract = crossing.terrain_subtract;
    record.kerb_size = {0.22f, 0.25f};
    MatrialParam ground;
    MatrialParam walks;
    MatrialParam kerbs;
    crossing.GetSurfaceMaterials(ground, walks, kerbs);
    record.ground_rotation = ground.rotation;
    record.ground_uv_scale = V2(ground.tex_scale);
    record.ground_uv_offset = V2(ground.tex_offset);
    record.walk_uv_scale = V2(AspectUvScale(walks.material, walks.tex_scale));
    record.kerb_uv_scale = V2(AspectUvScale(kerbs.material, kerbs.tex_scale));
    record.arm_count = crossing.ConnectedCount();

    // The order must be settled before the arms are read, because the index i below ties a
    // connected node to both arms[i] and entry_params[i].
    crossing.OrderConnectedNodes();
    if (crossing.dirty_flags == Dirty::ALL || crossing.dirty_flags == Dirty::CrossSelf) {
      if (engine::Transform* kerb = crossing.GetTransform().Find("CrossKerb"); kerb != nullptr) {
        engine::Object::DestroyImmediate(&kerb->Owner());
      }
    }
    // A crossing that cannot be placed is left out alone; the others still bake.
    if (crossing.ConnectedCount() > kMaxArms) {
      engine::Log::Error("crossing " + std::to_string(m) + " has " +
                         std::to_string(crossing.ConnectedCount()) + " arms (at most 4), not baked");
      continue;
    }
    bool placed = true;
    // Stops at the first arm that cannot be placed, since one missing arm rules out the whole
    // crossing.
    for (int i = 0; i < crossing.ConnectedCount() && placed; ++i) {
      PavioNode* node = crossing.GetConnectedNode(i);
      pavio::BakeCrossArmShape& arm = record.arms[i];
      int route_index = 0;
      int section_index = 0;
      bool at_end = false;
      placed = node != nullptr && FindCrossArm(crossing, *node, route_index, section_index, at_end);
      if (!placed) break;
      arm.at_section_end = at_end ? 1 : 0;
      arm.route_index = route_index;
      arm.section_index = section_index;
      // There may be fewer parameters than arms. An arm without any keeps zeros, which means no
      // walks and no zebra.
      if (static_cast<std::size_t>(i) < crossing.entry_params.size()) {
        const RoadEndPara& para = crossing.entry_params[static_cast<std::size_t>(i)];
        arm.prev_tension = para.prev_tension;
        arm.next_tension = para.next_tension;
        arm.create_walks = para.create_walks ? 1 : 0;
        // opt_IgnoreZebra switches the zebras off for the whole crossing, whatever the single arm
        // asks for.
        arm.create_zebra = para.create_zebra && !crossing.opt_IgnoreZebra ? 1 : 0;
        arm.zebra_indent = para.zebra_indent;
        arm.zebra_width = para.zebra_width;
        arm.left_offset = para.left_offset;
        arm.right_offset = para.right_offset;
        arm.texture_offset = para.texutre_offset;
        arm.texture_tiling = para.texutre_tiling;
        arm.height_offset = para.height_offset;
      }
      // With a zero origin the offset in the node record equals the node's own position, unlike in
      // sections, where it is relative.
      arm.node = FillNodeEnd(engine::Vector3{}, node);
    }
    if (!placed) {
      engine::Log::Error("crossing " + std::to_string(m) + ": an arm has no road section, not baked");
      continue;
    }
    // Surplus targets are dropped with a warning, not an error: of 6 targets the first 4 are baked
    // and the crossing stays in.
    const std::size_t targets = std::min<std::size_t>(crossing.line_targets.size(), kMaxLineTargets);
    if (crossing.line_targets.size() > targets) {
      engine::Log::Warning("crossing " + std::to_string(m) + ": only the first 4 line targets are baked");
    }
    for (std::size_t i = 0; i < targets; ++i) {
      const PavioNodeO::LineTarget& target = crossing.line_targets[i];
      record.line_targets[i].dash_line = target.dash_line ? 1 : 0;
      record.line_targets[i].radius = target.radius;
      record.line_targets[i].texture_offset = target.texture_offset;
      record.line_targets[i].spline = Handle(target.spline);
    }
    record.line_target_count = static_cast<std::int32_t>(targets);
    records.push_back(record);
  }
  if (records.empty()) return nullptr;
  auto* block = AllocRecords<pavio::BakeCrossRecord>(records.size());
  if (block == nullptr) return nullptr;
  std::copy(records.begin(), records.end(), block);
  count = static_cast<int>(records.size());
  return block;
}

// ---- terrains ------------------------------------------------------------------------------

pavio::BakeTerrainRecord* PavioMeshBaker::MarshalTerrains(int& count) {
  count = 0;
  auto& table = TerrainRegistry::cache_table;
  if (table.empty()) return nullptr;
  auto* block = AllocRecords<pavio::BakeTerrainRecord>(table.size());
  if (block == nullptr) return nullptr;
  for (std::size_t t = 0; t < table.size(); ++t) {
    const TerrainCache& cache = table[t].second;
    pavio::BakeTerrainRecord& record = block[t];
    // Grids are packed rectangular: a short row is padded with zeros.
    const auto pack_grid = [](const auto& grid, auto* tag, std::int32_t& rows, std::int32_t& cols) {
      using Cell = std::remove_pointer_t<decltype(tag)>;
      // Set before the early returns, so an empty grid or a failed allocation gives null with 0 x
      // 0.
      rows = 0;
      cols = 0;
      if (grid.empty() || grid.front().empty()) return static_cast<Cell*>(nullptr);
      // The first row fixes the width for all. Rows of 3, 2 and 4 cells give 3 columns and 9
      // cells: the second row is one cell short and the third loses its last.
      const std::size_t width = grid.front().size();
      auto* cells = AllocRecords<Cell>(grid.size() * width);
      if (cells == nullptr) return static_cast<Cell*>(nullptr);
      for (std::size_t r = 0; r < grid.size(); ++r) {
        const std::size_t n = std::min(width, grid[r].size());
        // Cells are stored row after row. Those beyond n are not written here, so the zero padding
        // depends on AllocRecords handing out zeroed memory.
        for (std::size_t c = 0; c < n; ++c) cells[r * width + c] = static_cast<Cell>(grid[r][c]);
      }
      rows = static_cast<std::int32_t>(grid.size());
      cols = static_cast<std::int32_t>(width);
      return cells;
    };
    record.heights =
        pack_grid(cache.heights, static_cast<float*>(nullptr), record.height_rows, record.height_cols);
    record.fit_mask =
        pack_grid(cache.fit_mask, static_cast<std::uint8_t*>(nullptr), record.mask_rows, record.mask_cols);
    const auto pack = [](const auto& values, std::int32_t& n) {
      // PackList counts in an int, so a local takes the count and is then copied to the record's
      // own field.
      int c = 0;
      using Value = typename std::decay_t<decltype(values)>::value_type;
      auto* out = PackList<Value>(values, c, [](Value v) { return v; });
      n = c;
      return out;
    };
    record.work_a = pack(cache.work_a, record.work_a_count);
    record.work_b = pack(cache.work_b, record.work_b_count);
    record.work_c = pack(cache.work_c, record.work_c_count);
    record.work_d = pack(cache.work_d, record.work_d_count);
    record.reserved = 0;
    record.terrain_id = cache.terrain_id;
    record.heightmap_width = cache.heightmap_width;
    record.heightmap_height = cache.heightmap_height;
    record.fit_resolution = cache.fit_resolution;
    record.terrain_size = V3(cache.terrain_size);
    record.terrain_position = V3(cache.terrain_position);
    record.terrain_rect = {cache.terrain_rect.x, cache.terrain_rect.y, cache.terrain_rect.width,
                           cache.terrain_rect.height};
  }
  // Written last, so count stays 0 if the block could not be allocated.
  count = static_cast<int>(table.size());
  return block;
}
