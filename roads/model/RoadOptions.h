#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "roads/model/SideMaterial.h"

/// The build options of a road: widths in metres, switches, and its default side and fixed
/// materials. All zero until `Init` fills it.
struct RoadOptions {
  float terrain_match_width = 0.0f;
  float road_terrain_space = 0.0f;
  bool UseTerrain = false;
  bool BuildKerb = false;
  bool ThruwayRoad = false;
  bool RoadDoubleSide = false;
  bool BedDoubleSide = false;
  bool LeftBelt = false;
  bool MidBelt = false;
  bool RightBelt = false;
  bool LeftSideWalk = false;
  bool RightSideWalk = false;
  bool LeftBeltRailMode = false;
  bool MidBeltRailMode = false;
  bool RightBeltRailMode = false;
  float RouteDefinition = 0.0f;
  float NodeDefinition = 0.0f;
  float SimpleRoadWidth = 0.0f;
  float HeightOffset = 0.0f;
  float MaxRoadGrade = 0.0f;
  float LeftBeltWidth = 0.0f;
  float MidBeltWidth = 0.0f;
  float RightBeltWidth = 0.0f;
  float LeftRoadWidth = 0.0f;
  float MidRoadWidth = 0.0f;
  float RightRoadWidth = 0.0f;
  float LeftWalkWidth = 0.0f;
  float RightWalkWidth = 0.0f;
  float RoadBedSlope = 0.0f;
  float RoadBedDelay = 0.0f;
  float RoadCurvyness = 0.0f;
  engine::Vector2 RoadBedExtend;
  engine::Vector2 ThruwayExtend;
  engine::Vector2 SideKerbSize;
  engine::Vector2 BeltKerbSize;
  /// One per SideId below Side_Count, in SideId order.
  std::vector<SideMaterial> side_materials;
  /// The seven fixed slots: 0 road, 1 middle belt cover, 2 side belt cover, 3 kerb, 4 bed,
  /// 5 inverted side, 6 belt kerb.
  std::vector<SideMaterial> othr_materials;

  /// Fills options with the defaults and copies of the configured material slots.
  static void Init(RoadOptions& options);
};
