/*
 * Holds the shared road settings: LoadMaterials hands the loaded materials to the setting slots,
 * then fills the default options and the crossing material list from them. It takes effect once,
 * until Reset restores the start values and clears the has_loaded flag.
 */
#include "roads/model/PavioConfig.h"

#include "roads/model/RoadMaterials.h"

void PavioConfig::LoadMaterials(const RoadMaterials& materials) {
  // Later calls return here, even with different materials, so session options changed since the
  // first load are not overwritten.
  if (has_loaded) return;
  // Only the material pointer of a slot is replaced; its tint, tiling, offset, rotation and
  // brightness stay as they were.
  default_road_mat.material = materials.default_road;
  mid_left_lane.material = materials.mat_lane_two;
  mid_right_lane.material = materials.mat_lane_two;
  side_left_lane.material = materials.mat_lane_one;
  side_right_lane.material = materials.mat_lane_one;
  left_walk_mat.material = materials.side_walk_mat;
  right_walk_mat.material = materials.side_walk_mat;
  road_basebed_mat.material = materials.road_bed_mat;
  midbelt_base_mat.material = materials.midbelt_base_mat;
  sidbelt_base_mat.material = materials.sidbelt_base_mat;
  midbelt_covr_mat.material = materials.mid_belt_cover;
  sidbelt_covr_mat.material = materials.sid_belt_cover;
  default_kerb_mat.material = materials.road_teeth_mat;
  cross_patch_mat.material = materials.cross_patch_mat;
  zebra_line_mat.material = materials.cross_zebra_mat;
  solid_line_mat.material = materials.solid_line_mat;
  dott_line_mat.material = materials.dott_line_mat;
  dash_line_mat.material = materials.dash_line_mat;
  round_surface_mat.material = materials.round_surface_mat;
  invert_side_mat.material = materials.road_invert_mat;
  // Belt kerbs share the road kerb's material, so this has to follow the default_kerb_mat
  // assignment.
  belts_kerb_mat.material = default_kerb_mat.material;

  RoadOptions::Init(road_defaults);
  RoadOptions::Init(road_sessions);
  // Needs solid_line_mat filled first, or the session's line would start without a material.
  LineOptions::Init(line_sessions, solid_line_mat.material);

  // The order fixes each entry's index in cross_materials: 0 patch, 1 left walk, 2 kerb, 3 road
  // bed, 4 inverted side. Inserting a slot in the middle would shift the later ones.
  const MatrialParam* crossing_slots[] = {&cross_patch_mat, &left_walk_mat, &default_kerb_mat,
                                          &road_basebed_mat, &invert_side_mat};
  cross_materials.clear();
  cross_materials.reserve(5);
  for (const MatrialParam* slot : crossing_slots) {
    SideMaterial entry;
    entry.Assign(*slot);
    cross_materials.push_back(std::move(entry));
  }
  has_loaded = true;
}

void PavioConfig::Reset() {
  PLUGIN_PATH = "Assets/Pavio";
  DLL_NAME = "Assets/Pavio";
  RegionCenter = {0.0f, 0.0f};
  RegionSize = {18432.0f, 18432.0f};
  road_defaults = {};
  road_sessions = {};
  line_sessions = {};
  default_kerb_size = {0.22f, 0.25f};
  // Channels are written as 8-bit values over 255, so 154 becomes about 0.604.
  white_line_color = {154.0f / 255.0f, 154.0f / 255.0f, 154.0f / 255.0f, 1.0f};
  yelow_line_color = {166.0f / 255.0f, 111.0f / 255.0f, 5.0f / 255.0f, 1.0f};
  dott_line_uv = {0.0f, 1.0f};
  dash_line_uv = {0.0f, 1.0f};
  for (MatrialParam* slot :
       {&cross_patch_mat,  &zebra_line_mat,   &round_surface_mat, &solid_line_mat,   &dott_line_mat,
        &dash_line_mat,    &default_kerb_mat, &road_basebed_mat,  &default_road_mat, &midbelt_base_mat,
        &sidbelt_base_mat, &midbelt_covr_mat, &sidbelt_covr_mat,  &side_left_lane,   &mid_left_lane,
        &mid_right_lane,   &side_right_lane,  &left_walk_mat,     &right_walk_mat,   &invert_side_mat,
        &belts_kerb_mat}) {
    *slot = MatrialParam();
  }
  cross_materials.clear();
  has_loaded = false;
}
