// What the baker reports becomes scene objects: names, parents, layers, colliders, dirty
// marks and terrain heights, fed with hand-made result records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Terrain.h"
#include "platform/render/TerrainData.h"
#include "roads/baking/PavioMeshBaker.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/PavioTerrain.h"
#include "roads/testing/RoadTestScene.h"

namespace {

using pavio::MeshResult;

/// A flat quad strip of the given rows, 2 vertices each, with its index lists.
struct ResultData {
  std::vector<pavio::PavioVector3> vertices;
  std::vector<pavio::PavioVector3> normals;
  std::vector<pavio::PavioVector2> uvs;
  std::vector<std::vector<std::int32_t>> lists;
  std::vector<pavio::NativeBuffer> buffers;

  // Lays out four vertices, near row first and left before right. For width 12 and length 40 they
  // run (-6, 0, -20), (6, 0, -20), (-6, 0, 20), (6, 0, 20), so the mesh is centred on its own
  // origin.
  ResultData(float width, float length, std::vector<int> sides) {
    for (float z : {-length * 0.5f, length * 0.5f}) {
      for (float x : {-width * 0.5f, width * 0.5f}) {
        vertices.push_back({x, 0.0f, z});
        normals.push_back({0.0f, 1.0f, 0.0f});
        uvs.push_back({x, z});
      }
    }
    // Each entry in sides becomes one submesh over the same two triangles. An empty sides gives a
    // mesh with vertices but no index lists.
    for (int side : sides) {
      lists.push_back({0, 2, 1, 1, 2, 3});
      // The data pointer stays null here and is bound in Make(), so a test may edit a list or a
      // count in between.
      buffers.push_back({nullptr, 6, side, 0.0f});
    }
  }
  // The record borrows pointers into this object's vectors, so the ResultData has to outlive the
  // call that consumes the record. Only the data pointers are rewritten, which means a count
  // changed by a test survives into the record.
  MeshResult Make(int kind, int part, int route, int section, int piece, float start, float length) {
    for (std::size_t i = 0; i < lists.size(); ++i) buffers[i].data = lists[i].data();
    MeshResult r{};
    r.kind = kind;
    r.part = part;
    r.vertices = vertices.data();
    r.normals = normals.data();
    r.uvs = uvs.data();
    // Without submeshes the record carries a null buffer pointer together with a submesh_count of
    // 0.
    r.index_buffers = buffers.empty() ? nullptr : buffers.data();
    r.vertex_count = static_cast<std::int32_t>(vertices.size());
    r.submesh_count = static_cast<std::int32_t>(buffers.size());
    r.route_index = route;
    r.section_index = section;
    // Marks the record as belonging to no crossing. The crossing test overwrites this and sets
    // is_cross, which the zero initialisation leaves at 0.
    r.cross_index = -1;
    r.piece_index = piece;
    r.piece_start = start;
    r.piece_length = length;
    return r;
  }
};

class BakeResults : public roadtest::RoadScene {
 protected:
  // bake_settings is static and outlives a test, so it is reset here and again in the destructor.
  // Otherwise a height_offset or kerb_size set by one test would shift the numbers expected by the
  // next.
  BakeResults() {
    PavioMeshBaker::bake_settings = {};
    PavioSystem::StartContext(false);
    system = PavioSystem::Instance();
  }
  ~BakeResults() override { PavioMeshBaker::bake_settings = {}; }

  /// A road along +z through the points (x, 0, z) with one straight section per pair: 7 m of
  /// lanes between 2 m (left) and 3 m (right) walks, kerbs 0.2 x 0.15.
  PavioRoad& Road(const std::vector<engine::Vector3>& points) {
    auto* road = static_cast<PavioRoad*>(system->AddRoute(RouteType::Road));
    road->LeftSideWalk = true;
    road->RightSideWalk = true;
    road->MidBelt = true;
    road->LeftWalkWidth = 2.0f;
    road->RightWalkWidth = 3.0f;
    road->TotalRoadWidth = 12.0f;
    road->SideKerbSize = {0.2f, 0.15f};
    // Offsets count from the left edge and add up to TotalRoadWidth: 2 + 3.5 + 1 + 2.5 + 3 = 12.
    // Measured from the centre line at 6, the belt (5.5 to 6.5) is centred on 0 and the
    // carriageway (2 to 9) on -0.5.
    road->side_para_list = std::vector<RoadLanePara>{
        {SideId::Left_SideWalk, false, 0.0f, 2.0f},  {SideId::Side_LeftLane, false, 2.0f, 3.5f},
        {SideId::Mid_Belt, false, 5.5f, 1.0f},       {SideId::Side_RightLane, false, 6.5f, 2.5f},
        {SideId::Right_SideWalk, false, 9.0f, 3.0f},
    };
    Chain(*road, points);
    return *road;
  }
  // Links nodes at the points and creates one section per neighbouring pair, so three points give
  // sections 0 and 1. Sections and nodes are left dirty on purpose: the tests tell an accepted
  // result from a dropped one by whether these marks were cleared.
  std::vector<PavioNode*> Chain(PavioRoute& route, const std::vector<engine::Vector3>& points) {
    const std::vector<PavioNodeN*> linked = roadtest::LinkNodes(route, points);
    std::vector<PavioNode*> made(linked.begin(), linked.end());
    for (std::size_t i = 1; i < made.size(); ++i) {
      PavioSection& section = route.CreateSection(*made[i - 1], *made[i], true, true);
      section.NotifyBoundsDirty(UpdateReason::NodeNew, false);
      section.SetMeshDirty(true);
    }
    for (PavioNode* node : made) node->mesh_dirty = true;
    return made;
  }
  // Passes a null group through, so a missing group fails the caller's ASSERT instead of being
  // dereferenced.
  static engine::Transform* Child(engine::Transform* group, const std::string& name) {
    return group != nullptr ? group->Find(name) : nullptr;
  }
  // Looks at direct children only and keeps their order, which the kerb test relies on when it
  // takes index 0 as the left box and index 1 as the right one.
  static std::vector<engine::Transform*> Colliders(engine::Transform& object) {
    std::vector<engine::Transform*> out;
    for (engine::Transform* c : object.Children()) {
      if (c->Owner().GetComponent<engine::BoxCollider>() != nullptr) out.push_back(c);
    }
    return out;
  }
  // Comparing this number before and after a call shows whether a rejected result left an object
  // in the world.
  static int ObjectCount() {
    return static_cast<int>(engine::World::Current().FindObjectsOfType<engine::Transform>(true).size());
  }

  engine::LogCapture log;
  PavioSystem* system = nullptr;
};

TEST_F(BakeResults, RoadPieceIsNamedPlacedAndGetsABoxCollider) {
  // A non-zero offset makes the height check below meaningful: the top of the box is expected at
  // 0.02, not at 0.
  PavioMeshBaker::bake_settings.height_offset = 0.02f;
  PavioRoad& road = Road({{0, 0, 0}, {0, 0, 100}});
  PavioSection* section = road.GetSection(0);
  ResultData data(12.0f, 40.0f, {4});
  // The second 40 m piece of a 100 m section: its centre is 10 m ahead of the section's.
  PavioMeshBaker::OnRoadMeshResult(data.Make(pavio::PAVIO_MESH_ROAD, 0, 0, 0, 1, 40.0f, 40.0f));

  // The name is built from route, section and piece index, here 0, 0 and 1.
  engine::Transform* object = Child(section->GetMeshGroup(), "Mesh0-0-1");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Owner().Layer(), engine::LayerMask::NameToLayer("Road"));
  const auto* filter = object->Owner().GetComponent<engine::MeshFilter>();
  ASSERT_TRUE(filter != nullptr && filter->SharedMesh());
  EXPECT_EQ(filter->SharedMesh()->Name(), "Mesh0-0-1");
  EXPECT_EQ(filter->SharedMesh()->VertexCount(), 4);
  EXPECT_TRUE(filter->SharedMesh()->DontSave());
  // On a straight piece the collision shape is a box on a child object, and the piece itself gets
  // no mesh collider.
  EXPECT_EQ(object->Owner().GetComponent<engine::MeshCollider>(), nullptr);
  const auto boxes = Colliders(*object);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->Owner().Name(), "Collider");
  EXPECT_NEAR(boxes[0]->LocalScale().x, 12.0f - 5.0f, 1e-5f) << "width without the walks";
  EXPECT_NEAR(boxes[0]->LocalScale().z, 40.0f, 1e-5f);
  // The piece covers 40 to 80 m and is centred at 60, while the 100 m section is centred at 50,
  // which leaves 10.
  EXPECT_NEAR(boxes[0]->LocalPosition().z, 10.0f, 1e-4f);
  // The box's top face is the road surface.
  EXPECT_NEAR(boxes[0]->LocalPosition().y + 0.5f * boxes[0]->LocalScale().y, 0.02f, 1e-5f);

  // Chain() marked the section and both of its nodes dirty. One accepted piece clears all three
  // marks, even though it covers just part of the section.
  EXPECT_FALSE(section->mesh_dirty);
  EXPECT_FALSE(section->start_node.Get()->mesh_dirty);
  EXPECT_FALSE(section->end_node.Get()->mesh_dirty);
  EXPECT_NEAR(road.route_bounds.width, 12.0f, 1e-4f);
  EXPECT_TRUE(PavioSystem::data_dirty);

  // The same piece again replaces the first.
  PavioMeshBaker::OnRoadMeshResult(data.Make(pavio::PAVIO_MESH_ROAD, 0, 0, 0, 1, 40.0f, 40.0f));
  // Matches are counted rather than looked up, because Find() hands back a single child and would
  // hide a duplicate.
  int named = 0;
  for (engine::Transform* c : section->GetMeshGroup()->Children()) named += c->Owner().Name() == "Mesh0-0-1";
  EXPECT_EQ(named, 1);
}

// Keeps 7 m of lanes in each case and varies the walks around them. The box centre is the middle
// of the lanes minus half the total width: 5.5 - 6 = -0.5, 5.5 - 4.5 = 1, 3.5 - 4.5 = -1 and 3.5 -
// 3.5 = 0.
TEST_F(BakeResults, RoadBoxLiesUnderTheCarriagewayWhateverTheWalks) {
  struct Case {
    const char* what;
    std::vector<RoadLanePara> sides;
    float width, lanes, centre_x;
  };
  const Case cases[] = {
      {"walks of 2 and 3 m",
       {{SideId::Left_SideWalk, false, 0.0f, 2.0f},
        {SideId::Side_LeftLane, false, 2.0f, 7.0f},
        {SideId::Right_SideWalk, false, 9.0f, 3.0f}},
       12.0f,
       7.0f,
       -0.5f},
      {"one 2 m walk on the left",
       {{SideId::Left_SideWalk, false, 0.0f, 2.0f}, {SideId::Side_LeftLane, false, 2.0f, 7.0f}},
       9.0f,
       7.0f,
       1.0f},
      {"one 2 m walk on the right",
       {{SideId::Side_LeftLane, false, 0.0f, 7.0f}, {SideId::Right_SideWalk, false, 7.0f, 2.0f}},
       9.0f,
       7.0f,
       -1.0f},
      {"no walks", {{SideId::Side_LeftLane, false, 0.0f, 7.0f}}, 7.0f, 7.0f, 0.0f},
  };
  for (const Case& c : cases) {
    PavioRoad& road = Road({{0, 0, 0}, {0, 0, 40}});
    // Road() has already filled in its 12 m layout, so width and side list are replaced before the
    // result arrives and the collider is sized from them.
    road.TotalRoadWidth = c.width;
    road.side_para_list = c.sides;
    ResultData data(c.width, 40.0f, {4});
    PavioMeshBaker::OnRoadMeshResult(
        data.Make(pavio::PAVIO_MESH_ROAD, 0, system->GetRouteIndex(&road), 0, 0, 0.0f, 40.0f));
    // Roads from earlier cases stay in the scene, so the route index changes with each pass and is
    // part of the piece's name.
    const int r = system->GetRouteIndex(&road);
    engine::Transform* piece = Child(road.GetSection(0)->GetMeshGroup(), "Mesh" + std::to_string(r) + "-0-0");
    ASSERT_NE(piece, nullptr) << c.what;
    const auto boxes = Colliders(*piece);
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_NEAR(boxes[0]->LocalScale().x, c.lanes, 1e-5f) << c.what;
    EXPECT_NEAR(boxes[0]->LocalPosition().x, c.centre_x, 1e-5f) << c.what;
  }
}

TEST_F(BakeResults, KerbAndWalkCollidersFollowTheirSides) {
  // Differs from the 0.2 x 0.15 kerb set in Road(), so the expected numbers reveal which size was
  // used: the kerb boxes follow the road's size and the walk boxes take their height from this
  // one.
  PavioMeshBaker::bake_settings.kerb_size = {0.22f, 0.25f};
  PavioRoad& road = Road({{0, 0, 0}, {0, 0, 50}});
  ResultData data(1.0f, 50.0f, {7});
  PavioMeshBaker::OnRoadMeshResult(data.Make(pavio::PAVIO_MESH_KERB, 0, 0, 0, 2, 0.0f, 50.0f));
  engine::Transform* kerb = Child(road.GetSection(0)->GetMidBeltGroup(), "Kerb-2");
  ASSERT_NE(kerb, nullptr) << "a mid-belt kerb goes under the section's belt group";
  const auto pair = Colliders(*kerb);
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_EQ(pair[0]->Owner().Name(), "Collider1");
  EXPECT_EQ(pair[1]->Owner().Name(), "Collider2");
  // Mid belt 1 m wide, kerbs 0.2 m: at +-(0.5 - 0.1) about the centre line.
  EXPECT_NEAR(pair[0]->LocalPosition().x, -0.4f, 1e-5f);
  EXPECT_NEAR(pair[1]->LocalPosition().x, 0.4f, 1e-5f);
  // A kerb box rests on the ground, so its centre is at half of the 0.15 m kerb height.
  EXPECT_NEAR(pair[0]->LocalPosition().y, 0.075f, 1e-5f);

  // Each walk's collider is as wide as its own walk and sits at its own edge.
  struct Case {
    int side;
    float width;
    float centre_x;
  };
  // On the 12 m road the left walk covers 0 to 2 and is centred at 1 - 6 = -5. The right walk
  // covers 9 to 12 and is centred at 10.5 - 6 = 4.5. Unequal widths expose a mix-up of the two
  // sides.
  for (const Case& c : {Case{5, 2.0f, -5.0f}, Case{9, 3.0f, 4.5f}}) {
    ResultData walk(c.width, 50.0f, {c.side});
    PavioMeshBaker::OnRoadMeshResult(walk.Make(pavio::PAVIO_MESH_WALK, 0, 0, 0, 3, 0.0f, 50.0f));
    engine::Transform* group =
        c.side == 5 ? road.GetSection(0)->GetLeftWalkGroup() : road.GetSection(0)->GetRightWalkGroup();
    engine::Transform* object = Child(group, "Walk-3");
    ASSERT_NE(object, nullptr) << c.side;
    const auto boxes = Colliders(*object);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0]->LocalScale().x, c.width, 1e-5f) << c.side;
    EXPECT_NEAR(boxes[0]->LocalPosition().x, c.centre_x, 1e-5f) << c.side;
    // The 0.25 comes from the kerb_size set at the top of the test, giving a box 0.235 high.
    EXPECT_NEAR(boxes[0]->LocalScale().y, 0.25f - 0.015f, 1e-5f);
  }
}

TEST_F(BakeResults, CurvesAndPatchesGetMeshColliders) {
  PavioRoad& road = Road({{0, 0, 0}, {0, 0, 30}, {20, 0, 50}});
  PavioSection* curve = road.GetSection(1);
  // The curve flags are set by hand on the section's two nodes, and the ASSERT below makes sure
  // they really turn section 1 into a curve before the collider rule is tested.
  curve->start_node.Get()->bCurveStart = true;
  curve->end_node.Get()->bCurveEnd = true;
  ASSERT_TRUE(curve->isCurve());
  ResultData data(7.0f, 10.0f, {4});
  PavioMeshBaker::OnRoadMeshResult(data.Make(pavio::PAVIO_MESH_ROAD, 0, 0, 1, 0, 0.0f, 10.0f));
  engine::Transform* piece = Child(curve->GetMeshGroup(), "Mesh0-1-0");
  ASSERT_NE(piece, nullptr);
  // A straight box cannot follow a bend, so a curved piece carries a mesh collider on its own
  // object and has no box children.
  EXPECT_TRUE(Colliders(*piece).empty());
  EXPECT_NE(piece->Owner().GetComponent<engine::MeshCollider>(), nullptr);

  // A corner patch at the head of section 0 without a patch spline sits on its end node.
  PavioMeshBaker::OnRoadMeshResult(
      data.Make(pavio::PAVIO_MESH_ROAD, pavio::PAVIO_PART_HEAD, 0, 0, 4, 0.0f, 10.0f));
  // A corner patch is stored with the node, not with the section's pieces, and has a fixed name
  // without indices.
  engine::Transform* patch = Child(road.GetSection(0)->end_node.Get()->GetTransform().Find("Meshs"), "Patch");
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->Owner().Layer(), engine::LayerMask::NameToLayer("Road"));
  EXPECT_NE(patch->Owner().GetComponent<engine::MeshCollider>(), nullptr);

  ResultData lists(7.0f, 10.0f, {0, 3, 4});
  PavioMeshBaker::OnRoadMeshResult(lists.Make(pavio::PAVIO_MESH_ROAD, 0, 0, 0, 5, 0.0f, 10.0f));
  // A piece with several submeshes is named with a dash after "Mesh", unlike the "Mesh0-1-0" form
  // seen above for a single submesh.
  engine::Transform* several = Child(road.GetSection(0)->GetMeshGroup(), "Mesh-0-0-5");
  ASSERT_NE(several, nullptr);
  EXPECT_EQ(several->Owner().GetComponent<engine::MeshFilter>()->SharedMesh()->SubMeshCount(), 3);
  EXPECT_EQ(Colliders(*several).size(), 1u) << "a straight piece still gets its box";
}

TEST_F(BakeResults, BedPiecesOfEverySectionKeepTheirOwnNamesAndPlaces) {
  // Both sections deliver a piece 0. Beds of all sections share one group, so the section index in
  // the name is what keeps the second bed from replacing the first.
  PavioRoad& road = Road({{0, 0, 0}, {0, 0, 40}, {0, 0, 100}});
  ResultData data(20.0f, 40.0f, {4});
  PavioMeshBaker::OnRoadMeshResult(data.Make(pavio::PAVIO_MESH_BED, 0, 0, 0, 0, 0.0f, 40.0f));
  PavioMeshBaker::OnRoadMeshResult(data.Make(pavio::PAVIO_MESH_BED, 0, 0, 1, 0, 0.0f, 60.0f));
  engine::Transform* beds = road.GetTransform().Find("RoadBeds");
  ASSERT_NE(beds, nullptr);
  ASSERT_EQ(beds->ChildCount(), 2);
  engine::Transform* first = beds->Find("RoadBed-0-0-0");
  engine::Transform* second = beds->Find("RoadBed-0-1-0");
  ASSERT_TRUE(first != nullptr && second != nullptr);
  EXPECT_NEAR(first->Position().z, 20.0f, 1e-4f);
  // Section 1 runs from z 40 to 100, which puts its centre at 70.
  EXPECT_NEAR(second->Position().z, 70.0f, 1e-4f);

  // A corner's bed is its node's, and a rebuilt one replaces the last.
  for (int pass = 0; pass < 2; ++pass)
    PavioMeshBaker::OnRoadMeshResult(
        data.Make(pavio::PAVIO_MESH_BED, pavio::PAVIO_PART_HEAD, 0, 1, 2, 0.0f, 12.0f));
  engine::Transform* meshs = road.GetSection(1)->start_node.Get()->GetTransform().Find("Meshs");
  ASSERT_NE(meshs, nullptr);
  // Two passes deliver the same corner bed, so a single child proves that the second replaced the
  // first.
  EXPECT_EQ(meshs->ChildCount(), 1);
  EXPECT_NE(Child(meshs, "Patch-RoadBed-0-1-2"), nullptr);
  // The corner bed must not have been added to the road's own bed group as well.
  EXPECT_EQ(beds->ChildCount(), 2);
}

TEST_F(BakeResults, ABadResultLeavesTheSectionDirtyAndNothingBehind) {
  PavioRoad& road = Road({{0, 0, 0}, {0, 0, 20}});
  PavioSection* section = road.GetSection(0);
  (void)section->GetMeshGroup();
  // Counted after GetMeshGroup() has run, so that a group made by that call is not mistaken for
  // something a bad result left behind.
  const int before = ObjectCount();

  ResultData empty(7.0f, 20.0f, {4});
  // Three ways to be unusable: a submesh with no indices, an index of 99 where there are 4
  // vertices, and no submesh at all. Each should log the same message once, hence the count of 3.
  empty.buffers[0].count = 0;
  ResultData past_end(7.0f, 20.0f, {4});
  past_end.lists[0][5] = 99;
  ResultData no_lists(7.0f, 20.0f, {});
  for (ResultData* data : {&empty, &past_end, &no_lists}) {
    PavioMeshBaker::OnRoadMeshResult(data->Make(pavio::PAVIO_MESH_ROAD, 0, 0, 0, 0, 0.0f, 20.0f));
  }
  EXPECT_EQ(log.Count("Why Mesh Data Null?"), 3);
  ResultData none(7.0f, 20.0f, {4});
  MeshResult no_vertices = none.Make(pavio::PAVIO_MESH_ROAD, 0, 0, 0, 0, 0.0f, 20.0f);
  // Missing vertices are reported with a different message from missing indices.
  no_vertices.vertex_count = 0;
  PavioMeshBaker::OnRoadMeshResult(no_vertices);
  EXPECT_TRUE(log.Contains("错误,网格生成已忽略"));
  // Results naming no route, section or crossing are dropped.
  for (const MeshResult& r :
       {none.Make(0, 0, 5, 0, 0, 0, 20), none.Make(0, 0, 0, 9, 0, 0, 20), none.Make(0, 0, -1, 0, 0, 0, 20)}) {
    PavioMeshBaker::OnRoadMeshResult(r);
  }
  // The three records just sent have valid geometry but name route 5, section 9 and route -1, so
  // only their indices can be the cause of the drop.
  EXPECT_EQ(ObjectCount(), before);
  // The marks have to survive a failed result, because they are what makes the next bake include
  // this section again.
  EXPECT_TRUE(section->mesh_dirty);
  EXPECT_TRUE(section->start_node.Get()->mesh_dirty);
}

TEST_F(BakeResults, LinePiecesLieOnTheLineLayerWithoutColliders) {
  auto* line = static_cast<PavioLine*>(system->AddRoute(RouteType::Line));
  Chain(*line, {{0, 0, 0}, {0, 0, 30}});
  ResultData data(0.15f, 30.0f, {-1});
  PavioMeshBaker::OnLineMeshResult(data.Make(pavio::PAVIO_MESH_LINES, 0, 0, 0, 0, 0.0f, 30.0f));
  // Sent with its own piece index, so if it were accepted it would show up as a second child
  // instead of replacing the first piece.
  PavioMeshBaker::OnLineMeshResult(data.Make(pavio::PAVIO_MESH_BED, 0, 0, 0, 1, 0.0f, 30.0f));
  engine::Transform* group = line->GetSection(0)->GetMeshGroup();
  ASSERT_EQ(group->ChildCount(), 1) << "beds of lines are ignored";
  engine::Transform* piece = Child(group, "Mesh0-0-0");
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->Owner().Layer(), engine::LayerMask::NameToLayer("RoadLine"));
  EXPECT_EQ(piece->Owner().GetComponent<engine::MeshCollider>(), nullptr);
  EXPECT_FALSE(line->GetSection(0)->mesh_dirty);
}

TEST_F(BakeResults, CrossingResultsBecomeItsEntities) {
  // The road starts 10 m away from the crossing at the origin, and its first node is the
  // crossing's one arm.
  PavioRoad& road = Road({{0, 0, 10}, {0, 0, 60}});
  auto& crossing =
      engine::SceneObject::Create("Cross0", system->GetInterNodesParent()).AddComponent<PavioNodeO>();
  crossing.GetTransform().SetPosition({0, 0, 0});
  crossing.connected_nodes.emplace_back(road.GetFirstNode());
  system->NotifyIntersDirty(false);
  // The results below address the crossing by index 0, so the test stops here if the system does
  // not list it there.
  ASSERT_EQ(system->GetCross(0), &crossing);

  // Turns an ordinary record into a crossing's: the section index is -1 and the crossing is named
  // by cross_index and is_cross.
  const auto cross_result = [](ResultData& data, int kind) {
    MeshResult r = data.Make(kind, 0, 0, -1, 0, 0.0f, 0.0f);
    r.cross_index = 0;
    r.is_cross = 1;
    return r;
  };
  ResultData ground(10.0f, 10.0f, {4});
  // The ground of a crossing comes in through the road callback, while the kerb and line results
  // below use the crossing callback.
  PavioMeshBaker::OnRoadMeshResult(cross_result(ground, pavio::PAVIO_MESH_CROSS_ROAD));
  engine::Transform* entity = crossing.GetTransform().Find("CrossRoad");
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->Owner().Layer(), engine::LayerMask::NameToLayer("Road"));
  EXPECT_NE(entity->Owner().GetComponent<engine::MeshCollider>(), nullptr);
  // The ground result alone is enough to clear the crossing's dirty state and to mark it as built.
  EXPECT_FALSE(crossing.mesh_dirty);
  EXPECT_EQ(crossing.dirty_flags, PavioNodeO::DirtyFlag::None);
  EXPECT_TRUE(crossing.mesh_ever_build);

  ResultData island(4.0f, 4.0f, {4, 4, 4});
  PavioMeshBaker::OnCrossMeshResult(cross_result(island, pavio::PAVIO_MESH_ROUND_KERB));
  engine::Transform* round = crossing.GetTransform().Find("RoundKerb");
  ASSERT_NE(round, nullptr);
  // Three index lists go in and two submeshes are kept.
  EXPECT_EQ(round->Owner().GetComponent<engine::MeshFilter>()->SharedMesh()->SubMeshCount(), 2);

  ResultData lines(4.0f, 4.0f, {4});
  PavioMeshBaker::OnCrossMeshResult(cross_result(lines, pavio::PAVIO_MESH_CROSS_LINES));
  engine::Transform* marked = crossing.GetTransform().Find("CrossLines");
  ASSERT_NE(marked, nullptr);
  // The markings are lifted 0.001 above the crossing's origin.
  EXPECT_NEAR(marked->LocalPosition().y, 0.001f, 1e-6f);

  // A kind without an entity of its own still yields an object, with both the object and its mesh
  // named "Unknown".
  PavioMeshBaker::OnCrossMeshResult(cross_result(lines, 42));
  ASSERT_NE(crossing.GetTransform().Find("Unknown"), nullptr);
  EXPECT_EQ(crossing.GetTransform()
                .Find("Unknown")
                ->Owner()
                .GetComponent<engine::MeshFilter>()
                ->SharedMesh()
                ->Name(),
            "Unknown");
}

TEST_F(BakeResults, TerrainPatchesAreClippedToTheHeightMapAndProgressIsLogged) {
  engine::SceneObject& object = engine::SceneObject::Create("Terrain");
  auto& terrain = object.AddComponent<engine::Terrain>();
  auto data = std::make_shared<engine::TerrainData>();
  // A resolution of 33 gives samples 0 to 32 on each axis, which is the range the patch is clipped
  // to.
  data->SetHeightmapResolution(33);
  data->SetSize({100, 10, 100});
  terrain.SetTerrainData(data);
  auto& tag = object.AddComponent<PavioTerrain>();
  tag.mPavioID = 77;

  // 4 rows x 5 columns hanging over the left and the top edge.
  std::vector<float> patch(20);
  // The value at row r and column c is 0.01 * (5r + c + 1), so each cell is distinct and a shifted
  // row or column shows in the heights.
  for (int k = 0; k < 20; ++k) patch[static_cast<std::size_t>(k)] = 0.01f * static_cast<float>(k + 1);
  // The patch spans x -2 to 2 and y 31 to 34. Inside the map remain x 0 to 2 and y 31 to 32.
  PavioMeshBaker::OnTerrainHeights(77, -2, 31, patch.data(), 4, 5, 0);
  // Row 0 of the patch lands on y 31, column 2 on x 0.
  EXPECT_NEAR(data->GetHeight(0, 31), 10.0f * 0.03f, 1e-4f);
  // Sample (2, 32) is row 1, column 4 of the patch, index 9, so 0.10 times the terrain height of
  // 10. Sample (3, 31) lies one column past the patch and stays 0.
  EXPECT_NEAR(data->GetHeight(2, 32), 10.0f * 0.10f, 1e-4f);
  EXPECT_NEAR(data->GetHeight(3, 31), 0.0f, 1e-6f);

  // Wholly outside, unknown terrain, bad sizes: nothing written, no crash.
  PavioMeshBaker::OnTerrainHeights(77, 40, 0, patch.data(), 4, 5, 0);
  PavioMeshBaker::OnTerrainHeights(78, 0, 0, patch.data(), 4, 5, 0);
  PavioMeshBaker::OnTerrainHeights(77, 0, 0, nullptr, 4, 5, 0);
  PavioMeshBaker::OnTerrainHeights(77, 0, 0, patch.data(), -4, 5, 0);
  // The product of these sizes is 2 to the power 40, which does not fit in 32 bits, and the buffer
  // holds 20 floats. The call has to be turned away before any cell is read.
  PavioMeshBaker::OnTerrainHeights(77, 0, 0, patch.data(), 1 << 20, 1 << 20, 0);
  EXPECT_NEAR(data->GetHeight(0, 0), 0.0f, 1e-6f);

  PavioMeshBaker::OnBakeProgress("Roads", {8.0f, 2.5f, 0.0f});
  EXPECT_TRUE(log.Contains("Roads - 8,2.5,0"));
}

}  // namespace
