// The stored road records: the stored-default substitutions and index checks, and the
// network written by the C# generator read back from a scene file, current and nested.
#include "roads/records/RoadRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "persistence/scene/RuntimeSaveLoad.h"
#include "persistence/testing/RecordTestSupport.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "roads/RoadsModule.h"
#include "roads/model/PavioSystem.h"
#include "roads/records/RoadRecordDefaults.h"
#include "roads/records/RoadSystem.h"
#include "tests/support/TestTree.h"

namespace {

using engine::Vector2;

std::filesystem::path Fixture(const std::string& name) {
  return testtree::Fixture("roads") / name;
}

// Surrounds each file test with a reset of the record and road module state, because the loader
// and the registration work through static calls whose effects would otherwise carry over to the
// next test.
class RoadRecordFiles : public ::testing::Test {
 protected:
  // Registration comes last, after the resets, so that it acts on a clean record state. The
  // members world and log already exist when this body runs.
  RoadRecordFiles() {
    recordtest::ResetRecordState();
    RoadsModule::ResetForTests();
    RoadRecords::Register();
  }
  // Undoes the set-up in reverse order; world and log are destroyed only after this body has
  // finished.
  ~RoadRecordFiles() override {
    RoadsModule::ResetForTests();
    recordtest::ResetRecordState();
  }
  /// The network of a scene fixture, read as the scene loader reads it.
  const RoadSystem* Load(const std::string& name) {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this method returns a
    // pointer. After a failed load the line below still runs, so callers check for null.
    EXPECT_TRUE(RuntimeSaveLoadScene::LoadSceneFromFile(Fixture(name), false)) << name;
    return RuntimeSaveLoadScene::roads_data.As<RoadSystem>();
  }

  engine::World world;
  engine::LogCapture log;
};

TEST(RoadRecordDefaults, StoredZerosReadAsTheirDefaults) {
  struct Case {
    const char* what;
    float curvyness, slope;
    Vector2 extend;
    float simple, total, definition;
    // expected
    float want_curvyness, want_slope;
    Vector2 want_extend;
    float want_simple, want_definition;
  };
  // Columns follow the fields of Case: six stored values, then five expected ones. "narrow road"
  // shows three rules at once: the default width is cut to min(7.5, 6) = 6, the extension (0, 5)
  // stays because only one part is zero, and a step of -1 becomes 2.
  const Case cases[] = {
      {"all unset", 0, 0, {0, 0}, 0, 10, 0, 1, 45, {50, 50}, 7.5f, 2},
      {"all set", 0.6f, 30, {20, 25}, 6, 10, 3, 0.6f, 30, {20, 25}, 6, 3},
      {"narrow road", 0, 0, {0, 5}, 0, 6, -1, 1, 45, {0, 5}, 6, 2},
      {"drivable wider than total", 1, 45, {1, 0}, 9, 8, 0.5f, 1, 45, {1, 0}, 8, 0.5f},
  };
  for (const Case& c : cases) {
    RoadProperty p;
    p.RoadCurvyness = c.curvyness;
    p.RoadBedSlope = c.slope;
    p.SideBedExtend = c.extend;
    p.SimpleRoadWidth = c.simple;
    p.TotalRoadWidth = c.total;
    p.RoadDefinition = c.definition;
    // Exact comparison works for these floats because each result is a stored value or a constant
    // passed through without arithmetic.
    EXPECT_EQ(RoadRecordDefaults::RoadCurvyness(p), c.want_curvyness) << c.what;
    EXPECT_EQ(RoadRecordDefaults::RoadBedSlope(p), c.want_slope) << c.what;
    EXPECT_EQ(RoadRecordDefaults::SideBedExtend(p), c.want_extend) << c.what;
    EXPECT_EQ(RoadRecordDefaults::SimpleRoadWidth(p), c.want_simple) << c.what;
    EXPECT_EQ(RoadRecordDefaults::RouteDefinition(p), c.want_definition) << c.what;
  }
  LineData line;
  // A new LineData has not had its step set, so the fallback of 1 is expected.
  EXPECT_EQ(RoadRecordDefaults::LineDefinition(line), 1.0f);
  line.definition = 0.25f;
  EXPECT_EQ(RoadRecordDefaults::LineDefinition(line), 0.25f);
}

TEST(RoadRecordDefaults, StoredIndexesAndBindingsAreChecked) {
  engine::LogCapture log;
  // With three nodes, reference 3 is the last valid one and maps to position 2.
  EXPECT_EQ(RoadRecordDefaults::NodeIndex(3, 3, "prev_node_id"), 2);
  EXPECT_EQ(RoadRecordDefaults::NodeIndex(0, 3, "prev_node_id"), -1);
  EXPECT_EQ(RoadRecordDefaults::NodeIndex(-1, 3, "prev_node_id"), -1);
  // Has to stand before the out-of-range call below, which adds the first line to the log.
  EXPECT_EQ(log.Lines().size(), 0u) << "none is not an error";
  EXPECT_EQ(RoadRecordDefaults::NodeIndex(4, 3, "prev_node_id"), -1);
  EXPECT_TRUE(log.Contains("prev_node_id names node 4 of 3"));
  EXPECT_EQ(RoadRecordDefaults::CheckedIndex(1, 2, "road"), 1);
  // Here the index counts from 0, so an index equal to the count is already one too far.
  EXPECT_EQ(RoadRecordDefaults::CheckedIndex(2, 2, "road"), -1);
  EXPECT_EQ(RoadRecordDefaults::CheckedIndex(-3, 2, "split slot"), -1);
  EXPECT_TRUE(log.Contains("split slot index -3 is outside 0..1"));

  NodeData node;
  node.bind_node_id = 0;
  // Both flags are set on purpose: the unbound result has to clear them, not copy them.
  node.start_binding = true;
  node.end_binding = true;
  auto binding = RoadRecordDefaults::NodeBinding(node, true);
  EXPECT_FALSE(binding.bound);
  EXPECT_FALSE(binding.start_binding);
  EXPECT_FALSE(binding.end_binding);
  node.bind_node_id = 2;
  node.bind_route_id = -1;
  EXPECT_FALSE(RoadRecordDefaults::NodeBinding(node, true).bound) << "a road node needs its route";
  // The same node with route -1 counts as bound once it is not a road node, since the route is
  // then not examined.
  EXPECT_TRUE(RoadRecordDefaults::NodeBinding(node, false).bound);
  node.bind_route_id = 1;
  binding = RoadRecordDefaults::NodeBinding(node, true);
  EXPECT_TRUE(binding.bound);
  EXPECT_EQ(binding.route, 1);
  EXPECT_EQ(binding.node_id, 2);
  EXPECT_TRUE(binding.start_binding);
}

TEST_F(RoadRecordFiles, GeneratedNetworkReadsWithEveryRecord) {
  const RoadSystem* network = Load("network_20220101.txt");
  // ASSERT stops the test here, as the lines below dereference the pointer; the size checks guard
  // the indexing in the same way.
  ASSERT_NE(network, nullptr) << "the stored family is registered";
  EXPECT_TRUE(network->HasContents());
  ASSERT_EQ(network->road_list.size(), 2u);
  ASSERT_EQ(network->cross_list.size(), 1u);
  ASSERT_EQ(network->line_list.size(), 1u);

  const RoadData& first = network->road_list[0];
  EXPECT_EQ(first.properties.DefaultMat.material_id, 7);
  EXPECT_EQ(first.properties.RoadBedMat.material_id, 9);
  EXPECT_TRUE(first.properties.DefaultMat.color.serialized);
  EXPECT_EQ(first.properties.DefaultMat.tex_scale.x, 1.0f);
  EXPECT_EQ(RoadRecordDefaults::RoadCurvyness(first.properties), 0.8f);
  EXPECT_EQ(RoadRecordDefaults::SideBedExtend(first.properties), Vector2(20, 25));
  ASSERT_EQ(first.node_list.size(), 3u);
  EXPECT_EQ(first.node_list[1].pos, engine::Vector3(20, 0, 0));
  // Node references count from 1, so 2 means node_list[1], while -1 means there is no next node.
  EXPECT_EQ(first.node_list[2].prev_node_id, 2);
  EXPECT_EQ(first.node_list[2].next_node_id, -1);
  EXPECT_EQ(first.node_list[0].line_angle, 12.5f);
  ASSERT_EQ(first.sections.size(), 2u);
  ASSERT_EQ(first.sections[0].splits_data.size(), 6u);
  // Checked before the slot is dereferenced. A slot can be absent altogether, which differs from
  // holding an empty list.
  ASSERT_TRUE(first.sections[0].splits_data[0].has_value());
  ASSERT_EQ(first.sections[0].splits_data[0]->size(), 2u);
  EXPECT_EQ((*first.sections[0].splits_data[0])[1].end_dis, 20.0f);
  EXPECT_FALSE(first.sections[0].splits_data[1].has_value()) << "a null slot has no split record";
  ASSERT_EQ(first.belts_paras.size(), 1u);
  EXPECT_EQ(first.belts_paras[0].ID, SideId::Left_SideWalk);
  EXPECT_EQ(first.belts_materials[0].material_id, 13);

  // The second road leaves its options unset: the readers substitute the defaults.
  const RoadData& second = network->road_list[1];
  EXPECT_EQ(RoadRecordDefaults::RoadCurvyness(second.properties), 1.0f);
  EXPECT_EQ(RoadRecordDefaults::RoadBedSlope(second.properties), 45.0f);
  EXPECT_EQ(RoadRecordDefaults::SideBedExtend(second.properties), Vector2(50, 50));
  // With the drivable width unset, 6 comes from the cap: min(7.5, 6) for a road 6 wide.
  EXPECT_EQ(RoadRecordDefaults::SimpleRoadWidth(second.properties), 6.0f);
  EXPECT_EQ(RoadRecordDefaults::RouteDefinition(second.properties), 2.0f);
  const auto bound = RoadRecordDefaults::NodeBinding(second.node_list[0], true);
  EXPECT_TRUE(bound.bound);
  EXPECT_EQ(bound.route, 0);
  // The bound node is resolved against the node count of the road it is bound to, here route 0,
  // and not that of its own road. Position 2 means the stored reference is 3.
  EXPECT_EQ(RoadRecordDefaults::NodeIndex(bound.node_id, first.node_list.size(), "bind_node_id"), 2);
  EXPECT_FALSE(RoadRecordDefaults::NodeBinding(second.node_list[1], true).start_binding);
  EXPECT_EQ(RoadRecordDefaults::NodeIndex(second.node_list[1].prev_node_id, 2, "prev_node_id"), -1);

  const CrossData& crossing = network->cross_list[0];
  EXPECT_EQ(crossing.cross_type, CrossType::CROSS_T);
  EXPECT_EQ(crossing.pos, engine::Vector3(40, 0, 0));
  ASSERT_EQ(crossing.connect_nodes.size(), 3u);
  // Connections count from 0, unlike the references between nodes: road 0 at node position 2, the
  // last of its three nodes.
  EXPECT_EQ(crossing.connect_nodes[0], IntPair(0, 2));
  // The third connection holds no usable road index, so readers have to expect -1 here even though
  // the entry itself exists.
  EXPECT_EQ(RoadRecordDefaults::CheckedIndex(crossing.connect_nodes[2].i1, 2, "crossing road"), -1);
  EXPECT_TRUE(crossing.entry_params[0].create_zebra);
  EXPECT_EQ(crossing.line_targets[0].material_id, 23);

  const LineData& line = network->line_list[0];
  EXPECT_EQ(line.road_id, 1);
  EXPECT_EQ(RoadRecordDefaults::LineDefinition(line), 1.0f);
  EXPECT_EQ(line.material.material_id, 11);
  EXPECT_EQ(line.route_data.node_list.size(), 2u);
}

TEST_F(RoadRecordFiles, CrossingsAloneAreNoContents) {
  const RoadSystem* network = Load("crossings_only_20220101.txt");
  ASSERT_NE(network, nullptr);
  // Shows that the crossing was really read, so the false below does not come from an empty
  // network.
  EXPECT_EQ(network->cross_list.size(), 1u);
  EXPECT_FALSE(network->HasContents());
}

TEST_F(RoadRecordFiles, NestedNetworkOfOldScenesNeedsTheRootsHook) {
  // Load still expects the scene file itself to load; only the road data is absent.
  EXPECT_EQ(Load("network_nested_20210400.txt"), nullptr) << "no root, no hook: no road data";
  // Checked before the second load because the capture spans the whole test and would then contain
  // this line.
  EXPECT_FALSE(log.Contains("Road System Loading!"));
  // The one change between the two loads of the same file, so the network found afterwards depends
  // on this started context.
  ASSERT_TRUE(PavioSystem::StartContext(false));
  const RoadSystem* network = Load("network_nested_20210400.txt");
  ASSERT_NE(network, nullptr);
  EXPECT_TRUE(log.Contains("Road System Loading!"));
  // The text has to match the logged message exactly, spelling included.
  EXPECT_TRUE(log.Contains("road_system deserilized ! road count = 2"));
  EXPECT_EQ(network->road_list[0].node_list.size(), 3u);
}

}  // namespace
