/*
 * Checks Material and MaterialPropertyBlock through their public calls: neutral values for unset
 * names, lookup by kind and name, copies that stay independent, and overrides that last until
 * cleared. Each test builds its own objects, so the tests share no material or block and do not
 * depend on their order. Texture2D serves only as something to point at; no pixels are read.
 */
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Texture2D.h"

namespace engine {
namespace {

TEST(MaterialTest, UnsetPropertiesReadAsNeutralValues) {
  // Const, so only the reading calls can be used and none of the checks below can set a property.
  const Material material;
  EXPECT_EQ(material.ShaderName(), "Standard");
  EXPECT_FALSE(material.HasProperty("_Color"));
  EXPECT_EQ(material.MainColor(), Color::kWhite);
  EXPECT_EQ(material.GetFloat("_Light5"), 0.0f);
  EXPECT_EQ(material.GetVector("_UVSec"), Vector4::kZero);
  EXPECT_EQ(material.MainTexture(), nullptr);
  EXPECT_EQ(material.MainTextureScale(), Vector2::kOne);
  EXPECT_EQ(material.MainTextureOffset(), Vector2::kZero);
  EXPECT_FALSE(material.RenderQueue().has_value());
}

TEST(MaterialTest, LooksUpEachKindByName) {
  Material material("Custom/Lamp");
  const auto texture = std::make_shared<Texture2D>(2, 2);
  material.SetMainColor({1, 0, 0, 1});
  material.SetFloat("_Intensity", 2.5f);
  material.SetVector("_UVSec", {0, 0.5f, 1, 1});
  material.SetMainTexture(texture);
  // Written by name here and read back through MainTextureScale below, which ties the shortcut to
  // the "_MainTex" entry.
  material.SetTextureScale("_MainTex", {3, 4});
  material.SetTextureOffset("_Detail", {0.25f, 0.5f});

  EXPECT_TRUE(material.HasProperty("_Color"));
  EXPECT_TRUE(material.HasProperty("_Detail"));  // tiling alone declares it
  EXPECT_EQ(material.GetColor("_Color"), Color(1, 0, 0, 1));
  EXPECT_EQ(material.GetFloat("_Intensity"), 2.5f);
  EXPECT_EQ(material.GetVector("_UVSec"), Vector4(0, 0.5f, 1, 1));
  EXPECT_EQ(material.GetTexture("_MainTex"), texture);
  EXPECT_EQ(material.MainTextureScale(), Vector2(3, 4));
  EXPECT_EQ(material.MainTextureOffset(), Vector2::kZero);  // scale set alone keeps offset
  EXPECT_EQ(material.GetTextureOffset("_Detail"), Vector2(0.25f, 0.5f));
  // SetTextureOffset created this entry, so its scale comes from the identity start value, not
  // from the missing-entry fallback.
  EXPECT_EQ(material.GetTextureScale("_Detail"), Vector2::kOne);
  // Kinds are separate: a float under the colour's name does not change the colour.
  material.SetFloat("_Color", 7.0f);
  EXPECT_EQ(material.MainColor(), Color(1, 0, 0, 1));
}

TEST(MaterialTest, CopyIsIndependentWithNewIdentity) {
  auto original = std::make_shared<Material>("Road");
  original->SetName("asphalt");
  original->SetMainColor(Color::kGray);
  original->SetMainTextureScale({2, 2});
  original->SetRenderQueue(2450);

  const auto copy = std::make_shared<Material>(*original);
  EXPECT_NE(copy->InstanceId(), original->InstanceId());
  EXPECT_EQ(copy->Name(), "asphalt");
  EXPECT_EQ(copy->ShaderName(), "Road");
  EXPECT_EQ(copy->RenderQueue(), 2450);
  EXPECT_EQ(copy->MainColor(), Color::kGray);

  // Changes after the copy show whether the two share storage: a shared table would turn the
  // original red and its tiling into (5, 1).
  copy->SetMainColor(Color::kRed);
  copy->SetMainTextureScale({5, 1});
  EXPECT_EQ(original->MainColor(), Color::kGray);
  EXPECT_EQ(original->MainTextureScale(), Vector2(2, 2));

  // Name and shader both differ from the source, so the checks can tell the kept value from the
  // taken one.
  Material target("Other");
  target.SetName("kept");
  target.CopyPropertiesFrom(*copy);
  EXPECT_EQ(target.Name(), "kept");
  EXPECT_EQ(target.ShaderName(), "Road");
  EXPECT_EQ(target.MainColor(), Color::kRed);
  EXPECT_EQ(target.MainTextureScale(), Vector2(5, 1));
}

TEST(MaterialPropertyBlockTest, HoldsOverridesUntilCleared) {
  MaterialPropertyBlock block;
  EXPECT_TRUE(block.IsEmpty());
  block.SetVector("_UVSec", {1, 2, 3, 4});
  block.SetTexture("_MainTex", nullptr);  // an explicit "no texture" override
  EXPECT_FALSE(block.IsEmpty());
  EXPECT_EQ(block.FindVector("_UVSec"), Vector4(1, 2, 3, 4));
  EXPECT_FALSE(block.FindColor("_UVSec").has_value());
  // ASSERT stops the test here if the entry is missing, since the next line dereferences the
  // optional.
  ASSERT_TRUE(block.FindTexture("_MainTex").has_value());
  EXPECT_EQ(*block.FindTexture("_MainTex"), nullptr);
  block.Clear();
  EXPECT_TRUE(block.IsEmpty());
}

}  // namespace
}  // namespace engine
