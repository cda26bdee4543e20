#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class Material;
}  // namespace engine

/// The road material set a scene hands to the road library (every entry optional).
struct RoadMaterials {
  std::shared_ptr<engine::Material> default_road;
  std::shared_ptr<engine::Material> mat_lane_four;
  std::shared_ptr<engine::Material> mat_lane_one;
  std::shared_ptr<engine::Material> mat_lane_two;
  std::shared_ptr<engine::Material> side_walk_mat;
  std::shared_ptr<engine::Material> sid_belt_cover;
  std::shared_ptr<engine::Material> mid_belt_cover;
  std::shared_ptr<engine::Material> midbelt_base_mat;
  std::shared_ptr<engine::Material> sidbelt_base_mat;
  std::shared_ptr<engine::Material> road_bed_mat;
  std::shared_ptr<engine::Material> road_teeth_mat;
  std::shared_ptr<engine::Material> cross_patch_mat;
  std::shared_ptr<engine::Material> cross_zebra_mat;
  std::shared_ptr<engine::Material> solid_line_mat;
  std::shared_ptr<engine::Material> dott_line_mat;
  std::shared_ptr<engine::Material> dash_line_mat;
  std::shared_ptr<engine::Material> round_surface_mat;
  std::shared_ptr<engine::Material> road_invert_mat;

  static constexpr std::size_t kCount = 18;

  /// The set from a list in field order (the scene loader's asset field); missing entries
  /// stay unset and entries beyond the 18 fields are ignored.
  [[nodiscard]] static RoadMaterials FromList(const std::vector<std::shared_ptr<engine::Material>>& list) {
    RoadMaterials set;
    std::shared_ptr<engine::Material>* slots[kCount] = {
        &set.default_road,      &set.mat_lane_four,  &set.mat_lane_one,   &set.mat_lane_two,
        &set.side_walk_mat,     &set.sid_belt_cover, &set.mid_belt_cover, &set.midbelt_base_mat,
        &set.sidbelt_base_mat,  &set.road_bed_mat,   &set.road_teeth_mat, &set.cross_patch_mat,
        &set.cross_zebra_mat,   &set.solid_line_mat, &set.dott_line_mat,  &set.dash_line_mat,
        &set.round_surface_mat, &set.road_invert_mat};
    for (std::size_t i = 0; i < kCount && i < list.size(); ++i) *slots[i] = list[i];
    return set;
  }
};
