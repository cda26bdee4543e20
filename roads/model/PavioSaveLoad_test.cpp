// Loading a saved road network through the real teaching-scene start-up: the road library's
// start-up registration fills the content loader's seam, the queued road action creates the
// root and lays the network out, and the loader's end takes the root with it.
#include "roads/model/PavioSaveLoad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/services/SubjectInfo.h"
#include "persistence/scene/RuntimeSaveLoadScene.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/RoadsModule.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/RoadSpline.h"
#include "roads/records/RoadSystem.h"
#include "scene/ModManager.h"
#include "scene/RuntimeEditor.h"
#include "scene/StartupTestScene.h"

namespace {

using startuptest::StartupScene;

class RoadLoad : public ::testing::Test {
 protected:
  RoadLoad() {
    RoadsModule::ResetForTests();
    RoadsModule::Register();  // what the application's start-up does
    scene.StandardBundles();
    SubjectInfo::current.subject_type = DataType::SubjectType::Subject3;
    TeachingData::SetInstance(std::make_shared<TeachingData>());
  }
  ~RoadLoad() override { RoadsModule::ResetForTests(); }

  void Start(const std::string& fixture) {
    GameContext::SceneFile =
        (std::filesystem::path(DF_SOURCE_DIR) / "tests/fixtures/roads" / fixture).string();
    scene.Load("LocalSubject3");
    scene.GetWorld().Step();  // frame 1: the start-up; the road action is queued
  }
  static std::vector<std::string> Names(const engine::Transform& group) {
    std::vector<std::string> names;
    for (const engine::Transform* child : group.Children()) names.push_back(child->Owner().Name());
    return names;
  }

  StartupScene scene;
  engine::LogCapture log;
};

TEST_F(RoadLoad, SceneStartUpCreatesTheRootAndLaysTheNetworkOut) {
  Start("network_20220101.txt");
  ASSERT_NE(RuntimeEditor::roads_data.As<RoadSystem>(), nullptr);
  EXPECT_TRUE(PavioConfig::has_loaded) << "the loader set the library up when it woke";
  EXPECT_EQ(PavioSystem::Instance(), nullptr) << "the road action waits for the next frame";

  scene.GetWorld().Step();  // frame 2: the road action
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
  EXPECT_EQ(EditorState::last_active_route.Get(), root->GetLine(0)) << "the last route created";
  EXPECT_FALSE(PavioSystem::startup_loading);
  EXPECT_FALSE(PavioSystem::data_dirty);
  EXPECT_FALSE(EditorState::disable_build);
  EXPECT_TRUE(RoadSpline::IsBound());
  // The network's materials were asked for and answered (none is in the test bundles).
  EXPECT_FALSE(RuntimeSaveLoadScene::MaterialsPending());
  EXPECT_FALSE(log.Contains("not registered"));
  EXPECT_TRUE(log.Contains("are not built yet"));
  EXPECT_FALSE(log.Contains("which is not loaded"));

  scene.GetWorld().Step();  // frame 3: triggers and decals; the routes' first update
  EXPECT_FALSE(root->GetRoad(1)->isLoading);

  engine::Object::Destroy(&ModManager::Instance->Owner());
  scene.GetWorld().Step();
  EXPECT_EQ(PavioSystem::Instance(), nullptr) << "the loader's end takes the root with it";
  EXPECT_EQ(engine::SceneObject::Find("RoadSystem"), nullptr);
}

TEST_F(RoadLoad, NetworkOfCrossingsOnlyBuildsNothing) {
  Start("crossings_only_20220101.txt");
  scene.GetWorld().Step();
  EXPECT_EQ(PavioSystem::Instance(), nullptr);
}

TEST_F(RoadLoad, NetworkNamingNoMaterialIsStillBuilt) {
  auto network = std::make_shared<RoadSystem>();
  network->road_list.emplace_back();
  network->line_list.emplace_back();
  RuntimeEditor::roads_data = AnyObject::Share(network);
  std::vector<std::int64_t> ids;
  PavioSaveLoad::CollectMaterials(*network, ids);
  EXPECT_TRUE(ids.empty());
  PavioSaveLoad::RunLoadRoads();
  ASSERT_NE(PavioSystem::Instance(), nullptr);
  EXPECT_EQ(PavioSystem::Instance()->GetRoadCount(), 1);
  EXPECT_NE(PavioSystem::Instance()->GetLine(0), nullptr);
}

TEST_F(RoadLoad, MaterialsAreCollectedInLoadOrderCrossingsOnlyWithARoot) {
  ASSERT_TRUE(RuntimeSaveLoadScene::LoadSceneFromFile(
      std::filesystem::path(DF_SOURCE_DIR) / "tests/fixtures/roads/network_20220101.txt", false));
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

TEST_F(RoadLoad, RoadDataOfAnotherTypeIsReportedAndSkipped) {
  RuntimeEditor::roads_data = AnyObject::Box(std::string("roads"));
  PavioSaveLoad::RunLoadRoads();
  EXPECT_EQ(PavioSystem::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("not a road system"));
}

}  // namespace
