#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "native/pavio/pavio_bake.h"
#include "native/pavio/src/bake/MeshBuilder.h"
#include "native/pavio/src/bake/ResultSink.h"
#include "native/pavio/src/bake/SectionPath.h"

namespace pavio::bake {

/// A road's cross-section: its sides left to right, each an offset from the left edge and a
/// width, inside a total width.
struct Profile {
  double width = 0;
  std::vector<RoadLanePara> sides;

  [[nodiscard]] bool Has(std::int32_t id) const;
  /// Left and right edge of the drivable part (everything but the walks).
  [[nodiscard]] double CarriagewayLeft() const;
  [[nodiscard]] double CarriagewayRight() const;
};

/// Builds the pieces of one route record: per dirty section the road surface (one index list
/// per lane side), belts, walks, kerbs and the bed, or the strip of a marking line. Neighbouring
/// sections share their end cross-sections (mitred at corners), so the surface has no gaps.
class RouteBuilder {
 public:
  /// Records are read, never kept past the bake; counts are clamped to the library's limits.
  RouteBuilder(const BakeRouteRecord& route, const BakeSettings& settings);

  [[nodiscard]] std::int32_t SectionCount() const { return static_cast<std::int32_t>(paths_.size()); }
  [[nodiscard]] const Profile& Shape() const { return profile_; }
  [[nodiscard]] double SurfaceHeight() const { return height_; }
  /// The cross-section at one end of a section (null for a section index outside the route).
  [[nodiscard]] const PathRow* End(std::int32_t section, bool at_end) const;
  /// World point of a lateral position (metres from the left edge) on a row, at a height above the surface.
  [[nodiscard]] V3 At(const PathRow& row, double x, double y) const;

  [[nodiscard]] const std::vector<SectionPath>& Paths() const { return paths_; }
  [[nodiscard]] const BakeRouteRecord& Record() const { return route_; }

  /// Emits every piece of the dirty sections; returns the number of sections built.
  int Build(ResultSink& sink);

 private:
  void BuildSection(std::int32_t index, ResultSink& sink);
  /// How far into a straight section a corner patch at its head (or tail) node reaches; 0
  /// without a patch or on a curve.
  [[nodiscard]] double PatchReach(const BakeNodeEnd& node, const SectionPath& path, bool at_head) const;
  void Joints();
  /// A through road runs on straight past its open ends.
  void RunOn();
  /// Lateral position (from the left edge) and side of a lane edge; none when the road lacks it.
  [[nodiscard]] std::optional<std::pair<double, std::int32_t>> EdgeOf(std::int32_t edge_type) const;

  const BakeRouteRecord& route_;
  const BakeSettings& settings_;
  Profile profile_;
  double height_ = 0;
  std::vector<const BakeSectionRecord*> sections_;
  std::vector<SectionPath> paths_;
  std::vector<std::pair<double, double>> extends_;  // run on past each section's start and end
  std::int32_t bed_pieces_ = 0;
  MeshBuilder mesh_;
};

}  // namespace pavio::bake
