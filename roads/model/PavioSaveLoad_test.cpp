// Loading a saved road network through the real teaching-scene start-up: the road library's
// start-up registration fills the content loader's seam, the queued road action creates the
// root and lays the network out, and the loader's end takes the root with it.
#include "roads/model/PavioSaveLoad.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/services/SubjectInfo.h"
#include "persistence/scene/RuntimeSaveLoadScene.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "roads/RoadsModule.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/RoadSpline.h"
#include "roads/records/RoadSystem.h"
#include "scene/ModManager.h"
#include "scene/RuntimeEditor.h"
#include "scene/StartupTestScene.h"
#include "tests/support/TestTree.h"

namespace {

using startuptest::StartupScene;

// Gives each test a registered road library, the standard bundles and a fresh TeachingData. The
// log member is constructed before the constructor body runs, so messages from the registration
// are captured as well.
class RoadLoad : public ::testing::Test {
 protected:
  RoadLoad() {
    // Reset comes before Register so that hooks replaced by an earlier test, such as
    // bake_all_of_type, do not leak into this one.
    RoadsModule::ResetForTests();
    RoadsModule::Register();  // what the application's start-up does
    scene.StandardBundles();
    SubjectInfo::current.subject_type = DataType::SubjectType::Subject3;
    TeachingData::SetInstance(std::make_shared<TeachingData>());
  }
  // The hooks some tests install capture local variables by reference, so they must not be called
  // once the test body has ended.
  ~RoadLoad() override { RoadsModule::ResetForTests(); }

  // Returns with the road action still waiting in the queue. A test can therefore change hooks or
  // data first and then run the action with its own Step.
  void Start(const std::string& fixture) {
    GameContext::SceneFile = (testtree::Fixture("roads") / fixture).string();
    scene.Load("LocalSubject3");
    scene.GetWorld().Step();  // frame 1: the start-up; the road action is queued
  }
  // Lists the children in order, so one comparison checks the number of objects, their names and
  // the order in which they were created.
  static std::vector<std::string> Names(const engine::Transform& group) {
    std::vector<std::string> names;
    for (const engine::Transform* child : group.Children()) names.push_back(child->Owner().Name());
    return names;
  }

  /// The network as the loader's passes leave it, just before its bake.
  void CheckLaidOut();

  StartupScene scene;
  engine::LogCapture log;
};

// Follows one load over three frames: start-up, road action, and the removal of the components.
// The bake hook is wrapped because the live components can be inspected only between the layout
// and the end of frame 2.
TEST_F(RoadLoad, SceneStartUpCreatesTheRootAndLaysTheNetworkOut) {
  Start("network_20220101.txt");
  ASSERT_NE(RuntimeEditor::roads_data.As<RoadSystem>(), nullptr);
  EXPECT_TRUE(PavioConfig::has_loaded) << "the loader set the library up when it woke";
  EXPECT_EQ(PavioSystem::Instance(), nullptr) << "the road action waits for the next frame";

  // The load ends with one bake of everything; the network is looked at when it is asked for.
  auto bake = PavioSystem::bake_all_of_type;
  // The original hook was copied before being replaced, so the wrapper can pass the request on and
  // the real bake still runs.
  ASSERT_TRUE(bake) << "the road library's start-up fills the bake request";
  std::vector<std::pair<RouteType, int>> requests;
  PavioSystem::bake_all_of_type = [&](RouteType type, int flags) {
    // Checked on the first request alone; by the second one the road bake has already worked on
    // the network.
    if (requests.empty()) CheckLaidOut();
    requests.emplace_back(type, flags);
    bake(type, flags);
  };
  scene.GetWorld().Step();  // frame 2: the road action
  // The value 5 is UpdateRoute | UpdateInter, and the road request has to come before the line
  // request.
  EXPECT_EQ(requests, (std::vector<std::pair<RouteType, int>>{{RouteType::Road, 5}, {RouteType::Line, 5}}));
  EXPECT_FALSE(PavioSystem::startup_loading);
  EXPECT_FALSE(PavioSystem::data_dirty) << "the load ends clean although the bake raised it";
  EXPECT_FALSE(EditorState::disable_build);
  EXPECT_FALSE(log.Contains("not built yet"));
  // The root is already unregistered in the frame of the load, while the component lists are
  // checked one Step later, when the removal is complete.
  EXPECT_EQ(PavioSystem::Instance(), nullptr) << "the player keeps no road components after the load";

  scene.GetWorld().Step();  // frame 3: the components are gone, their objects and meshes stay
  engine::SceneObject* system = engine::SceneObject::Find("RoadSystem");
  ASSERT_NE(system, nullptr);
  EXPECT_NE(system->GetTransform().Find("Roads/Road1/Nodes/Node0"), nullptr);
  EXPECT_TRUE(system->GetComponentsInChildren<PavioRoute>(true).empty());
  EXPECT_TRUE(system->GetComponentsInChildren<PavioSection>(true).empty());
  EXPECT_TRUE(system->GetComponentsInChildren<PavioNodeO>(true).empty());

  engine::Object::Destroy(&ModManager::Instance->Owner());
  scene.GetWorld().Step();
  EXPECT_EQ(engine::SceneObject::Find("RoadSystem"), nullptr) << "the loader's end takes the network with it";
}

// Runs inside the first bake request, so the start-up flag is still set and the components still
// exist. A failed ASSERT leaves just this function; the test that called it goes on.
void RoadLoad::CheckLaidOut() {
  PavioSystem* root = PavioSystem::Instance();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Names(root->GetRoadsParent()), (std::vector<std::string>{"Road0", "Road1"}));
  EXPECT_EQ(Names(root->GetInterNodesParent()), (std::vector<std::string>{"Cross0"}));
  EXPECT_EQ(Names(root->GetLinesParent()), (std::vector<std::string>{"Line-0"}));
  ASSERT_NE(root->GetCross(0), nullptr);
  EXPECT_EQ(root->GetCross(0)->cross_type, CrossType::CROSS_T);
  EXPECT_TRUE(root->GetCross(0)->mesh_dirty) << "the start-up load never disables building";
  EXPECT_NE(root->GetCross(0)->Page(), nullptr) << "the crossing is filed in the page index";
  EXPECT_TRUE(root->GetRoad(1)->isLoading);
  EXPECT_TRUE(root->GetLine(0)->NeedsRebuild);
  // Lines are built after roads and crossings, so the single line is the last route the load
  // creates.
  EXPECT_EQ(EditorState::last_active_route.Get(), root->GetLine(0)) << "the last route created";
  EXPECT_TRUE(PavioSystem::startup_loading);
  EXPECT_TRUE(RoadSpline::IsBound());
  // The network's materials were asked for and answered (none is in the test bundles).
  EXPECT_FALSE(RuntimeSaveLoadScene::MaterialsPending());
  EXPECT_FALSE(log.Contains("not registered"));
  EXPECT_FALSE(log.Contains("which is not loaded"));

  // The passes: nodes and links inside each road, welds across roads, sections, the line.
  PavioRoad* road0 = root->GetRoad(0);
  PavioRoad* road1 = root->GetRoad(1);
  ASSERT_EQ(road0->GetNodesCount(), 3);
  EXPECT_EQ(Names(road0->GetNodesGroup()), (std::vector<std::string>{"Node0", "Node1", "Node2"}));
  PavioNode* a = road0->GetNodeByIndex(0);
  PavioNode* b = road0->GetNodeByIndex(1);
  PavioNode* c = road0->GetNodeByIndex(2);
  EXPECT_EQ(a->next_node.Get(), b);
  EXPECT_EQ(c->prev_node.Get(), b);
  EXPECT_EQ(c->pos, engine::Vector3(40, 0, 0));
  ASSERT_EQ(road0->GetSectionCount(), 2);
  EXPECT_EQ(road0->GetSection(1)->start_node.Get(), b);
  // The nodes of Road0 are 20 apart, so two sections of 20 add up to the route length of 40
  // checked below.
  EXPECT_FLOAT_EQ(road0->GetSection(1)->length, 20.0f);
  EXPECT_FLOAT_EQ(road0->route_length, 40.0f);
  EXPECT_NE(road0->GetSection(0)->Page(), nullptr);
  // The lookup by node yields the section that starts at the node, not the one that ends there: b
  // ends section 0 and starts section 1.
  EXPECT_EQ(road0->GetSectionByNode(b), road0->GetSection(1));
  ASSERT_NE(road0->GetSection(0)->splitbles[0], nullptr);
  EXPECT_EQ(road0->GetSection(0)->splitbles[0]->splits.size(), 2u);
  // The stored start of 8 lies inside the 20 long section, so PavioSection::ClampSplits leaves it
  // as it is.
  EXPECT_FLOAT_EQ(road0->GetSection(0)->splitbles[0]->splits[1].start_dis, 8.0f);
  EXPECT_EQ(road0->GetSection(0)->splitbles[4], nullptr) << "a null stored slot, and the road has no walk";
  ASSERT_TRUE(road0->side_materials.side_mat_list.has_value());
  EXPECT_EQ(road0->side_materials.side_mat_list->front().side_id, SideId::Left_SideWalk);
  EXPECT_TRUE(road0->GetSection(0)->side_materials.side_mat_list.has_value()) << "the section inherits them";
  EXPECT_FLOAT_EQ(road0->SimpleRoadWidth, 7.0f);
  EXPECT_FLOAT_EQ(road0->RouteCurvyness, 0.8f);
  // The stored drivable width is not set, so the total width of 6 is used in its place.
  EXPECT_FLOAT_EQ(road1->SimpleRoadWidth, 6.0f) << "an unset drivable width: the total, below 7.5";
  EXPECT_FLOAT_EQ(road1->RouteCurvyness, 1.0f);
  EXPECT_EQ(road1->RoadBedExtend, engine::Vector2(50, 50));
  ASSERT_EQ(road1->GetNodesCount(), 2);
  PavioNode* bound = road1->GetNodeByIndex(0);
  PavioNode* loose = road1->GetNodeByIndex(1);
  EXPECT_EQ(bound->bind_node.Get(), c) << "bound to a node of the earlier road in pass 2";
  // The bound node and c mark the same joint, so the walk steps over c and yields c's predecessor
  // b, which belongs to Road0.
  EXPECT_EQ(PavioNode::PrevNode(bound), b) << "the weld walks on into the other road";
  // The record names node 9 in a road of two nodes. The link is dropped and logged, and the rest
  // of the road still loads.
  EXPECT_EQ(loose->prev_node.Get(), nullptr) << "a stored link beyond the road reads as none";
  EXPECT_TRUE(log.Contains("prev_node_id names node 9 of 2"));
  EXPECT_FALSE(loose->start_binding) << "an unbound node keeps no binding flag";
  EXPECT_EQ(road1->GetSectionCount(), 1);
  // The crossing's third stored connection names a road that does not exist: it keeps none.
  PavioNodeO* crossing = root->GetCross(0);
  // One bad road index undoes the whole set of connections, including the ones that were valid,
  // and the nodes' links back to the crossing go too.
  EXPECT_EQ(crossing->ConnectedCount(), 0);
  EXPECT_EQ(dynamic_cast<PavioNodeN*>(c)->cross_node.Get(), nullptr) << "no back-link survives the failure";
  EXPECT_EQ(dynamic_cast<PavioNodeN*>(bound)->cross_node.Get(), nullptr);
  EXPECT_TRUE(log.Contains("crossing road index 5"));
  EXPECT_FLOAT_EQ(crossing->visible_dis, 0.25f);
  EXPECT_FLOAT_EQ(crossing->inner_radius, 6.0f);
  EXPECT_NE(crossing->height_spline, nullptr);
  EXPECT_EQ(crossing->line_targets.size(), 1u);
  EXPECT_FALSE(road1->CanDelete()) << "welded to Road0";
  PavioLine* line = root->GetLine(0);
  ASSERT_EQ(line->GetNodesCount(), 2);
  ASSERT_EQ(line->GetSectionCount(), 1);
  EXPECT_FLOAT_EQ(line->GetSection(0)->length, 30.0f);
}

// Start leaves the road action queued and the second Step runs it; no root is left afterwards.
TEST_F(RoadLoad, NetworkOfCrossingsOnlyBuildsNothing) {
  Start("crossings_only_20220101.txt");
  scene.GetWorld().Step();
  EXPECT_EQ(PavioSystem::Instance(), nullptr);
}

// A default road and a default line carry only zero ids, so LoadRoadSystem calls LoadRoadSysNow
// directly instead of waiting for a material request. That is why the counter can be checked
// straight after RunLoadRoads.
TEST_F(RoadLoad, NetworkNamingNoMaterialIsStillBuilt) {
  auto network = std::make_shared<RoadSystem>();
  network->road_list.emplace_back();
  network->line_list.emplace_back();
  RuntimeEditor::roads_data = AnyObject::Share(network);
  std::vector<std::int64_t> ids;
  PavioSaveLoad::CollectMaterials(*network, ids);
  EXPECT_TRUE(ids.empty());
  int requests = 0;
  // This hook replaces the real bake and does not call it, so the test looks at the layout alone.
  // The two requests are one for roads and one for lines.
  PavioSystem::bake_all_of_type = [&](RouteType, int) {
    if (requests++ > 0) return;
    ASSERT_NE(PavioSystem::Instance(), nullptr);
    EXPECT_EQ(PavioSystem::Instance()->GetRoadCount(), 1);
    EXPECT_NE(PavioSystem::Instance()->GetLine(0), nullptr);
  };
  PavioSaveLoad::RunLoadRoads();
  EXPECT_EQ(requests, 2) << "laid out and baked";
}

// The scene start supplies the default materials; the hand-made network then replaces the scene's
// data before the queued action runs, so frame 2 builds this network and not the one from the
// file.
TEST_F(RoadLoad, RoadNamingNoMaterialDrawsWithTheScenesDefaults) {
  Start("network_20220101.txt");
  ASSERT_NE(PavioConfig::default_road_mat.material, nullptr)
      << "the scene's start-up hands over its road set";
  for (const MatrialParam* slot : {&PavioConfig::zebra_line_mat, &PavioConfig::dash_line_mat,
                                   &PavioConfig::round_surface_mat, &PavioConfig::default_kerb_mat})
    EXPECT_NE(slot->material, nullptr);

  // One straight road of two lanes with kerbs, naming no material anywhere.
  auto network = std::make_shared<RoadSystem>();
  RoadData& road = network->road_list.emplace_back();
  road.properties.SimpleRoadWidth = road.properties.TotalRoadWidth = 7.0f;
  road.properties.RoadDefinition = road.properties.RoadCurvyness = 1.0f;
  road.properties.bBuildKerb = true;
  road.properties.IgnoreTerrain = true;
  // The belt spans 0 to 7, the same as the road width set above.
  road.belts_paras.push_back(RoadBeltPara{SideId::DefaultRoad, 0.0f, 7.0f});
  // Node 1 sits at z = 0 and node 2 at z = 40, linked to each other; -1 marks a link or binding
  // that does not exist.
  for (int id : {1, 2}) {
    NodeData& node = road.node_list.emplace_back();
    node.pos = {0.0f, 0.0f, id == 1 ? 0.0f : 40.0f};
    node.inTangent = node.outTangent = {0.0f, 0.0f, 1.0f};
    node.nodeId = id;
    node.bind_route_id = node.bind_node_id = -1;
    node.prev_node_id = id == 2 ? 1 : -1;
    node.next_node_id = id == 1 ? 2 : -1;
    node.innLength = node.outLength = 5.0f;
    node.definition = node.curve_tesion = 1.0f;
  }
  SectionData& section = road.sections.emplace_back();
  section.startNodeID = 1;
  section.endNodeID = 2;
  // Six empty slots, one for the road and five for its sides. An empty slot stores no splits, so
  // the section starts with none of its own.
  section.splits_data.resize(6);
  RuntimeEditor::roads_data = AnyObject::Share(network);
  scene.GetWorld().Step();  // the road action lays it out and bakes it
  // This second Step completes the removal of the road components, so what is searched below is
  // what stays in the scene.
  scene.GetWorld().Step();

  engine::SceneObject* system = engine::SceneObject::Find("RoadSystem");
  ASSERT_NE(system, nullptr);
  const auto renderers = system->GetComponentsInChildren<engine::MeshRenderer>(true);
  ASSERT_FALSE(renderers.empty()) << "the road was baked";
  for (const engine::MeshRenderer* renderer : renderers) {
    // An empty material list is checked apart from null entries, because the loop below would pass
    // on an empty list without testing anything.
    ASSERT_FALSE(renderer->SharedMaterials().empty()) << renderer->Owner().Name();
    for (const auto& material : renderer->SharedMaterials())
      EXPECT_NE(material, nullptr) << renderer->Owner().Name() << " would not be drawn";
  }
}

// The same record is collected twice, before and after a root exists. The second list gains the
// crossing ids 21, 22 and 23 between the last road id 7 and the line id 11, which shows both the
// root condition and the order roads, crossings, lines.
TEST_F(RoadLoad, MaterialsAreCollectedInLoadOrderCrossingsOnlyWithARoot) {
  ASSERT_TRUE(
      RuntimeSaveLoadScene::LoadSceneFromFile(testtree::Fixture("roads/network_20220101.txt"), false));
  const RoadSystem* network = RuntimeSaveLoadScene::roads_data.As<RoadSystem>();
  ASSERT_NE(network, nullptr);
  std::vector<std::int64_t> ids;
  PavioSaveLoad::CollectMaterials(*network, ids);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{7, 7, 9, 13, 7, 11}));
  ASSERT_TRUE(PavioSystem::StartContext(false));
  ids.clear();
  PavioSaveLoad::CollectMaterials(*network, ids);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{7, 7, 9, 13, 7, 21, 22, 23, 11}));
}

// The data is present, so RunLoadRoads does not return early; the cast to RoadSystem then fails
// and the load ends with a warning before a root is made.
TEST_F(RoadLoad, RoadDataOfAnotherTypeIsReportedAndSkipped) {
  RuntimeEditor::roads_data = AnyObject::Box(std::string("roads"));
  PavioSaveLoad::RunLoadRoads();
  EXPECT_EQ(PavioSystem::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("not a road system"));
}

}  // namespace
