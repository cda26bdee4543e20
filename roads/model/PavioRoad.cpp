#include "roads/model/PavioRoad.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/records/RoadData.h"
#include "roads/records/RoadRecordDefaults.h"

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
  MatchHeightsDistance = PavioConfig::road_defaults.terrain_match_width;
  TerrainSubtract = PavioConfig::road_defaults.road_terrain_space;
}

float PavioRoad::ComputeLanesWidth() const {
  float sum = (LeftSideWalk ? LeftWalkWidth : 0.0f) + (RightSideWalk ? RightWalkWidth : 0.0f);
  if (!LeftBelt && !MidBelt && !RightBelt) return sum + SimpleRoadWidth;
  sum += LeftRoadWidth + RightRoadWidth;
  if (LeftBelt) sum += LeftBeltWidth;
  if (MidBelt) sum += MidBeltWidth + MidRoadWidth * 2.0f;
  if (RightBelt) sum += RightBeltWidth;
  return sum;
}

void PavioRoad::Deserialize1(const RoadData& data) {
  const RoadProperty& p = data.properties;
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

  const RoadMaterial* stored[] = {&p.DefaultMat,  &p.MBCoverMat, &p.SBCoverMat,
                                  &p.RoadKerbMat, &p.RoadBedMat, &p.InverSideMat};
  for (int i = 0; i < 6; ++i) *side_materials.Slot(i) = MatrialParam::FromStored(*stored[i]);
  // Of the belt kerbs only the material is stored apart from the defaults' other values.
  side_materials.belts_kerb_mat.material = MatrialParam::FromStored(p.BeltsKerbMat).material;

  const float lanes = ComputeLanesWidth();
  if (lanes != TotalRoadWidth && TotalRoadWidth > lanes + SimpleRoadWidth)
    SimpleRoadWidth = TotalRoadWidth - lanes + SimpleRoadWidth;

  LoadStoredNodes(data.node_list);

  if (data.belts_paras.empty() || data.belts_materials.empty()) return;
  // The two lists are parallel; a material without its side entry has no side to go to.
  if (data.belts_materials.size() > data.belts_paras.size())
    engine::Log::Warning(Owner().Name() + ": " +
                         std::to_string(data.belts_materials.size() - data.belts_paras.size()) +
                         " side materials have no side entry and are skipped");
  std::vector<SideMaterial> list;
  const std::size_t count = std::min(data.belts_materials.size(), data.belts_paras.size());
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    SideMaterial entry;
    entry.side_id = data.belts_paras[i].ID;
    entry.Assign(MatrialParam::FromStored(data.belts_materials[i]));
    list.push_back(std::move(entry));
  }
  side_materials.side_mat_list = std::move(list);
}

void PavioRoad::Deserialize2(const RoadData& data) {
  BindStoredNodes(data.node_list, [](int index) -> PavioRoute* {
    const PavioSystem* root = PavioSystem::Instance();
    if (root == nullptr) return nullptr;
    return root->GetRoad(RoadRecordDefaults::CheckedIndex(
        index, static_cast<std::size_t>(root->GetRoadCount()), "bind_route_id"));
  });
}

void PavioRoad::Deserialize3(const RoadData& data) {
  LoadStoredSections(data.sections);
}

std::vector<PavioNodeO*> PavioRoad::GetConnectInters() const {
  std::vector<PavioNodeO*> crossings;
  for (const PavioNode* node : GetCachedNodes()) {
    const auto* route_node = dynamic_cast<const PavioNodeN*>(node);
    PavioNodeO* crossing = route_node != nullptr ? route_node->cross_node.Get() : nullptr;
    if (crossing != nullptr && std::find(crossings.begin(), crossings.end(), crossing) == crossings.end())
      crossings.push_back(crossing);
  }
  return crossings;
}

bool PavioRoad::MarkCrossesDirty() {
  bool any = false;
  for (PavioNodeO* crossing : GetConnectInters()) {
    crossing->mesh_dirty = !EditorState::disable_build;
    any = true;
  }
  return any;
}
