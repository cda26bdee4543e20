/*
 * Checks how entities share material copies through the registry in RuntimeContext: equal wishes
 * meet in one entry, differing ones split, and the asset's own material stays as it was. The
 * fixture builds two kinds of object, one with an editable colour and one with a UV material on
 * its first slot. Tests then change colour or scale and compare material pointers, since identity
 * is what shows whether a copy was shared, reused or newly made. Entry counts confirm that
 * abandoned entries are gone.
 */
#include <gtest/gtest.h>

#include "persistence/context/RuntimeContext.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/testing/SceneFixture.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

using engine::Color;
using engine::Material;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

const Color kWhite(1, 1, 1, 1);
const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);
const Color kGreen(0, 1, 0, 1);

class SharedMaterialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is reached through static accessors and so outlives a test; the absolute entry
    // counts below rely on starting without leftovers.
    recordtest::ResetRecordState();
    base_ = std::make_shared<Material>();
    base_->SetMainColor(kWhite);
    uv_base_ = std::make_shared<Material>();
  }
  void TearDown() override { recordtest::ResetRecordState(); }

  /// An object of the colour asset, its materials prepared as a placed object's.
  RuntimeEntity& ColorObject(const std::string& name) {
    SceneObject& object = SceneObject::Create(name);
    // Stays inactive until the components and item fields are in place, so activation meets a
    // fully assembled object.
    object.SetActive(false);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(base_);
    auto& item = object.AddComponent<PrefabItem>();
    item.custom_renderer = &renderer;  // as the asset sets it
    item.CanEditColor = true;
    // The same material the renderer carries, which lets tests compare `myMaterial` with `base_`
    // before any recolouring.
    item.ColorMaterial = base_;
    auto& entity = object.AddComponent<RuntimeEntity>();
    object.SetActive(true);
    entity.CheckMaterials();
    return entity;
  }

  /// An object of an asset with one UV material on slot 0.
  RuntimeEntity& UVObject(UVScaleType type, bool invert) {
    // Unlike the colour object, this one is returned without a `CheckMaterials` call, so a test
    // can go straight to `CheckScaleUV` or prepare the materials itself.
    SceneObject& object = SceneObject::Create("uv");
    object.SetActive(false);
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(uv_base_);
    auto& item = object.AddComponent<PrefabItem>();
    auto entry = std::make_shared<UVMaterial>();
    entry->scaleType = type;
    entry->invert = invert;
    entry->material = uv_base_;
    item.uvMaterials.push_back(entry);
    auto& entity = object.AddComponent<RuntimeEntity>();
    object.SetActive(true);
    // Two different values, so that swapped axes show up in the expected tilings.
    entity.uvPrefers.scalings = std::vector<PersistentVector2>{{2, 3}};
    entity.uvPrefers.offsets = std::vector<PersistentVector2>{{0, 0}};
    return entity;
  }

  static std::size_t Entries() { return RuntimeContext::shared_materials().size(); }
  // Searches by material pointer, not by key, and returns null when no entry holds it. The result
  // is owned by the registry and is valid only while its entry exists.
  static SharedMaterialUsage* EntryOf(const std::shared_ptr<Material>& material) {
    for (auto& [key, usage] : RuntimeContext::shared_materials()) {
      if (usage->material == material) return usage.get();
    }
    return nullptr;
  }

  engine::World world_;
  std::shared_ptr<Material> base_;
  std::shared_ptr<Material> uv_base_;
};

TEST_F(SharedMaterialsTest, ObjectsWantingTheSameColourShareOneCopy) {
  RuntimeEntity& a = ColorObject("a");
  RuntimeEntity& b = ColorObject("b");
  EXPECT_EQ(a.myMaterial, base_);

  a.SetColor(kRed);
  b.SetColor(kRed);
  ASSERT_NE(a.myMaterial, base_);
  EXPECT_EQ(a.myMaterial, b.myMaterial);
  EXPECT_EQ(a.myMaterial->MainColor(), kRed);
  EXPECT_EQ(base_->MainColor(), kWhite);  // the asset's material keeps its colour
  // Both objects have left the white base material, and no entry remains for it; the one left is
  // red with two users.
  EXPECT_EQ(Entries(), 1u);
  EXPECT_EQ(EntryOf(a.myMaterial)->Count(), 2);
  EXPECT_EQ(a.mesh_renderer->SharedMaterial(), a.myMaterial);

  // Leaving a shared entry: a fresh copy; the other object keeps the shared one.
  const auto shared_red = a.myMaterial;
  a.SetColor(kBlue);
  EXPECT_NE(a.myMaterial, shared_red);
  EXPECT_NE(a.myMaterial, base_);
  EXPECT_EQ(b.myMaterial, shared_red);
  EXPECT_EQ(shared_red->MainColor(), kRed);
  // Blue for `a` and red for `b`.
  EXPECT_EQ(Entries(), 2u);

  // The only user of a copy takes it along: recoloured and filed under the new key.
  b.SetColor(kGreen);
  EXPECT_EQ(b.myMaterial, shared_red);
  EXPECT_EQ(shared_red->MainColor(), kGreen);
  // Still two: green has replaced red instead of joining it, next to blue.
  EXPECT_EQ(Entries(), 2u);
  EXPECT_EQ(b.last_color, kGreen);
}

// Being the only user is not enough to recolour in place: a copy is made when the material in use
// is the asset's own.
TEST_F(SharedMaterialsTest, TheAssetsOwnMaterialIsNeverRecoloured) {
  RuntimeEntity& a = ColorObject("a");  // sole user of the base entry
  a.SetColor(kRed);
  EXPECT_NE(a.myMaterial, base_);
  EXPECT_EQ(base_->MainColor(), kWhite);
}

TEST_F(SharedMaterialsTest, SetColorWithoutChangeOrPermission) {
  RuntimeEntity& a = ColorObject("a");
  // Asking for the colour already shown must not create a copy.
  a.SetColor(kWhite);
  EXPECT_EQ(a.myMaterial, base_);
  EXPECT_EQ(a.CustomColor, kWhite);

  RuntimeEntity& locked = ColorObject("locked");
  locked.prefabItem->CanEditColor = false;
  locked.SetColor(kRed);
  EXPECT_EQ(locked.CustomColor, kWhite);
  // Permission is given back so that the missing colour material alone has to stop the second
  // attempt.
  locked.prefabItem->CanEditColor = true;
  locked.prefabItem->ColorMaterial = nullptr;
  locked.SetColor(kRed);
  EXPECT_EQ(locked.CustomColor, kWhite);
}

TEST_F(SharedMaterialsTest, DestroyedUsersAreNotCounted) {
  RuntimeEntity& a = ColorObject("a");
  RuntimeEntity& b = ColorObject("b");
  a.SetColor(kRed);
  b.SetColor(kRed);
  // Holding the pointer keeps the material alive, so the comparison below cannot be fooled by a
  // new material at a reused address.
  const auto shared_red = a.myMaterial;
  // Destroyed at once, so `b` is already dead when the recolouring of `a` counts the users of the
  // red entry.
  engine::Object::DestroyImmediate(&b.Owner());
  a.SetColor(kBlue);  // one live user left: the entry is dropped and the copy reused
  EXPECT_EQ(a.myMaterial, shared_red);
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(SharedMaterialsTest, ClonesTakeTheSourcesColourVariant) {
  RuntimeEntity& source = ColorObject("source");
  source.SetColor(kRed);
  source.PrefabId = 501;
  source.InstanceTag = 4;
  engine::SceneObject& copy_object = SceneObject::Instantiate(source.Owner());
  auto& copy = *copy_object.GetComponent<RuntimeEntity>();
  EXPECT_FALSE(copy.Parent());
  // Instantiating alone is not relied on for the variant: `OnCloneFrom` is the step after which
  // ids, tag and material must match the source.
  copy.OnCloneFrom(source);
  EXPECT_EQ(copy.PrefabId, 501);
  EXPECT_EQ(copy.InstanceTag, 4);
  EXPECT_EQ(copy.myMaterial, source.myMaterial);
  EXPECT_TRUE(copy.materials_inited);
  EXPECT_EQ(copy_object.GetComponent<engine::MeshRenderer>()->SharedMaterial(), source.myMaterial);
}

TEST_F(SharedMaterialsTest, ScaleChangesRefitTheTiling) {
  struct Case {
    UVScaleType type;
    bool invert;
    Vector2 tiling;
  };
  // The preferred tiling is (2,3) and the scale (4,1,5). SCALE_X gives 2*4 = 8 and leaves the
  // second axis at 1; SCALE_ALL gives 2*4 = 8 and 3*5 = 15; inverted, the scale axes swap: 2*5 =
  // 10 and 3*4 = 12.
  const Case cases[] = {{UVScaleType::SCALE_X, false, {8, 1}},
                        {UVScaleType::SCALE_ALL, false, {8, 15}},
                        {UVScaleType::SCALE_ALL, true, {10, 12}}};
  for (const Case& c : cases) {
    RuntimeEntity& entity = UVObject(c.type, c.invert);
    entity.GetTransform().SetLocalScale({4, 1, 5});
    entity.CheckScaleUV();
    ASSERT_NE(entity.uvMaterials[0], nullptr);
    // The fitted tiling must land on a copy, as `uv_base_` is shared by the objects of all three
    // cases.
    EXPECT_NE(entity.uvMaterials[0], uv_base_);
    EXPECT_EQ(entity.uvMaterials[0]->MainTextureScale(), c.tiling);
    EXPECT_EQ(entity.mesh_renderer->SharedMaterial(), entity.uvMaterials[0]);
    EXPECT_EQ(entity.last_scale, Vector3(4, 1, 5));
  }
  // Objects fitted to the same tiling share the copy.
  RuntimeEntity& first = UVObject(UVScaleType::SCALE_X, false);
  RuntimeEntity& second = UVObject(UVScaleType::SCALE_X, false);
  for (RuntimeEntity* entity : {&first, &second}) {
    entity->GetTransform().SetLocalScale({3, 1, 1});
    entity->CheckScaleUV();
  }
  EXPECT_EQ(first.uvMaterials[0], second.uvMaterials[0]);
}

// Tiling follows the x and z scale only. A height of 9 is not even recorded: `last_scale` keeps 1
// for y, and no entry is made.
TEST_F(SharedMaterialsTest, HeightAloneChangesNothing) {
  RuntimeEntity& entity = UVObject(UVScaleType::SCALE_ALL, false);
  entity.GetTransform().SetLocalScale({1, 9, 1});
  entity.CheckScaleUV();
  EXPECT_EQ(entity.uvMaterials[0], uv_base_);
  EXPECT_EQ(entity.last_scale, Vector3(1, 1, 1));
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(SharedMaterialsTest, PreparingUVMaterials) {
  // A fixed entry has its preference reset and its material left alone.
  RuntimeEntity& fixed = UVObject(UVScaleType::SCALE_NONE, false);
  // A tiling that differs from both the preference (2,3) and its reset value (1,1), so any write
  // to the material would be noticed.
  uv_base_->SetMainTextureScale({5, 5});
  fixed.CheckMaterials();
  EXPECT_EQ((*fixed.uvPrefers.scalings)[0], (PersistentVector2{1, 1}));
  EXPECT_EQ((*fixed.uvPrefers.offsets)[0], (PersistentVector2{0, 0}));
  EXPECT_EQ(uv_base_->MainTextureScale(), Vector2(5, 5));
  EXPECT_EQ(Entries(), 0u);

  // A scaled entry gets a variant of its own for the preferred tiling at the current scale.
  uv_base_->SetMainTextureScale({1, 1});
  RuntimeEntity& scaled = UVObject(UVScaleType::SCALE_ALL, false);
  scaled.CheckMaterials();
  EXPECT_NE(scaled.uvMaterials[0], uv_base_);
  // At scale 1 the preferred tiling comes through unchanged: 2*1 and 3*1.
  EXPECT_EQ(scaled.uvMaterials[0]->MainTextureScale(), Vector2(2, 3));
  EXPECT_EQ(Entries(), 1u);
}

}  // namespace
