// Geometry utilities beyond the corner: distances along a curve, the curve's side direction,
// turned meshes, template bounds, and lay targets loaded from stored layouts.
#include "roads/model/PavioUtility.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "persistence/entities/RuntimeEntity.h"
#include "persistence/resources/RuntimeResourceMap.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "roads/model/LayTarget.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/records/LayoutParam.h"
#include "roads/testing/RoadTestScene.h"

namespace {

using engine::Vector3;

// Sets up a started road system with an empty scene for each test and offers builders for roads
// and curves.
class Geometry : public roadtest::RoadScene {
 protected:
  Geometry() {
    EXPECT_TRUE(PavioSystem::StartContext(false));
    RuntimeResourceMap::Instance().Init();
    RuntimeSaveLoadData::SceneVersion = 20220101;
  }
  // The resource map and the scene version are shared by the whole process, so they are put back
  // here to keep one test's templates from reaching the next.
  ~Geometry() override {
    RuntimeResourceMap::Instance().Init();
    RuntimeSaveLoadData::SceneVersion = -1;
  }

  PavioRoad& MakeRoad() {
    PavioRoad& road =
        engine::SceneObject::Create("R", PavioSystem::Instance()->GetRoadsParent()).AddComponent<PavioRoad>();
    road.InitRoute();
    return road;
  }
  /// A curve piece through points (all nodes in one curve section).
  std::vector<PavioNode*> Curve(PavioRoute& route, const std::vector<Vector3>& points) {
    std::vector<PavioNode*> made;
    for (const Vector3& p : points) {
      auto& node = engine::SceneObject::Create("Node" + std::to_string(made.size()), route.GetNodesGroup())
                       .AddComponent<PavioNodeN>();
      node.target_route = &route;
      node.InitNode(p, engine::Quaternion::kIdentity, node.Owner().Name());
      // Ids start at 1, while the object names count from 0.
      node.Id = static_cast<int>(made.size()) + 1;
      if (!made.empty()) {
        made.back()->next_node = &node;
        node.prev_node = made.back();
      }
      route.AddNode(node, true);
      made.push_back(&node);
    }
    // The flags and links must be in place before CreateSection, which builds the one curve
    // section from the first node to the last.
    made.front()->bCurveStart = true;
    made.back()->bCurveEnd = true;
    route.CreateSection(*made.front(), *made.back(), false, true);
    return made;
  }
};

// Four nodes 10 apart on a straight line keep the expected numbers simple: the curve's length is
// 30 and a distance equals the x coordinate.
TEST_F(Geometry, NodeDistanceAlongACurveAndItsSideDirection) {
  PavioRoad& road = MakeRoad();
  const auto n = Curve(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
  PavioSection* s = road.GetFirstSection();
  ASSERT_NE(s->curve_spline, nullptr);
  const float length = s->curve_spline->GetLength();
  ASSERT_NEAR(length, 30.0f, 0.05f);

  // Starting at -1 shows that the 0 expected for the first node was really written.
  float d = -1.0f;
  // Passed by reference and open to change, so the check at the end confirms that nodes without a
  // welded partner leave the section as it was.
  PavioSection* at = s;
  EXPECT_TRUE(PavioUtility::TryGetNodeDistance(at, *n[0], n[0]->pos, d));
  EXPECT_EQ(d, 0.0f);
  EXPECT_TRUE(PavioUtility::TryGetNodeDistance(at, *n[3], n[3]->pos, d));
  EXPECT_NEAR(d, length, 1e-4f);
  // The third node is two places after the start, so the search covers the stretch from 20 to 30
  // and finds 20.4 on it. The tolerance allows for the sampled curve points.
  EXPECT_TRUE(PavioUtility::TryGetNodeDistance(at, *n[2], Vector3(20.4f, 0, 0), d)) << "inside the run";
  EXPECT_NEAR(d, 20.4f, 0.3f);
  EXPECT_EQ(at, s);

  // On the curve the side direction is the curve's normal, turned toward the point.
  Vector3 dir;
  // The curve runs along +x, so its raw normal is (0, 0, -1). The point at z 5 lies on the other
  // side and flips it; the point at z -5 keeps it.
  PavioUtility::GetNodeSideDirection(*n[1], {10, 0, 5}, dir);
  EXPECT_LT(Vector3::Distance(dir.Normalized(), {0, 0, 1}), 0.05f);
  PavioUtility::GetNodeSideDirection(*n[1], {10, 0, -5}, dir);
  EXPECT_LT(Vector3::Distance(dir.Normalized(), {0, 0, -1}), 0.05f);

  engine::Object::DestroyImmediate(&road.Owner());
  // Destroying the road must also release the native spline of its section, or the count stays
  // above zero.
  EXPECT_EQ(LiveSplines(), 0);
}

TEST_F(Geometry, InvertMeshTurnsACopyAndDropsTheCollider) {
  engine::SceneObject& holder = engine::SceneObject::Create("Bed");
  auto& filter = holder.AddComponent<engine::MeshFilter>();
  // The test keeps its own pointer to the mesh, so it can compare the original with the copy that
  // the filter holds afterwards.
  auto shared = std::make_shared<engine::Mesh>("bed");
  ASSERT_TRUE(shared->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}));
  ASSERT_TRUE(shared->SetTriangles({0, 1, 2, 2, 1, 3}));
  ASSERT_TRUE(shared->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}));
  filter.SetSharedMesh(shared);

  PavioUtility::InvertMesh(&filter);
  // A null holder is accepted and changes nothing.
  PavioUtility::InvertMesh(nullptr);
  const auto& turned = *filter.SharedMesh();
  // Within each triangle the outer indices trade places while the triangles keep their order.
  EXPECT_EQ(turned.GetTriangles(0), (std::vector<std::int32_t>{2, 1, 0, 3, 1, 2}));
  for (const Vector3& normal : turned.Normals()) EXPECT_EQ(normal, Vector3(0, -1, 0));
  EXPECT_EQ(shared->GetTriangles(0), (std::vector<std::int32_t>{0, 1, 2, 2, 1, 3}))
      << "the shared mesh stays";
}

// Loads the same stored layout with four side offsets and checks the template bounds, the parent
// each one gets, the placed copies and their removal with the road.
TEST_F(Geometry, LayTargetsLoadFromStoredLayouts) {
  // A template 2 x 1 x 4 with an entity component, registered under id 77.
  engine::SceneObject& prefab = engine::SceneObject::CreateTemplate("Post");
  prefab.AddComponent<RuntimeEntity>();
  auto mesh = std::make_shared<engine::Mesh>("post");
  // Two opposite corners are enough for the bounds. The box is centred at height 0.5, yet the test
  // expects a zero centre because only the size is taken over.
  ASSERT_TRUE(mesh->SetVertices({{-1, 0, -2}, {1, 1, 2}}));
  prefab.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
  prefab.AddComponent<engine::MeshRenderer>();
  RuntimeResourceMap::Instance().AddPrefab(77, prefab);
  PavioRoad& road = MakeRoad();

  struct Case {
    float side_offset;
    std::size_t placements;
    const char* parent_name;
  };
  // The sign in the parent's name is the reverse of the offset's: 0.5 ends in a minus, -2 in a
  // plus, and 0 in "sm". The last case has no placements, so no parent is made.
  const Case cases[] = {{0.0f, 2, "Postsm"}, {0.5f, 1, "Posts-"}, {-2.0f, 1, "Posts+"}, {1.0f, 0, nullptr}};
  for (const Case& c : cases) {
    LayoutParam stored;
    stored.prefab_id = 77;
    stored.target_type = 1;
    stored.side_offset = c.side_offset;
    for (std::size_t i = 0; i < c.placements; ++i)
      stored.builded_targets.push_back(
          LocalTransform({static_cast<float>(i) * 3, 0, 1}, {0, 90, 0}, {1, 2, 1}));
    LayTarget target;
    ASSERT_TRUE(LayTarget::Load(road, stored, target));
    EXPECT_EQ(target.binded_route, &road);
    EXPECT_EQ(target.current_prefab, &prefab);
    EXPECT_EQ(target.axis_scale, Vector3(1, 1, 1)) << "a stored zero scale reads as one";
    EXPECT_LT(Vector3::Distance(target.bounds.extents, {1, 0.5f, 2}), 1e-5f);
    EXPECT_EQ(target.bounds.center, Vector3::kZero);
    if (c.parent_name == nullptr) {
      EXPECT_TRUE(target.layout_dirty) << "nothing built yet";
      EXPECT_EQ(target.scene_parent, nullptr);
      // This target is not handed to the road, as there are no copies to clean up.
      continue;
    }
    ASSERT_NE(target.scene_parent, nullptr);
    EXPECT_EQ(target.scene_parent->Name(), c.parent_name);
    EXPECT_EQ(target.scene_parent->GetTransform().Parent(), PavioSystem::Instance()->GetRailingsParent(true));
    ASSERT_EQ(target.builded_targets.size(), c.placements);
    const engine::SceneObject& copy = *target.builded_targets.back();
    EXPECT_EQ(copy.GetComponent<RuntimeEntity>(), nullptr)
        << "outside designing mode copies are not entities";
    EXPECT_EQ(copy.GetTransform().LocalScale(), Vector3(1, 2, 1));
    EXPECT_FALSE(target.layout_dirty);
    EXPECT_EQ(target.builded_prefab, &prefab);
    // The road takes over the target, so the copies are still there for the removal at the end of
    // the test.
    road.lay_targets.push_back(std::move(target));
  }

  LayoutParam unknown;
  // Only id 77 was registered, so loading must report failure.
  unknown.prefab_id = 78;
  LayTarget none;
  EXPECT_FALSE(LayTarget::Load(road, unknown, none)) << "an unregistered template";

  // The copies go with their road.
  const engine::Ref<engine::SceneObject> parent = road.lay_targets.front().scene_parent;
  // The handle was copied beforehand because the removal takes the road's lay targets with it; it
  // reads as null once the parent object is destroyed.
  PavioSystem::Instance()->RemoveRoute(&road, true);
  EXPECT_EQ(parent.Get(), nullptr);
}

}  // namespace
