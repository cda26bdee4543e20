// The configuration: material slots taken over once from the scene's set, the default
// options filled from them, and the editor state and events with no editor attached.
#include "roads/model/PavioConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Terrain.h"
#include "platform/render/TerrainData.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioContext.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/PavioTerrain.h"
#include "roads/model/RoadMaterials.h"
#include "roads/model/TerrainRegistry.h"
#include "roads/native/PavioLibrary.h"
#include "roads/testing/RoadTestScene.h"

namespace {

using MaterialPtr = std::shared_ptr<engine::Material>;

class Config : public roadtest::RoadScene {
 protected:
  /// A material set whose entries are named after their field.
  static std::vector<MaterialPtr> NamedSet() {
    // The order matters: FromList receives a plain list, so a material's position decides which
    // slot it fills. Naming each material after its intended field turns a swapped pair into a
    // readable name mismatch in the tests below.
    const char* names[] = {"default_road",      "mat_lane_four",  "mat_lane_one",   "mat_lane_two",
                           "side_walk_mat",     "sid_belt_cover", "mid_belt_cover", "midbelt_base_mat",
                           "sidbelt_base_mat",  "road_bed_mat",   "road_teeth_mat", "cross_patch_mat",
                           "cross_zebra_mat",   "solid_line_mat", "dott_line_mat",  "dash_line_mat",
                           "round_surface_mat", "road_invert_mat"};
    std::vector<MaterialPtr> set;
    for (const char* name : names) {
      set.push_back(std::make_shared<engine::Material>());
      set.back()->SetName(name);
    }
    return set;
  }
  // An empty slot reads as "none", so a comparison fails with a clear text instead of
  // dereferencing a null pointer.
  static std::string NameOf(const MaterialPtr& material) { return material ? material->Name() : "none"; }
};

TEST_F(Config, FirstSceneStartTakesTheSlotsAndFillsTheOptions) {
  PavioSystem::Setup(RoadMaterials::FromList(NamedSet()));
  ASSERT_TRUE(PavioConfig::has_loaded);
  const RoadOptions& road = PavioConfig::road_sessions;
  EXPECT_EQ(road.LeftRoadWidth, 3.75f);
  EXPECT_TRUE(road.BuildKerb);
  // These are ASSERTs because the loops below index both lists without a bounds check.
  ASSERT_EQ(road.side_materials.size(), 10u);
  ASSERT_EQ(road.othr_materials.size(), 7u);
  // Index i must hold the side whose SideId value is i. The first four entries are the lanes from
  // left to right, so the outer two share mat_lane_one and the inner two share mat_lane_two.
  const std::vector<std::string> sides = {
      "mat_lane_one",  "mat_lane_two",     "mat_lane_two",     "mat_lane_one",     "default_road",
      "side_walk_mat", "sidbelt_base_mat", "midbelt_base_mat", "sidbelt_base_mat", "side_walk_mat"};
  for (std::size_t i = 0; i < sides.size(); ++i) {
    EXPECT_EQ(road.side_materials[i].side_id, static_cast<SideId>(i));
    EXPECT_EQ(NameOf(road.side_materials[i].material), sides[i]) << i;
    EXPECT_EQ(road.side_materials[i].color, engine::Color::kWhite);
  }
  // The position gives the meaning here, as these entries are checked without a side id.
  // road_teeth_mat is expected twice, at index 3 and index 6.
  const std::vector<std::string> fixed = {"default_road",   "mid_belt_cover", "sid_belt_cover",
                                          "road_teeth_mat", "road_bed_mat",   "road_invert_mat",
                                          "road_teeth_mat"};
  for (std::size_t i = 0; i < fixed.size(); ++i)
    EXPECT_EQ(NameOf(road.othr_materials[i].material), fixed[i]) << i;
  const std::vector<std::string> crossing = {"cross_patch_mat", "side_walk_mat", "road_teeth_mat",
                                             "road_bed_mat", "road_invert_mat"};
  ASSERT_EQ(PavioConfig::cross_materials.size(), 5u);
  for (std::size_t i = 0; i < crossing.size(); ++i) {
    EXPECT_EQ(NameOf(PavioConfig::cross_materials[i].material), crossing[i]) << i;
  }
  const LineOptions& line = PavioConfig::line_sessions;
  EXPECT_EQ(line.line_road, -1);
  EXPECT_EQ(NameOf(line.line_material.material), "solid_line_mat");
  EXPECT_EQ(NameOf(line.texture_material.material), "solid_line_mat");
  EXPECT_EQ(PavioConfig::road_defaults.NodeDefinition, 1.0f);
  EXPECT_EQ(PavioConfig::white_line_color.r, 154.0f / 255.0f);
}

TEST_F(Config, LaterSceneStartsChangeNoSlotButEmptyTheTintedTable) {
  PavioSystem::Setup(RoadMaterials::FromList(NamedSet()));
  // The first load set 3.75, so a second load that filled the options again would show up as 3.75
  // in place of 5.
  PavioConfig::road_sessions.LeftRoadWidth = 5.0f;  // an editor's change stays
  auto base = std::make_shared<engine::Material>();
  // The key pairs a base material with a colour. One entry is enough to show that the next Setup
  // empties the table.
  PavioContext::color_materials[{base, engine::Color::kRed}] = ColorMaterial(base, nullptr);
  // This second set holds one material without the name "default_road". If it were loaded, the
  // name check on default_road_mat would fail.
  PavioSystem::Setup(RoadMaterials::FromList({std::make_shared<engine::Material>()}));
  EXPECT_EQ(NameOf(PavioConfig::default_road_mat.material), "default_road");
  EXPECT_EQ(PavioConfig::road_sessions.LeftRoadWidth, 5.0f);
  EXPECT_TRUE(PavioContext::color_materials.empty());
  EXPECT_FALSE(PavioSystem::destroying);
  EXPECT_EQ(PavioConfig::DLL_NAME, PavioLibrary::LibraryPath());
}

TEST_F(Config, MissingMaterialsLeaveTheirSlotsEmpty) {
  // An empty set still counts as the one load, so has_loaded becomes true and a fuller set passed
  // later would not fill the slots.
  PavioSystem::Setup(RoadMaterials::FromList({}));
  EXPECT_TRUE(PavioConfig::has_loaded);
  EXPECT_EQ(PavioConfig::default_road_mat.material, nullptr);
  // The side entry itself exists and just its material is null, so code that uses these entries
  // has to check the material. RouteDefinition shows that the numeric defaults do not depend on
  // the materials.
  EXPECT_EQ(PavioConfig::road_sessions.side_materials[4].material, nullptr);
  EXPECT_EQ(PavioConfig::road_sessions.RouteDefinition, 2.0f);
}

TEST_F(Config, EventsFireIntoNoSubscriberAndInSubscriptionOrder) {
  // Both events are raised before anything subscribes, which must be harmless because the game
  // runs without an editor.
  PavioCommand::RouteChangeEvent.Raise(true);
  PavioCommand::NodeChangeEvent.Raise();
  std::vector<int> order;
  PavioCommand::RouteChangeEvent.Add([&order](bool) { order.push_back(1); });
  PavioCommand::RouteChangeEvent.Add([&order](bool) { order.push_back(2); });
  PavioCommand::RouteChangeEvent.Raise(true);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(EditorState::selected_side, SideId::DefaultRoad);
  EXPECT_TRUE(EditorState::bAddCurveMode);
  EXPECT_TRUE(EditorState::mouse_hover_seg.Empty());
}

class Terrains : public roadtest::RoadScene {};

TEST_F(Terrains, RectanglesUnionIdsAndCaches) {
  // With no terrain in the scene the union is a default rectangle, not an error.
  EXPECT_EQ(TerrainRegistry::GetUnionRect(), engine::Rect());
  // Builds a terrain from its corner position and size. The returned reference points at a
  // component of the new scene object, so it stays usable after the lambda ends.
  const auto terrain = [](engine::Vector3 position, engine::Vector3 size) -> engine::Terrain& {
    engine::SceneObject& object = engine::SceneObject::Create("Terrain");
    object.GetTransform().SetPosition(position);
    auto& t = object.AddComponent<engine::Terrain>();
    auto data = std::make_shared<engine::TerrainData>();
    data->SetSize(size);
    t.SetTerrainData(data);
    return t;
  };
  // The rectangle lies in the ground plane: x and z of the position give 100 and 200, x and z of
  // the size give 500 and 400, and the height of 60 is dropped.
  engine::Terrain& a = terrain({100, 0, 200}, {500, 60, 400});
  EXPECT_EQ(TerrainRegistry::GetTerrainRect(a), engine::Rect(100, 200, 500, 400));
  // The second terrain starts at x = 600, exactly where the first ends (100 + 500). The union
  // therefore runs from 100 to 1100, a width of 1000, with the depth unchanged at 400.
  engine::Terrain& b = terrain({600, 0, 200}, {500, 60, 400});
  EXPECT_EQ(TerrainRegistry::GetUnionRect(), engine::Rect(100, 200, 1000, 400));
  // The test adds no PavioTerrain to these two objects, so the components found here were attached
  // along the way, each with its own id of 1 or more.
  const PavioTerrain* ca = a.GetComponent<PavioTerrain>();
  const PavioTerrain* cb = b.GetComponent<PavioTerrain>();
  ASSERT_NE(ca, nullptr);
  ASSERT_NE(cb, nullptr);
  EXPECT_GE(ca->mPavioID, 1);
  EXPECT_NE(ca->mPavioID, cb->mPavioID);
  engine::Ref<engine::Terrain> found;
  TerrainRegistry::FindTerrain(found, cb->mPavioID);
  EXPECT_EQ(found.Get(), &b);
  // found still holds b from the previous search, so this also checks that an unknown id clears
  // the reference instead of leaving the old result.
  TerrainRegistry::FindTerrain(found, -5);
  EXPECT_FALSE(found);

  auto& zero = engine::SceneObject::Create("Plain").AddComponent<PavioTerrain>();
  zero.mPavioID = 0;
  zero.EnsureId();
  EXPECT_EQ(zero.mPavioID, 0) << "only -1 and below are replaced";

  // CacheFor creates the entry at the first request and returns the same object afterwards, hence
  // the comparison of addresses. FindCache must not create one: after asking for a, the table
  // still has the single entry of b.
  TerrainCache& cache = TerrainRegistry::CacheFor(b);
  cache.terrain_id = 3;
  EXPECT_EQ(&TerrainRegistry::CacheFor(b), &cache);
  EXPECT_EQ(TerrainRegistry::FindCache(a), nullptr);
  EXPECT_EQ(TerrainRegistry::cache_table.size(), 1u);
}

}  // namespace
