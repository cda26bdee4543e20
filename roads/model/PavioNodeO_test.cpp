// Small crossings built by hand: a move drags the road ends within the roads' grade limit,
// the outer indent moves the ends along their arms, the five material settings with their
// shared tinted copies and preview, and the registry of baked result objects.
#include "roads/model/PavioNodeO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioContext.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/testing/RoadTestScene.h"

namespace {

using engine::Vector3;

// Builds crossings and roads by hand instead of loading records, so each test sets both sides of a
// connection itself: the crossing's lists and the road end's back link.
class CrossingEditing : public roadtest::RoadScene {
 protected:
  // Makes a crossing with no road ends yet. Its outer indent keeps the default of 20, which the
  // indent tests count on when they place ends 20 units out.
  PavioNodeO& Crossing(const Vector3& at) {
    auto& crossing = engine::SceneObject::Create("Cross").AddComponent<PavioNodeO>();
    crossing.InitNode(at, engine::Quaternion::kIdentity, "Cross0");
    return crossing;
  }
  /// A road of two nodes whose first node is a road end at the crossing.
  PavioNodeN& Arm(PavioNodeO& crossing, const Vector3& end, const Vector3& outer, float grade = 45.0f) {
    // The road is named by how many came before it, so the first call makes Road0 and roads_[0],
    // the second Road1 and roads_[1].
    PavioRoad& road =
        engine::SceneObject::Create("Road" + std::to_string(roads_.size())).AddComponent<PavioRoad>();
    road.InitRoute();
    road.MaxRoadGrade = grade;
    // This width is what FitOuterIndentToRoads compares. At 10 it asks for an indent of 12.5.
    road.TotalRoadWidth = 10.0f;
    roads_.push_back(&road);
    PavioNodeN* made[2] = {};
    for (int i = 0; i < 2; ++i) {
      const std::string name = "Node" + std::to_string(i);
      auto& node = engine::SceneObject::Create(name, road.GetNodesGroup()).AddComponent<PavioNodeN>();
      node.target_route = &road;
      // The first node lies at the crossing's edge and gets Id 1; the second is the far end of the
      // arm and gets Id 2.
      node.InitNode(i == 0 ? end : outer, engine::Quaternion::kIdentity, name);
      node.Id = i + 1;
      road.AddNode(node, true);
      made[i] = &node;
    }
    // The nodes are linked both ways before the section between them is created.
    made[0]->next_node = made[1];
    made[1]->prev_node = made[0];
    road.CreateSection(*made[0], *made[1], true, true).NotifyBoundsDirty(UpdateReason::NodeNew, false);
    // The connection has three parts that belong together: the end points back at its crossing,
    // and the crossing's node list and entry list grow by one each, so index i means the same road
    // end in both.
    made[0]->cross_node = &crossing;
    crossing.connected_nodes.emplace_back(made[0]);
    crossing.entry_params.emplace_back();
    return *made[0];
  }
  static engine::MeshRenderer& Renderer(const std::string& name) {
    return engine::SceneObject::Create(name).AddComponent<engine::MeshRenderer>();
  }
  // Gives the material a name so that a copy can be told from its source, as the preview check on
  // "Ground(Color)" does.
  static std::shared_ptr<engine::Material> Named(const std::string& name) {
    auto material = std::make_shared<engine::Material>();
    material->SetName(name);
    return material;
  }

  // In order of the Arm calls, so roads_[i] belongs to connected node i while a test has one
  // crossing built only through Arm.
  std::vector<PavioRoad*> roads_;
};

TEST_F(CrossingEditing, MoveDragsTheRoadEndsWithinTheGradeLimit) {
  std::vector<std::pair<RouteType, int>> bakes;
  // Replaces the bake request with a recorder, so the test can tell both that no bake was asked
  // for and which one was.
  PavioSystem::bake_all_of_type = [&bakes](RouteType type, int flags) { bakes.emplace_back(type, flags); };
  PavioNodeO& crossing = Crossing({0, 0, 0});
  PavioNodeN& a = Arm(crossing, {10, 0, 0}, {50, 0, 0}, 45.0f);
  PavioNodeN& b = Arm(crossing, {0, 0, 10}, {0, 0, 30}, 10.0f);
  // The arm is measured from the crossing's centre to the outer node, 30 units, not along the 20
  // unit road section. The limit is 30 x tan(10°), about 5.29; the other arm would allow 50 x
  // tan(45°) = 50.
  const float limit = 30.0f * std::tan(10.0f * engine::Mathf::kDeg2Rad);  // the shorter, steeper arm

  crossing.NotifyStartMove();
  EXPECT_NEAR(crossing.limit_delta, limit, 1e-4f);
  // Asks for a height of 100 to hit the clamp. The sideways part is not limited: x moves by the
  // full 4, taking the first end from 10 to 14 and the second from 0 to 4.
  crossing.UpdateNodePos({4, 100, 0}, true);
  EXPECT_NEAR(crossing.pos.y, limit, 1e-4f) << "clamped to the grade limit";
  EXPECT_NEAR(a.pos.x, 14.0f, 1e-4f);
  EXPECT_NEAR(a.pos.y, limit, 1e-4f);
  EXPECT_NEAR(b.pos.x, 4.0f, 1e-4f);
  EXPECT_NEAR(b.Position().x, 0.0f, 1e-4f) << "node objects follow only at the end";
  crossing.NotifyEndMove();
  // Ending the move brings the node objects to the positions held in pos, and the section length
  // is measured anew: from (14, 5.29, 0) to (50, 0, 0) is about 36.4.
  EXPECT_NEAR(b.Position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(crossing.Position().y, limit, 1e-4f);
  EXPECT_NEAR(roads_[0]->GetSection(0)->length, Vector3::Distance(a.pos, {50, 0, 0}), 1e-3f);
  EXPECT_EQ(crossing.dirty_flags, PavioNodeO::DirtyFlag::ALL);
  EXPECT_TRUE(crossing.mesh_dirty);
  EXPECT_TRUE(bakes.empty()) << "a crossing never built asks for no bake";

  // A height floor above the grade limit wins.
  PavioConfig::road_defaults.HeightOffset = 20.0f;
  // With a mesh built once before, the end of a move does ask for a bake, and exactly one, unlike
  // the first move above.
  crossing.mesh_ever_build = true;
  crossing.NotifyStartMove();
  // The requested height is 0 and the grade limit is still only a few units, yet the crossing ends
  // at the floor of 20.
  crossing.MoveCross({4, 0, 0});
  EXPECT_FLOAT_EQ(crossing.pos.y, 20.0f);
  crossing.NotifyEndMove();
  EXPECT_EQ(bakes, (std::vector<std::pair<RouteType, int>>{{PavioSystem::building_type, 5}}));

  PavioNodeO& alone = Crossing({100, 0, 0});
  alone.UpdateLimitDelta();
  EXPECT_FLOAT_EQ(alone.limit_delta, 999999.0f) << "no road ends, no limit";
}

TEST_F(CrossingEditing, OuterIndentMovesTheEndsAlongTheirArms) {
  PavioNodeO& crossing = Crossing({0, 0, 0});
  PavioNodeN& a = Arm(crossing, {20, 0, 0}, {60, 0, 0});
  PavioNodeN& b = Arm(crossing, {0, 0, 20}, {0, 0, 60});
  // The indent grows from 20 to 24, so each end moves 4 outward along its own arm. The outer nodes
  // stay at 60, which leaves sections of 36.
  crossing.SetOuterIndent(24.0f);
  EXPECT_NEAR(a.pos.x, 24.0f, 1e-4f);
  EXPECT_NEAR(b.Position().z, 24.0f, 1e-4f);
  EXPECT_NEAR(roads_[0]->GetSection(0)->length, 36.0f, 1e-3f);
  for (const RoadEndPara& entry : crossing.entry_params) {
    EXPECT_FLOAT_EQ(entry.zebra_indent, 1.8f);
    EXPECT_FLOAT_EQ(entry.zebra_width, 3.6f);
    EXPECT_FLOAT_EQ(entry.left_offset, 1.0f);
  }
  // The farthest end is now 24 away, plus the margin of 1.25.
  EXPECT_FLOAT_EQ(crossing.visible_dis, 25.25f);

  // A hand-set width serves as a marker: it survives only if setting the indent already in force
  // leaves the entry records alone.
  crossing.entry_params[0].zebra_width = 9.0f;
  crossing.SetOuterIndent(24.0f);
  EXPECT_FLOAT_EQ(crossing.entry_params[0].zebra_width, 9.0f) << "the same value changes nothing";

  crossing.FitOuterIndentToRoads();  // 1.25 x 10 is below 24
  EXPECT_FLOAT_EQ(crossing.outter_indent, 24.0f) << "never lowered";
  // Only the second road is widened, to 30, and 1.25 x 30 = 37.5 exceeds 24. The first end moves
  // out as well, since one indent serves the whole crossing.
  roads_[1]->TotalRoadWidth = 30.0f;
  crossing.FitOuterIndentToRoads();
  EXPECT_FLOAT_EQ(crossing.outter_indent, 37.5f);
  EXPECT_NEAR(a.pos.x, 37.5f, 1e-3f);
}

TEST_F(CrossingEditing, OuterIndentMovesAnEndBetweenOuterNeighboursAwayFromTheCrossing) {
  // A road passing by: its middle node is the connected end, both neighbours lie outside.
  PavioNodeO& crossing = Crossing({0, 0, 0});
  PavioRoad& road = engine::SceneObject::Create("Passing").AddComponent<PavioRoad>();
  road.InitRoute();
  // Both outer points are about 36 from the crossing and the middle one is 20, so neither
  // neighbour lies on the crossing's side and neither section alone gives the way out.
  const Vector3 points[] = {{-30, 0, 20}, {0, 0, 20}, {30, 0, 20}};
  std::vector<PavioNodeN*> n;
  for (const Vector3& p : points) {
    const std::string name = "Node" + std::to_string(n.size());
    auto& node = engine::SceneObject::Create(name, road.GetNodesGroup()).AddComponent<PavioNodeN>();
    node.target_route = &road;
    node.InitNode(p, engine::Quaternion::kIdentity, name);
    node.Id = static_cast<int>(n.size()) + 1;
    if (!n.empty()) {
      n.back()->next_node = &node;
      node.prev_node = n.back();
    }
    road.AddNode(node, true);
    n.push_back(&node);
  }
  PavioSection& before = road.CreateSection(*n[0], *n[1], true, true);
  PavioSection& after = road.CreateSection(*n[1], *n[2], true, true);
  // Only the middle node is connected; the two outer nodes know nothing of the crossing.
  n[1]->cross_node = &crossing;
  crossing.connected_nodes.emplace_back(n[1]);
  crossing.entry_params.emplace_back();

  // The change of 4 is applied along the line from the crossing's centre to the end, here +z, so z
  // goes from 20 to 24 and x stays 0. Each section becomes about 30.27 long.
  crossing.SetOuterIndent(24.0f);
  EXPECT_EQ(n[1]->pos, Vector3(0, 0, 24)) << "straight out from the crossing point";
  EXPECT_EQ(n[1]->Position(), Vector3(0, 0, 24));
  EXPECT_NEAR(before.length, Vector3::Distance(points[0], {0, 0, 24}), 1e-3f) << "both sides follow";
  EXPECT_NEAR(after.length, Vector3::Distance(points[2], {0, 0, 24}), 1e-3f);
  EXPECT_FLOAT_EQ(crossing.entry_params[0].zebra_indent, 1.8f);

  // An end lying on the crossing point has no way out and stays.
  n[1]->pos = Vector3(0, 0, 0);
  // A real change of 6, so the call is not skipped for an equal value; the end stays because its
  // distance from the centre is zero and gives no direction.
  crossing.SetOuterIndent(30.0f);
  EXPECT_EQ(n[1]->pos, Vector3(0, 0, 0));
}

TEST_F(CrossingEditing, MaterialsShareTintedCopiesAndPreviewOnAPrivateOne) {
  // One default setting per material index, so that entry 1 can be read back after the crossing's
  // own setting changes.
  PavioConfig::cross_materials.assign(PavioNodeO::kMaterialCount, SideMaterial());
  // A reference to the cache shared by all crossings, so the later checks see its current content.
  auto& cache = PavioContext::color_materials;
  PavioNodeO& crossing = Crossing({0, 0, 0});
  PavioNodeO& other = Crossing({50, 0, 0});
  auto ground = Named("Ground");
  auto walks = Named("Walks");
  // Both crossings use the same walk material with the same red tint, the case in which a single
  // tinted copy must serve two renderers.
  for (PavioNodeO* c : {&crossing, &other}) {
    c->ground_material = MatrialParam(ground);
    c->walks_material = MatrialParam(walks);
    c->walks_material.color = {1, 0, 0, 1};
  }
  engine::MeshRenderer& r0 = Renderer("CrossRoad");
  engine::MeshRenderer& r1 = Renderer("CrossWalk");
  engine::MeshRenderer& r2 = Renderer("OtherWalk");

  MatrialParam param;
  // Handing in a renderer also registers it for that index: r0 is the one the colour preview of
  // index 0 changes further down, and r1 the one retinted for index 1.
  EXPECT_EQ(crossing.GetCrossMatByIndex(0, param, &r0), ground) << "white: the setting's own";
  EXPECT_TRUE(cache.empty());
  const auto tinted = crossing.GetCrossMatByIndex(1, param, &r1);
  ASSERT_NE(tinted, nullptr);
  EXPECT_NE(tinted, walks);
  EXPECT_EQ(tinted->MainColor(), engine::Color(1, 0, 0, 1) * walks->MainColor());
  EXPECT_EQ(other.GetCrossMatByIndex(1, param, &r2), tinted) << "one copy per material and tint";
  EXPECT_EQ(cache.size(), 1u);
  // The valid indexes are 0 to 4, so 5 is the first one outside. The param filled by the earlier
  // call must be emptied, not left as it was.
  EXPECT_EQ(crossing.GetCrossMatByIndex(5, param, &r0), nullptr);
  EXPECT_EQ(param.material, nullptr);

  MatrialParam recolored = crossing.walks_material;
  recolored.color = {0, 1, 0, 1};
  EXPECT_FALSE(crossing.SetMaterialForIndex(1, recolored)) << "a colour alone needs no rebuild";
  ASSERT_EQ(r1.SharedMaterials().size(), 1u);
  EXPECT_EQ(r1.SharedMaterials()[0]->MainColor(), engine::Color(0, 1, 0, 1) * walks->MainColor());
  EXPECT_EQ(PavioConfig::cross_materials[1].color, engine::Color(0, 1, 0, 1)) << "later crossings start so";
  // Copies the setting after the recolouring, so the texture scale is the only difference and
  // alone accounts for the rebuild.
  MatrialParam rescaled = crossing.walks_material;
  rescaled.tex_scale = {2, 1};
  EXPECT_TRUE(crossing.SetMaterialForIndex(1, rescaled));

  crossing.NotifyColorChanged(0, {0, 0, 1, 1}, true);
  ASSERT_EQ(r0.SharedMaterials().size(), 1u);
  const auto preview = r0.SharedMaterials()[0];
  EXPECT_EQ(preview->Name(), "Ground(Color)");
  EXPECT_EQ(preview->MainColor(), engine::Color(0, 0, 1, 1) * ground->MainColor());
  EXPECT_EQ(ground->MainColor(), engine::Color::kWhite) << "the setting's material is untouched";
  crossing.NotifyColorChanged(0, {0, 1, 1, 1}, true);
  EXPECT_EQ(r0.SharedMaterials()[0], preview) << "every preview reuses the private copy";
  // The commit passes an all-zero colour on purpose: what gets stored is the last preview, (0, 1,
  // 1, 1), not this argument.
  crossing.NotifyColorChanged(0, {0, 0, 0, 0}, false);
  EXPECT_EQ(crossing.ground_material.color, engine::Color(0, 1, 1, 1))
      << "the commit takes the previewed colour";
}

TEST_F(CrossingEditing, ResultObjectsAreKeptByTag) {
  PavioNodeO& crossing = Crossing({0, 0, 0});
  engine::Transform* parent = nullptr;
  // Without create an unknown tag is only looked up, and nothing is made for it.
  EXPECT_EQ(crossing.GetResultEntity("CrossRoad", parent, false), nullptr);
  engine::SceneObject* road = crossing.GetResultEntity("CrossRoad", parent, true);
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(parent, &crossing.GetTransform());
  EXPECT_EQ(road->Name(), "CrossRoad");
  // Starts as null so that a write to the parent output would show in either of the next two
  // calls.
  engine::Transform* untouched = nullptr;
  EXPECT_EQ(crossing.GetResultEntity("CrossRoad", untouched, false), road);
  EXPECT_EQ(crossing.GetResultEntity("CrossRoad", untouched, true), road);
  EXPECT_EQ(untouched, nullptr) << "a known tag does not write the parent";

  engine::SceneObject* bed = crossing.GetResultEntity("CrossBed2", parent, true);
  ASSERT_NE(bed, nullptr);
  ASSERT_NE(crossing.crossbeds_parent.Get(), nullptr);
  EXPECT_EQ(parent, &crossing.crossbeds_parent->GetTransform());
  EXPECT_EQ(bed->GetTransform().Parent(), parent) << "beds go under \"CrossBeds\" at once";
  EXPECT_EQ(crossing.crossbeds_parent->Name(), "CrossBeds");

  // Only the tags go, and only those of beds: "CrossRoad" stays registered and the bed object
  // itself lives on.
  crossing.ForgetCrossBedEntities();
  EXPECT_EQ(crossing.result_entities.count("CrossBed2"), 0u);
  EXPECT_TRUE(crossing.result_entities.count("CrossRoad"));
  EXPECT_TRUE(engine::Ref<engine::SceneObject>(bed)) << "the object stays for the baker";

  // A Ref turns false once its object is destroyed, which lets the test see the destruction
  // without touching the raw pointer.
  engine::Ref<engine::SceneObject> held(road);
  crossing.RemoveResultEntity("CrossRoad");
  EXPECT_FALSE(held);
  // Empty although the "CrossBeds" group was created: the group is held in crossbeds_parent and
  // has no tag of its own here.
  EXPECT_TRUE(crossing.result_entities.empty());
  crossing.RemoveResultEntity("CrossRoad");  // unknown now: nothing
}

}  // namespace
