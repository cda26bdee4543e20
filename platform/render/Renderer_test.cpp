/*
 * Exercises Renderer through real scene objects, mostly by way of MeshRenderer: property block
 * overrides, private material copies, what Instantiate shares, world bounds, and the scene change
 * count. Materials are compared by pointer, since a private copy starts with the same values as
 * its source and only its identity tells them apart. The last test also drives filters, lights,
 * terrain and the object hierarchy, because their changes feed the same count in World.
 */
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Terrain.h"
#include "platform/render/TerrainData.h"

namespace engine {
namespace {

// Two opposite corners are enough, because the bounds come from the vertices alone; the mesh has
// no triangles.
std::shared_ptr<Mesh> MakeBoxMesh(const Vector3& min, const Vector3& max) {
  auto mesh = std::make_shared<Mesh>("box");
  // EXPECT_ rather than ASSERT_, since a fatal assertion returns without a value and does not
  // compile in a function that returns one.
  EXPECT_TRUE(mesh->SetVertices({min, max}));
  return mesh;
}

std::shared_ptr<Material> MakeMaterial(const char* name, const Color& color) {
  auto material = std::make_shared<Material>();
  material->SetName(name);
  material->SetMainColor(color);
  return material;
}

// GoogleTest builds a new fixture for each test, so each body runs with a newly constructed World.
class RendererTest : public ::testing::Test {
 protected:
  World world_;
};

TEST_F(RendererTest, PropertyBlockOverridesOnlyThisRenderer) {
  const auto shared = MakeMaterial("lamp", Color::kWhite);
  shared->SetVector("_UVSec", {0, 0, 1, 1});
  auto& a = SceneObject::Create("a").AddComponent<MeshRenderer>();
  auto& b = SceneObject::Create("b").AddComponent<MeshRenderer>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);

  MaterialPropertyBlock block;
  block.SetColor("_Color", Color::kRed);
  block.SetVector("_UVSec", {0.5f, 0, 1, 1});
  a.SetPropertyBlock(block);
  block.SetColor("_Color", Color::kBlue);  // the renderer kept its own copy

  EXPECT_EQ(a.ResolvedColor(0, "_Color"), Color::kRed);
  EXPECT_EQ(a.ResolvedVector(0, "_UVSec"), Vector4(0.5f, 0, 1, 1));
  EXPECT_EQ(b.ResolvedColor(0, "_Color"), Color::kWhite);
  // Resolving through the block must leave the material itself untouched, or b would turn red as
  // well.
  EXPECT_EQ(shared->MainColor(), Color::kWhite);
  // Names the block does not hold come from the material; slots out of range are neutral.
  EXPECT_EQ(a.ResolvedFloat(0, "_Intensity"), 0.0f);
  EXPECT_EQ(b.ResolvedColor(3, "_Color"), Color::kWhite);

  MaterialPropertyBlock read_back;
  // An entry put in beforehand shows that GetPropertyBlock replaces the content of its argument
  // instead of merging into it.
  read_back.SetFloat("stale", 1.0f);
  a.GetPropertyBlock(read_back);
  EXPECT_EQ(read_back.FindColor("_Color"), Color::kRed);
  EXPECT_FALSE(read_back.FindFloat("stale").has_value());

  // Passing an empty block is how overrides are removed, after which the colour falls back to the
  // material's white.
  a.SetPropertyBlock(MaterialPropertyBlock());
  EXPECT_FALSE(a.HasPropertyBlock());
  EXPECT_EQ(a.ResolvedColor(0, "_Color"), Color::kWhite);
}

TEST_F(RendererTest, MaterialsAreCopiedOnceOnFirstAccess) {
  const auto shared = MakeMaterial("body", Color::kGray);
  auto& renderer = SceneObject::Create("car").AddComponent<MeshRenderer>();
  // The null second slot checks that copying skips empty slots yet keeps their position, so slot
  // numbers still match sub-meshes.
  renderer.SetSharedMaterials({shared, nullptr});

  const auto first = renderer.Materials();
  ASSERT_EQ(first.size(), 2u);
  ASSERT_NE(first[0], shared);
  EXPECT_EQ(first[0]->Name(), "body (Instance)");
  EXPECT_EQ(first[1], nullptr);
  EXPECT_EQ(renderer.SharedMaterial(), first[0]);  // the copy now sits in the slot
  EXPECT_EQ(renderer.Materials()[0], first[0]);    // and is not copied again
  EXPECT_EQ(renderer.GetMaterial(), first[0]);

  // The write goes to the private copy, so other renderers drawing with the shared material would
  // keep its gray.
  first[0]->SetMainColor(Color::kRed);
  EXPECT_EQ(shared->MainColor(), Color::kGray);

  // A material handed over as the renderer's own is used as is.
  const auto own = MakeMaterial("own", Color::kBlue);
  // The earlier copy leaves the slot and its id is dropped, while the id of own is recorded, so
  // GetMaterial() finds it owned and returns the same pointer.
  renderer.SetMaterial(own);
  EXPECT_EQ(renderer.GetMaterial(), own);
  // A newly shared material is copied again on the next access.
  renderer.SetSharedMaterial(shared);
  EXPECT_NE(renderer.GetMaterial(), shared);
}

TEST_F(RendererTest, InstantiateSharesMeshAndMaterialsButNotInstances) {
  auto& original = SceneObject::Create("sign");
  const auto mesh = MakeBoxMesh({0, 0, 0}, {1, 1, 1});
  const auto shared = MakeMaterial("paint", Color::kWhite);
  original.AddComponent<MeshFilter>().SetSharedMesh(mesh);
  auto& renderer = original.AddComponent<MeshRenderer>();
  renderer.SetSharedMaterial(shared);
  const auto instance = renderer.GetMaterial();
  // Differs from the default of true, so the check on the copy shows that the flag was carried
  // over and not just initialised.
  renderer.SetEnabled(false);

  auto& copy = SceneObject::Instantiate(original);
  auto* copy_renderer = copy.GetComponent<MeshRenderer>();
  ASSERT_NE(copy_renderer, nullptr);
  EXPECT_EQ(copy.GetComponent<MeshFilter>()->SharedMesh(), mesh);
  EXPECT_FALSE(copy_renderer->Enabled());
  // Right after Instantiate both renderers hold the same material pointer; they part only when the
  // new one asks for its own.
  EXPECT_EQ(copy_renderer->SharedMaterial(), instance);
  // The copy does not take over the original's private material.
  EXPECT_NE(copy_renderer->GetMaterial(), instance);
  // The original still lists the material as owned, so the other renderer's copying does not make
  // it copy again.
  EXPECT_EQ(renderer.GetMaterial(), instance);
}

TEST_F(RendererTest, WorldBoundsFollowRotationAndScale) {
  auto& object = SceneObject::Create("box");
  object.AddComponent<MeshFilter>().SetSharedMesh(MakeBoxMesh({-1, -1, -1}, {1, 1, 3}));
  auto& renderer = object.AddComponent<MeshRenderer>();
  Transform& transform = object.GetTransform();
  transform.SetPosition({10, 0, 0});
  transform.SetLocalScale({2, 1, 1});
  transform.SetRotation(Quaternion::Euler(0, 90, 0));  // +Z turns to +X

  // Local box x -1..1, z -1..3; scaled x -2..2; turned: world x from z (-1..3), z from -x.
  const Bounds bounds = renderer.WorldBounds();
  // Adding the position's x of 10 to -1..3 gives 9..13. The tolerance absorbs the rounding of the
  // rotation in float arithmetic.
  EXPECT_TRUE(Vector3::Approximately(bounds.Min(), {9, -1, -2}, 1e-4f)) << bounds;
  EXPECT_TRUE(Vector3::Approximately(bounds.Max(), {13, 1, 2}, 1e-4f)) << bounds;

  // At 45 degrees the box grows to hold the turned corners.
  transform.SetLocalScale(Vector3::kOne);
  transform.SetRotation(Quaternion::Euler(0, 45, 0));
  auto& cube = SceneObject::Create("cube");
  cube.AddComponent<MeshFilter>().SetSharedMesh(MakeBoxMesh({-1, -1, -1}, {1, 1, 1}));
  cube.GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
  const Bounds turned = cube.AddComponent<MeshRenderer>().WorldBounds();
  // Extents are half sizes. The corner at x = 1, z = 1 lies sqrt(2), about 1.414, from the y axis,
  // and a 45 degree turn puts it right on a world axis; y is unaffected by a turn about itself.
  EXPECT_NEAR(turned.extents.x, std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(turned.extents.z, std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(turned.extents.y, 1.0f, 1e-4f);
}

TEST_F(RendererTest, NothingToDrawGivesAPointAtThePosition) {
  auto& object = SceneObject::Create("empty");
  object.GetTransform().SetPosition({1, 2, 3});
  EXPECT_EQ(object.AddComponent<MeshRenderer>().WorldBounds(), Bounds({1, 2, 3}, Vector3::kZero));

  auto& skinned_object = SceneObject::Create("skinned");
  skinned_object.GetTransform().SetPosition({0, 1, 0});
  auto& skinned = skinned_object.AddComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(skinned.WorldBounds(), Bounds({0, 1, 0}, Vector3::kZero));
  skinned.SetSharedMesh(MakeBoxMesh({0, 0, 0}, {2, 2, 2}));
  // The mesh box 0..2 has its centre at (1, 1, 1), and the object's y of 1 lifts it to (1, 2, 1).
  EXPECT_EQ(skinned.WorldBounds(), Bounds({1, 2, 1}, {2, 2, 2}));
  // Explicit local bounds take precedence over the mesh's own box, so the result is centred on the
  // object and 4 wide.
  skinned.SetLocalBounds(Bounds(Vector3::kZero, {4, 4, 4}));
  EXPECT_EQ(skinned.WorldBounds(), Bounds({0, 1, 0}, {4, 4, 4}));
}

TEST_F(RendererTest, EverySettingADrawingWalkReadsCountsAsASceneChange) {
  SceneObject& object = SceneObject::Create("a");
  SceneObject& other = SceneObject::Create("b");
  auto& filter = object.AddComponent<MeshFilter>();
  auto& renderer = object.AddComponent<MeshRenderer>();
  auto& light = object.AddComponent<Light>();
  auto& terrain = other.AddComponent<Terrain>();
  const auto material = MakeMaterial("m", Color::kWhite);
  renderer.SetSharedMaterial(material);
  const auto replacement = MakeBoxMesh({0, 0, 0}, {1, 1, 1});
  // The entries run in this order on the same objects. Renderer's flag setters return early when
  // the value is unchanged, so each flag entry must really flip its value. Materials() notes a
  // change only when it copies something, so its entry needs an unowned material in a slot, which
  // the entry before it supplies. Destroying other comes last because earlier entries still use it
  // and the terrain on it.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"object made", [] { (void)SceneObject::Create("c"); }},
      {"component added", [&] { (void)other.AddComponent<MeshFilter>(); }},
      {"deactivated", [&] { other.SetActive(false); }},
      {"layer", [&] { object.SetLayer(3); }},
      {"sibling order", [&] { other.GetTransform().SetAsFirstSibling(); }},
      {"parent", [&] { other.GetTransform().SetParent(&object.GetTransform()); }},
      {"behaviour disabled", [&] { light.SetEnabled(false); }},
      {"renderer disabled", [&] { renderer.SetEnabled(false); }},
      {"slots", [&] { renderer.SetSharedMaterial(MakeMaterial("n", Color::kRed)); }},
      {"own copies", [&] { (void)renderer.Materials(); }},
      {"property block", [&] { renderer.SetPropertyBlock(MaterialPropertyBlock()); }},
      {"shadow casting", [&] { renderer.SetShadowCasting(ShadowCastingMode::Off); }},
      {"receive shadows", [&] { renderer.SetReceiveShadows(false); }},
      {"mesh", [&] { filter.SetSharedMesh(replacement); }},
      {"terrain data", [&] { terrain.SetTerrainData(std::make_shared<TerrainData>()); }},
      {"component destroyed", [&] { Object::Destroy(light); }},
      {"object destroyed", [&] { Object::DestroyImmediate(other); }},
  };
  for (const auto& [name, change] : changes) {
    // Read anew for each entry, so a change that is not counted cannot hide behind an earlier one.
    const std::uint64_t before = world_.SceneChangeCount();
    change();
    // Only growth is required, not a step of one: Materials(), for example, notes a change for
    // each slot it copies.
    EXPECT_GT(world_.SceneChangeCount(), before) << name;
  }
  // Placements have their own count; reading changes nothing.
  const std::uint64_t before = world_.SceneChangeCount();
  // Moving an object must leave this count alone, so code that watches it has to track positions
  // separately.
  object.GetTransform().SetPosition({1, 2, 3});
  (void)renderer.SharedMaterials();
  (void)object.GetComponent<MeshRenderer>();
  EXPECT_EQ(world_.SceneChangeCount(), before);
}

}  // namespace
}  // namespace engine
