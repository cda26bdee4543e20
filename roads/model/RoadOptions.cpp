/*
 * Resets a RoadOptions to its defaults: plain values first, then the two material lists, filled
 * from the slots held in PavioConfig. PavioConfig must hold the wanted materials before Init runs,
 * because they are read at that moment.
 */
#include "roads/model/RoadOptions.h"

#include "roads/model/PavioConfig.h"

// Overwrites whatever options held before, so it also serves to reset a set already in use.
void RoadOptions::Init(RoadOptions& options) {
  options.terrain_match_width = 20.0f;
  options.road_terrain_space = 0.03f;
  options.UseTerrain = false;
  options.BuildKerb = true;
  options.ThruwayRoad = false;
  options.RoadDoubleSide = false;
  options.BedDoubleSide = false;
  options.LeftBelt = false;
  options.MidBelt = false;
  options.RightBelt = false;
  options.LeftSideWalk = false;
  options.RightSideWalk = false;
  options.LeftBeltRailMode = false;
  options.MidBeltRailMode = false;
  options.RightBeltRailMode = false;
  options.RouteDefinition = 2.0f;
  options.NodeDefinition = 1.0f;
  options.SimpleRoadWidth = 7.5f;
  options.HeightOffset = 0.001f;
  options.MaxRoadGrade = 45.0f;
  options.LeftBeltWidth = 2.0f;
  options.MidBeltWidth = 2.5f;
  options.RightBeltWidth = 2.0f;
  options.LeftRoadWidth = 3.75f;
  options.MidRoadWidth = 7.5f;
  options.RightRoadWidth = 3.75f;
  options.LeftWalkWidth = 4.0f;
  options.RightWalkWidth = 4.0f;
  options.RoadBedSlope = 45.0f;
  options.RoadBedDelay = 0.0f;
  options.RoadCurvyness = 1.0f;
  options.RoadBedExtend = {50.0f, 50.0f};
  options.ThruwayExtend = {0.0f, 0.0f};
  options.SideKerbSize = {0.22f, 0.25f};
  options.BeltKerbSize = {0.22f, 0.25f};

  // assign replaces old entries instead of appending, so a second call leaves the same sizes.
  options.side_materials.assign(static_cast<std::size_t>(SideId::Side_Count), SideMaterial());
  options.othr_materials.assign(7, SideMaterial());
  // The order is the slot numbering of othr_materials; moving an entry changes which part gets the
  // material.
  const MatrialParam* fixed[] = {&PavioConfig::default_road_mat, &PavioConfig::midbelt_covr_mat,
                                 &PavioConfig::sidbelt_covr_mat, &PavioConfig::default_kerb_mat,
                                 &PavioConfig::road_basebed_mat, &PavioConfig::invert_side_mat,
                                 &PavioConfig::belts_kerb_mat};
  for (std::size_t i = 0; i < options.othr_materials.size(); ++i) options.othr_materials[i].Assign(*fixed[i]);
  // Indexed by SideId, so it needs an entry for each id below Side_Count; with ten entries, a
  // larger enum must extend it. sidbelt_base_mat stands twice, at 6 and 8.
  const MatrialParam* sides[] = {&PavioConfig::side_left_lane,   &PavioConfig::mid_left_lane,
                                 &PavioConfig::mid_right_lane,   &PavioConfig::side_right_lane,
                                 &PavioConfig::default_road_mat, &PavioConfig::left_walk_mat,
                                 &PavioConfig::sidbelt_base_mat, &PavioConfig::midbelt_base_mat,
                                 &PavioConfig::sidbelt_base_mat, &PavioConfig::right_walk_mat};
  for (std::size_t i = 0; i < options.side_materials.size(); ++i) {
    // The id is stored as well, so an entry still knows its side away from the list.
    options.side_materials[i].side_id = static_cast<SideId>(i);
    options.side_materials[i].Assign(*sides[i]);
  }
}
