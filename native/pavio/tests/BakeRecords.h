// Road networks written directly as baker records, for the baker's tests and its benchmark.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "native/pavio/pavio.h"
#include "native/pavio/pavio_bake.h"

namespace pavio::testing {

inline RoadLanePara Lane(std::int32_t id, float offset, float width) {
  RoadLanePara p{};
  p.ID = id;
  p.side_offset = offset;
  p.side_width = width;
  return p;
}

/// Two lanes of 3.5 m.
inline std::vector<RoadLanePara> TwoLanes() {
  return {Lane(PAVIO_MID_LEFT_LANE, 0.0f, 3.5f), Lane(PAVIO_MID_RIGHT_LANE, 3.5f, 3.5f)};
}

/// Owns every block of a network; Finish() points the records at their blocks.
class NetworkRecords {
 public:
  struct Road {
    Road() {}
    std::vector<RoadLanePara> paras = TwoLanes();
    bool kerb = false;
    float bed_slope = 0.0f;  // no bed unless asked for
    bool line = false;
  };

  /// A road of straight sections through points (x, y, z triples); returns its route index.
  std::int32_t AddStraightRoad(const std::vector<PavioVector3>& points) {
    return AddStraightRoad(points, Road{});
  }
  std::int32_t AddStraightRoad(const std::vector<PavioVector3>& points, const Road& road) {
    const std::int32_t index = NewRoute(road);
    for (std::size_t i = 1; i < points.size(); ++i) AddSection(index, points[i - 1], points[i], nullptr);
    return index;
  }
  /// A curve section (spline in world coordinates) from a to b on route index.
  void AddSection(std::int32_t route, PavioVector3 a, PavioVector3 b, void* spline) {
    BakeSectionRecord s{};
    s.is_curve = spline != nullptr ? 1 : 0;
    s.dirty = 1;
    s.position = {0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)};
    s.head.offset = {a.x - s.position.x, a.y - s.position.y, a.z - s.position.z};
    s.tail.offset = {b.x - s.position.x, b.y - s.position.y, b.z - s.position.z};
    s.head.cross_index = s.tail.cross_index = -1;
    s.kerb_uv_scale = s.belt_kerb_uv_scale = {1.0f, 1.0f};
    s.curve_spline = spline;
    s.length = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
    auto& sections = sections_[static_cast<std::size_t>(route)];
    if (!sections.empty()) {
      // The node between two sections has both neighbours.
      sections.back().tail.has_next = s.head.has_prev = 1;
      sections.back().tail.has_prev = s.head.has_next = 1;
    }
    sections.push_back(s);
  }
  std::int32_t NewRoute(const Road& road) {
    BakeRouteRecord r{};
    r.dirty = 1;
    r.is_line = road.line ? 1 : 0;
    r.build_kerb = road.kerb ? 1 : 0;
    r.route_index = static_cast<std::int32_t>(routes.size());
    r.definition = 2.0f;
    r.bed_slope = road.bed_slope;
    r.bed_uv_scale = {1.0f, 1.0f};
    float width = 0.0f;
    for (const auto& p : road.paras) width = std::fmax(width, p.side_offset + p.side_width);
    r.total_width = width;
    routes.push_back(r);
    sections_.emplace_back();
    paras_.push_back(road.paras);
    return r.route_index;
  }
  /// A crossing at position joining route ends: (route, section, at_section_end) per arm.
  struct ArmRef {
    std::int32_t route;
    std::int32_t section;
    bool at_end;
  };
  BakeCrossRecord& AddCrossing(PavioVector3 position, const std::vector<ArmRef>& arms, std::int32_t type) {
    BakeCrossRecord c{};
    c.cross_index = static_cast<std::int32_t>(crossings.size());
    c.arm_count = static_cast<std::int32_t>(arms.size());
    c.position = position;
    c.kerb_size = {0.22f, 0.25f};
    c.ground_uv_scale = {1.0f, 1.0f};
    c.cross_type = type;
    c.dirty_flags = 6;
    c.inner_radius = type == PAVIO_CROSS_R ? 4.0f : 0.0f;
    for (std::size_t i = 0; i < arms.size() && i < 4; ++i) {
      c.arms[i].route_index = arms[i].route;
      c.arms[i].section_index = arms[i].section;
      c.arms[i].at_section_end = arms[i].at_end ? 1 : 0;
      c.arms[i].create_walks = 1;
      c.arms[i].create_zebra = 1;
      c.arms[i].zebra_indent = 1.0f;
      c.arms[i].zebra_width = 3.0f;
      // The arm's node knows its crossing (arms naming no section are left for bad-input tests).
      const auto route = static_cast<std::size_t>(arms[i].route);
      const auto section = static_cast<std::size_t>(arms[i].section);
      if (arms[i].route >= 0 && route < sections_.size() && arms[i].section >= 0 &&
          section < sections_[route].size()) {
        auto& end = sections_[route][section];
        (arms[i].at_end ? end.tail : end.head).cross_index = c.cross_index;
      }
    }
    crossings.push_back(c);
    return crossings.back();
  }
  std::vector<BakeSectionRecord>& Sections(std::int32_t route) {
    return sections_[static_cast<std::size_t>(route)];
  }
  std::vector<RoadLanePara>& Paras(std::int32_t route) { return paras_[static_cast<std::size_t>(route)]; }

  void Finish() {
    for (std::size_t i = 0; i < routes.size(); ++i) {
      routes[i].sections = sections_[i].empty() ? nullptr : sections_[i].data();
      routes[i].section_count = static_cast<std::int32_t>(sections_[i].size());
      routes[i].lane_paras = paras_[i].empty() ? nullptr : paras_[i].data();
      routes[i].lane_para_count = static_cast<std::int32_t>(paras_[i].size());
    }
  }

  std::vector<BakeRouteRecord> routes;
  std::vector<BakeCrossRecord> crossings;

 private:
  std::vector<std::vector<BakeSectionRecord>> sections_;
  std::vector<std::vector<RoadLanePara>> paras_;
};

/// Key frames of a straight run followed by a quarter circle of radius r turning from +x to +z.
inline std::vector<PavioKeyFrame> StraightThenQuarter(float straight, float r) {
  std::vector<PavioKeyFrame> f(3);
  const float k = 1.6568542f * r;  // Hermite tangents of the usual cubic circle approximation
  f[0].time = 0.0f;
  f[1].time = 0.5f;
  f[2].time = 1.0f;
  f[1].pos = {straight, 0.0f, 0.0f};
  f[2].pos = {straight + r, 0.0f, r};
  f[0].out_tangent = f[0].in_tangent = {straight, 0.0f, 0.0f};
  f[1].in_tangent = {straight, 0.0f, 0.0f};
  f[1].out_tangent = {k, 0.0f, 0.0f};
  f[2].in_tangent = f[2].out_tangent = {0.0f, 0.0f, k};
  return f;
}

}  // namespace pavio::testing
