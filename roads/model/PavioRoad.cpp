/*
 * Keeps a road's cross-section, loads it from stored records, and passes edits on to its sections,
 * its crossings and the bake requests. The option fields feed RebuildSideParas, which derives the
 * ordered side list, the matching material list and TotalRoadWidth; the width and offset queries
 * read those results, so a changed option shows there only after a rebuild. Loading runs
 * Deserialize1, Deserialize2 and Deserialize3 in that order, because binds need the other roads'
 * nodes and sections need this road's. Destruction takes the dependent lines and crossings along
 * before the base route goes.
 */
#include "roads/model/PavioRoad.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Terrain.h"
#include "roads/model/EditorState.h"
#include "roads/model/LayTarget.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioContext.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/PavioTerrain.h"
#include "roads/model/PavioUtility.h"
#include "roads/model/UpdateFlag.h"
#include "roads/records/RoadData.h"
#include "roads/records/RoadRecordDefaults.h"

// The base setup runs first, then the session options overwrite the fields. An already present
// side list is left alone, so calling this again changes the options without laying the sides out
// anew.
void PavioRoad::InitRoute() {
  PavioRoute::InitRoute();
  const RoadOptions& o = PavioConfig::road_sessions;
  RouteDefinition = o.RouteDefinition;
  SimpleRoadWidth = o.SimpleRoadWidth;
  LeftBeltWidth = o.LeftBeltWidth;
  MidBeltWidth = o.MidBeltWidth;
  RightBeltWidth = o.RightBeltWidth;
  LeftRoadWidth = o.LeftRoadWidth;
  MidRoadWidth = o.MidRoadWidth;
  RightRoadWidth = o.RightRoadWidth;
  LeftBelt = o.LeftBelt;
  MidBelt = o.MidBelt;
  RightBelt = o.RightBelt;
  LeftSideWalk = o.LeftSideWalk;
  RightSideWalk = o.RightSideWalk;
  LeftWalkWidth = o.LeftWalkWidth;
  RightWalkWidth = o.RightWalkWidth;
  BuildKerb = o.BuildKerb;
  ThruwayRoad = o.ThruwayRoad;
  RoadDoubleSide = o.RoadDoubleSide;
  MaxRoadGrade = o.MaxRoadGrade;
  SideKerbSize = o.SideKerbSize;
  BeltKerbSize = o.BeltKerbSize;
  RoadBedSlope = o.RoadBedSlope;
  RoadBedDelay = o.RoadBedDelay;
  ThruwayExtend = o.ThruwayExtend;
  RoadBedExtend = o.RoadBedExtend;
  // These two terrain values come from road_defaults, not from the session options used above.
  MatchHeightsDistance = PavioConfig::road_defaults.terrain_match_width;
  TerrainSubtract = PavioConfig::road_defaults.road_terrain_space;
  FillDefaultMaterials();
  // RebuildSideParas returns at once without a side list, so the list has to be created before the
  // call.
  if (!side_para_list) {
    side_para_list.emplace();
    side_para_list->reserve(10);
    side_materials.side_mat_list.emplace();
    side_materials.side_mat_list->reserve(10);
    RebuildSideParas();
  }
}

void PavioRoad::FillDefaultMaterials() {
  const RoadOptions& o = PavioConfig::road_sessions;
  const auto fill = [](MatrialParam& slot, const std::vector<SideMaterial>& defaults, std::size_t index) {
    // A slot that already has a material keeps all its settings. If the default list is too short
    // for the index, the slot stays empty.
    if (slot.material == nullptr && index < defaults.size()) defaults[index].CopyTo(slot);
  };
  // Slot 0 is the road surface and takes its default from the side materials, at the DefaultRoad
  // index. The other slots use their own slot number as the index into othr_materials, so entry 0
  // of that list is not read here.
  fill(*side_materials.Slot(0), o.side_materials, static_cast<std::size_t>(SideId::DefaultRoad));
  for (int i = 1; i < SideMaterials::kSlotCount; ++i)
    fill(*side_materials.Slot(i), o.othr_materials, static_cast<std::size_t>(i));
}

void PavioRoad::RebuildSideParas() {
  if (!side_para_list) return;
  if (!side_materials.side_mat_list) side_materials.side_mat_list.emplace();
  // The new materials are gathered in a separate list because GetMaterialForSide is still asked on
  // side_materials during the loop. Clearing side_mat_list up front would lose the settings that
  // sides carry over from the previous layout.
  std::vector<SideMaterial> materials;
  materials.reserve(10);
  side_para_list->clear();
  TotalRoadWidth = 0.0f;
  float offset = 0.0f;
  const auto append = [&](SideId id, float width) {
    MatrialParam param;
    side_materials.GetMaterialForSide(id, param, nullptr);
    SideMaterial entry(id, nullptr);
    entry.Assign(param);
    materials.push_back(std::move(entry));
    // lane_para is a member, not a local: after the last side it keeps that side's id and width,
    // and GetLanePara returns it when an id is not found.
    lane_para = RoadLanePara{id, false, offset, width};
    side_para_list->push_back(lane_para);
    offset += width;
    TotalRoadWidth += width;
    // Moves the working value past the side just added; the entry already in the list keeps its
    // own start offset.
    lane_para.side_offset = offset;
  };
  // The order of these calls is the left-to-right order of the road, since each side starts where
  // the one before ended. With left and right belts only, outer lanes 3 wide, belts 1 and
  // MidRoadWidth 3.5, the offsets are 0, 3, 4, 11 and 12 and the total is 15. Any change to these
  // conditions must be repeated in ComputeLanesWidth.
  if (LeftSideWalk) append(SideId::Left_SideWalk, LeftWalkWidth);
  // An outer lane comes with its own belt whatever its width; with only the opposite belt it needs
  // more than 0.1 of width to appear.
  if (LeftBelt || (RightBelt && LeftRoadWidth > 0.1f)) append(SideId::Side_LeftLane, LeftRoadWidth);
  if (LeftBelt && LeftBeltWidth > 0.0f) append(SideId::Left_Belt, LeftBeltWidth);
  // Without a middle belt, the space between the two side belts is a single lane of double width,
  // stored under the left lane's id. No Mid_RightLane entry exists in that case.
  if (MidBelt || (LeftBelt && RightBelt))
    append(SideId::Mid_LeftLane, MidBelt ? MidRoadWidth : 2.0f * MidRoadWidth);
  if (MidBelt) {
    append(SideId::Mid_Belt, MidBeltWidth);
    append(SideId::Mid_RightLane, MidRoadWidth);
  }
  if (RightBelt) append(SideId::Right_Belt, RightBeltWidth);
  if (RightBelt || (LeftBelt && RightRoadWidth > 0.1f)) append(SideId::Side_RightLane, RightRoadWidth);
  // The plain surface appears only on a road without belts, so SimpleRoadWidth adds nothing to a
  // belted one.
  if (!LeftBelt && !MidBelt && !RightBelt) append(SideId::DefaultRoad, SimpleRoadWidth);
  if (RightSideWalk) append(SideId::Right_SideWalk, RightWalkWidth);
  side_materials.side_mat_list = std::move(materials);
}

// Adds up the same cases as RebuildSideParas without touching the lists or TotalRoadWidth, so it
// can be compared with a stored total.
float PavioRoad::ComputeLanesWidth() const {
  float sum = LeftSideWalk ? LeftWalkWidth : 0.0f;
  // Ends up false only when there is no belt at all. The two branches below that leave it alone
  // both require LeftBelt, which has set it already.
  bool lanes = false;
  if (LeftBelt) {
    sum += LeftRoadWidth + (LeftBeltWidth > 0.0f ? LeftBeltWidth : 0.0f);
    lanes = true;
  } else if (RightBelt && LeftRoadWidth > 0.1f) {
    sum += LeftRoadWidth;
    lanes = true;
  }
  if (MidBelt) {
    sum += 2.0f * MidRoadWidth + MidBeltWidth;
    lanes = true;
  } else if (LeftBelt && RightBelt) {
    sum += 2.0f * MidRoadWidth;
  }
  if (RightBelt) {
    sum += RightBeltWidth + RightRoadWidth;
    lanes = true;
  } else if (LeftBelt && RightRoadWidth > 0.1f) {
    sum += RightRoadWidth;
  }
  if (!lanes) sum += SimpleRoadWidth;
  return sum + (RightSideWalk ? RightWalkWidth : 0.0f);
}

float PavioRoad::RoadWidthWithoutWalks() const {
  // Starts from the total and takes the listed walks off: 12 with two walks of 2 gives 8. Without
  // a side list the total is returned whole, walks included.
  float width = TotalRoadWidth;
  if (!side_para_list) return width;
  for (const RoadLanePara& para : *side_para_list)
    if (para.ID == SideId::Left_SideWalk || para.ID == SideId::Right_SideWalk) width -= para.side_width;
  return width;
}

bool PavioRoad::TryGetLaneWidthOffset(SideId id, float& width, float& offset) const {
  // On a false result width and offset are left untouched, so the caller's earlier values survive.
  if (!side_para_list) return false;
  for (const RoadLanePara& para : *side_para_list) {
    if (para.ID != id) continue;
    width = para.side_width;
    offset = para.side_offset;
    return true;
  }
  return false;
}

RoadLanePara PavioRoad::GetLanePara(SideId id) const {
  if (side_para_list)
    for (const RoadLanePara& para : *side_para_list)
      if (para.ID == id) return para;
  // After a rebuild this is the last side with its offset moved to the road's far edge. For a
  // single surface 8 wide it reads DefaultRoad, offset 8, width 8, so a caller cannot tell from
  // the result alone that the id was missing.
  return lane_para;
}

bool PavioRoad::HasSideWalk() const {
  // Looks at the built sides, not at the LeftSideWalk and RightSideWalk options, which may have
  // changed since the last rebuild.
  if (!side_para_list) return false;
  return std::any_of(side_para_list->begin(), side_para_list->end(), [](const RoadLanePara& para) {
    return para.ID == SideId::Left_SideWalk || para.ID == SideId::Right_SideWalk;
  });
}

namespace {

// Tiling with its y stretched by the main texture's aspect (height / width for kerbs, the
// inverse for beds); a texture without size leaves the tiling as it is.
engine::Vector2 AspectScale(const MatrialParam& slot, bool height_over_width) {
  // Without a material the slot's own tiling is ignored as well.
  if (slot.material == nullptr) return {1.0f, 1.0f};
  const auto texture = slot.material->MainTexture();
  if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) return slot.tex_scale;
  const auto w = static_cast<float>(texture->Width());
  const auto h = static_cast<float>(texture->Height());
  // Only y is stretched. For a texture 512 wide and 256 high and a tiling of (1, 2), a kerb gets
  // (1, 1) and a bed gets (1, 4).
  return {slot.tex_scale.x, slot.tex_scale.y * (height_over_width ? h / w : w / h)};
}

engine::Vector2 SlotOffset(const MatrialParam& slot) {
  return slot.material == nullptr ? engine::Vector2{0.0f, 0.0f} : slot.tex_offset;
}

}  // namespace

engine::Vector2 PavioRoad::KerbUvScale() const {
  return AspectScale(side_materials.default_kerb_mat, true);
}
engine::Vector2 PavioRoad::KerbUvOffset() const {
  return SlotOffset(side_materials.default_kerb_mat);
}
engine::Vector2 PavioRoad::BeltKerbUvScale() const {
  return AspectScale(side_materials.belts_kerb_mat, true);
}
engine::Vector2 PavioRoad::BeltKerbUvOffset() const {
  return SlotOffset(side_materials.belts_kerb_mat);
}
engine::Vector2 PavioRoad::BedUvScale() const {
  return AspectScale(side_materials.custom_bed_mat, false);
}
engine::Vector2 PavioRoad::BedUvOffset() const {
  return SlotOffset(side_materials.custom_bed_mat);
}

void PavioRoad::Deserialize1(const RoadData& data) {
  const RoadProperty& p = data.properties;
  // The stored total is kept for the comparison with ComputeLanesWidth further down; it is not
  // recomputed from the sides here.
  TotalRoadWidth = p.TotalRoadWidth;
  SimpleRoadWidth = RoadRecordDefaults::SimpleRoadWidth(p);
  RouteDefinition = RoadRecordDefaults::RouteDefinition(p);
  LeftBeltWidth = p.LeftBeltWidth;
  MidBeltWidth = p.MidBeltWidth;
  RightBeltWidth = p.RightBeltWidth;
  LeftRoadWidth = p.LeftRoadWidth;
  MidRoadWidth = p.MidRoadWidth;
  RightRoadWidth = p.RightRoadWidth;
  ignoreTerrain = p.IgnoreTerrain;
  LeftBelt = p.bLeftBelt;
  MidBelt = p.bMidBelt;
  RightBelt = p.bRightBelt;
  LeftBeltRailMode = p.bLeftBeltRailMode;
  MidBeltRailMode = p.bMidBeltRailMode;
  RightBeltRailMode = p.bRightBeltRailMode;
  LeftSideWalk = p.bLeftSideWalk;
  RightSideWalk = p.bRightSideWalk;
  LeftWalkWidth = p.LeftWalkWidth;
  RightWalkWidth = p.RightWalkWidth;
  BuildKerb = p.bBuildKerb;
  ThruwayRoad = p.bThruwayRoad;
  RoadDoubleSide = p.bRoadDouble;
  BedDoubleSide = p.bBedsDouble;
  opt_HeightModEnabled = p.HeightModEnabled;
  opt_TreeModEnabled = p.TreeModEnabled;
  opt_DetailModEnabled = p.DetailModEnabled;
  OverideSubMat = p.OverideSubMat;
  MatchHeightsDistance = p.MatchHeightsDistance;
  opt_ClearDetailsDistance = p.ClearDetailsDistance;
  TerrainSubtract = p.TerrainSubtract;
  RoadBedSlope = RoadRecordDefaults::RoadBedSlope(p);
  RoadBedDelay = p.RoadBedDelay;
  RouteCurvyness = RoadRecordDefaults::RoadCurvyness(p);
  RoadBedExtend = RoadRecordDefaults::SideBedExtend(p);
  ThruwayExtend = p.ThruwayExtend;
  SideKerbSize = p.SideKerbSize;
  BeltKerbSize = p.BeltKerbSize;

  // The order must match the slot numbers of SideMaterials, since the loop below pairs them by
  // index.
  const RoadMaterial* stored[] = {&p.DefaultMat,  &p.MBCoverMat, &p.SBCoverMat,
                                  &p.RoadKerbMat, &p.RoadBedMat, &p.InverSideMat};
  for (int i = 0; i < 6; ++i) *side_materials.Slot(i) = MatrialParam::FromStored(*stored[i]);
  // Of the belt kerbs only the material is stored apart from the defaults' other values.
  side_materials.belts_kerb_mat.material = MatrialParam::FromStored(p.BeltsKerbMat).material;

  // This has to follow the loading of all belt, lane and walk options, which the sum reads.
  const float lanes = ComputeLanesWidth();
  // Widens the plain surface when the stored total exceeds the computed width by more than
  // SimpleRoadWidth. On a road without belts or walks, a width of 4 and a stored total of 10 give
  // 10 - 4 + 4 = 10, while a stored total of 7 is not above 8 and leaves the width at 4.
  if (lanes != TotalRoadWidth && TotalRoadWidth > lanes + SimpleRoadWidth)
    SimpleRoadWidth = TotalRoadWidth - lanes + SimpleRoadWidth;

  LoadStoredNodes(data.node_list);

  // With no stored sides the current side list stays as it is; if there is none, RelinkAfterLoad
  // builds it from the options loaded above.
  if (data.belts_paras.empty()) return;
  // The stored sides and their materials are parallel lists; a side whose id is no side is
  // dropped with its material, and materials beyond the sides have nowhere to go.
  if (data.belts_materials.size() > data.belts_paras.size())
    engine::Log::Warning(Owner().Name() + ": " +
                         std::to_string(data.belts_materials.size() - data.belts_paras.size()) +
                         " side materials have no side entry and are skipped");
  const bool with_materials = !data.belts_materials.empty();
  side_para_list.emplace();
  side_para_list->reserve(data.belts_paras.size());
  std::vector<SideMaterial> list;
  if (with_materials) list.reserve(data.belts_materials.size());
  for (std::size_t i = 0; i < data.belts_paras.size(); ++i) {
    const RoadBeltPara& stored = data.belts_paras[i];
    // The id is compared as a number, so a stored value outside the enumeration is caught before
    // it is used as a side.
    const auto id = static_cast<std::int32_t>(stored.ID);
    if (id < 0 || id >= static_cast<std::int32_t>(SideId::Side_Count)) {
      engine::Log::Warning(Owner().Name() + ": stored side " + std::to_string(i) + " has the unknown id " +
                           std::to_string(id) + " and is skipped");
      continue;
    }
    // Offsets and widths are taken over as stored, without a new layout from the options.
    side_para_list->push_back(RoadLanePara{stored.ID, false, stored.side_offset, stored.side_width});
    // Both lists are read at the same index i, so a dropped side does not shift the materials of
    // later ones. Sides beyond the end of the material list are kept without an entry.
    if (!with_materials || i >= data.belts_materials.size()) continue;
    SideMaterial entry(stored.ID, nullptr);
    entry.Assign(MatrialParam::FromStored(data.belts_materials[i]));
    list.push_back(std::move(entry));
  }
  // When no materials were stored, the material list already present remains.
  if (with_materials) side_materials.side_mat_list = std::move(list);
}

void PavioRoad::Deserialize2(const RoadData& data) {
  // Stored binds name a road by its index in the system, so the lambda can resolve them only once
  // the roads are in place. The index goes through CheckedIndex against the current road count
  // before GetRoad uses it.
  BindStoredNodes(data.node_list, [](int index) -> PavioRoute* {
    const PavioSystem* root = PavioSystem::Instance();
    if (root == nullptr) return nullptr;
    return root->GetRoad(RoadRecordDefaults::CheckedIndex(
        index, static_cast<std::size_t>(root->GetRoadCount()), "bind_route_id"));
  });
  if (data.layouts.empty()) return;
  lay_targets.clear();
  lay_targets.reserve(data.layouts.size());
  for (const LayoutParam& stored : data.layouts) {
    LayTarget target;
    // Targets that fail to load are left out, so positions in lay_targets may differ from those in
    // the stored layouts.
    if (LayTarget::Load(*this, stored, target)) lay_targets.push_back(std::move(target));
  }
}

void PavioRoad::Deserialize3(const RoadData& data) {
  LoadStoredSections(data.sections);
}

std::vector<PavioNodeO*> PavioRoad::GetConnectInters() const {
  std::vector<PavioNodeO*> crossings;
  for (const PavioNode* node : GetCachedNodes()) {
    const auto* route_node = dynamic_cast<const PavioNodeN*>(node);
    PavioNodeO* crossing = route_node != nullptr ? route_node->cross_node.Get() : nullptr;
    // The linear search drops repeats while keeping node order, which a sorted set of pointers
    // would lose.
    if (crossing != nullptr && std::find(crossings.begin(), crossings.end(), crossing) == crossings.end())
      crossings.push_back(crossing);
  }
  return crossings;
}

bool PavioRoad::MarkCrossesDirty() {
  bool any = false;
  for (PavioNodeO* crossing : GetConnectInters()) {
    // While building is disabled this writes false, yet the crossing still counts towards the
    // result.
    crossing->mesh_dirty = !EditorState::disable_build;
    any = true;
  }
  return any;
}

// ---- editing notifications ----

namespace {

PavioNodeO* CrossOf(const PavioNode* node) {
  const auto* route_node = dynamic_cast<const PavioNodeN*>(node);
  return route_node != nullptr ? route_node->cross_node.Get() : nullptr;
}

const PavioRoute* RouteOf(const PavioNode& node) {
  // The node's own target_route comes first; the owner lookup serves only nodes where that
  // reference is empty.
  const PavioRoute* route = node.target_route.Get();
  return route != nullptr ? route : node.FindOwnerRoute();
}

// The end joins another route through a corner patch.
bool JoinedThroughPatch(const PavioNode* end, bool& decided) {
  // decided tells "no patch at this end" apart from "patched, but to the same route"; both return
  // false.
  decided = false;
  if (end == nullptr) return false;
  const PavioNode* bound = end->bind_node.Get();
  if (bound == nullptr || !end->patch_spline) return false;
  decided = true;
  return RouteOf(*end) != RouteOf(*bound);
}

}  // namespace

bool PavioRoad::NotifyMeshDirty(bool update_terrain, bool force_all) {
  // True here means that nothing was requested: building is held back, or fewer than two nodes
  // give no road to build.
  if (delay_build || GetNodesCount() < 2 || EditorState::disable_build) return true;
  bool decided = false;
  bool joined = JoinedThroughPatch(GetFirstNode(), decided);
  // The last node is asked only if the first has no patched bind. A first end patched to its own
  // route settles the answer as not joined.
  if (!decided) joined = JoinedThroughPatch(GetNodeByIndex(GetNodesCount() - 1), decided);
  if (EditorState::suppress_road_bake) return false;
  // With force_all the crossings are not marked here, because the short circuit skips
  // MarkCrossesDirty.
  const bool crossings = force_all || MarkCrossesDirty();
  if (joined || crossings) {
    // The parentheses around the conditional matter: without them UpdateInter would join only the
    // branch without terrain.
    PavioSystem::RequestBakeAllOfType(
        PavioSystem::building_type,
        (update_terrain ? UpdateRoute | UpdateTerrain : UpdateRoute) | UpdateInter);
    return true;
  }
  PavioSystem::RequestBakeSelectRoute(*this, update_terrain ? UpdateRoute | UpdateTerrain : UpdateRoute);
  return false;
}

void PavioRoad::NotifySideChanged(bool ignore_build) {
  // Comes before the early return, so the side list follows the options even when there are no
  // sections to refresh, and before the sections, which are refreshed against the new layout.
  RebuildSideParas();
  if (cached_sections.empty() || EditorState::disable_build) return;
  // Welded corners are given up once the road has more than one side; the angle is recomputed
  // after the flag is cleared.
  if (side_para_list && side_para_list->size() > 1) {
    for (PavioNode* node : GetCachedNodes()) {
      if (!node->weld_corner) continue;
      node->weld_corner = false;
      PavioUtility::UpdateNodeAngle(*node, false);
    }
  }
  for (const auto& held : cached_sections)
    if (PavioSection* section = held.Get()) section->RefreshSideGroups(true);
  // With ignore_build the crossings are not marked either, since the second test is never reached.
  if (!ignore_build && MarkCrossesDirty())
    PavioSystem::RequestBakeAllOfType(RouteType::Road, UpdateRoute | UpdateInter);
}

void PavioRoad::NotifyWidthChanged() {
  for (PavioNode* node : GetCachedNodes()) {
    // Nodes at 175 degrees or more are close to straight and keep their corner data.
    if (node->line_angle < 175.0f) PavioUtility::UpdateNodeAngle(*node, false);
    if (PavioNodeO* crossing = CrossOf(node)) crossing->FitOuterIndentToRoads();
  }
}

void PavioRoad::SetCurvyness(float value) {
  // Stored even when no section is curved. Straight sections are neither changed nor marked for a
  // rebuild.
  RouteCurvyness = value;
  for (const auto& held : cached_sections) {
    PavioSection* section = held.Get();
    if (section == nullptr || !section->isCurve()) continue;
    if (section->curve_spline) section->curve_spline->SetCurvyness(value);
    section->SetMeshDirty(true);
  }
}

PavioSection* PavioRoad::GetSectionAtCross(const PavioNodeO& crossing) const {
  PavioSection* first = GetFirstSection();
  if (first == nullptr) return nullptr;
  // Only the road's two outer ends are tested: the start of the first section, then the end of the
  // last. If both touch the same crossing, the first section wins.
  if (CrossOf(first->start_node.Get()) == &crossing) return first;
  PavioSection* last = GetLastSection();
  if (last != nullptr && CrossOf(last->end_node.Get()) == &crossing) return last;
  return nullptr;
}

// Writes both flags on every live section, so marks from an earlier held node are cleared in the
// same pass. With nodes A, B, C in a row and B held, toward_previous marks A-B and otherwise B-C
// is marked.
void PavioRoad::UpdateInterSegFlags(bool toward_previous) {
  const PavioNode* held = EditorState::held_node.Get();
  for (const auto& entry : cached_sections) {
    PavioSection* section = entry.Get();
    if (section == nullptr) continue;
    const PavioNode* start = section->start_node.Get();
    const PavioNode* end = section->end_node.Get();
    bool inside = false;
    // The section's end must be the direct successor of its start; otherwise it is unmarked
    // whatever its crossings are.
    if (start != nullptr && end != nullptr && PavioNode::NextNode(start) == end) {
      const PavioNodeO* crossing = CrossOf(start);
      inside = crossing != nullptr && crossing == CrossOf(end);
      if (!inside && held != nullptr)
        inside = toward_previous ? (start == PavioNode::PrevNode(held) && end == held)
                                 : (start == held && end == PavioNode::NextNode(held));
    }
    section->isInterSeg = inside;
    section->ignore_page = inside;
  }
}

// ---- route overrides ----

void PavioRoad::ForgetRenderers(const std::vector<engine::MeshRenderer*>& renderers) {
  auto& cache = PavioContext::color_materials;
  if (cache.empty()) return;
  // The cache lies in PavioContext, outside this road. Entries only lose the given renderers; the
  // entries themselves stay, even if none is left.
  for (engine::MeshRenderer* renderer : renderers)
    for (auto& [key, entry] : cache)
      if (entry.ContainsRenderer(renderer)) entry.RemoveRenderer(renderer);
}

void PavioRoad::ReleaseSharedMaterials(bool all) {
  PavioRoute::ReleaseSharedMaterials(all);
}

void PavioRoad::CopyWidthsTo(PavioRoute* target) {
  if (target == nullptr) return;
  PavioRoute::CopyWidthsTo(target);
  // The base has copied what every route shares; the rest applies only if the target is a road
  // too. Kerb, bed and terrain options are not copied here.
  auto* road = dynamic_cast<PavioRoad*>(target);
  if (road == nullptr) return;
  for (int i = 0; i < SideMaterials::kSlotCount; ++i) *road->side_materials.Slot(i) = *side_materials.Slot(i);
  road->SimpleRoadWidth = SimpleRoadWidth;
  road->TotalRoadWidth = TotalRoadWidth;
  road->LeftBeltWidth = LeftBeltWidth;
  road->MidBeltWidth = MidBeltWidth;
  road->RightBeltWidth = RightBeltWidth;
  road->LeftRoadWidth = LeftRoadWidth;
  road->MidRoadWidth = MidRoadWidth;
  road->RightRoadWidth = RightRoadWidth;
  road->LeftBelt = LeftBelt;
  road->MidBelt = MidBelt;
  road->RightBelt = RightBelt;
  road->LeftSideWalk = LeftSideWalk;
  road->RightSideWalk = RightSideWalk;
  road->LeftWalkWidth = LeftWalkWidth;
  road->RightWalkWidth = RightWalkWidth;
  road->LeftBeltRailMode = LeftBeltRailMode;
  road->MidBeltRailMode = MidBeltRailMode;
  road->RightBeltRailMode = RightBeltRailMode;
  if (side_materials.side_mat_list) {
    // The copies use no renderer of this road's.
    std::vector<SideMaterial> copies = *side_materials.side_mat_list;
    for (SideMaterial& entry : copies) entry.renderers.clear();
    road->side_materials.side_mat_list = std::move(copies);
  }
  // Copied together with the materials and TotalRoadWidth, so the target has a matching layout
  // without a rebuild. A source without a side list leaves the target's list alone.
  if (side_para_list) road->side_para_list = *side_para_list;
}

void PavioRoad::OnRouteDestroy() {
  PavioSystem* root = PavioSystem::Instance();
  if (PavioSystem::destroying || root == nullptr) {
    PavioRoute::OnRouteDestroy();  // still lets go of the route's own native curves
    return;
  }
  // While the road object is destroyed its nodes already read as gone; the lines and
  // crossings outside it are found by what they still hold.
  std::vector<PavioLine*> lines;
  for (const auto& held : root->GetTransform().Owner().GetComponentsInChildren<PavioLine>(true))
    if (held->SourceRoad.Names(this)) lines.push_back(held);
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) root->RemoveRoute(*it, true);
  std::vector<PavioNodeO*> crossings = GetConnectInters();
  // The node group is still linked (though no longer alive) while the road goes.
  bool had_nodes = false;
  for (const engine::Transform* child : GetTransform().Children())
    if (child->Owner().Name() == "Nodes" && child->ChildCount() > 0) had_nodes = true;
  for (PavioNodeO* crossing : root->GetTransform().Owner().GetComponentsInChildren<PavioNodeO>(true)) {
    if (!had_nodes) break;
    // A crossing with a dead end is taken as touched by this road, since the nodes that would lead
    // to it no longer resolve.
    const bool lost_end = std::any_of(crossing->connected_nodes.begin(), crossing->connected_nodes.end(),
                                      [](const engine::Ref<PavioNode>& end) { return !end; });
    if (lost_end && std::find(crossings.begin(), crossings.end(), crossing) == crossings.end())
      crossings.push_back(crossing);
  }
  // Nodes and crossings are flagged before the first crossing is destroyed, so whatever runs
  // during DestroyImmediate can already see that a deletion is under way.
  for (PavioNode* node : GetCachedNodes()) node->destroying = true;
  for (PavioNodeO* crossing : crossings) {
    crossing->manual_deleting = true;
    engine::Object::DestroyImmediate(&crossing->Owner());
  }
  // The base comes last because the steps above still need the cached nodes and the child
  // transforms.
  PavioRoute::OnRouteDestroy();
}

bool PavioRoad::RelinkAfterLoad(PavioRoute* source) {
  // Covers roads loaded without stored sides: the layout is made from the options before the base
  // relinks. A stored layout is not replaced.
  if (!side_para_list) {
    side_para_list.emplace();
    side_para_list->reserve(10);
    side_materials.side_mat_list.emplace();
    side_materials.side_mat_list->reserve(10);
    RebuildSideParas();
  }
  return PavioRoute::RelinkAfterLoad(source);
}

// Prepares the cache for one terrain and resets what an earlier fit left in it; the terrain itself
// is only read. Each enabled option prepares its own part, so the fields of a disabled one keep
// their old contents.
void PavioRoad::FitTerrain(engine::Terrain& terrain, TerrainCacheTable& /*table*/, TerrainCache& cache) {
  const std::shared_ptr<engine::TerrainData>& data = terrain.GetTerrainData();
  if (data == nullptr) return;
  const int resolution = data->HeightmapResolution();
  const auto cells = static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
  if (opt_HeightModEnabled) {
    // Non-finite and negative values become 0 and the product is capped in double, because
    // converting an out-of-range value to size_t is undefined.
    const double along = std::isfinite(route_length) ? std::max(0.0, std::floor(double{route_length})) : 0.0;
    const double across =
        std::isfinite(MatchHeightsDistance * cache.samples_per_unit)
            ? std::max(0.0, std::floor(double{MatchHeightsDistance} * 1.65 * cache.samples_per_unit))
            : 0.0;
    // One row per whole unit of length, two cells wider than the matched strip, and never more
    // than the heightmap has. A length of 120.7, a distance of 20 and 0.5 samples per unit give
    // 120 * (16 + 2) = 2160 cells.
    const auto n = static_cast<std::size_t>(std::min(along * (across + 2.0), static_cast<double>(cells)));
    cache.work_a.assign(n, 0);
    cache.work_b.assign(n, 0);
    cache.work_c.assign(n, 0.0f);
    cache.work_d.assign(n, 0.0f);
    cache.work_used = 0;
    cache.fit_resolution = resolution;
    cache.terrain_size = data->Size();
    cache.terrain_position = terrain.GetTransform().Position();
    cache.fit_mask.assign(static_cast<std::size_t>(resolution),
                          std::vector<bool>(static_cast<std::size_t>(resolution)));
    // Without a PavioTerrain component the cache keeps the terrain_id it had.
    if (const auto* tagged = terrain.GetComponent<PavioTerrain>()) cache.terrain_id = tagged->mPavioID;
  }
  if (opt_DetailModEnabled) {
    const int layers = data->DetailLayerCount();
    cache.detail_layers = layers;
    cache.detail_set_a.clear();
    cache.detail_set_b.clear();
    cache.detail_list_a.clear();
    cache.detail_list_b.clear();
    cache.detail_lists_a.assign(static_cast<std::size_t>(layers), {});
    cache.detail_lists_b.assign(static_cast<std::size_t>(layers), {});
    cache.detail_lists_c.assign(static_cast<std::size_t>(layers), {});
    cache.detail_counts.assign(static_cast<std::size_t>(layers), 0);
    // Detail cells per heightmap sample: 1024 over 512 gives 2. The test avoids a division by
    // zero.
    cache.detail_ratio =
        resolution > 0 ? static_cast<float>(data->DetailResolution()) / static_cast<float>(resolution) : 0.0f;
    cache.detail_resolution = data->DetailResolution();
  }
  if (opt_TreeModEnabled) {
    cache.trees = data->TreeInstances();
    cache.tree_count = data->TreeInstanceCount();
    cache.tree_cursor = 0;
    cache.kept_trees.clear();
  }
}

// ---- bed meshes ----

engine::Transform* PavioRoad::GetRoadBedsGroup(bool create) {
  // The reference is tried first, then the child by name, so an existing group is picked up again
  // instead of being doubled.
  if (engine::Transform* cached = road_beds_parent.Get()) return cached;
  if (engine::Transform* found = GetTransform().Find("RoadBeds")) {
    road_beds_parent = found;
    return found;
  }
  if (!create) return nullptr;
  engine::SceneObject& group = engine::SceneObject::Create("RoadBeds", GetTransform());
  group.GetTransform().SetLocalPosition(engine::Vector3());
  road_beds_parent = &group.GetTransform();
  return road_beds_parent.Get();
}

engine::Transform& PavioRoad::MakeBedsInvert() {
  if (engine::Transform* cached = beds_invert_parent.Get()) return *cached;
  engine::SceneObject& group = engine::SceneObject::Create("BedsInvert", GetTransform());
  const engine::Transform* beds = road_beds_parent.Get();
  // The group takes the beds' position because each copy is placed at local zero under it. Only
  // the stored reference is used, so the position is zero if the beds group has not been looked up
  // yet.
  group.GetTransform().SetLocalPosition(beds != nullptr ? beds->LocalPosition() : engine::Vector3());
  beds_invert_parent = &group.GetTransform();
  return group.GetTransform();
}

void PavioRoad::AddBedInvertCopy(const engine::SceneObject& bed) {
  engine::Transform& parent = MakeBedsInvert();
  engine::SceneObject& copy = engine::SceneObject::Instantiate(bed, &parent);
  copy.GetTransform().SetLocalPosition(engine::Vector3());
  std::string name = bed.Name();
  // The search resumes six characters on, just past the inserted "Invert". "Road1_Road2" becomes
  // "Invert1_Invert2".
  for (std::size_t at = name.find("Road"); at != std::string::npos; at = name.find("Road", at + 6))
    name.replace(at, 4, "Invert");
  copy.SetName(std::move(name));
  PavioUtility::InvertMesh(copy.GetComponent<engine::MeshFilter>());
}

// Adds one copy per call and removes none; ClearBedsInvert empties the group.
void PavioRoad::BuildBedsInvert(engine::MeshFilter& bed) {
  if (!BedDoubleSide) return;
  AddBedInvertCopy(bed.Owner());
}

void PavioRoad::ClearBedsInvert() {
  // The group object itself stays and is reused by MakeBedsInvert.
  if (engine::Transform* group = beds_invert_parent.Get()) PavioUtility::DestroyChildren(group);
}

void PavioRoad::CheckBedsInvert() {
  const engine::Transform* beds = road_beds_parent.Get();
  if (beds == nullptr) return;
  if (!BedDoubleSide) {
    ClearBedsInvert();
    return;
  }
  MakeBedsInvert();
  const std::vector<engine::Transform*> children(beds->Children().begin(), beds->Children().end());
  for (const engine::Transform* child : children) AddBedInvertCopy(child->Owner());
}

void PavioRoad::CheckRoadBottom() {
  for (const auto& held : cached_sections)
    if (PavioSection* section = held.Get()) section->RefreshBottoms();
}
