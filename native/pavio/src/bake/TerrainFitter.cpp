/*
 * Fits terrain heights to a route by computing, for each listed terrain, a block of height samples
 * around the road and passing it to the callback. Each sample takes the road's height at the
 * nearest point in plan, in full under the road and fading back to the ground across the blend
 * distance. The terrain records are only read here. One buffer serves every patch, so its contents
 * last only until the next one is computed.
 */
#include "native/pavio/src/bake/TerrainFitter.h"

#include <algorithm>
#include <limits>

namespace pavio::bake {
namespace {

// Caps one patch at 4,194,304 samples, 16 MiB of floats; a larger block is skipped whole, not
// split.
constexpr std::int64_t kMaxPatchCells = 4 * 1024 * 1024;

}  // namespace

TerrainFitter::TerrainFitter(const BakeTerrainRecord* terrains, std::int32_t count,
                             PavioTerrainHeightsCallback callback)
    : terrains_(terrains), count_(terrains != nullptr ? count : 0), callback_(callback) {}

int TerrainFitter::Fit(const RouteBuilder& route) {
  const BakeRouteRecord& record = route.Record();
  if (callback_ == nullptr || record.ignore_terrain != 0 || record.terrain_ids == nullptr ||
      record.terrain_id_count <= 0 || record.terrain_id_count > PAVIO_MAX_BAKE_LIST) {
    return 0;
  }
  // All sections are chained into one polyline in path order, so the stretch between one section's
  // last row and the next one's first also counts as road.
  std::vector<V3> line;
  for (const SectionPath& path : route.Paths()) {
    for (const PathRow& row : path.Rows()) line.push_back(row.point + kUp * route.SurfaceHeight());
  }
  if (line.size() < 2) return 0;
  const double half = 0.5 * route.Shape().width;
  const double blend = std::max(0.0, Sanitised(record.match_heights_distance));
  const double reach = half + blend;
  double x0 = std::numeric_limits<double>::max();
  double z0 = x0;
  double x1 = -x0;
  double z1 = -x0;
  for (const V3& p : line) {
    // The box is widened by the full reach on both axes, so no sample that the blend could change
    // falls outside it.
    x0 = std::min(x0, p.x - reach);
    x1 = std::max(x1, p.x + reach);
    z0 = std::min(z0, p.z - reach);
    z1 = std::max(z1, p.z + reach);
  }
  int patches = 0;
  for (std::int32_t id = 0; id < record.terrain_id_count; ++id) {
    for (std::int32_t t = 0; t < count_; ++t) {
      const BakeTerrainRecord& terrain = terrains_[t];
      if (terrain.terrain_id != record.terrain_ids[id]) continue;
      const std::int64_t rows = terrain.height_rows;
      const std::int64_t cols = terrain.height_cols;
      // Two samples per axis are the minimum because positions are divided by n - 1. The negated
      // comparisons also turn away NaN sizes.
      if (terrain.heights == nullptr || rows < 2 || cols < 2 || rows * cols > PAVIO_MAX_TERRAIN_CELLS ||
          !(terrain.terrain_size.x > 0.0f) || !(terrain.terrain_size.y > 0.0f) ||
          !(terrain.terrain_size.z > 0.0f)) {
        continue;
      }
      const V3 pos = FromFloat(terrain.terrain_position);
      const V3 size = FromFloat(terrain.terrain_size);
      // Gives a fractional sample index: with base 100, extent 200 and 101 samples, 150 maps to
      // 25. Rounding outward below keeps the border samples.
      const auto cell = [](double v, double base, double extent, std::int64_t n) {
        return (v - base) / extent * static_cast<double>(n - 1);
      };
      // Clipped to the height map: a road running off the terrain patches only what lies on it.
      const std::int64_t c0 =
          std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(cell(x0, pos.x, size.x, cols))));
      const std::int64_t c1 = std::min<std::int64_t>(
          cols - 1, static_cast<std::int64_t>(std::ceil(cell(x1, pos.x, size.x, cols))));
      const std::int64_t r0 =
          std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(cell(z0, pos.z, size.z, rows))));
      const std::int64_t r1 = std::min<std::int64_t>(
          rows - 1, static_cast<std::int64_t>(std::ceil(cell(z1, pos.z, size.z, rows))));
      // A road wholly beside the terrain leaves the clipped range reversed, which ends here before
      // any size is computed from it.
      if (c1 < c0 || r1 < r0 || (c1 - c0 + 1) * (r1 - r0 + 1) > kMaxPatchCells) continue;
      const std::int64_t pr = r1 - r0 + 1;
      const std::int64_t pc = c1 - c0 + 1;
      patch_.assign(static_cast<std::size_t>(pr * pc), 0.0f);
      for (std::int64_t r = 0; r < pr; ++r) {
        for (std::int64_t c = 0; c < pc; ++c) {
          // Heights are stored row by row, with rows along z and columns along x.
          const float ground = terrain.heights[(r0 + r) * cols + (c0 + c)];
          const double wx = pos.x + static_cast<double>(c0 + c) / static_cast<double>(cols - 1) * size.x;
          const double wz = pos.z + static_cast<double>(r0 + r) / static_cast<double>(rows - 1) * size.z;
          double best = std::numeric_limits<double>::max();
          double height = 0.0;
          for (std::size_t k = 1; k < line.size(); ++k) {
            const V3 a = line[k - 1];
            const V3 d = line[k] - a;
            const double len2 = d.x * d.x + d.z * d.z;
            // Clamping keeps the nearest point on the segment. Doubled joint rows have no length
            // in plan, so their start point is used instead of dividing by zero.
            const double w =
                len2 > 1e-12 ? std::clamp(((wx - a.x) * d.x + (wz - a.z) * d.z) / len2, 0.0, 1.0) : 0.0;
            const double dx = a.x + d.x * w - wx;
            const double dz = a.z + d.z * w - wz;
            const double dist = dx * dx + dz * dz;
            if (dist < best) {
              best = dist;
              height = a.y + d.y * w;
            }
          }
          best = std::sqrt(best);
          // Converts a world height to the height map's fraction of the terrain's vertical size: a
          // road at 12 lowered by 0.2, over a base of 2 and a size of 100, gives 0.098.
          const double road = (height - Sanitised(record.terrain_subtract) - pos.y) / size.y;
          double value = ground;
          if (best <= half) {
            value = road;
          } else if (best <= reach && blend > 0.0) {
            // The weight runs from 0 at the road's edge to 1 at full reach, so the heights meet
            // without a step at either side. With half 4 and blend 6, a sample 7 m away lies
            // midway between road and ground.
            const double w = (best - half) / blend;
            value = road + (ground - road) * w;
          }
          patch_[static_cast<std::size_t>(r * pc + c)] = static_cast<float>(value);
        }
      }
      // The start is passed as column then row, but the size as rows then columns.
      callback_(terrain.terrain_id, static_cast<std::int32_t>(c0), static_cast<std::int32_t>(r0),
                patch_.data(), static_cast<std::int32_t>(pr), static_cast<std::int32_t>(pc),
                record.route_index);
      ++patches;
    }
  }
  return patches;
}

}  // namespace pavio::bake
