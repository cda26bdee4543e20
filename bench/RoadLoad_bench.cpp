// bench-links: roads
// Loading a 10 km road network with 20 crossings from its stored records to a ready model,
// before any bake: a 4 x 5 grid of crossings 260 m apart joined by 240 m roads (7 nodes,
// 5 sections, one of them a curve run through an offset node), plus 10 stubs of 256 m
// leaving the grid's top and bottom rows. Each iteration starts from an empty scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "persistence/serialization/AnyObject.h"
#include "platform/core/World.h"
#include "roads/RoadsModule.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSaveLoad.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/RoadSpline.h"
#include "roads/native/PavioLibrary.h"
#include "roads/records/RoadSystem.h"
#include "scene/RuntimeEditor.h"

namespace {

using engine::Vector3;

constexpr int kCols = 5;
constexpr int kRows = 4;
constexpr float kSpacing = 260.0f;
constexpr float kIndent = 10.0f;
constexpr float kStub = 256.0f;

struct Network {
  std::shared_ptr<RoadSystem> records = std::make_shared<RoadSystem>();
  double road_metres = 0.0;

  /// A road from a to b: pieces of a sixth of its length, the third and fourth a curve run
  /// through a node 4 m aside. Returns its index.
  int Road(const Vector3& a, const Vector3& b) {
    RoadData road;
    road.properties.TotalRoadWidth = 7.0f;
    road.properties.SimpleRoadWidth = 7.0f;
    road.properties.RoadDefinition = 2.0f;
    const Vector3 d = b - a;
    const float length = d.Magnitude();
    const Vector3 side = Vector3(-d.z, 0.0f, d.x) * (1.0f / length);
    constexpr int kNodes = 7;
    for (int i = 0; i < kNodes; ++i) {
      NodeData node;
      node.pos = a + d * (static_cast<float>(i) / (kNodes - 1));
      if (i == 3) node.pos = node.pos + side * 4.0f;
      node.nodeId = i + 1;
      node.prev_node_id = i;  // 0 for the first: none
      node.next_node_id = i + 1 < kNodes ? i + 2 : 0;
      node.next_node_dis = length / (kNodes - 1);
      node.definition = 1.5f;
      node.bCurveStart = i == 2;
      node.bCurveEnd = i == 4;
      road.node_list.push_back(node);
    }
    for (const auto& [s, e] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 5}, {5, 6}, {6, 7}}) {
      SectionData section;
      section.startNodeID = s;
      section.endNodeID = e;
      road.sections.push_back(section);
    }
    records->road_list.push_back(road);
    road_metres += length;
    return static_cast<int>(records->road_list.size()) - 1;
  }

  Network() {
    std::vector<CrossData> crossings(kCols * kRows);
    const auto centre = [](int c, int r) { return Vector3(c * kSpacing, 0.0f, r * kSpacing); };
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        CrossData& x = crossings[static_cast<std::size_t>(r * kCols + c)];
        x.cross_type = CrossType::CROSS_N;
        x.pos = centre(c, r);
        x.inner_radius = 6.0f;
        x.outter_indent = kIndent;
      }
    }
    // A road leaves crossing p at its first node and reaches q at its last (node 6).
    const auto join = [&](int p, int q, const Vector3& a, const Vector3& b) {
      const int road = Road(a, b);
      if (p >= 0) crossings[static_cast<std::size_t>(p)].connect_nodes.push_back(IntPair(road, 0));
      if (q >= 0) crossings[static_cast<std::size_t>(q)].connect_nodes.push_back(IntPair(road, 6));
    };
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c + 1 < kCols; ++c) {
        join(r * kCols + c, r * kCols + c + 1, centre(c, r) + Vector3(kIndent, 0, 0),
             centre(c + 1, r) - Vector3(kIndent, 0, 0));
      }
    }
    for (int c = 0; c < kCols; ++c) {
      for (int r = 0; r + 1 < kRows; ++r) {
        join(r * kCols + c, (r + 1) * kCols + c, centre(c, r) + Vector3(0, 0, kIndent),
             centre(c, r + 1) - Vector3(0, 0, kIndent));
      }
      join(c, -1, centre(c, 0) - Vector3(0, 0, kIndent), centre(c, 0) - Vector3(0, 0, kIndent + kStub));
      join((kRows - 1) * kCols + c, -1, centre(c, kRows - 1) + Vector3(0, 0, kIndent),
           centre(c, kRows - 1) + Vector3(0, 0, kIndent + kStub));
    }
    for (CrossData& x : crossings) records->cross_list.push_back(std::move(x));
  }
};

void BM_RoadLoad(benchmark::State& state) {
  const Network network;
  int roads = 0;
  int sections = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto world = std::make_unique<engine::World>();
      RoadsModule::ResetForTests();
      RoadSpline::BindNativeLibrary(PavioLibrary::Invoker().get());
      RuntimeEditor::roads_data = AnyObject::Share(network.records);
      state.ResumeTiming();
      // An editor's root keeps the network live; no bake is wired, so the load stops at the model.
      PavioSystem::StartContext(true);
      PavioSaveLoad::LoadRoadSysNow();
      state.PauseTiming();
      PavioSystem* root = PavioSystem::Instance();
      roads = root->GetRoadCount();
      sections = 0;
      for (int i = 0; i < roads; ++i) sections += root->GetRoad(i)->GetSectionCount();
      world.reset();
      RoadsModule::ResetForTests();
    }
    state.ResumeTiming();
  }
  RuntimeEditor::roads_data = AnyObject();
  state.counters["km"] = network.road_metres / 1000.0;
  state.counters["roads"] = roads;
  state.counters["crossings"] = static_cast<double>(network.records->cross_list.size());
  state.counters["sections"] = sections;
}
BENCHMARK(BM_RoadLoad)->Unit(benchmark::kMillisecond);

}  // namespace
