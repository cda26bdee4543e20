#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "platform/render/HeightGrid.h"
#include "platform/render/TreeInstance.h"

namespace engine {

/// The shape and cover of a terrain: a square height map of resolution x resolution
/// samples (0..1 each, scaled by the size's y), stretched over the size's x and z with the
/// first and last sample on the edges; detail layers (res x res densities each) and tree
/// instances as plain arrays. Sample (x, y) lies at x along the terrain's x axis and y
/// along its z axis. Shared by std::shared_ptr between terrains.
class TerrainData : public Object {
 public:
  static constexpr int kMinHeightmapResolution = 2;
  static constexpr int kMaxHeightmapResolution = 4097;
  static constexpr int kDefaultHeightmapResolution = 33;
  static constexpr int kMaxDetailResolution = 4048;
  static constexpr int kMaxDetailLayers = 32;

  TerrainData();
  /// A new data set with the same contents and name and a fresh identity.
  TerrainData(const TerrainData& other) = default;

  [[nodiscard]] const std::string& Name() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }

  [[nodiscard]] int HeightmapResolution() const { return resolution_; }
  /// Resets every height to 0 at the new resolution; a value outside
  /// kMinHeightmapResolution..kMaxHeightmapResolution is clamped (logged).
  void SetHeightmapResolution(int resolution);

  /// Extent in metres: x and z over the ground, y the height of a sample of 1.
  [[nodiscard]] const Vector3& Size() const { return size_; }
  /// Negative components are taken as their magnitude (logged).
  void SetSize(const Vector3& size);

  /// Height of one sample in metres (size.y times the sample); coordinates are clamped
  /// to the map.
  [[nodiscard]] float GetHeight(int x, int y) const;
  /// Bilinear height in metres at normalised coordinates (u along x, v along z), each
  /// clamped to 0..1.
  [[nodiscard]] float GetInterpolatedHeight(float u, float v) const;
  /// A copy of the samples (0..1) of the block at (x_base, y_base) of cols = width and
  /// rows = height. A block that does not lie wholly inside the map is refused: an empty
  /// grid and a log line.
  [[nodiscard]] HeightGrid GetHeights(int x_base, int y_base, int width, int height) const;
  /// Writes the block with its first row at y_base and first column at x_base, rows along
  /// y; values are clamped to 0..1 (not-a-number reads as 0). Untrusted data: a block that
  /// is inconsistent or does not lie wholly inside the map is refused (false, logged,
  /// nothing written).
  [[nodiscard]] bool SetHeights(int x_base, int y_base, const HeightGrid& heights);
  /// The whole map, row-major (row = y).
  [[nodiscard]] std::span<const float> Heights() const { return heights_; }
  /// Grows with every change of the shape (heights, resolution, size), so a drawn copy
  /// knows when to rebuild.
  [[nodiscard]] std::uint64_t Revision() const { return revision_; }

  [[nodiscard]] int DetailResolution() const { return detail_resolution_; }
  [[nodiscard]] int DetailLayerCount() const { return static_cast<int>(detail_layers_.size()); }
  /// Resets every layer to zeros at the new resolution (clamped to 0..kMaxDetailResolution).
  void SetDetailResolution(int resolution);
  /// Adds zeroed layers or drops trailing ones (clamped to 0..kMaxDetailLayers).
  void SetDetailLayerCount(int count);
  /// Densities of one layer, DetailResolution() squared entries, row-major; empty for an
  /// index outside 0..DetailLayerCount()-1.
  [[nodiscard]] std::span<int> DetailLayer(int layer);
  [[nodiscard]] std::span<const int> DetailLayer(int layer) const;

  [[nodiscard]] const std::vector<TreeInstance>& TreeInstances() const { return trees_; }
  void SetTreeInstances(std::vector<TreeInstance> trees) { trees_ = std::move(trees); }
  [[nodiscard]] int TreeInstanceCount() const { return static_cast<int>(trees_.size()); }

 private:
  [[nodiscard]] bool BlockInside(int x_base, int y_base, int width, int height) const;
  [[nodiscard]] float Sample(int x, int y) const;

  std::string name_;
  int resolution_ = kDefaultHeightmapResolution;
  Vector3 size_{1000.0f, 600.0f, 1000.0f};
  std::vector<float> heights_;
  std::uint64_t revision_ = 0;
  int detail_resolution_ = 0;
  std::vector<std::vector<int>> detail_layers_;
  std::vector<TreeInstance> trees_;
};

}  // namespace engine
