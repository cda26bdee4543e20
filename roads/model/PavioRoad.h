#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "roads/model/PavioRoute.h"

struct RoadData;
class PavioNodeO;

/// A drivable road: a route whose cross-section is lanes, optional belts and sidewalks,
/// kerbs and a bed, with the options for fitting the terrain. A stored road loads in three
/// passes: options and nodes, then bindings to other roads, then sections.
class PavioRoad : public PavioRoute {
 public:
  PavioRoad() { route_type = RouteType::Road; }

  /// Groups, then the current default road options.
  void InitRoute() override;
  /// Options (with the unset values repaired), nodes and the links inside the road.
  void Deserialize1(const RoadData& data);
  /// Welds to nodes of other roads, which all exist by now.
  void Deserialize2(const RoadData& data);
  /// Sections between the loaded nodes.
  void Deserialize3(const RoadData& data);
  /// Width of the lanes, belts and walks the options turn on.
  [[nodiscard]] float ComputeLanesWidth() const;
  /// The distinct crossings of the road's nodes, in node order.
  [[nodiscard]] std::vector<PavioNodeO*> GetConnectInters() const;
  /// Flags every crossing on the road for a rebuild; true when there was one.
  bool MarkCrossesDirty();

  bool ignoreTerrain = false;
  bool opt_HeightModEnabled = true;
  bool opt_TreeModEnabled = false;
  bool opt_DetailModEnabled = false;
  float MatchHeightsDistance = 20.0f;
  float opt_ClearDetailsDistance = 8.0f;
  float TerrainSubtract = 0.05f;
  bool delay_build = false;
  bool ThruwayRoad = false;
  bool RoadDoubleSide = false;
  bool BedDoubleSide = false;
  bool BuildKerb = true;
  bool LeftBelt = false;
  bool MidBelt = false;
  bool RightBelt = false;
  bool LeftBeltRailMode = false;
  bool MidBeltRailMode = false;
  bool RightBeltRailMode = false;
  bool LeftSideWalk = false;
  bool RightSideWalk = false;
  float LeftWalkWidth = 0.0f;
  float RightWalkWidth = 0.0f;
  float LeftBeltWidth = 0.0f;
  float MidBeltWidth = 0.0f;
  float RightBeltWidth = 0.0f;
  float LeftRoadWidth = 0.0f;
  float MidRoadWidth = 0.0f;
  float RightRoadWidth = 0.0f;
  float RouteCurvyness = 1.0f;
  float RoadBedSlope = 45.0f;
  float RoadBedDelay = 0.0f;
  engine::Vector2 SideKerbSize;
  engine::Vector2 BeltKerbSize;
  engine::Vector2 ThruwayExtend;
  engine::Vector2 RoadBedExtend{50.0f, 50.0f};
};
