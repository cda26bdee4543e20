// Material sets: tinted copies shared through the cache, and the sweep that lets them go.
#include "roads/model/SideMaterials.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "roads/model/PavioContext.h"
#include "roads/testing/RoadTestScene.h"

namespace {

class Materials : public roadtest::RoadScene {
 protected:
  // Builds a set with a single whole-road entry. Its colour stays white, so brightness alone
  // decides whether a lookup tints: 1 does not, 0.5 does.
  static SideMaterials WithSide(const std::shared_ptr<engine::Material>& material, float brightness) {
    SideMaterials set;
    SideMaterial entry(SideId::DefaultRoad, material);
    entry.brightness = brightness;
    set.side_mat_list = std::vector<SideMaterial>{entry};
    return set;
  }
};

// Follows one tinted copy from the first lookup that makes it, through sharing by two sets, to the
// sweep that frees it.
TEST_F(Materials, TintedCopiesAreSharedAndLeaveWithTheirEntry) {
  auto asphalt = std::make_shared<engine::Material>();
  asphalt->SetMainColor(engine::Color(1.0f, 0.5f, 1.0f, 1.0f));
  SideMaterials a = WithSide(asphalt, 0.5f);
  SideMaterials b = WithSide(asphalt, 0.5f);
  engine::SceneObject& road = engine::SceneObject::Create("Road0");
  auto& r1 = engine::SceneObject::Create("Mesh1", road.GetTransform()).AddComponent<engine::MeshRenderer>();
  auto& r2 = engine::SceneObject::Create("Mesh2").AddComponent<engine::MeshRenderer>();

  MatrialParam param;
  EXPECT_EQ(a.GetMaterialForSide(SideId::DefaultRoad, param, nullptr), asphalt) << "no renderer, no copy";
  EXPECT_TRUE(PavioContext::color_materials.empty());
  auto tinted = a.GetMaterialForSide(SideId::DefaultRoad, param, &r1);
  ASSERT_NE(tinted, asphalt);
  // White at brightness 0.5 is a tint of 0.5 in all four channels; times the source's (1, 0.5, 1,
  // 1) that gives (0.5, 0.25, 0.5, 0.5), alpha included.
  EXPECT_EQ(tinted->MainColor(), engine::Color(0.5f, 0.25f, 0.5f, 0.5f));
  EXPECT_EQ(b.GetMaterialForSide(SideId::DefaultRoad, param, &r2), tinted) << "one copy road-wide";
  ASSERT_EQ(PavioContext::color_materials.size(), 1u);
  EXPECT_EQ(PavioContext::color_materials.begin()->second.renderers.size(), 2u);

  // This lookup also puts the plain asphalt into param, which until now held the tinted copy and
  // would have kept it alive past the last sweep.
  SideMaterials white = WithSide(asphalt, 1.0f);
  EXPECT_EQ(white.GetMaterialForSide(SideId::DefaultRoad, param, &r1), asphalt);
  EXPECT_EQ(PavioContext::color_materials.size(), 1u);

  // The road's sweep drops its own renderers; the entry stays while another uses it.
  std::weak_ptr<engine::Material> copy = tinted;
  // Gives up the test's own strong hold, so that the weak pointer can show when the cache lets go.
  tinted.reset();
  SideMaterials::ReleaseShared(&road.GetTransform());
  ASSERT_EQ(PavioContext::color_materials.size(), 1u);
  EXPECT_FALSE(PavioContext::color_materials.begin()->second.ContainsRenderer(&r1));
  // Mesh2 was created outside Road0, so the first sweep left its renderer registered. Once its
  // owner is destroyed, a sweep without a root finds no live renderer and erases the entry.
  engine::Object::DestroyImmediate(&r2.Owner());
  SideMaterials::ReleaseShared(nullptr);
  EXPECT_TRUE(PavioContext::color_materials.empty());
  EXPECT_TRUE(copy.expired()) << "the tinted copy went with its entry";
}

TEST_F(Materials, AWholeRoadSideWithoutItsOwnMaterialShowsTheRoadsDefault) {
  // The side list a road makes before its stored materials arrive holds no material.
  auto asphalt = std::make_shared<engine::Material>();
  auto lane = std::make_shared<engine::Material>();
  // Brightness 1 and a null renderer keep tinting out of this test, so the results show the choice
  // of material alone.
  SideMaterials set = WithSide(nullptr, 1.0f);
  set.side_mat_list->emplace_back(SideId::Side_LeftLane, nullptr);
  MatrialParam param;
  EXPECT_EQ(set.GetMaterialForSide(SideId::DefaultRoad, param, nullptr), nullptr) << "no default either";
  set.default_material.material = asphalt;
  EXPECT_EQ(set.GetMaterialForSide(SideId::DefaultRoad, param, nullptr), asphalt);
  // A fresh param is needed because the earlier one now carries asphalt, and a lane entry without
  // a material returns whatever param holds.
  MatrialParam fresh;
  EXPECT_EQ(set.GetMaterialForSide(SideId::Side_LeftLane, fresh, nullptr), nullptr) << "a lane keeps its own";
  (*set.side_mat_list)[0].material = lane;
  EXPECT_EQ(set.GetMaterialForSide(SideId::DefaultRoad, param, nullptr), lane) << "a side's own comes first";
}

TEST_F(Materials, FixedSlotsAndCopyFrom) {
  auto kerb = std::make_shared<engine::Material>();
  SideMaterials route = WithSide(kerb, 1.0f);
  route.default_kerb_mat.material = kerb;
  MatrialParam param;
  // Index 3 is default_kerb_mat; 7 is one past the last slot, and 4 is a valid slot that was never
  // filled.
  EXPECT_EQ(route.GetMaterialForIndex(3, param, nullptr), kerb);
  EXPECT_EQ(route.GetMaterialForIndex(7, param, nullptr), nullptr);
  EXPECT_EQ(route.GetMaterialForIndex(4, param, nullptr), nullptr) << "a slot without material";

  SideMaterials section;
  // The section starts with no list, so the route's entries are copied as they stand rather than
  // looked up again.
  section.CopyFrom(route);
  EXPECT_EQ(section.default_kerb_mat.material, kerb);
  ASSERT_TRUE(section.side_mat_list.has_value());
  EXPECT_EQ(section.side_mat_list->front().side_id, SideId::DefaultRoad);
  SideMaterials bare;
  // The two halves of CopyFrom differ here: a missing source list removes the section's list,
  // while an empty source slot cannot replace a filled one.
  section.CopyFrom(bare);
  EXPECT_FALSE(section.side_mat_list.has_value()) << "the source has no side list";
  EXPECT_EQ(section.default_kerb_mat.material, kerb) << "a slot with a material keeps it";
}

}  // namespace
