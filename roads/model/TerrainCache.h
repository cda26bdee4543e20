#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/TreeInstance.h"

/// The per-terrain record a bake fills and packs: the height grid and fitting buffers, the
/// detail and tree groups, and where the terrain lies. All zero or empty until filled.
struct TerrainCache {
  std::int32_t heightmap_width = 0;
  std::int32_t heightmap_height = 0;
  /// resolution x resolution samples, rows first.
  std::vector<std::vector<float>> heights;
  std::vector<std::vector<bool>> fit_mask;
  float samples_per_unit = 0.0f;
  float units_per_sample = 0.0f;
  std::vector<std::uint16_t> work_a;
  std::vector<std::uint16_t> work_b;
  std::vector<float> work_c;
  std::vector<float> work_d;
  std::int32_t work_used = 0;
  std::int32_t fit_resolution = 0;
  std::int32_t detail_layers = 0;
  std::vector<std::uint16_t> detail_list_a;
  std::vector<std::uint16_t> detail_list_b;
  std::vector<std::vector<std::uint16_t>> detail_lists_a;
  std::vector<std::vector<std::uint16_t>> detail_lists_b;
  std::vector<std::vector<std::uint16_t>> detail_lists_c;
  std::vector<std::int32_t> detail_counts;
  float detail_ratio = 0.0f;
  std::set<std::int32_t> detail_set_a;
  std::int32_t detail_resolution = 0;
  std::set<std::int32_t> detail_set_b;
  std::vector<engine::TreeInstance> trees;
  std::vector<engine::TreeInstance> kept_trees;
  std::int32_t tree_cursor = 0;
  std::int32_t tree_count = 0;
  engine::Vector3 terrain_size;
  engine::Vector3 terrain_position;
  std::int32_t terrain_id = 0;
  engine::Rect terrain_rect;
};
