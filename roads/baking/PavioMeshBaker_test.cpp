// The bake sequence and its records against the recording road library (same entry points,
// every call journalled, every block shown while it is valid), on the generated network loaded
// through the real start-up; and one start-up bake with the real library.
#include "roads/baking/PavioMeshBaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/services/SubjectInfo.h"
#include "native/pavio/pavio_recording.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/base/Folders.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "roads/RoadsModule.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/RoadSpline.h"
#include "roads/model/RoadSplitble.h"
#include "roads/model/TerrainRegistry.h"
#include "roads/native/DllInvoker.h"
#include "roads/native/PavioLibrary.h"
#include "scene/StartupTestScene.h"
#include "tests/support/TestTree.h"

namespace {

using startuptest::StartupScene;

/// Deep copies of the blocks the baker was shown (their memory ends with the bake).
struct Shown {
  // The vectors stand in for the arrays that the copied record still points to. Once the bake has
  // ended, those pointers lead to freed memory, so take counts and plain values from record, but
  // read sections, splits and lane paras through the vectors.
  struct Route {
    pavio::BakeRouteRecord record{};
    std::vector<pavio::BakeSectionRecord> sections;
    std::vector<std::vector<pavio::SplitPara>> splits;
    std::vector<pavio::RoadLanePara> paras;
  };
  // The outer index is the block shown and the inner one the route inside it. A road bake followed
  // by a line bake leaves the roads in route_blocks[0] and the lines in route_blocks[1].
  std::vector<std::vector<Route>> route_blocks;
  std::vector<std::vector<pavio::BakeCrossRecord>> cross_blocks;
  int terrain_blocks = 0;
};
Shown* shown = nullptr;  // the inspector is a plain function pointer

// Runs inside the bake, while the block is valid, and copies what the tests read later. It reports
// nothing itself; the checks happen after the bake on the copies in shown.
void Inspect(std::int32_t kind, const void* block, std::int32_t count) {
  if (shown == nullptr) return;
  if (kind == pavio::PAVIO_BLOCK_ROUTES) {
    const auto* routes = static_cast<const pavio::BakeRouteRecord*>(block);
    auto& copy = shown->route_blocks.emplace_back();
    for (int i = 0; i < count; ++i) {
      Shown::Route route;
      route.record = routes[i];
      for (int k = 0; k < routes[i].section_count; ++k) {
        const pavio::BakeSectionRecord& section = routes[i].sections[k];
        route.sections.push_back(section);
        // The range constructor copies split_count entries. A section without splits gives an
        // empty vector, so splits keeps one entry per section and shares its index with sections.
        route.splits.emplace_back(section.splits, section.splits + section.split_count);
      }
      route.paras.assign(routes[i].lane_paras, routes[i].lane_paras + routes[i].lane_para_count);
      copy.push_back(std::move(route));
    }
  } else if (kind == pavio::PAVIO_BLOCK_CROSSINGS) {
    const auto* crossings = static_cast<const pavio::BakeCrossRecord*>(block);
    // Crossing records are copied flat. A spline pointer in such a copy may be compared with null
    // or a handle later, but not followed.
    shown->cross_blocks.emplace_back(crossings, crossings + count);
  } else {
    // Any kind other than routes and crossings is counted as terrain; the contents are not kept.
    ++shown->terrain_blocks;
  }
}

/// The recording library's own controls.
struct Recorder {
  // Must stay the first member: members are initialised in declaration order, and the lookups
  // below call through this pointer.
  std::shared_ptr<DllInvoker> invoker =
      DllInvoker::GetInvoker((testtree::BuildDir() / "native/pavio/libpavio_recording.so").string());
  // decltype takes only the signature from the declaration, so the test needs no link against the
  // recording library; the function itself is found by name at run time.
  decltype(&pavio::PavioRecordingJournal) journal =
      invoker->Invoke<decltype(journal)>("PavioRecordingJournal");
  decltype(&pavio::PavioRecordingReset) reset = invoker->Invoke<decltype(reset)>("PavioRecordingReset");
  decltype(&pavio::PavioRecordingInspect) inspect =
      invoker->Invoke<decltype(inspect)>("PavioRecordingInspect");
  decltype(&pavio::PavioRecordingQueueResult) queue_result =
      invoker->Invoke<decltype(queue_result)>("PavioRecordingQueueResult");
  decltype(&pavio::PavioRecordingFailCreate) fail_create =
      invoker->Invoke<decltype(fail_create)>("PavioRecordingFailCreate");

  // Copies the journal out through a 65536-byte buffer. The reported length is clamped to 65535,
  // so a longer journal, say 70000 characters, comes back cut instead of growing the string past
  // what was written.
  [[nodiscard]] std::string Journal() const {
    std::string text(1 << 16, '\0');
    const int length = journal(text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::min<int>(length, static_cast<int>(text.size()) - 1)));
    return text;
  }
};

// A fresh fixture is made for each test, but the module, the model and the baker keep static
// state. That is why the module is reset on both sides of a test.
class BakeTest : public ::testing::Test {
 protected:
  // The reset comes before the scene is prepared, so nothing an earlier test left in the statics
  // reaches this one's start-up.
  BakeTest() {
    RoadsModule::ResetForTests();
    scene.StandardBundles();
    SubjectInfo::current.subject_type = DataType::SubjectType::Subject3;
    TeachingData::SetInstance(std::make_shared<TeachingData>());
  }
  // The inspector target is cleared first because blocks dies right after this body, and a later
  // call must not write into it. The recorder is optional: a test on the real library never
  // creates one.
  ~BakeTest() override {
    shown = nullptr;
    if (recorder) recorder->reset();
    RoadsModule::ResetForTests();
  }

  /// The baker talks to the recording library; the splines stay with the real one.
  void UseRecorder() {
    recorder.emplace();
    // A fatal assertion returns from this helper only, not from the test that called it.
    ASSERT_NE(recorder->journal, nullptr);
    // The reset precedes the inspector's installation, so it cannot undo it.
    recorder->reset();
    recorder->inspect(&Inspect);
    shown = &blocks;
    // The baker is handed a bare pointer; the recorder member keeps the invoker alive for the
    // length of the test.
    PavioMeshBaker::BindBaker(recorder->invoker.get());
  }
  /// Frame 1 of the start-up; frame 2 runs the road action.
  void Start() {
    // Stops after one frame on purpose: the road action is still pending, so a test can wrap the
    // model's bake request before the next step runs it.
    RoadsModule::Register();
    GameContext::SceneFile = (testtree::Fixture("roads/network_20220101.txt")).string();
    scene.Load("LocalSubject3");
    scene.GetWorld().Step();
  }
  /// The network loaded and left live (an editor's root), journal and blocks emptied.
  void StartLive() {
    // The context must be started as live between the two frames, before the road action runs.
    // Otherwise the load ends as in the player, with the road components gone and no Instance to
    // work on.
    Start();
    PavioSystem::StartContext(true);
    scene.GetWorld().Step();
    ASSERT_NE(PavioSystem::Instance(), nullptr);
    ASSERT_EQ(PavioSystem::Instance()->GetRoadCount(), 2);
    // The load has already baked once. Its calls and blocks are thrown away here so that the tests
    // see only their own requests.
    recorder->reset();
    recorder->inspect(&Inspect);
    blocks = {};
    // Cleared so that a later true can only come from what the test itself does.
    PavioSystem::data_dirty = false;
  }

  StartupScene scene;
  engine::LogCapture log;
  std::optional<Recorder> recorder;
  // Declared last and therefore destroyed first, which is why the destructor body lets go of
  // shown.
  Shown blocks;
};

// Expected journal of a road bake with routes and crossings. The number is a bit set: routes count
// 1, terrains 2 and crossings 4, so 1 + 4 gives 5. Handles are written as h, which keeps the text
// independent of addresses. Crossings are handed over before the roads.
constexpr const char* kRoadBake5 =
    "CreateMeshBaker 5\nSetCrossNodes h 1\nSetAllRoads h 2\nSetBakerCallBack h\nSetFinishCallBack h\n"
    "StartBake h 5\nReleaseMeshBaker h\n";
// A line bake passes the same 5 but has no SetCrossNodes call: the crossings travel with the road
// bake, and the number is not narrowed to what was really sent.
constexpr const char* kLineBake5 =
    "CreateMeshBaker 5\nSetAllRoads h 1\nSetBakerCallBack h\nSetFinishCallBack h\nStartBake h 5\n"
    "ReleaseMeshBaker h\n";

// The comparisons tolerate rounding and are not fatal, so a wrong vector reports each component
// that differs, labelled with what.
void ExpectV2(const pavio::PavioVector2& got, const engine::Vector2& want, const char* what) {
  EXPECT_FLOAT_EQ(got.x, want.x) << what;
  EXPECT_FLOAT_EQ(got.y, want.y) << what;
}
void ExpectV3(const pavio::PavioVector3& got, const engine::Vector3& want, const char* what) {
  EXPECT_FLOAT_EQ(got.x, want.x) << what;
  EXPECT_FLOAT_EQ(got.y, want.y) << what;
  EXPECT_FLOAT_EQ(got.z, want.z) << what;
}

// The node end of a section against its live node.
void ExpectNodeEnd(const pavio::BakeNodeEnd& end, const PavioNode& node, const engine::Vector3& origin) {
  EXPECT_EQ(end.node_id, node.Id);
  EXPECT_EQ(end.curve_start, node.bCurveStart ? 1 : 0);
  EXPECT_EQ(end.curve_end, node.bCurveEnd ? 1 : 0);
  EXPECT_EQ(end.dirty, node.mesh_dirty ? 1 : 0);
  EXPECT_FLOAT_EQ(end.line_angle, node.line_angle);
  EXPECT_FLOAT_EQ(end.definition, node.definition);
  // The offset is relative to the section, whereas the neighbour positions below are compared with
  // the nodes' own pos, without subtracting the origin.
  ExpectV3(end.offset, node.pos - origin, "offset from the section");
  // A node at the end of its route has no neighbour on one side; there the welded node takes that
  // place. With neither, the flag is expected to be 0 and the position zero.
  const PavioNode* prev = node.prev_node.Get() != nullptr ? node.prev_node.Get() : node.bind_node.Get();
  const PavioNode* next = node.next_node.Get() != nullptr ? node.next_node.Get() : node.bind_node.Get();
  EXPECT_EQ(end.has_prev, prev != nullptr ? 1 : 0);
  EXPECT_EQ(end.has_next, next != nullptr ? 1 : 0);
  ExpectV3(end.prev_position, prev != nullptr ? prev->pos : engine::Vector3{}, "prev");
  ExpectV3(end.next_position, next != nullptr ? next->pos : engine::Vector3{}, "next");
  EXPECT_EQ(end.patch_spline, node.patch_spline ? node.patch_spline->GetHandle() : nullptr);
}

// Compares a copied route with its live component, so it has to run after the bake but before the
// start-up removes the components. index is the expected array index in the model, which need not
// be the position in the block.
void ExpectRoute(const Shown::Route& shown_route, PavioRoute& route, int index) {
  const pavio::BakeRouteRecord& r = shown_route.record;
  SCOPED_TRACE(route.Owner().Name());
  EXPECT_EQ(r.route_index, index);
  EXPECT_EQ(r.dirty, 1) << "a loaded route needs its rebuild";
  EXPECT_FLOAT_EQ(r.total_width, route.TotalRoadWidth);
  EXPECT_FLOAT_EQ(r.definition, route.RouteDefinition);
  // Fatal because the loop indexes both sides by this count.
  ASSERT_EQ(r.section_count, route.GetSectionCount());
  for (int k = 0; k < r.section_count; ++k) {
    SCOPED_TRACE("section " + std::to_string(k));
    const pavio::BakeSectionRecord& s = shown_route.sections[static_cast<std::size_t>(k)];
    PavioSection& live = *route.GetSection(k);
    const engine::Vector3 origin = live.GetTransform().Position();
    ExpectV3(s.position, origin, "position");
    EXPECT_FLOAT_EQ(s.length, live.length);
    EXPECT_EQ(s.is_curve, live.isCurve() ? 1 : 0);
    EXPECT_EQ(s.is_inter_seg, live.isInterSeg ? 1 : 0);
    // Expected as a fixed 1, like the route's own flag above, so this helper suits freshly loaded
    // routes and not ones whose sections were marked clean.
    EXPECT_EQ(s.dirty, 1);
    EXPECT_EQ(s.curve_spline, live.curve_spline ? live.curve_spline->GetHandle() : nullptr);
    ExpectNodeEnd(s.head, *live.start_node, origin);
    ExpectNodeEnd(s.tail, *live.end_node, origin);
    // A section may have no slot for the default road side; it must then have sent no splits at
    // all.
    const RoadSplitble* slot = live.GetSplitbleBySide(SideId::DefaultRoad);
    const std::vector<pavio::SplitPara>& splits = shown_route.splits[static_cast<std::size_t>(k)];
    ASSERT_EQ(splits.size(), slot != nullptr ? slot->splits.size() : 0u);
    for (std::size_t i = 0; i < splits.size(); ++i) {
      EXPECT_EQ(splits[i].build_mesh, slot->splits[i].build_mesh ? 1 : 0);
      EXPECT_FLOAT_EQ(splits[i].start_dis, slot->splits[i].start_dis);
      EXPECT_FLOAT_EQ(splits[i].end_dis, slot->splits[i].end_dis);
      EXPECT_FLOAT_EQ(splits[i].definition, slot->splits[i].definition);
    }
  }
  // A missing list counts as empty, so the sizes can be compared without a null case.
  const std::size_t paras = route.side_para_list ? route.side_para_list->size() : 0;
  ASSERT_EQ(shown_route.paras.size(), paras);
  for (std::size_t i = 0; i < paras; ++i) {
    const RoadLanePara& live = (*route.side_para_list)[i];
    EXPECT_EQ(shown_route.paras[i].ID, static_cast<int>(live.ID));
    EXPECT_FLOAT_EQ(shown_route.paras[i].side_offset, live.side_offset);
    EXPECT_FLOAT_EQ(shown_route.paras[i].side_width, live.side_width);
  }
}

TEST_F(BakeTest, StartUpBakesTheNetworkOnceThenLetsTheComponentsGo) {
  UseRecorder();
  Start();
  // Compare the records with the live objects right after each bake, while they still exist.
  auto real = PavioSystem::bake_all_of_type;
  ASSERT_TRUE(real) << "the road library's start-up fills the model's bake request";
  int bakes = 0;
  // Wraps the real request for this test. The lambda refers to locals of the test body, so it may
  // only run during the steps below.
  PavioSystem::bake_all_of_type = [&](RouteType type, int flags) {
    // The real bake goes first: it fills blocks, and the live objects are still there when it
    // returns.
    real(type, flags);
    ++bakes;
    EXPECT_EQ(flags, UpdateRoute | UpdateInter);
    PavioSystem* root = PavioSystem::Instance();
    // Inside the lambda a fatal assertion leaves only the lambda; the start-up carries on.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(PavioMeshBaker::NativeBufferCount(), 0u) << "every block freed at the bake's end";
    EXPECT_TRUE(PavioSystem::data_dirty);
    if (type == RouteType::Road) {
      // Roads are baked first, so exactly one route block exists at this point.
      ASSERT_EQ(blocks.route_blocks.size(), 1u);
      ASSERT_EQ(blocks.route_blocks[0].size(), 2u);
      for (int i = 0; i < 2; ++i) {
        PavioRoad& road = *root->GetRoad(i);
        const pavio::BakeRouteRecord& r = blocks.route_blocks[0][static_cast<std::size_t>(i)].record;
        ExpectRoute(blocks.route_blocks[0][static_cast<std::size_t>(i)], road, i);
        EXPECT_EQ(r.is_line, 0);
        EXPECT_EQ(r.build_kerb, road.BuildKerb ? 1 : 0);
        EXPECT_FLOAT_EQ(r.height_offset, PavioConfig::road_defaults.HeightOffset);
        EXPECT_FLOAT_EQ(r.bed_slope, road.RoadBedSlope);
        EXPECT_FLOAT_EQ(r.match_heights_distance, road.MatchHeightsDistance);
        EXPECT_FLOAT_EQ(r.terrain_subtract, road.TerrainSubtract);
        ExpectV2(r.bed_extend, road.RoadBedExtend, "bed extend");
        ExpectV2(r.side_kerb_size, road.SideKerbSize, "side kerb");
        ExpectV2(r.bed_uv_scale, road.BedUvScale(), "bed uv");
        EXPECT_TRUE(road.opt_EverBuild);
      }
      // Road1's first node is welded to Road0's last: the weld is named by route and node index.
      const pavio::BakeNodeEnd& weld = blocks.route_blocks[0][1].sections[0].head;
      EXPECT_EQ(weld.bind_route_index, 0);
      EXPECT_EQ(weld.bind_node_index, 2);
      EXPECT_EQ(blocks.route_blocks[0][0].sections[0].head.bind_route_index, -1);

      ASSERT_EQ(blocks.cross_blocks.size(), 1u);
      ASSERT_EQ(blocks.cross_blocks[0].size(), 1u);
      const pavio::BakeCrossRecord& c = blocks.cross_blocks[0][0];
      PavioNodeO& crossing = *root->GetCross(0);
      EXPECT_EQ(c.cross_index, 0);
      EXPECT_EQ(c.cross_type, pavio::PAVIO_CROSS_T);
      EXPECT_EQ(c.dirty_flags, static_cast<int>(PavioNodeO::DirtyFlag::ALL)) << "routes and crossings: all";
      EXPECT_EQ(c.arm_count, crossing.ConnectedCount());
      // Only the first line target is in use here; the check on the second slot further down shows
      // that it was left empty.
      EXPECT_EQ(c.line_target_count, 1);
      EXPECT_FLOAT_EQ(c.inner_radius, crossing.inner_radius);
      EXPECT_FLOAT_EQ(c.terrain_subtract, crossing.terrain_subtract);
      ExpectV3(c.position, crossing.pos, "crossing position");
      EXPECT_FLOAT_EQ(c.kerb_size.x, 0.22f);
      EXPECT_FLOAT_EQ(c.kerb_size.y, 0.25f);
      EXPECT_EQ(c.kerb_spline, nullptr) << "only a round crossing hands its splines over";
      EXPECT_EQ(c.height_spline, nullptr);
      EXPECT_FLOAT_EQ(c.line_targets[0].radius, crossing.line_targets[0].radius);
      EXPECT_EQ(c.line_targets[1].spline, nullptr);
      // A zero here does not mean an arm on route 0. The arm slots have meaning only up to
      // arm_count.
      EXPECT_EQ(c.arms[0].route_index, 0) << "no arm placed: the slots stay zero";
    } else {
      // The road block from the first bake is still at index 0, so the lines are at index 1.
      ASSERT_EQ(blocks.route_blocks.size(), 2u);
      ASSERT_EQ(blocks.route_blocks[1].size(), 1u);
      PavioLine& line = *root->GetLine(0);
      EXPECT_EQ(line.Owner().Name(), "Line0") << "renumbered by the rescan";
      const pavio::BakeRouteRecord& r = blocks.route_blocks[1][0].record;
      ExpectRoute(blocks.route_blocks[1][0], line, 0);
      EXPECT_EQ(r.is_line, 1);
      EXPECT_FLOAT_EQ(r.height_offset, line.line_options.height_off);
      // The road default is added as a base only for a line that follows a source road; a free
      // line gets 0.
      EXPECT_FLOAT_EQ(r.base_height_offset, line.SourceRoad ? PavioConfig::road_defaults.HeightOffset : 0.0f);
      // Lines are checked against fixed bed values, whereas a road's are compared with its own
      // component.
      EXPECT_FLOAT_EQ(r.bed_slope, 45.0f);
      ExpectV2(r.bed_extend, {200.0f, 200.0f}, "line bed extend");
      EXPECT_EQ(r.build_kerb, 0);
      EXPECT_FLOAT_EQ(r.match_heights_distance, 0.0f);
      EXPECT_FLOAT_EQ(r.side_kerb_size.x, 0.0f);
      ExpectV2(blocks.route_blocks[1][0].sections[0].kerb_uv_scale, {1.0f, 1.0f}, "line kerb uv");
      EXPECT_EQ(blocks.route_blocks[1][0].sections[0].sides, nullptr);
    }
  };
  scene.GetWorld().Step();  // frame 2: the road action
  // Also proves that the wrapper ran: without this count, its expectations could be skipped
  // unnoticed.
  EXPECT_EQ(bakes, 2);
  EXPECT_EQ(recorder->Journal(), std::string(kRoadBake5) + kLineBake5);
  EXPECT_EQ(blocks.terrain_blocks, 0) << "no terrain bit, no terrains";
  // The wrapper saw the flag set after each bake, so it is the end of the load that clears it.
  EXPECT_FALSE(PavioSystem::data_dirty) << "the start-up load ends clean";
  EXPECT_EQ(PavioSystem::Instance(), nullptr) << "the player lets the road components go";
  EXPECT_FALSE(log.Contains("not built yet"));

  scene.GetWorld().Step();
  // Found by name because Instance is already null in the player.
  engine::SceneObject* system = engine::SceneObject::Find("RoadSystem");
  ASSERT_NE(system, nullptr) << "the objects stay";
  EXPECT_TRUE(system->GetComponentsInChildren<PavioRoute>(true).empty());
  EXPECT_TRUE(system->GetComponentsInChildren<PavioSection>(true).empty());
}

TEST_F(BakeTest, FailedCreateStopsTheBakeAndTheNextCompleteOneFreesEverything) {
  UseRecorder();
  StartLive();
  // Makes the baker's creation return a zero handle.
  recorder->fail_create(1);
  PavioMeshBaker::BakeAllOfType(RouteType::Road, UpdateRoute | UpdateInter);
  EXPECT_EQ(recorder->Journal(), "CreateMeshBaker 5\n") << "nothing after a zero handle";
  EXPECT_TRUE(log.Contains("baker_handle zero"));
  EXPECT_FALSE(PavioSystem::data_dirty);
  // The blocks are packed before the native baker is created, so a failed creation leaves them
  // allocated. They stay counted until a bake runs to its end.
  const std::size_t left = PavioMeshBaker::NativeBufferCount();
  EXPECT_GT(left, 0u) << "the blocks wait for the next complete bake";

  recorder->reset();
  PavioMeshBaker::BakeAllOfType(RouteType::Road, UpdateRoute | UpdateInter);
  EXPECT_EQ(recorder->Journal(), kRoadBake5);
  // Zero covers both the blocks of this bake and those left by the failed one.
  EXPECT_EQ(PavioMeshBaker::NativeBufferCount(), 0u);
  EXPECT_TRUE(PavioSystem::data_dirty);
  EXPECT_EQ(PavioMeshBaker::finish_callback, nullptr);
  EXPECT_NE(PavioMeshBaker::progress_callback, nullptr) << "the progress handler outlives the bake";
}

TEST_F(BakeTest, RequestsFromTheModelReachTheBakerWithTheirFlags) {
  UseRecorder();
  StartLive();
  PavioSystem& root = *PavioSystem::Instance();
  PavioRoad& road = *root.GetRoad(1);
  // The terrain bit needs both the configuration and the caller: false with true still bakes 1,
  // and true with true gives 1 + 2 = 3. With the bit set, SetTerrains is called even though there
  // are 0 terrains.
  struct Case {
    bool use_terrain;
    bool update_terrain;
    const char* journal;
  };
  // A road change that touches nothing else bakes its own type only, terrain bit per configuration.
  const Case cases[] = {
      {false, false,
       "CreateMeshBaker 1\nSetAllRoads h 2\nSetBakerCallBack h\nSetFinishCallBack h\nStartBake h 1\n"
       "ReleaseMeshBaker h\n"},
      {false, true,
       "CreateMeshBaker 1\nSetAllRoads h 2\nSetBakerCallBack h\nSetFinishCallBack h\nStartBake h 1\n"
       "ReleaseMeshBaker h\n"},
      {true, true,
       "CreateMeshBaker 3\nSetTerrains h 0\nSetAllRoads h 2\nSetBakerCallBack h\nSetFinishCallBack h\n"
       "StartBake h 3\nReleaseMeshBaker h\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.journal);
    recorder->reset();
    PavioConfig::road_defaults.UseTerrain = c.use_terrain;
    road.NotifyMeshDirty(c.update_terrain, false);
    EXPECT_EQ(recorder->Journal(), c.journal);
    EXPECT_EQ(PavioMeshBaker::terrain_callback, nullptr) << "dropped with the blocks";
  }
  // The configuration is static, so it is put back before the crossing case, which expects a
  // journal without terrain.
  PavioConfig::road_defaults.UseTerrain = false;

  // The end of a crossing move that was built before asks for the current building type.
  recorder->reset();
  PavioSystem::building_type = RouteType::Road;
  PavioNodeO& crossing = *root.GetCross(0);
  // Set by hand, since the recording library has delivered no mesh for this crossing. The case is
  // about one that was built before.
  crossing.mesh_ever_build = true;
  crossing.NotifyStartMove();
  // The journal is compared after the whole start, move and end sequence and holds a single bake,
  // so a drag does not bake once per position.
  crossing.UpdateNodePos(crossing.pos + engine::Vector3(1, 0, 0), true);
  crossing.NotifyEndMove();
  EXPECT_EQ(recorder->Journal(), kRoadBake5);
}

TEST_F(BakeTest, SelectedRouteBakeRemarksItsWeldedNeighbourAndTakesTheCrossings) {
  UseRecorder();
  StartLive();
  PavioSystem& root = *PavioSystem::Instance();
  PavioRoad& road0 = *root.GetRoad(0);
  PavioRoad& road1 = *root.GetRoad(1);
  // Everything clean but Road1's first section, which is welded to Road0's end.
  for (PavioRoad* road : {&road0, &road1}) {
    // Loading leaves everything dirty. Without this clearing, a dirty flag in the records would
    // say nothing about what the selected bake had marked.
    for (const auto& section : road->GetCachedSections()) section->mesh_dirty = false;
    for (PavioNode* node : road->GetCachedNodes()) node->mesh_dirty = false;
    road->NeedsRebuild = false;
  }
  road1.GetSection(0)->mesh_dirty = true;

  // The neighbour is marked before the packing: the flag shows up in the live section and in the
  // record sent by the same bake.
  PavioMeshBaker::BakeSelectRoute(&road1, UpdateRoute);
  ASSERT_EQ(blocks.route_blocks.size(), 1u);
  // Selecting a route does not shorten the block; the dirty flags tell the two roads apart.
  ASSERT_EQ(blocks.route_blocks[0].size(), 2u) << "every road is packed";
  EXPECT_TRUE(road0.GetLastSection()->mesh_dirty) << "the neighbour's end is rebuilt too";
  EXPECT_EQ(blocks.route_blocks[0][0].sections.back().dirty, 1);
  EXPECT_EQ(blocks.route_blocks[0][0].sections.front().dirty, 0) << "only where it meets";
  EXPECT_EQ(blocks.route_blocks[0][1].sections[0].dirty, 1);
  EXPECT_EQ(blocks.route_blocks[0][1].sections[0].sides, nullptr) << "a road without sides sends none";
  EXPECT_TRUE(road1.opt_EverBuild);
  EXPECT_TRUE(blocks.cross_blocks.empty()) << "no crossing on the road";

  // A road on a crossing takes every crossing along, whatever the caller asked.
  recorder->reset();
  // Ties the road's second node to the crossing by hand. The request still asks for routes only,
  // yet the journal shows 1 + 4 = 5 and the crossing handed over.
  dynamic_cast<PavioNodeN*>(road1.GetNodeByIndex(1))->cross_node = root.GetCross(0);
  PavioMeshBaker::BakeSelectRoute(&road1, UpdateRoute);
  EXPECT_EQ(recorder->Journal(),
            "CreateMeshBaker 5\nSetCrossNodes h 1\nSetAllRoads h 2\nSetBakerCallBack h\nSetFinishCallBack h\n"
            "StartBake h 5\nReleaseMeshBaker h\n");
  // The handmade link is undone before the fixture takes the scene down.
  dynamic_cast<PavioNodeN*>(road1.GetNodeByIndex(1))->cross_node = nullptr;
}

TEST_F(BakeTest, EmptyOrBitlessRequestsCallNoNativeEntry) {
  UseRecorder();
  StartLive();
  PavioSystem::Instance()->ClearAll(RouteType::Line);
  // With no lines left this must add nothing to the journal, which is read only after the next
  // bake and must hold that one alone.
  PavioMeshBaker::BakeAllOfType(RouteType::Line, UpdateRoute | UpdateInter);
  PavioMeshBaker::BakeAllOfType(RouteType::Road, UpdateInter | UpdateTerrain);  // crossings only
  const std::string crossings_only = recorder->Journal();
  EXPECT_EQ(crossings_only,
            "CreateMeshBaker 4\nSetCrossNodes h 1\nSetBakerCallBack h\nSetFinishCallBack h\nStartBake h 4\n"
            "ReleaseMeshBaker h\n")
      << "no lines: no baker; terrain bit dropped without UseTerrain";
  EXPECT_EQ(blocks.route_blocks.size(), 0u);

  recorder->reset();
  // The bakes above have set the flag, so it is cleared to show that the next request sets it by
  // itself.
  PavioSystem::data_dirty = false;
  // Crossings are baked with the road type only, so this request has nothing to send, yet it still
  // counts as completed.
  PavioMeshBaker::BakeAllOfType(RouteType::Line, UpdateInter);
  EXPECT_EQ(recorder->Journal(), "");
  EXPECT_TRUE(PavioSystem::data_dirty) << "still a complete bake";

  PavioMeshBaker::BakeSelectRoute(nullptr, UpdateRoute);
  EXPECT_TRUE(log.Contains("BakeSelectRoute : target_route is null!"));
  EXPECT_EQ(recorder->Journal(), "");

  // An unbound baker is never called through.
  PavioMeshBaker::BindBaker(nullptr);
  PavioMeshBaker::BakeAllOfType(RouteType::Road, UpdateRoute | UpdateInter);
  EXPECT_TRUE(log.Contains("native baker not bound"));
  EXPECT_EQ(recorder->Journal(), "");
}

TEST_F(BakeTest, AnUnplaceableCrossingIsLeftOutAloneAndFiveArmsAreRefused) {
  UseRecorder();
  StartLive();
  PavioSystem& root = *PavioSystem::Instance();
  // A second crossing without arms, which can be baked; it shows that the refusal of the first
  // does not spread.
  engine::SceneObject& second = engine::SceneObject::Create("Cross1", root.GetInterNodesParent());
  second.AddComponent<PavioNodeO>();
  // A node of no route cannot be an arm.
  engine::SceneObject& stray_object = engine::SceneObject::Create("Stray", root.GetTransform());
  PavioNodeN& stray = stray_object.AddComponent<PavioNodeN>();
  // Taken from the tree in order, so this is the loaded crossing, index 0, and not the one just
  // created.
  PavioNodeO& first = *root.Owner().GetComponentsInChildren<PavioNodeO>().front();
  first.connected_nodes.emplace_back(&stray);

  PavioMeshBaker::BakeAllOfType(RouteType::Road, UpdateRoute | UpdateInter);
  ASSERT_EQ(blocks.cross_blocks.size(), 1u);
  ASSERT_EQ(blocks.cross_blocks[0].size(), 1u) << "the other crossing still bakes";
  // The block holds one record, at position 0, but cross_index stays 1. Whoever reads the block
  // has to use the stored index and not the position.
  EXPECT_EQ(blocks.cross_blocks[0][0].cross_index, 1) << "and keeps its own index";
  EXPECT_TRUE(log.Contains("crossing 0: an arm has no road section, not baked"));
  EXPECT_EQ(blocks.route_blocks.size(), 1u) << "routes bake anyway";

  blocks = {};
  // Five references to the same node are enough, because the limit counts arms. The node itself
  // belongs to a road, so the stray-arm refusal cannot be what is seen here.
  first.connected_nodes.assign(5, engine::Ref<PavioNode>(root.GetRoad(0)->GetNodeByIndex(0)));
  PavioMeshBaker::BakeAllOfType(RouteType::Road, UpdateInter);
  EXPECT_TRUE(log.Contains("crossing 0 has 5 arms (at most 4), not baked"));
  ASSERT_EQ(blocks.cross_blocks.size(), 1u);
  EXPECT_EQ(blocks.cross_blocks[0].size(), 1u);
  EXPECT_EQ(PavioMeshBaker::NativeBufferCount(), 0u);
}

TEST_F(BakeTest, ASingleNodeLineIsSkippedAndLeavesItsIndexFree) {
  UseRecorder();
  StartLive();
  PavioSystem& root = *PavioSystem::Instance();
  // The new line has one node and thus no section to bake.
  PavioRoute* lone = root.AddRoute(RouteType::Line);
  ASSERT_NE(lone, nullptr);
  PavioNodeN& node = engine::SceneObject::Create("Node0", lone->GetNodesGroup()).AddComponent<PavioNodeN>();
  lone->AddNode(node, true);
  lone->GetTransform().SetAsFirstSibling();

  PavioMeshBaker::BakeAllOfType(RouteType::Line, UpdateRoute);
  ASSERT_EQ(blocks.route_blocks.size(), 1u);
  ASSERT_EQ(blocks.route_blocks[0].size(), 1u) << "one node is no line yet";
  // Position 0 in the block carries route_index 1: skipping a route must not renumber those after
  // it, or the record would name the wrong line.
  EXPECT_EQ(blocks.route_blocks[0][0].record.route_index, 1) << "the stored line keeps its array index";
  EXPECT_EQ(root.GetLine(1)->GetSectionCount(), blocks.route_blocks[0][0].record.section_count);
  EXPECT_FALSE(lone->opt_EverBuild);
}

TEST_F(BakeTest, ResultsReportedInsideTheBakeBuildTheirPiecesOrLeaveTheSectionDirty) {
  UseRecorder();
  StartLive();
  PavioSection& section = *PavioSystem::Instance()->GetRoad(0)->GetSection(0);
  struct Case {
    std::vector<std::int32_t> indices;
    bool built;
  };
  // A piece without triangles is refused: no empty object, and the section waits for the next bake.
  for (const Case& c : {Case{{}, false}, Case{{0, 1, 2}, true}}) {
    SCOPED_TRACE(c.built ? "triangles" : "no triangles");
    pavio::MeshResult header{};
    header.kind = pavio::PAVIO_MESH_ROAD;
    header.route_index = 0;
    header.section_index = 0;
    header.submesh_count = 1;
    const pavio::PavioVector3 vertices[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // The cast only satisfies the buffer's pointer type. The index list belongs to the case, which
    // outlives the bake below.
    const pavio::NativeBuffer list{const_cast<std::int32_t*>(c.indices.data()),
                                   static_cast<std::int32_t>(c.indices.size()), 4, 0.0f};
    // Queued before the bake, because the recording library reports it from inside that bake.
    recorder->queue_result(&header, vertices, nullptr, nullptr, 3, &list, 1);
    // Marked dirty in each round, so a section that ends clean was cleaned by the accepted piece
    // and not by an earlier state.
    section.SetMeshDirty(true);
    PavioMeshBaker::BakeAllOfType(RouteType::Road, UpdateRoute);
    EXPECT_EQ(section.mesh_dirty, !c.built);
    // The group may not exist while nothing has been built; that counts as 0 pieces.
    engine::Transform* meshes = section.GetTransform().Find("Meshs");
    const int pieces = meshes != nullptr ? meshes->ChildCount() : 0;
    EXPECT_EQ(pieces, c.built ? 1 : 0);
    EXPECT_EQ(engine::SceneObject::Find("Mesh0"), nullptr) << "nothing left where objects are made";
    EXPECT_EQ(PavioMeshBaker::NativeBufferCount(), 0u);
  }
}

TEST_F(BakeTest, BindingLooksUpTheTenEntriesAndEntersTheLibraryOnce) {
  UseRecorder();
  PavioMeshBaker::BindNativeLibrary(recorder->invoker);
  const PavioMeshBaker::EntryTable& e = PavioMeshBaker::Entries();
  EXPECT_TRUE(e.CanBake());
  EXPECT_NE(e.StartExtrude, nullptr);
  EXPECT_NE(e.EnterNativeLib, nullptr);
  // The library is entered with the parent of the streaming assets folder, and the exact journal
  // shows that binding makes this one call and no other.
  EXPECT_EQ(recorder->Journal(),
            "EnterNativeLib " + engine::Folders::StreamingAssets().parent_path().string() + "\n");
  EXPECT_TRUE(RoadSpline::IsBound()) << "the splines are bound with the same library first";
  // The spline binding is static too and now points at the recorder's library, so it is handed
  // back to the real one.
  RoadSpline::BindNativeLibrary(PavioLibrary::Invoker().get());
}

TEST_F(BakeTest, TerrainCachesArePackedRowAfterRowWithShortRowsPadded) {
  TerrainCache cache;
  // Two rows, the longest with three values, make a 2 by 3 grid. The second row lacks one value
  // and is filled with 0, giving 1, 2, 3, 4, 5, 0.
  cache.heights = {{1, 2, 3}, {4, 5}};  // a short row is padded, never over-read
  cache.fit_mask = {{true, false}, {false, true}};
  cache.work_a = {7, 8};
  cache.work_d = {0.5f};
  cache.terrain_id = 3;
  cache.heightmap_width = 513;
  cache.fit_resolution = 257;
  cache.terrain_size = {100, 20, 100};
  cache.terrain_rect = {-50, -50, 100, 100};
  TerrainRegistry::cache_table.emplace_back(engine::Ref<engine::Terrain>(), cache);
  // An untouched cache as the second entry: it must still take its place in the block, with null
  // grids, so that the count stays 2.
  TerrainRegistry::cache_table.emplace_back(engine::Ref<engine::Terrain>(), TerrainCache{});

  int count = 0;
  // The block remains the baker's memory; it may be read until FreeNativeBuffers below.
  const pavio::BakeTerrainRecord* block = PavioMeshBaker::MarshalTerrains(count);
  ASSERT_EQ(count, 2);
  const pavio::BakeTerrainRecord& t = block[0];
  ASSERT_EQ(t.height_rows, 2);
  ASSERT_EQ(t.height_cols, 3);
  EXPECT_EQ(std::vector<float>(t.heights, t.heights + 6), (std::vector<float>{1, 2, 3, 4, 5, 0}));
  ASSERT_EQ(t.mask_rows * t.mask_cols, 4);
  EXPECT_EQ(std::vector<std::uint8_t>(t.fit_mask, t.fit_mask + 4), (std::vector<std::uint8_t>{1, 0, 0, 1}));
  ASSERT_EQ(t.work_a_count, 2);
  EXPECT_EQ(t.work_a[1], 8);
  // An empty work list is sent as a null pointer with a count of 0, so the count has to be checked
  // before reading.
  EXPECT_EQ(t.work_b, nullptr);
  EXPECT_EQ(t.work_b_count, 0);
  ASSERT_EQ(t.work_d_count, 1);
  EXPECT_FLOAT_EQ(t.work_d[0], 0.5f);
  EXPECT_EQ(t.terrain_id, 3);
  EXPECT_EQ(t.heightmap_width, 513);
  EXPECT_EQ(t.fit_resolution, 257);
  EXPECT_FLOAT_EQ(t.terrain_size.y, 20.0f);
  EXPECT_FLOAT_EQ(t.terrain_rect.width, 100.0f);
  EXPECT_EQ(block[1].heights, nullptr) << "an unfitted cache sends empty grids";
  EXPECT_EQ(block[1].fit_mask, nullptr);
  // Last on purpose: block and t point into the memory released here.
  PavioMeshBaker::FreeNativeBuffers();
  EXPECT_EQ(PavioMeshBaker::NativeBufferCount(), 0u);
}

TEST_F(BakeTest, RealLibraryBakesTheStartUpNetworkIntoMeshes) {
  // No recorder is set up, so this bake runs through the library that the start-up binds.
  Start();
  auto real = PavioSystem::bake_all_of_type;
  std::size_t baked = 0;
  PavioSystem::bake_all_of_type = [&](RouteType type, int flags) {
    real(type, flags);
    // Only roads are counted, because the final tally also walks the Roads group alone.
    if (type != RouteType::Road) return;
    for (const auto& road : PavioSystem::Instance()->cached_roads) {
      baked += road->Owner().GetComponentsInChildren<engine::MeshFilter>(true).size();
      // The flag is already cleared when the request returns, so the results arrive within the
      // call and not in a later frame.
      EXPECT_FALSE(road->NeedsRebuild) << road->Owner().Name() << " got its meshes";
    }
  };
  scene.GetWorld().Step();  // the load and its bake
  // Without this check the comparison at the end could pass as 0 against 0.
  EXPECT_GT(baked, 0u);
  EXPECT_EQ(PavioMeshBaker::NativeBufferCount(), 0u);
  scene.GetWorld().Step();
  engine::SceneObject* system = engine::SceneObject::Find("RoadSystem");
  ASSERT_NE(system, nullptr);
  EXPECT_TRUE(system->GetComponentsInChildren<PavioRoute>(true).empty());
  std::size_t left = 0;
  // Walks the plain objects, since the road components that the first count went through no longer
  // exist.
  for (engine::Transform* road : system->GetTransform().Find("Roads")->Children()) {
    left += road->Owner().GetComponentsInChildren<engine::MeshFilter>(true).size();
  }
  EXPECT_EQ(left, baked) << "the meshes stay after the road components went";
}

}  // namespace
