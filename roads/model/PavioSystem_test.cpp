// The road system root: work area and page depth, creating and adopting the root, route
// numbering, deletion and clearing with their events and messages.
#include "roads/model/PavioSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/context/RuntimeContext.h"
#include "persistence/scene/RuntimeSaveLoadScene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/XPageManager.h"
#include "roads/testing/RoadTestScene.h"

namespace {

// Records each event as text in firing order, so a test can compare the exact sequence and also
// prove that nothing fired. A crossing event carries its arguments: a null crossing with true
// reads "cross null 1".
class RoadRoot : public roadtest::RoadScene {
 protected:
  RoadRoot() {
    PavioCommand::RouteChangeEvent.Add([this](bool) { events.push_back("route"); });
    PavioCommand::NodeChangeEvent.Add([this] { events.push_back("node"); });
    PavioCommand::CrossChangeEvent.Add([this](PavioNodeO* c, bool b) {
      events.push_back(std::string("cross ") + (c == nullptr ? "null" : "x") + (b ? " 1" : " 0"));
    });
    PavioCommand::SectionsDirtyEvent.Add([this](bool) { events.push_back("sections"); });
  }
  // A test may install a lambda that captures its own local vector; clearing the hook keeps it
  // from being called after that vector is gone.
  ~RoadRoot() override { RuntimeContext::ShowMessage = nullptr; }

  // Call it once per test, after any change to PavioConfig: StartContext reads the region at that
  // moment and returns false when a root exists, which would fail the expectation.
  PavioSystem& Root() {
    EXPECT_TRUE(PavioSystem::StartContext(false));
    return *PavioSystem::Instance();
  }
  static std::vector<std::string> Names(const engine::Transform& group) {
    std::vector<std::string> names;
    for (const engine::Transform* child : group.Children()) names.push_back(child->Owner().Name());
    return names;
  }

  std::vector<std::string> events;
};

TEST_F(RoadRoot, WorkAreaSideAndPageDepthFollowTheRegion) {
  struct Case {
    engine::Rect region;
    float side;
    int depth;
  };
  // The cases cover both ways the halving ends. 4096 reaches 1024 exactly after two steps and
  // stops there; 3072 halves to 1536, and the next half, 768, is below 974, so its depth is 1.
  for (const Case c : {Case{{-9216, -9216, 18432, 18432}, 18432, 4}, Case{{0, 0, 1000, 600}, 1024, 0},
                       Case{{0, 0, 2500, 100}, 3072, 1}, Case{{0, 0, 4096, 10}, 4096, 2},
                       Case{{0, 0, 2048, 2048}, 2048, 1}}) {
    EXPECT_EQ(PavioSystem::WorkAreaSide(c.region), c.side) << c.region.width;
    EXPECT_EQ(PavioSystem::PageDepth(c.side), c.depth) << c.side;
  }
}

TEST_F(RoadRoot, StartContextMakesTheRootWithItsGroupsAndIndex) {
  PavioSystem& root = Root();
  EXPECT_EQ(root.Owner().Name(), "RoadSystem");
  // The work area starts at -9216 and is 18432 wide, so its centre is -9216 + 9216 = 0.
  EXPECT_EQ(root.GetTransform().Position(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(Names(root.GetTransform()), (std::vector<std::string>{"Roads", "Lines", "Crossing"}));
  EXPECT_EQ(PavioSystem::work_area, engine::Rect(-9216, -9216, 18432, 18432));
  ASSERT_NE(PavioSystem::page_manager, nullptr);
  EXPECT_EQ(PavioSystem::page_manager->PageCount(), 53);
  EXPECT_TRUE(RoadSpline::IsBound());
  EXPECT_EQ(RuntimeSaveLoadScene::RoadLoading.Count(), 1u) << "the road-load hook is subscribed";

  // The refused call still has one effect, checked on the next line: the mode flag changes before
  // the existing root is noticed.
  EXPECT_FALSE(PavioSystem::StartContext(true)) << "a root exists";
  EXPECT_TRUE(PavioSystem::designing_mode);
  // Immediate destruction runs OnDestroy within this call, so the cleared statics can be checked
  // without stepping the world.
  engine::Object::DestroyImmediate(&root.Owner());
  EXPECT_EQ(PavioSystem::Instance(), nullptr);
  EXPECT_EQ(PavioSystem::page_manager, nullptr);
  EXPECT_TRUE(PavioSystem::destroying);
  EXPECT_TRUE(RuntimeSaveLoadScene::RoadLoading.Empty());
}

// The hierarchy is built by hand before the root starts, with names that do not follow the
// numbering, so the rename to Road0 and Road1 shows that the adopted content was really re-read.
TEST_F(RoadRoot, ASceneRootObjectIsAdoptedWithWhatItHolds) {
  engine::SceneObject& existing = engine::SceneObject::Create("RoadSystem");
  engine::SceneObject& roads = engine::SceneObject::Create("Roads", existing.GetTransform());
  engine::SceneObject::Create("old", roads.GetTransform()).AddComponent<PavioRoad>();
  engine::SceneObject::Create("older", roads.GetTransform()).AddComponent<PavioRoad>();
  // Has to precede Root(). Half of 1000 by 600 puts the corner at (-500, -300), and the larger
  // side rounds up to 1024, which gives depth 0 and a single page.
  PavioConfig::RegionSize = {1000, 600};
  PavioSystem& root = Root();
  EXPECT_EQ(&root.Owner(), &existing);
  EXPECT_EQ(root.GetRoadCount(), 2);
  EXPECT_EQ(Names(roads.GetTransform()), (std::vector<std::string>{"Road0", "Road1"}));
  EXPECT_EQ(PavioSystem::work_area, engine::Rect(-500, -300, 1024, 1024));
  EXPECT_EQ(PavioSystem::page_manager->PageCount(), 1);
}

TEST_F(RoadRoot, RoutesAreNumberedInChildOrderAndRenumberedOnDelete) {
  PavioSystem& root = Root();
  std::vector<PavioRoute*> roads;
  for (int i = 0; i < 3; ++i) roads.push_back(root.AddRoute(RouteType::Road));
  EXPECT_EQ(EditorState::last_active_route.Get(), roads[2]);
  EXPECT_TRUE(PavioSystem::data_dirty);
  EXPECT_TRUE(events.empty()) << "creating fires nothing";
  // Deleting the middle of three makes the last road slide from index 2 to 1, which the list, the
  // name and the index lookup must all agree on.
  root.RemoveRoute(roads[1], false);
  EXPECT_EQ(root.GetRoadCount(), 2);
  EXPECT_EQ(root.GetRoad(1), roads[2]);
  EXPECT_EQ(roads[2]->Owner().Name(), "Road1");
  EXPECT_EQ(events, (std::vector<std::string>{"route", "node"}));
  // Index 2 was valid before the deletion; now it is one past the end and reads null, as does a
  // negative index.
  EXPECT_EQ(root.GetRoad(2), nullptr);
  EXPECT_EQ(root.GetRoad(-1), nullptr);
  EXPECT_EQ(root.GetRouteIndex(roads[2]), 1);

  PavioRoute* line = root.AddRoute(RouteType::Line);
  // An added line carries the hyphen until the rescan below names it anew.
  EXPECT_EQ(line->Owner().Name(), "Line-0");
  root.RescanRoutes(RouteType::Line);
  EXPECT_EQ(line->Owner().Name(), "Line0");
  EXPECT_EQ(root.AddRoute(RouteType::Layout), nullptr);
}

// The connection is one link: a node of the first road bound to a node of the second. Only the
// first road's node list is filled, as that is the road being deleted.
TEST_F(RoadRoot, DeletingAConnectedRouteIsRefusedWithAMessage) {
  PavioSystem& root = Root();
  PavioRoute* first = root.AddRoute(RouteType::Road);
  PavioRoute* second = root.AddRoute(RouteType::Road);
  auto& a = engine::SceneObject::Create("Node0", first->GetTransform()).AddComponent<PavioNodeN>();
  auto& b = engine::SceneObject::Create("Node0", second->GetTransform()).AddComponent<PavioNodeN>();
  a.target_route = first;
  b.target_route = second;
  a.bind_node = &b;
  first->nodes.emplace_back(&a);
  std::vector<std::string> shown;
  // Text and duration are joined into one string, so a single comparison checks both.
  RuntimeContext::ShowMessage = [&shown](const std::string& text, float seconds) {
    shown.push_back(text + " " + std::to_string(static_cast<int>(seconds)));
  };
  root.RemoveRoute(first, false);
  EXPECT_EQ(shown, (std::vector<std::string>{"该道路有其他连接，无法删除! 3"}));
  EXPECT_EQ(root.GetRoadCount(), 2);
  EXPECT_TRUE(events.empty());
  RuntimeContext::ShowMessage = nullptr;
  // Dropping the one link is the only change to the roads, so the success of the same call shows
  // that the link caused the refusal.
  a.bind_node = nullptr;
  root.RemoveRoute(first, true);
  EXPECT_EQ(root.GetRoadCount(), 1);
  EXPECT_TRUE(events.empty()) << "kept silent";
}

TEST_F(RoadRoot, ClearingRoadsTakesCrossingsFirstAndClearingNoLinesReportsNothing) {
  PavioSystem& root = Root();
  root.AddRoute(RouteType::Road);
  auto& crossing =
      engine::SceneObject::Create("Cross", root.GetInterNodesParent()).AddComponent<PavioNodeO>();
  bool flagged = false;
  engine::Ref<PavioNodeO> handle(&crossing);
  // The handle is sampled inside the event, because checking it after ClearAll could not tell
  // whether the crossing was destroyed before or after the event.
  PavioCommand::CrossChangeEvent.Add([&](PavioNodeO*, bool) { flagged = !handle; });
  // ClearAll walks the cached list, and this crossing was created directly under the group, so it
  // has to be read in first.
  root.NotifyIntersDirty(false);
  EXPECT_EQ(crossing.Owner().Name(), "Cross0");
  EXPECT_FALSE(root.ClearAll(RouteType::Line));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(root.ClearAll(RouteType::Road));
  EXPECT_TRUE(flagged) << "the crossing is gone when the event fires";
  EXPECT_EQ(root.GetRoadCount(), 0);
  EXPECT_TRUE(root.cached_inters.empty());
  // No "node" entry is expected, since no node was active when clearing began.
  EXPECT_EQ(events, (std::vector<std::string>{"cross null 1", "route", "sections"}));
}

TEST_F(RoadRoot, RescanDestroysRoadsWithoutSectionsAndKeepsTheOthers) {
  PavioSystem& root = Root();
  PavioRoute* bare = root.AddRoute(RouteType::Road);
  PavioRoute* built = root.AddRoute(RouteType::Road);
  // The section is placed by hand under a "Sections" object, which is enough for the road to count
  // as built without any baking.
  engine::SceneObject& sections = engine::SceneObject::Create("Sections", built->GetTransform());
  engine::SceneObject::Create("Section0", sections.GetTransform()).AddComponent<PavioSection>();
  // A road with nodes but no sections yet is not broken: it keeps its nodes.
  PavioRoute* drawn = root.AddRoute(RouteType::Road);
  PavioNodeN& node = engine::SceneObject::Create("Node0", drawn->GetNodesGroup()).AddComponent<PavioNodeN>();
  drawn->AddNode(node, true);
  engine::Ref<PavioRoute> gone(bare);
  root.RescanRoutes(RouteType::Road);
  // Of the three roads only the one with neither sections nor nodes goes; the others close the gap
  // and become Road0 and Road1.
  EXPECT_FALSE(gone);
  EXPECT_EQ(root.GetRoadCount(), 2);
  EXPECT_EQ(built->Owner().Name(), "Road0");
  EXPECT_EQ(drawn->Owner().Name(), "Road1");
  // The three creations were silent, so the single entry comes from the rescan.
  EXPECT_EQ(events, (std::vector<std::string>{"route"}));
}

// Handles are kept to both kinds of thing: those to components must read null afterwards, those to
// scene objects must still be alive.
TEST_F(RoadRoot, RemoveComponentsPurgesTheRoadComponentsAtTheEndOfTheFrame) {
  PavioSystem& root = Root();
  PavioRoute* road = root.AddRoute(RouteType::Road);
  engine::Ref<PavioRoute> handle(road);
  PavioRoute* line = root.AddRoute(RouteType::Line);
  // Each route with a node pair, a section and a baked mesh under the section.
  std::vector<engine::Ref<PavioNode>> nodes;
  std::vector<engine::Ref<engine::SceneObject>> meshes;
  for (PavioRoute* route : {road, line}) {
    auto& a = engine::SceneObject::Create("Node0", route->GetNodesGroup()).AddComponent<PavioNodeN>();
    auto& b = engine::SceneObject::Create("Node1", route->GetNodesGroup()).AddComponent<PavioNodeN>();
    route->AddNode(a, true);
    route->AddNode(b, true);
    PavioSection& section = route->CreateSection(a, b, true, true);
    meshes.emplace_back(&engine::SceneObject::Create("Mesh", section.GetTransform()));
    nodes.emplace_back(&a);
  }
  root.NotifyRoadsDirty(false);
  root.NotifyLinesDirty(false);
  PavioSystem::RemoveComponents(&root);
  EXPECT_TRUE(PavioSystem::purge_on_destroy);
  // Nothing is destroyed until the frame ends; this step runs the root's OnDestroy and also
  // completes the deferred destructions it requests.
  world.Step();
  EXPECT_EQ(PavioSystem::Instance(), nullptr);
  EXPECT_FALSE(handle) << "the road component went with the root";
  EXPECT_NE(engine::SceneObject::Find("RoadSystem"), nullptr) << "the objects stay";
  for (const auto& node : nodes) EXPECT_FALSE(node) << "no node component is left, a line's neither";
  for (const auto& mesh : meshes) EXPECT_TRUE(mesh) << "baked meshes stay under their section objects";
  EXPECT_TRUE(world.FindObjectsOfType<PavioSection>(true).empty());
}

}  // namespace
