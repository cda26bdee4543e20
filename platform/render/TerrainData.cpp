/*
 * Keeps a square grid of height samples in one row-major array and scales them to metres on
 * reading. Samples stay within 0..1 because SetHeights, the one way to write other values than 0,
 * clamps them. The vertical size is applied only when a height is read, so resizing leaves the
 * samples alone. Single reads clamp their coordinates to the map, while block reads and writes are
 * refused if they cross its edge. Changes to samples, resolution or size raise revision_; detail
 * layers and trees do not.
 */
#include "platform/render/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

std::size_t Squared(int n) {
  return static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
}

std::string BlockText(int x_base, int y_base, int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height) + " at (" + std::to_string(x_base) + ", " +
         std::to_string(y_base) + ")";
}

}  // namespace

// Starts with 33 * 33 = 1089 zero samples, so the array fits resolution_ from the outset and
// Sample has something to read.
TerrainData::TerrainData() : heights_(Squared(kDefaultHeightmapResolution), 0.0f) {}

void TerrainData::SetHeightmapResolution(int resolution) {
  const int clamped = std::clamp(resolution, kMinHeightmapResolution, kMaxHeightmapResolution);
  if (clamped != resolution) {
    Log::Warning("TerrainData '" + name_ + "': heightmap resolution " + std::to_string(resolution) +
                 " clamped to " + std::to_string(clamped));
  }
  resolution_ = clamped;
  // resolution_ is the row stride of heights_, so the two must change together. The reset also
  // happens when the resolution stays the same.
  heights_.assign(Squared(clamped), 0.0f);
  ++revision_;
}

void TerrainData::SetSize(const Vector3& size) {
  if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
    Log::Warning("TerrainData '" + name_ + "': negative size " + size.ToString() + " taken as its magnitude");
  }
  size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
  ++revision_;
}

float TerrainData::Sample(int x, int y) const {
  x = std::clamp(x, 0, resolution_ - 1);
  y = std::clamp(y, 0, resolution_ - 1);
  // Row y starts at y * resolution_: on a 3 x 3 map, sample (2, 1) is entry 5.
  return heights_[static_cast<std::size_t>(y) * static_cast<std::size_t>(resolution_) +
                  static_cast<std::size_t>(x)];
}

float TerrainData::GetHeight(int x, int y) const {
  return Sample(x, y) * size_.y;
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
  // NaN would survive the clamp and poison the index arithmetic below.
  if (std::isnan(u)) u = 0.0f;
  if (std::isnan(v)) v = 0.0f;
  const float last = static_cast<float>(resolution_ - 1);
  const float fx = Mathf::Clamp01(u) * last;
  const float fy = Mathf::Clamp01(v) * last;
  // Capped at the second-last sample so that x0 + 1 is still on the map. With resolution 3, u = 1
  // gives fx = 2, x0 = 1 and tx = 1, which reads the last sample in full.
  const int x0 = std::min(static_cast<int>(fx), resolution_ - 2);
  const int y0 = std::min(static_cast<int>(fy), resolution_ - 2);
  const float tx = fx - static_cast<float>(x0);
  const float ty = fy - static_cast<float>(y0);
  const float bottom = Mathf::LerpUnclamped(Sample(x0, y0), Sample(x0 + 1, y0), tx);
  const float top = Mathf::LerpUnclamped(Sample(x0, y0 + 1), Sample(x0 + 1, y0 + 1), tx);
  return Mathf::LerpUnclamped(bottom, top, ty) * size_.y;
}

bool TerrainData::BlockInside(int x_base, int y_base, int width, int height) const {
  // Compared in 64 bits so that huge bases or sizes cannot wrap around into range.
  const auto inside = [this](int base, int extent) {
    // The end is exclusive: on a map of 3, base 1 with extent 2 ends at 3 and fits, extent 3 does
    // not. An extent of 0 passes even at base 3.
    return base >= 0 && extent >= 0 && static_cast<long long>(base) + extent <= resolution_;
  };
  return inside(x_base, width) && inside(y_base, height);
}

HeightGrid TerrainData::GetHeights(int x_base, int y_base, int width, int height) const {
  if (!BlockInside(x_base, y_base, width, height)) {
    Log::Error("TerrainData '" + name_ + "': GetHeights block " + BlockText(x_base, y_base, width, height) +
               " lies outside the " + std::to_string(resolution_) + "x" + std::to_string(resolution_) +
               " map");
    return {};
  }
  // The grid takes rows before columns, the reverse of this method's width and height.
  HeightGrid grid(height, width);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) grid.At(row, col) = Sample(x_base + col, y_base + row);
  }
  return grid;
}

bool TerrainData::SetHeights(int x_base, int y_base, const HeightGrid& heights) {
  // Consistency comes first because the copy loop relies on rows * cols values being present. Both
  // checks precede the first write, so a refused block leaves samples and revision_ as they were.
  if (!heights.IsConsistent()) {
    Log::Error("TerrainData '" + name_ + "': SetHeights block of " + std::to_string(heights.cols) + "x" +
               std::to_string(heights.rows) + " holds " + std::to_string(heights.values.size()) +
               " values; nothing written");
    return false;
  }
  if (!BlockInside(x_base, y_base, heights.cols, heights.rows)) {
    Log::Error("TerrainData '" + name_ + "': SetHeights block " +
               BlockText(x_base, y_base, heights.cols, heights.rows) + " lies outside the " +
               std::to_string(resolution_) + "x" + std::to_string(resolution_) + " map; nothing written");
    return false;
  }
  for (int row = 0; row < heights.rows; ++row) {
    float* target = heights_.data() +
                    static_cast<std::size_t>(y_base + row) * static_cast<std::size_t>(resolution_) +
                    static_cast<std::size_t>(x_base);
    for (int col = 0; col < heights.cols; ++col) {
      const float value = heights.At(row, col);
      target[col] = std::isnan(value) ? 0.0f : Mathf::Clamp01(value);
    }
  }
  // Raised once per accepted block, however many samples it holds, so one large block costs a
  // drawn copy fewer rebuilds than many small ones.
  ++revision_;
  return true;
}

void TerrainData::SetDetailResolution(int resolution) {
  detail_resolution_ = std::clamp(resolution, 0, kMaxDetailResolution);
  // Old densities are dropped, not resampled. The number of layers stays.
  for (auto& layer : detail_layers_) layer.assign(Squared(detail_resolution_), 0);
}

void TerrainData::SetDetailLayerCount(int count) {
  // Existing layers keep their densities; the zeroed vector fills only the added ones. Layers
  // added while the resolution is 0 are empty until SetDetailResolution sizes them.
  detail_layers_.resize(static_cast<std::size_t>(std::clamp(count, 0, kMaxDetailLayers)),
                        std::vector<int>(Squared(detail_resolution_), 0));
}

// The span views the layer's own storage, so fetch it again after SetDetailResolution or
// SetDetailLayerCount, which may free that storage.
std::span<int> TerrainData::DetailLayer(int layer) {
  if (layer < 0 || layer >= DetailLayerCount()) return {};
  return detail_layers_[static_cast<std::size_t>(layer)];
}

std::span<const int> TerrainData::DetailLayer(int layer) const {
  if (layer < 0 || layer >= DetailLayerCount()) return {};
  return detail_layers_[static_cast<std::size_t>(layer)];
}

}  // namespace engine
