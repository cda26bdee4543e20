// bench-links: pavio
// The native baker on a 10 km road network with 20 crossings, built directly as records: a
// 4 x 5 grid of crossings 250 m apart joined by two-lane roads with walks and beds, each road
// in 50 m sections with a curved kink in its middle, and through-road stubs leaving the grid's
// border that run on 20 m past their open ends.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "native/pavio/pavio.h"
#include "native/pavio/pavio_bake.h"
#include "native/pavio/tests/BakeRecords.h"

namespace {

using pavio::PavioVector3;
using pavio::testing::Lane;
using pavio::testing::NetworkRecords;

std::int64_t g_vertices = 0;
std::int64_t g_results = 0;

void CountResult(pavio::MeshResult result) {
  g_vertices += result.vertex_count;
  ++g_results;
}

struct Network {
  NetworkRecords records;
  std::vector<void*> splines;
  double road_metres = 0;

  ~Network() {
    for (void* s : splines) pavio::ReleaseSpline(s);
  }

  /// A road from a to b (on the ground plane) in 50 m pieces, the middle one a gentle curve.
  std::int32_t Road(PavioVector3 a, PavioVector3 b) {
    NetworkRecords::Road opts;
    opts.paras = {Lane(pavio::PAVIO_LEFT_SIDEWALK, 0, 2), Lane(pavio::PAVIO_MID_LEFT_LANE, 2, 3.5f),
                  Lane(pavio::PAVIO_MID_RIGHT_LANE, 5.5f, 3.5f), Lane(pavio::PAVIO_RIGHT_SIDEWALK, 9, 2)};
    opts.bed_slope = 45.0f;
    const std::int32_t route = records.NewRoute(opts);
    const double dx = b.x - a.x;
    const double dz = b.z - a.z;
    const double length = std::hypot(dx, dz);
    const int pieces = std::max(1, static_cast<int>(std::round(length / 50.0)));
    const auto at = [&](double w) {
      return PavioVector3{static_cast<float>(a.x + dx * w), 0.0f, static_cast<float>(a.z + dz * w)};
    };
    for (int k = 0; k < pieces; ++k) {
      const PavioVector3 p0 = at(static_cast<double>(k) / pieces);
      const PavioVector3 p1 = at(static_cast<double>(k + 1) / pieces);
      if (k == pieces / 2 && pieces >= 3) {
        // A curve that swings 6 m aside and back, tangent to the straight at both ends.
        std::vector<pavio::PavioKeyFrame> f(3);
        const float ux = static_cast<float>(dx / length);
        const float uz = static_cast<float>(dz / length);
        const float step = static_cast<float>(length / pieces);
        f[0].time = 0, f[1].time = 0.5f, f[2].time = 1;
        f[0].pos = p0;
        f[2].pos = p1;
        f[1].pos = {0.5f * (p0.x + p1.x) - uz * 6.0f, 0.0f, 0.5f * (p0.z + p1.z) + ux * 6.0f};
        for (auto& frame : f)
          frame.in_tangent = frame.out_tangent = {ux * step * 0.5f, 0.0f, uz * step * 0.5f};
        void* spline = pavio::CreateSpline(f.data(), 3, nullptr, 1);
        splines.push_back(spline);
        records.AddSection(route, p0, p1, spline);
      } else {
        records.AddSection(route, p0, p1, nullptr);
      }
    }
    road_metres += length;
    return route;
  }

  /// A road leaving the grid: a through road, running on past its open end.
  std::int32_t Stub(PavioVector3 a, PavioVector3 b) {
    const std::int32_t route = Road(a, b);
    records.routes[static_cast<std::size_t>(route)].thruway = 1;
    records.routes[static_cast<std::size_t>(route)].thruway_extend = {kRunOn, kRunOn};
    road_metres += kRunOn;
    return route;
  }
  static constexpr float kRunOn = 20.0f;

  Network() {
    constexpr int kCols = 5;
    constexpr int kRows = 4;
    constexpr float kSpacing = 250.0f;
    constexpr float kHalf = 10.0f;  // the crossing's ground reaches this far along each arm
    constexpr float kStub = 200.0f;
    std::vector<std::vector<NetworkRecords::ArmRef>> arms(kCols * kRows);
    const auto node = [&](int c, int r) { return PavioVector3{c * kSpacing, 0.0f, r * kSpacing}; };
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        const PavioVector3 p = node(c, r);
        const int here = r * kCols + c;
        // East: to the next crossing or a stub; north likewise; west and south stubs on the border.
        const PavioVector3 e0{p.x + kHalf, 0, p.z};
        const PavioVector3 n0{p.x, 0, p.z + kHalf};
        if (c + 1 < kCols) {
          const std::int32_t road = Road(e0, {p.x + kSpacing - kHalf, 0, p.z});
          const auto sections = static_cast<std::int32_t>(records.Sections(road).size());
          arms[here].push_back({road, 0, false});
          arms[here + 1].push_back({road, sections - 1, true});
        } else {
          arms[here].push_back({Stub(e0, {p.x + kStub, 0, p.z}), 0, false});
        }
        if (r + 1 < kRows) {
          const std::int32_t road = Road(n0, {p.x, 0, p.z + kSpacing - kHalf});
          const auto sections = static_cast<std::int32_t>(records.Sections(road).size());
          arms[here].push_back({road, 0, false});
          arms[here + kCols].push_back({road, sections - 1, true});
        } else {
          arms[here].push_back({Stub(n0, {p.x, 0, p.z + kStub}), 0, false});
        }
        if (c == 0) arms[here].push_back({Stub({p.x - kHalf, 0, p.z}, {p.x - kStub, 0, p.z}), 0, false});
        if (r == 0) arms[here].push_back({Stub({p.x, 0, p.z - kHalf}, {p.x, 0, p.z - kStub}), 0, false});
      }
    }
    for (int i = 0; i < kCols * kRows; ++i) {
      const PavioVector3 p = node(i % kCols, i / kCols);
      records.AddCrossing(
          p, arms[static_cast<std::size_t>(i)],
          arms[static_cast<std::size_t>(i)].size() == 4 ? pavio::PAVIO_CROSS_N : pavio::PAVIO_CROSS_T);
    }
    records.Finish();
  }
};

void BM_RoadBake10km(benchmark::State& state) {
  Network net;
  const pavio::BakeSettings settings{0.0f, {0.2f, 0.15f}, nullptr};
  constexpr std::int32_t kFlags = pavio::PAVIO_UPDATE_ROUTE | pavio::PAVIO_UPDATE_INTER;
  std::int64_t vertices = 0;
  for (auto _ : state) {
    g_vertices = 0;
    g_results = 0;
    void* baker = pavio::CreateMeshBaker(&settings, kFlags);
    pavio::SetCrossNodes(baker, net.records.crossings.data(),
                         static_cast<std::int32_t>(net.records.crossings.size()));
    pavio::SetAllRoads(baker, net.records.routes.data(),
                       static_cast<std::int32_t>(net.records.routes.size()));
    pavio::SetFinishCallBack(baker, CountResult);
    pavio::StartBake(baker, kFlags);
    pavio::ReleaseMeshBaker(baker);
    vertices = g_vertices;
    benchmark::DoNotOptimize(vertices);
  }
  const double km = net.road_metres / 1000.0;
  state.counters["km"] = km;
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["results"] = static_cast<double>(g_results);
  // An inverted rate is seconds / (value x iterations): the time per km and per output vertex.
  const auto per = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
  state.counters["time_per_km"] = benchmark::Counter(km, per);
  state.counters["time_per_vertex"] = benchmark::Counter(static_cast<double>(vertices), per);
}
BENCHMARK(BM_RoadBake10km)->Unit(benchmark::kMillisecond);

}  // namespace
