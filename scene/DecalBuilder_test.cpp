// Decal building on hand-made ground meshes, the clipper, and the content loader's decal and
// polyline records.
#include "scene/DecalBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/base/Log.h"
#include "platform/core/LayerMask.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "scene/DecalAtlas.h"
#include "scene/DecalData.h"
#include "scene/GroupTrigger.h"
#include "scene/ModManager.h"
#include "scene/PolygonClippingUtils.h"
#include "scene/RuntimeDecal.h"
#include "scene/StartupTestScene.h"
#include "scene/TriggerData.h"

namespace {

using engine::Vector3;

// Hand-made ground goes on the "Ground" layer, the one layer the test decal accepts, so Build
// finds it by the same layer filter that a real scene uses.
class Decals : public ::testing::Test {
 protected:
  /// A one-mesh object on the ground layer; triangles given as corner triples.
  engine::SceneObject& Ground(std::vector<Vector3> vertices, std::vector<std::int32_t> triangles) {
    engine::SceneObject& object = engine::SceneObject::Create("Ground");
    object.SetLayer(engine::LayerMask::NameToLayer("Ground"));
    auto mesh = std::make_shared<engine::Mesh>("ground");
    EXPECT_TRUE(mesh->SetVertices(std::move(vertices)));
    EXPECT_TRUE(mesh->SetTriangles(std::move(triangles)));
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
    object.AddComponent<engine::MeshRenderer>();
    return object;
  }
  /// A square of half-size h at height 0, two triangles facing up.
  engine::SceneObject& Square(float h) {
    // Corner order makes the faces point up: for the first triangle the edges (0, 0, 2h) and (2h,
    // 0, 2h) have the cross product (0, 4h², 0).
    return Ground({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}}, {0, 1, 2, 0, 2, 3});
  }
  /// A decal box of 2 x 1 x 2 m at the origin with a sprite over pixels (1, 1)-(3, 3) of 4 x 4.
  RuntimeDecal& MakeDecal() {
    auto& decal = engine::SceneObject::Create("Decal").AddComponent<RuntimeDecal>();
    // Decal space therefore halves x and z and keeps y: a ground point at x = 1 m lands on the box
    // side at 0.5. Expected positions in these tests are in that space, not in metres of the
    // world.
    decal.GetTransform().SetLocalScale({2.0f, 1.0f, 2.0f});
    decal.material = std::make_shared<engine::Material>();
    decal.sprite =
        engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), engine::Rect(1, 1, 2, 2));
    decal.affectedLayers = engine::LayerMask::GetMask({"Ground"});
    return decal;
  }
  static const engine::Mesh& MeshOf(const DecalBase& decal) {
    return *decal.Owner().GetComponent<engine::MeshFilter>()->SharedMesh();
  }

  startuptest::StartupScene scene;
};

// The square reaches 2.5 in decal space on each side, well past the box, so all four box sides cut
// it.
TEST_F(Decals, GroundInsideAndAcrossTheBox) {
  RuntimeDecal& decal = MakeDecal();
  engine::SceneObject& ground = Square(5.0f);
  const auto receivers = DecalBuilder::BuildAndSetDirty(decal, true);
  ASSERT_EQ(receivers, (std::vector<engine::SceneObject*>{&ground}));
  const engine::Mesh& mesh = MeshOf(decal);
  EXPECT_EQ(mesh.Name(), "DecalBase");
  ASSERT_EQ(mesh.VertexCount(), 4) << "the shared diagonal's corners are merged";
  EXPECT_GE(mesh.Triangles().size(), 6u) << "corner cuts may add degenerate fan triangles";
  for (int i = 0; i < 4; ++i) {
    const Vector3& v = mesh.Vertices()[static_cast<std::size_t>(i)];
    EXPECT_NEAR(std::abs(v.x), 0.5f, 1e-5f) << "clipped to the box";
    EXPECT_NEAR(std::abs(v.z), 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 0.009f, 1e-6f) << "lifted along the normal";
    EXPECT_NEAR(mesh.Normals()[static_cast<std::size_t>(i)].y, 1.0f, 1e-5f);
    const engine::Vector2& uv = mesh.Uv()[static_cast<std::size_t>(i)];
    // The sprite covers a quarter to three quarters of the texture, so the box side at -0.5 maps
    // to 0.25 and the one at 0.5 to 0.75.
    EXPECT_FLOAT_EQ(uv.x, v.x < 0 ? 0.25f : 0.75f);
    EXPECT_FLOAT_EQ(uv.y, v.z < 0 ? 0.25f : 0.75f);
  }
  EXPECT_EQ(decal.Owner().GetComponent<engine::MeshRenderer>()->SharedMaterial(), decal.material);
  // Building the same decal again refills its mesh; four vertices afterwards show that the first
  // build's corners were not added to.
  EXPECT_TRUE(DecalBuilder::BuildAndSetDirty(decal, true).size() == 1u) << "the shared builder starts empty";
  EXPECT_EQ(MeshOf(decal).VertexCount(), 4);
}

TEST_F(Decals, FacingDecidesWhichTrianglesAreKept) {
  struct Case {
    const char* what;
    std::vector<Vector3> corners;
    // Counts indices, not triangles: 3 stands for one kept triangle and 0 for none.
    std::size_t triangles;
  };
  // All corners lie inside the box, so only the facing test can remove a triangle. The wall's
  // normal points along +x, exactly 90 degrees from up, and passes because the limit itself is
  // allowed. The last case has the first one's corners in the opposite order, which turns its
  // normal to 180 degrees.
  const Case cases[] = {
      {"facing up", {{-0.2f, 0, -0.2f}, {-0.2f, 0, 0.2f}, {0.2f, 0, 0.2f}}, 3},
      {"a wall at 90 degrees", {{0, -0.4f, -0.2f}, {0, 0.4f, -0.2f}, {0, 0.4f, 0.2f}}, 3},
      {"facing down", {{-0.2f, 0, -0.2f}, {0.2f, 0, 0.2f}, {-0.2f, 0, 0.2f}}, 0},
  };
  for (const Case& c : cases) {
    RuntimeDecal& decal = MakeDecal();
    engine::SceneObject& ground = Ground(c.corners, {0, 1, 2});
    (void)DecalBuilder::BuildAndSetDirty(decal, true);
    EXPECT_EQ(MeshOf(decal).Triangles().size(), c.triangles) << c.what;
    // Ground left behind would also lie under the next case's decal and add its triangles to that
    // count, so it is removed at once rather than at the end of the test.
    engine::Object::DestroyImmediate(ground);
    engine::Object::DestroyImmediate(decal.Owner());
  }
}

// A ridge along z: two faces tilted either way share their top edge. The shared corners are
// one vertex each with the faces' normals averaged (straight up), and the push follows them.
TEST_F(Decals, SharedCornersOfTiltedFacesAverageTheirNormals) {
  RuntimeDecal& decal = MakeDecal();
  // Both triangles use vertices 1 and 2, in opposite order, so that each face points upwards. In
  // decal space the corners lie at x = ±0.3 and z = ±0.3, inside the box, and clipping adds no
  // vertices.
  Ground({{-0.6f, 0, 0}, {0, 0.2f, 0.6f}, {0, 0.2f, -0.6f}, {0.6f, 0, 0}}, {0, 1, 2, 3, 2, 1});
  (void)DecalBuilder::BuildAndSetDirty(decal, true);
  const engine::Mesh& mesh = MeshOf(decal);
  ASSERT_EQ(mesh.VertexCount(), 4);
  EXPECT_EQ(mesh.Triangles().size(), 6u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Vector3& v = mesh.Vertices()[static_cast<std::size_t>(i)];
    const Vector3& n = mesh.Normals()[static_cast<std::size_t>(i)];
    EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-5f);
    // The push moves the outer corners only slightly, from 0.3 to about 0.305, so 0.1 cleanly
    // separates the ridge from them. On the ridge the x parts -0.5547 and 0.5547 cancel, leaving a
    // normal straight up.
    if (std::abs(v.x) < 0.1f) {
      EXPECT_TRUE(Vector3::Approximately(n, Vector3::kUp, 1e-5f)) << "shared by both faces";
      EXPECT_NEAR(v.y, 0.2f + 0.009f, 1e-5f);
    } else {
      // Decal space halves x, so a face rises 0.2 over 0.3: its normal leans by atan(0.2 / 0.3).
      EXPECT_NEAR(n.x, v.x < 0 ? -0.5547f : 0.5547f, 1e-3f) << "one face only";
      // Only the upward part of the leaning normal lifts the corner: 0.009 * 0.8321 is about
      // 0.0075.
      EXPECT_NEAR(v.y, 0.009f * 0.8321f, 1e-5f);
    }
  }
}

TEST_F(Decals, WithoutSpriteTheDecalIsOff) {
  RuntimeDecal& decal = MakeDecal();
  Square(5.0f);
  // The material stays set, so this shows that a missing sprite alone is enough to switch the
  // decal off.
  decal.sprite = nullptr;
  EXPECT_TRUE(DecalBuilder::BuildAndSetDirty(decal, true).empty());
  // Build adds the filter and renderer before it checks the sprite, so both can be read here
  // although the decal never had a mesh.
  EXPECT_EQ(decal.Owner().GetComponent<engine::MeshFilter>()->SharedMesh(), nullptr);
  EXPECT_EQ(decal.Owner().GetComponent<engine::MeshRenderer>()->SharedMaterial(), nullptr);
}

// The clipper works on the unit cube around the origin, so 0.5 is the limit on each axis. A
// polygon wholly inside must come back with the same corners in the same order.
TEST(PolygonClipping, InsideUnchangedAcrossCut) {
  const std::vector<Vector3> inside{{-0.2f, 0, -0.2f}, {-0.2f, 0, 0.2f}, {0.2f, 0, 0.2f}};
  EXPECT_EQ(PolygonClippingUtils::Clip(inside), inside);
  // The long edge runs along x + z = 2, beyond the box corner where x + z = 1, so what remains is
  // the square from 0 to 0.5 in x and z.
  const auto cut = PolygonClippingUtils::Clip({{0, 0, 0}, {0, 0, 2}, {2, 0, 0}});
  ASSERT_FALSE(cut.empty());
  for (const Vector3& v : cut) {
    EXPECT_LE(v.x, 0.5f + 1e-6f);
    EXPECT_LE(v.z, 0.5f + 1e-6f);
  }
  EXPECT_EQ(cut.size(), 4u) << "the corner of the box cuts the triangle into a quad";
  // A polygon wholly outside gives an empty list, which AddTriangle relies on to add nothing.
  EXPECT_TRUE(PolygonClippingUtils::Clip({{2, 0, 2}, {2, 0, 3}, {3, 0, 2}}).empty());
}

/// The loader's records: names and layers of polylines, atlas indexes of decals.
class Loader : public ::testing::Test {
 protected:
  Loader()
      : registry(engine::SceneObject::Create("RuntimeResources").AddComponent<RuntimeResources>()),
        loader(engine::SceneObject::Create("ModManager").AddComponent<ModManager>()) {}

  // Members are initialised in declaration order, so the scene must stay first: the constructor
  // creates the registry and loader objects in its world. The two references below point at
  // components owned by those objects.
  startuptest::StartupScene scene;
  RuntimeResources& registry;
  ModManager& loader;
  engine::LogCapture log;
};

TEST_F(Loader, PolylinesAreNamedPerKind) {
  ObjectSequence records;
  for (const auto& [id, usage] :
       {std::pair{1, 3}, std::pair{2, 0}, std::pair{3, 3}, std::pair{4, 7}, std::pair{5, 1}}) {
    auto record = std::make_shared<TriggerData>();
    record->instance_id = id;
    record->usage_tag = usage;
    record->points = std::vector<Vector3>{{0, 0, 0}, {0, 0, 4}};
    records.push_back(AnyObject::Share(record));
  }
  std::vector<std::string> events;
  // The event belongs to the class and outlives this test, while the handler holds a reference to
  // the local list. It has to be removed before the list goes away, and here also before the
  // second load, so that only the first load is recorded.
  const auto subscription = RuntimeResources::GroupTriggerLoaded.Add(
      [&](GroupTrigger& trigger) { events.push_back(trigger.Owner().Name()); });
  loader.LoadTriggers(DesignType::Trigger, &records);
  RuntimeResources::GroupTriggerLoaded.Remove(subscription);
  // Numbers run from 0 within each name, not over the whole load: the third record is the second
  // of its kind and gets 1. Usage 7 shares the name and the count of usage 1 but, as checked
  // below, not its layer.
  EXPECT_EQ(events,
            (std::vector<std::string>{"道路边线0", "触发边界0", "道路边线1", "碰撞边界0", "碰撞边界1"}));
  const int teach = engine::LayerMask::NameToLayer("TeachTrigger");
  EXPECT_EQ(registry.GetEntityByID(4, false)->Layer(), teach) << "an unknown usage keeps the trigger layer";
  EXPECT_EQ(registry.GetEntityByID(5, false)->Layer(), engine::LayerMask::NameToLayer("Boundry"));
  EXPECT_EQ(registry.GetEntityByID(1, false)->Layer(), teach);

  // Loading the same records again meets ids that are already registered, so the count stays at
  // five.
  loader.LoadTriggers(DesignType::Trigger, &records);
  EXPECT_EQ(registry.RegisteredIds().size(), 5u) << "taken ids are not registered again";
}

TEST_F(Loader, DecalAtlasIndexesAreBoundsChecked) {
  auto atlas = std::make_shared<DecalAtlas>();
  atlas->Sprites = std::vector<std::shared_ptr<engine::Sprite>>{
      engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4))};
  // The atlas is placed under key 1 directly and has one sprite and no material, so the material
  // checked below must come from the load.
  loader.decal_atlases[1] = atlas;
  ObjectSequence records;
  for (const auto& [atlas_index, sprite_index] :
       {std::pair{1, 0}, std::pair{7, 0}, std::pair{-1, 0}, std::pair{1, 5}}) {
    auto record = std::make_shared<DecalData>();
    record->atlas_index = atlas_index;
    record->sprite_index = sprite_index;
    records.push_back(AnyObject::Share(record));
  }
  loader.LoadDecals(DesignType::Decal, &records);
  const auto decals = scene.GetWorld().FindObjectsOfType<RuntimeDecal>(true);
  // A bad index still yields a decal object, only one without sprite or material, so four are
  // expected.
  ASSERT_EQ(decals.size(), 4u);
  std::vector<bool> on;
  for (const RuntimeDecal* decal : decals)
    on.push_back(decal->sprite != nullptr && decal->material != nullptr);
  // The comparison relies on the decals being found in the order of their records.
  EXPECT_EQ(on, (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(atlas->material->MainTexture(), atlas->GetSprite(0)->Texture())
      << "the atlas material is made once";
  EXPECT_EQ(decals[0]->material, atlas->material);
  // Only keys 7 and -1 lack an atlas; the record with sprite index 5 finds its atlas and so does
  // not add to this count.
  EXPECT_EQ(log.Count("no decal atlas"), 2);
}

}  // namespace
