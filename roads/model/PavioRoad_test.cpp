// Roads built by hand: the cross-section laid out from the options, the materials that follow
// their sides across rebuilds, the kerb and bed texture mapping, and the editing overrides.
#include "roads/model/PavioRoad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/services/SubjectInfo.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/base/Log.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Terrain.h"
#include "platform/render/TerrainData.h"
#include "platform/render/Texture2D.h"
#include "roads/RoadsModule.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/RoadOptions.h"
#include "roads/records/RoadData.h"
#include "roads/testing/RoadTestScene.h"
#include "scene/ModManager.h"
#include "scene/StartupTestScene.h"
#include "tests/support/TestTree.h"

namespace {

using S = SideId;

// Inputs for one cross-section, in road units. The defaults describe a plain road: with no belts
// and no walks the result is a single 7-wide lane taken from simple, and the 3.5 lane widths play
// no part until a belt is switched on.
struct Options {
  bool left_walk = false, left_belt = false, mid_belt = false, right_belt = false, right_walk = false;
  float left_lane = 3.5f, mid_lane = 3.5f, right_lane = 3.5f;
  float left_belt_w = 1.0f, mid_belt_w = 1.0f, right_belt_w = 1.0f;
  float walk = 2.0f, simple = 7.0f;
};

// Fixture for roads that need no road system. gtest constructs it anew for each test, so Init has
// filled the shared side options before a test makes its first road.
class RoadSides : public roadtest::RoadScene {
 protected:
  RoadSides() { RoadOptions::Init(PavioConfig::road_sessions); }

  // InitRoute has to run before the road is used: it gives the road its first side list, and
  // RebuildSideParas does nothing on a road that has none. The scene object owns the component, so
  // callers hold only a reference.
  PavioRoad& MakeRoad(const std::string& name = "R") {
    PavioRoad& road = engine::SceneObject::Create(name).AddComponent<PavioRoad>();
    road.InitRoute();
    return road;
  }
  // Writes the options only. The side list, the materials and TotalRoadWidth keep their old values
  // until RebuildSideParas runs. The single walk width goes to both walks.
  static void Apply(PavioRoad& road, const Options& o) {
    road.LeftSideWalk = o.left_walk;
    road.RightSideWalk = o.right_walk;
    road.LeftBelt = o.left_belt;
    road.MidBelt = o.mid_belt;
    road.RightBelt = o.right_belt;
    road.LeftRoadWidth = o.left_lane;
    road.MidRoadWidth = o.mid_lane;
    road.RightRoadWidth = o.right_lane;
    road.LeftBeltWidth = o.left_belt_w;
    road.MidBeltWidth = o.mid_belt_w;
    road.RightBeltWidth = o.right_belt_w;
    road.LeftWalkWidth = o.walk;
    road.RightWalkWidth = o.walk;
    road.SimpleRoadWidth = o.simple;
  }
  // The texture gets a size but no pixels, because the UV scales tested with it depend on nothing
  // more than its width and height. Zero by zero is a valid request and exercises the divide
  // guard.
  static std::shared_ptr<engine::Material> Textured(int width, int height) {
    auto material = std::make_shared<engine::Material>();
    material->SetMainTexture(std::make_shared<engine::Texture2D>(width, height));
    return material;
  }
};

// Lays out several option sets on one road and compares ids, offsets and widths exactly. Each side
// starts where the one before it ends, so an offset is the sum of the widths to its left.
TEST_F(RoadSides, OptionsLayTheSidesOutLeftToRight) {
  struct Case {
    const char* what;
    Options options;
    std::vector<RoadLanePara> expected;
    // Expected sum of the side widths, walks and belts included.
    float total;
  };
  const Options none{};
  Options side_belts = none;
  side_belts.left_belt = side_belts.right_belt = true;
  Options right_only = none;
  right_only.right_belt = true;
  // A left lane of 0.1 is still too narrow to be laid out, so the right belt moves to offset 0 and
  // the total is 1 + 3.5 = 4.5.
  right_only.left_lane = 0.1f;
  Options zero_belts = side_belts;
  // Zero width is not treated alike on both sides: the left belt vanishes from the list, while the
  // right belt stays as an entry of width 0 at offset 10.5, sharing that offset with the lane
  // after it.
  zero_belts.left_belt_w = zero_belts.right_belt_w = 0.0f;
  Options everything = side_belts;
  everything.mid_belt = everything.left_walk = everything.right_walk = true;
  // A middle belt of 2 makes it differ from the side belts, so a mixed-up width would show. The
  // total is 2 + 3.5 + 1 + 3.5 + 2 + 3.5 + 1 + 3.5 + 2 = 22.
  everything.mid_belt_w = 2.0f;
  Options walks = none;
  walks.left_walk = walks.right_walk = true;
  const std::vector<Case> cases = {
      {"no belts, no walks", none, {{S::DefaultRoad, false, 0, 7}}, 7},
      {"side belts without a middle one",
       side_belts,
       {{S::Side_LeftLane, false, 0, 3.5f},
        {S::Left_Belt, false, 3.5f, 1},
        {S::Mid_LeftLane, false, 4.5f, 7},
        {S::Right_Belt, false, 11.5f, 1},
        {S::Side_RightLane, false, 12.5f, 3.5f}},
       16},
      {"right belt alone, left lane at the threshold",
       right_only,
       {{S::Right_Belt, false, 0, 1}, {S::Side_RightLane, false, 1, 3.5f}},
       4.5f},
      {"zero-wide belts: only the right one stays",
       zero_belts,
       {{S::Side_LeftLane, false, 0, 3.5f},
        {S::Mid_LeftLane, false, 3.5f, 7},
        {S::Right_Belt, false, 10.5f, 0},
        {S::Side_RightLane, false, 10.5f, 3.5f}},
       14},
      {"walks around the simple lane",
       walks,
       {{S::Left_SideWalk, false, 0, 2}, {S::DefaultRoad, false, 2, 7}, {S::Right_SideWalk, false, 9, 2}},
       11},
      {"every side",
       everything,
       {{S::Left_SideWalk, false, 0, 2},
        {S::Side_LeftLane, false, 2, 3.5f},
        {S::Left_Belt, false, 5.5f, 1},
        {S::Mid_LeftLane, false, 6.5f, 3.5f},
        {S::Mid_Belt, false, 10, 2},
        {S::Mid_RightLane, false, 12, 3.5f},
        {S::Right_Belt, false, 15.5f, 1},
        {S::Side_RightLane, false, 16.5f, 3.5f},
        {S::Right_SideWalk, false, 20, 2}},
       22},
  };
  // One road serves all the cases on purpose: each rebuild must also drop the sides that the
  // previous case left behind.
  PavioRoad& road = MakeRoad();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Apply(road, c.options);
    road.RebuildSideParas();
    ASSERT_TRUE(road.side_para_list.has_value());
    EXPECT_EQ(*road.side_para_list, c.expected);
    EXPECT_FLOAT_EQ(road.TotalRoadWidth, c.total);
    EXPECT_FLOAT_EQ(road.ComputeLanesWidth(), c.total) << "the sum without building agrees";
    ASSERT_TRUE(road.side_materials.side_mat_list.has_value());
    // Side list and material list run in parallel: index i in one belongs to index i in the other,
    // so they must agree in length and in order.
    ASSERT_EQ(road.side_materials.side_mat_list->size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ((*road.side_materials.side_mat_list)[i].side_id, c.expected[i].ID);
    // Side_Count is not the id of a laid out side, so this takes the fallback path. The answer
    // carries the last side's id, but its offset is the road's far edge: with walks around the
    // simple lane that is 11, not the right walk's own 9.
    const RoadLanePara last = road.GetLanePara(S::Side_Count);
    EXPECT_EQ(last.ID, c.expected.back().ID) << "a missing side answers the rebuild's last side";
    EXPECT_FLOAT_EQ(last.side_offset, c.total);
  }
}

// Covers the lookups with a list, with a side missing from it, and with no list at all.
TEST_F(RoadSides, LookupsAnswerFromTheSideList) {
  PavioRoad& road = MakeRoad();
  Options o{};
  o.left_walk = o.right_walk = o.right_belt = true;
  o.walk = 1.5f;
  Apply(road, o);
  road.RebuildSideParas();  // walk 1.5 | left lane 3.5 | belt 1 | right lane 3.5 | walk 1.5
  // Start values that no side can have, so a lookup that reports success without writing its
  // outputs is noticed.
  float width = -1, offset = -1;
  EXPECT_TRUE(road.TryGetLaneWidthOffset(S::Right_Belt, width, offset));
  EXPECT_FLOAT_EQ(width, 1.0f);
  EXPECT_FLOAT_EQ(offset, 5.0f);
  EXPECT_FALSE(road.TryGetLaneWidthOffset(S::Mid_Belt, width, offset));
  // The two walks are taken off the total: 11 - 1.5 - 1.5 = 8.
  EXPECT_FLOAT_EQ(road.RoadWidthWithoutWalks(), 8.0f);
  EXPECT_TRUE(road.HasSideWalk());
  // The right lane starts after walk, left lane and belt: 1.5 + 3.5 + 1 = 6.
  EXPECT_EQ(road.GetLanePara(S::Side_RightLane), (RoadLanePara{S::Side_RightLane, false, 6.0f, 3.5f}));

  // An empty optional differs from an empty list: it means the road has no side layout, and the
  // lookups must answer false instead of reading through it.
  road.side_para_list.reset();
  EXPECT_FALSE(road.TryGetLaneWidthOffset(S::Right_Belt, width, offset));
  EXPECT_FALSE(road.HasSideWalk());
  road.RebuildSideParas();
  EXPECT_FALSE(road.side_para_list.has_value()) << "a road without a side list builds none";
}

// Material settings are matched by side id across rebuilds, not by position. A side that leaves
// the layout loses its settings, and when it returns it starts again from the configured default.
TEST_F(RoadSides, MaterialsFollowTheirSideAndReturningSidesTakeTheDefault) {
  auto walk_default = std::make_shared<engine::Material>();
  // The defaults are indexed by the numeric side id. The entry is set before the road is made, so
  // whatever the road reads from it already sees this material.
  PavioConfig::road_sessions.side_materials[static_cast<std::size_t>(S::Left_SideWalk)].material =
      walk_default;
  PavioRoad& road = MakeRoad();
  Options o{};
  o.left_walk = true;
  Apply(road, o);
  road.RebuildSideParas();
  // A reference into the road's own list, used for edits before the next rebuild. The later checks
  // fetch the list from the road again and do not depend on this reference surviving.
  auto& list = *road.side_materials.side_mat_list;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].material, walk_default);
  auto painted = std::make_shared<engine::Material>();
  list[0].material = painted;
  list[0].brightness = 0.5f;
  // Index 1 is the simple lane, as the left walk takes index 0. The right walk added next goes to
  // index 2, so this rotation should still be found at index 1.
  list[1].rotation = 90.0f;

  road.RightSideWalk = true;
  road.RebuildSideParas();
  ASSERT_EQ(road.side_materials.side_mat_list->size(), 3u);
  EXPECT_EQ((*road.side_materials.side_mat_list)[0].material, painted)
      << "a side that stays keeps its settings";
  EXPECT_FLOAT_EQ((*road.side_materials.side_mat_list)[0].brightness, 0.5f);
  EXPECT_FLOAT_EQ((*road.side_materials.side_mat_list)[1].rotation, 90.0f);

  // Two rebuilds are needed here. Setting the flag off and on with a single rebuild afterwards
  // would never remove the side, and its painted material would stay.
  road.LeftSideWalk = false;
  road.RebuildSideParas();
  road.LeftSideWalk = true;
  road.RebuildSideParas();
  EXPECT_EQ((*road.side_materials.side_mat_list)[0].material, walk_default) << "a walk switched off and on";
  EXPECT_FLOAT_EQ((*road.side_materials.side_mat_list)[0].brightness, 1.0f);
}

// Kerb and bed correct the vertical tiling for the texture's aspect in opposite directions, and
// both must cope with a missing material, a missing texture and a texture of size zero.
TEST_F(RoadSides, KerbAndBedMappingFollowTheTextureAspect) {
  PavioRoad& road = MakeRoad();
  // Blank parameters replace whatever the road was created with, so that the no-material answers
  // are the ones measured: scale 1, 1 and offset 0, 0.
  road.side_materials.default_kerb_mat = MatrialParam();
  road.side_materials.custom_bed_mat = MatrialParam();
  EXPECT_EQ(road.KerbUvScale(), engine::Vector2(1, 1)) << "no material";
  EXPECT_EQ(road.BedUvOffset(), engine::Vector2(0, 0));

  // Twice as wide as high with tiling 2, 2. The kerb scales y by height over width, 2 x 256/512 =
  // 1; the bed scales it by width over height, 2 x 512/256 = 4. x and the offset pass through
  // unchanged.
  MatrialParam wide(Textured(512, 256), {2, 2}, {0.25f, 0.5f}, 0);
  road.side_materials.default_kerb_mat = wide;
  road.side_materials.belts_kerb_mat = wide;
  road.side_materials.custom_bed_mat = wide;
  EXPECT_EQ(road.KerbUvScale(), engine::Vector2(2, 1));
  EXPECT_EQ(road.BeltKerbUvScale(), engine::Vector2(2, 1));
  EXPECT_EQ(road.BedUvScale(), engine::Vector2(2, 4));
  EXPECT_EQ(road.KerbUvOffset(), engine::Vector2(0.25f, 0.5f));
  EXPECT_EQ(road.BeltKerbUvOffset(), engine::Vector2(0.25f, 0.5f));
  EXPECT_EQ(road.BedUvOffset(), engine::Vector2(0.25f, 0.5f));

  // Tiling 2, 3 uses two different numbers so the result shows that both components come back
  // uncorrected and in their own places.
  road.side_materials.custom_bed_mat = MatrialParam(Textured(0, 0), {2, 3}, {0, 0}, 0);
  EXPECT_EQ(road.BedUvScale(), engine::Vector2(2, 3)) << "a texture without size divides by nothing";
  road.side_materials.custom_bed_mat.material = std::make_shared<engine::Material>();
  EXPECT_EQ(road.BedUvScale(), engine::Vector2(2, 3)) << "no texture at all";
}

// Loading differs from rebuilding: stored offsets and widths are copied without being laid out
// again, and an entry with an unknown side id is skipped together with the material at the same
// index.
TEST_F(RoadSides, StoredSidesAreTakenAsStoredAndBadIdsDropped) {
  // Has to exist before Deserialize1 runs, as the message about the unknown id is logged during
  // the call.
  engine::LogCapture log;
  PavioRoad& road = MakeRoad();
  RoadData data;
  data.properties.TotalRoadWidth = 9.0f;
  // The entry with id 42 covers 2 to 5 and overlaps the lane stored after it. Dropping it moves
  // nothing: the lane keeps its stored offset of 2.
  data.belts_paras = {RoadBeltPara{S::Left_SideWalk, 0, 2}, RoadBeltPara{static_cast<SideId>(42), 2, 3},
                      RoadBeltPara{S::DefaultRoad, 2, 7}};
  // Two materials for three sides. The second belongs to the bad id and is dropped, which leaves
  // one material for two sides; loading does not fill up the rest.
  data.belts_materials.resize(2);
  data.belts_materials[0].brightness = 0.25f;
  road.Deserialize1(data);
  EXPECT_EQ(*road.side_para_list,
            (std::vector<RoadLanePara>{{S::Left_SideWalk, false, 0, 2}, {S::DefaultRoad, false, 2, 7}}));
  EXPECT_FLOAT_EQ(road.TotalRoadWidth, 9.0f) << "not recomputed";
  ASSERT_EQ(road.side_materials.side_mat_list->size(), 1u) << "the bad side's material goes with it";
  EXPECT_FLOAT_EQ((*road.side_materials.side_mat_list)[0].brightness, 0.25f);
  EXPECT_TRUE(log.Contains("unknown id 42"));

  // Without stored sides the road keeps what its creation built.
  PavioRoad& plain = MakeRoad("P");
  // A copy, not a reference, so the comparison after loading is against the list as it was before.
  const std::vector<RoadLanePara> built = *plain.side_para_list;
  RoadData none;
  none.properties.TotalRoadWidth = 6.0f;
  // A stored material without stored sides must not disturb the side list.
  none.belts_materials.resize(1);
  plain.Deserialize1(none);
  EXPECT_EQ(*plain.side_para_list, built);
}

// Buffer sizes follow from road length, matching distance and terrain resolution, with the size of
// the height map as the upper bound.
TEST_F(RoadSides, TerrainCacheIsSizedByTheRoadAndItsOptions) {
  PavioRoad& road = MakeRoad();
  auto data = std::make_shared<engine::TerrainData>();
  data->SetHeightmapResolution(33);
  data->SetDetailResolution(64);
  data->SetDetailLayerCount(2);
  data->SetTreeInstances(std::vector<engine::TreeInstance>(3));
  auto& terrain = engine::SceneObject::Create("T").AddComponent<engine::Terrain>();
  terrain.SetTerrainData(data);
  // The fraction is dropped: 10.5 counts as 10 steps along the road, which with 5 samples across
  // gives the 50 cells expected below.
  road.route_length = 10.5f;
  road.MatchHeightsDistance = 20.0f;
  // Both options are on so that the detail lists and the tree count are filled as well: one list
  // per detail layer, and one count per tree instance.
  road.opt_DetailModEnabled = road.opt_TreeModEnabled = true;
  TerrainCacheTable table;
  TerrainCache cache;
  cache.samples_per_unit = 0.1f;  // floor(20 x 1.65 x 0.1) = 3
  road.FitTerrain(terrain, table, cache);
  EXPECT_EQ(cache.work_a.size(), 50u) << "10 x (3 + 2)";
  EXPECT_EQ(cache.work_d.size(), 50u);
  EXPECT_EQ(cache.fit_mask.size(), 33u);
  EXPECT_EQ(cache.detail_lists_c.size(), 2u);
  EXPECT_FLOAT_EQ(cache.detail_ratio, 64.0f / 33.0f);
  EXPECT_EQ(cache.tree_count, 3);

  // Length times width would be about 5e9 cells, more than a 32-bit int can hold, so the bound of
  // 33 x 33 = 1089 has to apply to values of this size too.
  road.route_length = 1e9f;
  road.FitTerrain(terrain, table, cache);
  EXPECT_EQ(cache.work_a.size(), 33u * 33u) << "never beyond the height map";
  EXPECT_TRUE(table.empty()) << "the caller files the cache";
}

// ---- editing a road on a road system ----

class RoadEditing : public RoadSides {
 protected:
  // Starts the road system and replaces the two bake hooks with recorders, so tests see which bake
  // was asked for, and with which flags, without baking. The expectation is EXPECT_TRUE because
  // gtest's fatal assertions cannot be used in a constructor.
  RoadEditing() {
    EXPECT_TRUE(PavioSystem::StartContext(false));
    // Recorded as "all", the type number and the flags. The hook is static and holds this
    // fixture's pointer, so it must not be called once the fixture is gone.
    PavioSystem::bake_all_of_type = [this](RouteType type, int flags) {
      bakes.push_back("all " + std::to_string(static_cast<int>(type)) + " " + std::to_string(flags));
    };
    PavioSystem::bake_select_route = [this](PavioRoute& route, int flags) {
      bakes.push_back(route.Owner().Name() + " " + std::to_string(flags));
    };
  }
  // The cast relies on AddRoute creating a PavioRoad for RouteType::Road. The system instance
  // comes from the StartContext call in the constructor.
  PavioRoad& Road() { return *static_cast<PavioRoad*>(PavioSystem::Instance()->AddRoute(RouteType::Road)); }
  /// An open chain through the points with a section per pair, each refreshed in turn.
  std::vector<PavioNodeN*> Chain(PavioRoute& route, const std::vector<engine::Vector3>& points) {
    std::vector<PavioNodeN*> made = roadtest::LinkNodes(route, points);
    // Section i - 1 joins node i - 1 to node i, so four points give sections 0 to 2. Tests depend
    // on this numbering when they pick a section by index.
    for (std::size_t i = 1; i < made.size(); ++i) route.CreateSection(*made[i - 1], *made[i], true, true);
    route.RefreshAllSectionBounds(false);
    return made;
  }
  // Makes a crossing at the node's position and links the two both ways by hand: the crossing
  // lists the node, and the node points back at the crossing.
  PavioNodeO& CrossingAt(PavioNodeN& end) {
    auto& crossing = engine::SceneObject::Create("Cross", PavioSystem::Instance()->GetInterNodesParent())
                         .AddComponent<PavioNodeO>();
    crossing.InitNode(end.pos, engine::Quaternion::kIdentity, "Cross0");
    crossing.connected_nodes.emplace_back(&end);
    // entry_params runs parallel to connected_nodes, so each connected node needs its own entry.
    crossing.entry_params.emplace_back();
    end.cross_node = &crossing;
    return crossing;
  }

  // Bake requests in the order they were made, written by the hooks.
  std::vector<std::string> bakes;
};

// Follows which requests reach the hooks and with which flags. The flags add up: 1 for any bake, 2
// when the first argument is true, 4 when crossings are included, so 3 is 1 + 2 and 7 is all of
// them.
TEST_F(RoadEditing, NotificationsAskForTheRightBake) {
  PavioRoad& road = Road();
  const std::string name = road.Owner().Name();
  // Returns true without asking for a bake; the list checked below starts with the request made
  // after the nodes exist.
  EXPECT_TRUE(road.NotifyMeshDirty(false, false)) << "no nodes yet";
  const auto n = Chain(road, {{0, 0, 0}, {30, 0, 0}});
  EXPECT_FALSE(road.NotifyMeshDirty(false, false));
  EXPECT_FALSE(road.NotifyMeshDirty(true, false));
  EXPECT_TRUE(road.NotifyMeshDirty(false, true));
  // While this is set the call answers false and records nothing. It is global state, so it is put
  // back before the next step.
  EditorState::suppress_road_bake = true;
  EXPECT_FALSE(road.NotifyMeshDirty(false, true));
  EditorState::suppress_road_bake = false;
  // A delayed road answers true, like one that was baked with all, yet no request is recorded for
  // it.
  road.delay_build = true;
  EXPECT_TRUE(road.NotifyMeshDirty(false, false));
  road.delay_build = false;
  const std::string all = "all " + std::to_string(static_cast<int>(PavioSystem::building_type));
  // Six calls, three requests: the call without nodes, the suppressed one and the delayed one must
  // leave no trace here.
  EXPECT_EQ(bakes, (std::vector<std::string>{name + " 1", name + " 3", all + " 5"}));

  // A crossing on the road turns every request into a bake of all, crossings included.
  bakes.clear();
  PavioNodeO& crossing = CrossingAt(*n[1]);
  // Cleared first, so that the check after the call proves the notification set it.
  crossing.mesh_dirty = false;
  EXPECT_TRUE(road.NotifyMeshDirty(true, false));
  EXPECT_TRUE(crossing.mesh_dirty);
  // The crossing sits on the second of two nodes, so the road's one section is found through its
  // end node.
  EXPECT_EQ(road.GetSectionAtCross(crossing), road.GetSection(0)) << "the last section ends at it";

  // New side options: sides rebuilt, sections follow, and the crossing's roads rebake.
  road.LeftSideWalk = true;
  road.LeftWalkWidth = 2.0f;
  road.NotifySideChanged(false);
  EXPECT_FLOAT_EQ(road.TotalRoadWidth, 2.0f + road.SimpleRoadWidth);
  EXPECT_NE(road.GetSection(0)->splitbles[4], nullptr) << "the walk group is made";
  road.NotifySideChanged(true);
  // The first entry comes from NotifyMeshDirty above, 1 + 2 + 4 = 7. The two NotifySideChanged
  // calls together add just one request.
  EXPECT_EQ(bakes, (std::vector<std::string>{all + " 7", "all 1 5"}));

  // Wider lanes grow the crossing's indent to fit (never shrink it).
  road.TotalRoadWidth = 30.0f;
  road.NotifyWidthChanged();
  EXPECT_FLOAT_EQ(crossing.outter_indent, 1.25f * 28.0f);
}

// A section is marked when both its ends belong to one crossing, or when it touches the held node
// on the side chosen by the argument: true marks the section ending there, false the one starting
// there.
TEST_F(RoadEditing, SectionsInsideACrossingOrAtTheHeldNodeAreMarked) {
  PavioRoad& road = Road();
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
  PavioNodeO& crossing = CrossingAt(*n[0]);
  // Only the node's pointer is set; the crossing does not list this node. The marking goes by the
  // pointers of the two end nodes.
  n[1]->cross_node = &crossing;
  EditorState::held_node = n[2];
  road.UpdateInterSegFlags(true);
  EXPECT_TRUE(road.GetSection(0)->isInterSeg) << "both ends in one crossing";
  EXPECT_TRUE(road.GetSection(1)->isInterSeg) << "into the held node";
  EXPECT_TRUE(road.GetSection(1)->ignore_page);
  EXPECT_FALSE(road.GetSection(2)->isInterSeg);
  // The flags are worked out afresh on each call, so section 1 loses the mark it got from the
  // first call.
  road.UpdateInterSegFlags(false);
  EXPECT_FALSE(road.GetSection(1)->isInterSeg);
  EXPECT_TRUE(road.GetSection(2)->isInterSeg) << "out of the held node";
}

// Cutting removes a stretch from the pieces, while painting sets its build flag and merges
// neighbours that end up with the same flag. Both have to move times along with distances.
TEST_F(RoadEditing, SplitEditingCutsAndPaints) {
  PavioRoad& road = Road();
  // Differs from the 1 that the test's own pieces carry, so a piece inserted by the code can be
  // told apart from one that was passed in.
  road.RouteDefinition = 2.0f;
  Chain(road, {{0, 0, 0}, {20, 0, 0}});
  PavioSection& section = *road.GetSection(0);
  // Called for its side effect: it makes the split slots, and slot 0 used on the next line does
  // not exist before it.
  section.GetMeshGroup();
  RoadSplitble& slot = *section.splitbles[0];
  int dirty = 0;
  PavioCommand::SplitDirtyEvent.Add([&dirty](PavioSection*, bool) { ++dirty; });
  // Times are a tenth of the distances, so each piece's times can be checked against its ends.
  const auto piece = [](bool build, float from, float to) {
    return SplitPara{build, false, from, to, from / 10, to / 10, 1};
  };
  // Flattens each piece to build flag, start, end, start time and end time, with times multiplied
  // by 10. In a correct piece the last two numbers repeat the two before them.
  const auto ends = [](const std::vector<SplitPara>& pieces) {
    std::vector<std::vector<float>> out;
    for (const SplitPara& p : pieces)
      out.push_back({p.build_mesh ? 1.0f : 0.0f, p.start_dis, p.end_dis, p.start_time * 10, p.end_time * 10});
    return out;
  };
  struct Case {
    const char* what;
    bool cut;
    std::vector<SplitPara> pieces;
    bool build;
    // The two picked distances in the order of picking. The first may be the larger, as in the
    // first case, which picks 7 and then 3 and must cut 3 to 7.
    float first, second;
    std::vector<std::vector<float>> expected;
    int events;
  };
  // Edge cases behind the names: cutting 0 to 5 leaves no empty piece 0 to 0, and cutting beyond
  // the end changes nothing and raises no event. Painting 3 to 8 over pieces 0 to 5 and 5 to 10
  // with their own flag fuses them into 0 to 10, and painting an empty list makes a single piece.
  // The painting cases expect no dirty event.
  const std::vector<Case> cases = {
      {"cut a middle", true, {piece(true, 0, 10)}, true, 7, 3, {{1, 0, 3, 0, 3}, {1, 7, 10, 7, 10}}, 1},
      {"cut across two",
       true,
       {piece(true, 0, 10), piece(true, 10, 20)},
       true,
       5,
       15,
       {{1, 0, 5, 0, 5}, {1, 15, 20, 15, 20}},
       1},
      {"cut a head", true, {piece(true, 0, 10)}, true, 0, 5, {{1, 5, 10, 5, 10}}, 1},
      {"cut after the last", true, {piece(true, 0, 10)}, true, 12, 15, {{1, 0, 10, 0, 10}}, 0},
      {"paint a gap",
       false,
       {piece(true, 0, 10)},
       false,
       4,
       6,
       {{1, 0, 4, 0, 4}, {0, 4, 6, 4, 6}, {1, 6, 10, 6, 10}},
       0},
      {"paint over two", false, {piece(true, 0, 5), piece(true, 5, 10)}, true, 3, 8, {{1, 0, 10, 0, 10}}, 0},
      {"paint after", false, {piece(true, 0, 6)}, true, 6, 8, {{1, 0, 8, 0, 8}}, 0},
      {"paint inside its own flag", false, {piece(true, 0, 10)}, true, 2, 4, {{1, 0, 10, 0, 10}}, 0},
      {"paint an empty list", false, {}, false, 2, 4, {{0, 2, 4, 2, 4}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    slot.splits = c.pieces;
    dirty = 0;
    const SplitPick pick{c.build, c.first, c.second, c.first / 10, c.second / 10, {}, &section};
    // Cuts go straight to the slot; paints go through the section, which itself decides between
    // painting and cutting.
    if (c.cut)
      slot.UpdateSplits(pick);
    else
      section.ApplySplitPick(pick, &slot);
    EXPECT_EQ(ends(slot.splits), c.expected);
    EXPECT_EQ(dirty, c.events);
  }
  // Relies on the last case in the table, painting an empty list, whose only piece was inserted by
  // the code. A case added after it must also leave an inserted piece first.
  EXPECT_FLOAT_EQ(slot.splits[0].definition, 2.0f) << "an inserted piece samples at the road's step";
  // The slot belongs to the road, not to the belt selected here. The same kind of pick that
  // painted in the table now cuts 3 to 7 out of 0 to 10, leaving 0 to 3 and 7 to 10.
  EditorState::selected_side = S::Mid_Belt;
  slot.splits = {piece(true, 0, 10)};
  section.ApplySplitPick(SplitPick{true, 3, 7, 0.3f, 0.7f, {}, &section}, &slot);
  EXPECT_EQ(slot.splits.size(), 2u) << "building picked on another side cuts";
  // An empty pick without a slot must simply return.
  section.ApplySplitPick(SplitPick{}, nullptr);
}

// Changing the curvyness must mark for rebuilding only the sections that have a curve.
TEST_F(RoadEditing, CurvynessReachesOnlyCurvedSections) {
  PavioRoad& road = Road();
  const auto n = Chain(road, {{0, 0, 0}, {20, 0, 0}, {40, 0, 10}, {60, 0, 0}});
  // The curve runs from node 1 to node 2, which is section 1; sections 0 and 2 stay straight.
  n[1]->bCurveStart = true;
  n[2]->bCurveEnd = true;
  // The flags were set after Chain had refreshed the sections, so the section has to be told again
  // before its curve spline exists.
  road.GetSection(1)->NotifyBoundsDirty(UpdateReason::Other, false);
  ASSERT_NE(road.GetSection(1)->curve_spline, nullptr);
  // Building the chain may have left sections dirty; clearing them means a set flag can only come
  // from SetCurvyness.
  for (const auto& section : road.cached_sections) section->mesh_dirty = false;
  road.SetCurvyness(0.5f);
  EXPECT_FLOAT_EQ(road.RouteCurvyness, 0.5f);
  EXPECT_FALSE(road.GetSection(0)->mesh_dirty);
  EXPECT_TRUE(road.GetSection(1)->mesh_dirty);
}

TEST_F(RoadEditing, DeletingARoadTakesItsLinesAndCrossingsWithIt) {
  PavioSystem& root = *PavioSystem::Instance();
  PavioRoad& road = Road();
  PavioRoad& kept = Road();
  const auto n = Chain(road, {{0, 0, 0}, {30, 0, 0}});
  // A Ref turns empty when its object is destroyed, so it can be tested after the deletion, where
  // a plain pointer would dangle.
  engine::Ref<PavioNodeO> crossing(&CrossingAt(*n[1]));
  auto* built = static_cast<PavioLine*>(root.AddRoute(RouteType::Line));
  auto* drawn = static_cast<PavioLine*>(root.AddRoute(RouteType::Line));
  built->SourceRoad = &road;
  // Its source is the other road, which shows that lines are removed by their source road and not
  // wholesale.
  drawn->SourceRoad = &kept;
  engine::Ref<PavioLine> built_ref(built);
  engine::Ref<PavioLine> drawn_ref(drawn);
  // Acts at once, so the checks need no world step.
  engine::Object::DestroyImmediate(&road.Owner());
  EXPECT_FALSE(built_ref) << "the line built from it";
  EXPECT_TRUE(drawn_ref);
  EXPECT_FALSE(crossing) << "the crossing on it";
  // The section's spline has to go with the road.
  EXPECT_EQ(LiveSplines(), 0);
}

TEST_F(RoadEditing, CopyWidthsTakesTheCrossSectionNotTheKerbs) {
  PavioRoad& source = Road();
  PavioRoad& target = Road();
  Options o{};
  o.left_belt = o.right_belt = o.right_walk = true;
  Apply(source, o);
  // The source must be rebuilt first: CopyWidthsTo hands over the finished side list and total,
  // and Apply alone leaves those at their old values.
  source.RebuildSideParas();
  source.RightBeltRailMode = true;
  source.BuildKerb = false;
  source.side_materials.custom_bed_mat.material = std::make_shared<engine::Material>();
  source.CopyWidthsTo(&target);
  EXPECT_EQ(*target.side_para_list, *source.side_para_list);
  EXPECT_EQ(target.side_materials.side_mat_list->size(), source.side_materials.side_mat_list->size());
  EXPECT_FLOAT_EQ(target.TotalRoadWidth, source.TotalRoadWidth);
  EXPECT_TRUE(target.RightBeltRailMode);
  EXPECT_TRUE(target.BuildKerb) << "kerb options stay";
  // Compares pointers: the target shares the source's bed material and gets no duplicate.
  EXPECT_EQ(target.side_materials.custom_bed_mat.material, source.side_materials.custom_bed_mat.material);
  // A null target must be accepted and do nothing.
  source.CopyWidthsTo(nullptr);
}

// The sharper the corner, the further back the road is cut: 1.5 on a straight line, 8.5 at 90
// degrees and 16.49 at 60, for a width of 10. A straight joint gets an indent but no patch.
TEST_F(RoadEditing, StraightCornersGetTheirIndentAndPatch) {
  struct Case {
    float angle;
    float leg;
    float indent;
    bool patch;
  };
  for (const Case& c :
       {Case{90.0f, 20.0f, 8.5f, true}, Case{60.0f, 40.0f, 16.49f, true}, Case{180.0f, 20.0f, 1.5f, false}}) {
    SCOPED_TRACE(c.angle);
    PavioRoad& road = Road();
    // Has to come before Chain, which computes the indents from the width while it builds and
    // refreshes the sections.
    road.TotalRoadWidth = 10.0f;
    // c.angle is measured between the two legs, so the change of direction is 180 minus it. For 60
    // the turn is 120 degrees and the third point is (40 - 20, 0, 34.64); for 180 the turn is 0
    // and the road runs straight on.
    const float turn = (180.0f - c.angle) * engine::Mathf::kDeg2Rad;
    const engine::Vector3 corner{c.leg, 0, 0};
    const auto n =
        Chain(road, {{0, 0, 0}, corner, corner + engine::Vector3(std::cos(turn), 0, std::sin(turn)) * c.leg});
    EXPECT_NEAR(n[1]->line_angle, c.angle, 1e-2f);
    EXPECT_NEAR(n[1]->line_indent, c.indent, 1e-2f);
    EXPECT_EQ(n[1]->patch_spline != nullptr, c.patch);
    if (!c.patch) continue;
    // The section leaving the corner holds the two keys. For 90 degrees with 20-long legs, key 0
    // is expected at (11.5, 0, 0), 8.5 before the corner on the first leg.
    const PavioSection& out = *road.GetSection(1);
    EXPECT_NEAR(engine::Vector3::Distance(out.corner_keys[0].pos, corner), c.indent, 1e-2f);
    EXPECT_NEAR(engine::Vector3::Distance(out.corner_keys[1].pos, corner), c.indent, 1e-2f);
    EXPECT_NEAR(out.corner_keys[0].pos.z, 0.0f, 1e-4f) << "key 0 lies on the incoming leg";
  }
}

// Both kinds of copy depend on their own double-side option and are removed by the matching check
// once that option is off.
TEST_F(RoadEditing, BedAndUndersideCopiesFollowTheDoubleSideOptions) {
  PavioRoad& road = Road();
  Chain(road, {{0, 0, 0}, {30, 0, 0}});
  // true makes the group when it is missing; false then finds the same one.
  engine::Transform* beds = road.GetRoadBedsGroup(true);
  ASSERT_NE(beds, nullptr);
  EXPECT_EQ(road.GetRoadBedsGroup(false), beds);
  // One triangle facing up is enough to see both changes in the copy: reversed winding and negated
  // normals.
  auto mesh = std::make_shared<engine::Mesh>();
  ASSERT_TRUE(mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}));
  ASSERT_TRUE(mesh->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}));
  ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}, 0, false));
  auto& bed = engine::SceneObject::Create("RoadBed0", *beds).AddComponent<engine::MeshFilter>();
  bed.SetSharedMesh(mesh);

  road.BuildBedsInvert(bed);
  EXPECT_EQ(road.GetTransform().Find("BedsInvert"), nullptr) << "single-sided beds get no copy";
  road.BedDoubleSide = true;
  road.BuildBedsInvert(bed);
  engine::Transform* inverted = road.GetTransform().Find("BedsInvert");
  ASSERT_NE(inverted, nullptr);
  ASSERT_EQ(inverted->ChildCount(), 1);
  const engine::SceneObject& copy = inverted->GetChild(0)->Owner();
  EXPECT_EQ(copy.Name(), "InvertBed0");
  const auto& flipped = copy.GetComponent<engine::MeshFilter>()->SharedMesh();
  EXPECT_EQ(flipped->GetTriangles(0), (std::vector<std::int32_t>{2, 1, 0}));
  EXPECT_EQ(flipped->Normals()[0], engine::Vector3(0, -1, 0));
  EXPECT_EQ(mesh->GetTriangles(0), (std::vector<std::int32_t>{0, 1, 2})) << "the bed itself is untouched";
  // One copy came from BuildBedsInvert above and the second from this check, which builds again
  // for each bed.
  road.CheckBedsInvert();
  EXPECT_EQ(inverted->ChildCount(), 2) << "a check adds copies without removing the old";
  road.BedDoubleSide = false;
  road.CheckBedsInvert();
  // The copies are gone but the group object stays, so the pointer to it is still good here.
  EXPECT_EQ(inverted->ChildCount(), 0);

  // Underside copies of the road surface, on the "Road" layer only.
  PavioSection& section = *road.GetSection(0);
  engine::Transform& meshes = *section.GetMeshGroup();
  auto& surface = engine::SceneObject::Create("Mesh0", meshes);
  surface.SetLayer(engine::LayerMask::NameToLayer("Road"));
  surface.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
  surface.AddComponent<engine::MeshRenderer>();
  // Has no road layer set and no mesh, so the single bottom copy counted below must come from
  // Mesh0.
  engine::SceneObject::Create("Other", meshes);
  road.side_materials.custom_bed_mat.material = std::make_shared<engine::Material>();
  // A section keeps its own set of materials, so setting the road's bed material is not enough;
  // the bottom copy is expected to use this one.
  section.side_materials.custom_bed_mat = road.side_materials.custom_bed_mat;
  section.AddBottomCopy(surface);
  EXPECT_EQ(section.bottoms_group.Get(), nullptr) << "a single-sided road";
  road.RoadDoubleSide = true;
  // Goes through the road's sections and makes the copies that AddBottomCopy declined while the
  // option was off.
  road.CheckRoadBottom();
  ASSERT_NE(section.bottoms_group.Get(), nullptr);
  ASSERT_EQ(section.bottoms_group->ChildCount(), 1);
  const engine::SceneObject& bottom = section.bottoms_group->GetChild(0)->Owner();
  EXPECT_EQ(bottom.Name(), "Bottom0");
  EXPECT_EQ(bottom.GetComponent<engine::MeshRenderer>()->SharedMaterials(),
            (std::vector<std::shared_ptr<engine::Material>>{road.side_materials.custom_bed_mat.material}));
  road.RoadDoubleSide = false;
  road.CheckRoadBottom();
  EXPECT_EQ(section.bottoms_group->ChildCount(), 0);
}

TEST_F(RoadEditing, SectionsAnswerMaterialsByMeshKindAndKeepTenLaneEdges) {
  PavioRoad& road = Road();
  Chain(road, {{0, 0, 0}, {30, 0, 0}});
  PavioSection& section = *road.GetSection(0);
  SideMaterials& m = section.side_materials;
  // A different material in each slot, so that the pointer returned tells which slot answered.
  std::vector<std::shared_ptr<engine::Material>> slot(SideMaterials::kSlotCount);
  for (int i = 0; i < SideMaterials::kSlotCount; ++i) {
    slot[i] = std::make_shared<engine::Material>();
    m.Slot(i)->material = slot[i];
  }
  auto lane = std::make_shared<engine::Material>();
  // The two listed sides share one material: what matters is whether the side list answered, not
  // which entry did.
  m.side_mat_list =
      std::vector<SideMaterial>{SideMaterial(S::DefaultRoad, lane), SideMaterial(S::Mid_Belt, lane)};
  PavioConfig::default_road_mat.material = std::make_shared<engine::Material>();
  const auto fallback = PavioConfig::default_road_mat.material;
  struct Case {
    SideId side;
    int kind;
    std::shared_ptr<engine::Material> expected;
  };
  // Local names for the mesh kinds. Road hides the fixture's Road() from here on, so the road has
  // to be made above this line.
  enum { Road = 0, Belt = 1, Walk = 2, Kerb = 3, Bed = 4, Lines = 5, CrossRoad = 7 };
  // Kerb, bed and belt kinds are answered from the fixed slots even when the side list has an
  // entry, as the middle belt gives slot 1 and not lane. Road surfaces come from the side list. A
  // kind that does not suit the side, such as a belt mesh or lines on the plain road, gets the
  // configured default.
  for (const Case& c : {Case{S::Right_SideWalk, Kerb, slot[6]}, Case{S::DefaultRoad, Kerb, slot[3]},
                        Case{S::Mid_Belt, Bed, slot[4]}, Case{S::DefaultRoad, Road, lane},
                        Case{S::DefaultRoad, CrossRoad, lane}, Case{S::Mid_Belt, Belt, slot[1]},
                        Case{S::Left_Belt, Belt, slot[2]}, Case{S::Mid_Belt, Lines, lane},
                        Case{S::DefaultRoad, Belt, fallback}, Case{S::DefaultRoad, Lines, fallback}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.side)) + " kind " + std::to_string(c.kind));
    EXPECT_EQ(section.GetMaterialForMesh(c.side, c.kind, nullptr), c.expected);
  }

  // Each type must have its own edge from the start, with an empty shape list instead of a null
  // one, so callers can add shapes without a check.
  for (int type = 0; type < kLaneEdgeTypeCount; ++type) {
    std::vector<EdgeShape>* shapes = section.GetEdgeShapes(static_cast<LaneEdgeType>(type));
    ASSERT_NE(shapes, nullptr);
    EXPECT_TRUE(shapes->empty());
    EXPECT_EQ(section.GetLaneEdgeByType(static_cast<LaneEdgeType>(type))->edge_type,
              static_cast<LaneEdgeType>(type));
  }
  // One past the last valid type, which must give null and not read beyond the edges.
  EXPECT_EQ(section.GetEdgeShapes(static_cast<LaneEdgeType>(10)), nullptr);
  // Asked before GetMeshGroup, so no slots exist yet, and the lookup must not create them.
  EXPECT_EQ(section.GetSplitsBySide(S::DefaultRoad), nullptr) << "nothing is made";
  section.GetMeshGroup();
  // Compares addresses: the belt gets the road slot's own list, so an edit through it changes the
  // road's pieces.
  EXPECT_EQ(section.GetSplitsBySide(S::Mid_Belt), &section.splitbles[0]->splits)
      << "no belt slot: the road's";
}

// ---- the generated network, through the real scene start-up ----

TEST(RoadNetworkSides, LoadedRoadsCarryTheirSides) {
  // Registration is global, so it is reset before the test as well as after it.
  RoadsModule::ResetForTests();
  RoadsModule::Register();
  startuptest::StartupScene scene;
  scene.StandardBundles();
  // Subject and scene file are global inputs and must be in place before Load.
  SubjectInfo::current.subject_type = DataType::SubjectType::Subject3;
  TeachingData::SetInstance(std::make_shared<TeachingData>());
  GameContext::SceneFile = (testtree::Fixture("roads/network_20220101.txt")).string();
  scene.Load("LocalSubject3");
  scene.GetWorld().Step();

  // The network is looked at when the load asks for its bake.
  std::vector<std::vector<RoadLanePara>> sides;
  std::vector<float> totals;
  // The hook in place is kept and called from the replacement, so the load still runs its bake.
  auto bake = PavioSystem::bake_all_of_type;
  PavioSystem::bake_all_of_type = [&](RouteType type, int flags) {
    // Records the first request only; later bakes must not add the roads a second time.
    if (sides.empty())
      for (PavioRoute* road : PavioSystem::Instance()->GetCachedRoutes(RouteType::Road)) {
        sides.push_back(road->side_para_list.value_or(std::vector<RoadLanePara>{}));
        totals.push_back(road->TotalRoadWidth);
        // Inside a lambda a failed ASSERT leaves only the lambda, so the original bake is then
        // skipped but the test goes on to the comparisons below.
        ASSERT_TRUE(road->side_materials.side_mat_list.has_value());
        ASSERT_EQ(road->side_materials.side_mat_list->size(), road->side_para_list->size());
      }
    if (bake) bake(type, flags);
  };
  // The bake is requested during this step, which is why the hook is replaced between the two
  // steps.
  scene.GetWorld().Step();
  // Road0 stores its sides (taken as stored, the total not recomputed); Road1 stores none and
  // keeps the single lane its creation gave it from the default road options.
  EXPECT_EQ(sides, (std::vector<std::vector<RoadLanePara>>{{{S::Left_SideWalk, false, -6.0f, 2.0f}},
                                                           {{S::DefaultRoad, false, 0.0f, 7.5f}}}));
  // Neither total matches its side widths, 2 and 7.5, which shows that both were taken from the
  // file.
  EXPECT_EQ(totals, (std::vector<float>{10.0f, 6.0f}));
  engine::Object::Destroy(&ModManager::Instance->Owner());
  // Destroy is carried out by the world step, so the manager is gone before the module is reset.
  scene.GetWorld().Step();
  RoadsModule::ResetForTests();
}

}  // namespace
