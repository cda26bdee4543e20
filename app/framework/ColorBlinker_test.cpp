/*
 * Checks the fade formula alone with a table of times, then runs the blinkers built on it in a
 * World. The component tests attach a blinker to an object with a MeshRenderer, step the World and
 * read the colour back from the material. They also pin down which materials each kind touches:
 * the shared one, a private copy, or those of the descendants.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/framework/ChangeColor.h"
#include "app/framework/CtrTintColor.h"
#include "app/framework/GroupCtrlTintColor.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

using engine::Color;

constexpr float kTolerance = 1e-3f;

void ExpectColor(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, kTolerance);
  EXPECT_NEAR(actual.g, expected.g, kTolerance);
  EXPECT_NEAR(actual.b, expected.b, kTolerance);
  EXPECT_NEAR(actual.a, expected.a, kTolerance);
}

// A null parent creates the object without one. Tests make their World before calling this, and
// the material is shared with the caller, not copied.
engine::MeshRenderer& Renderer(const char* name, std::shared_ptr<engine::Material> material,
                               engine::Transform* parent = nullptr) {
  engine::SceneObject& object =
      parent != nullptr ? engine::SceneObject::Create(name, *parent) : engine::SceneObject::Create(name);
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

TEST(ColorBlinkerTest, ColourRunsThereAndBackOverTime) {
  struct Case {
    float change_time;
    float elapsed;
    Color expected;
  };
  const Color green = Color::kGreen;
  const Color red = Color::kRed;
  // Both directions and their turning points are covered: 2.5 at one second per fade is n 2, t
  // 0.5, going out; 3.25 is n 3, t 0.25, coming back.
  const std::vector<Case> cases = {
      {0.5f, 0.0f, green},
      {0.5f, 0.25f, Color::Lerp(green, red, 0.5f)},
      {0.5f, 0.5f, red},
      {0.5f, 0.75f, Color::Lerp(red, green, 0.5f)},
      {0.5f, 1.0f, green},
      {1.0f, 2.5f, Color::Lerp(green, red, 0.5f)},
      {1.0f, 3.25f, Color::Lerp(red, green, 0.25f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    ExpectColor(ColorBlinker::ColorAt(green, red, c.change_time, c.elapsed), c.expected);
  }
}

TEST(ColorBlinkerTest, SharedMaterialBlinksInStepAndRestartsOnEnable) {
  engine::World world;
  auto shared = std::make_shared<engine::Material>();
  auto& first = Renderer("TriggerA", shared).Owner().AddComponent<CtrTintColor>();
  auto& second = Renderer("TriggerB", shared).Owner().AddComponent<CtrTintColor>();
  first.ChgTime = 0.5f;
  second.ChgTime = 0.5f;
  world.Step(25);  // 0.5 s
  // Summed frame times may land just before or after the turn; the colour is close to red on both
  // sides, so the tolerance absorbs it.
  ExpectColor(shared->GetColor(CtrTintColor::kProperty), Color::kRed);
  EXPECT_EQ(first.TintColor, second.TintColor);
  world.Step(25);
  ExpectColor(shared->GetColor(CtrTintColor::kProperty), Color::kGreen);

  // By now dTime is about 1, so the zero can only come from OnEnable.
  first.SetEnabled(false);
  first.SetEnabled(true);
  EXPECT_EQ(first.dTime, 0.0f);
}

TEST(ColorBlinkerTest, ZeroChangeTimeHoldsTheColourStill) {
  engine::World world;
  auto& blinker =
      Renderer("Still", std::make_shared<engine::Material>()).Owner().AddComponent<CtrTintColor>();
  blinker.ChgTime = 0.0f;
  // After 100 steps, 2 s, t is 2 / 23333, about 0.00009, which is well inside the tolerance of
  // 0.001.
  world.Step(100);
  EXPECT_EQ(blinker.ChgTime, ColorBlinker::kStillChangeTime);
  ExpectColor(blinker.TintColor, Color::kGreen);
}

TEST(ColorBlinkerTest, CtrTintColorGivesBackALostMaterial) {
  engine::World world;
  auto material = std::make_shared<engine::Material>();
  engine::MeshRenderer& renderer = Renderer("Lost", material);
  renderer.Owner().AddComponent<CtrTintColor>();
  // Awake has already remembered the material when it is taken away here; the step then runs
  // Start, which puts it back.
  renderer.SetSharedMaterials({});
  world.Step();
  EXPECT_EQ(renderer.SharedMaterial(), material);
}

TEST(ColorBlinkerTest, ChangeColorTintsOnlyItsOwnCopy) {
  engine::World world;
  auto shared = std::make_shared<engine::Material>();
  // Blue is neither blink colour, so a write to the shared material would show.
  shared->SetColor(ChangeColor::kProperty, Color::kBlue);
  engine::MeshRenderer& plain = Renderer("Plain", shared);
  engine::MeshRenderer& tinted = Renderer("Tinted", shared);
  auto& blinker = tinted.Owner().AddComponent<ChangeColor>();
  world.Step(25);  // 0.5 s of 1: halfway to red
  ExpectColor(shared->GetColor(ChangeColor::kProperty), Color::kBlue);
  EXPECT_EQ(plain.SharedMaterial(), shared);
  ASSERT_NE(blinker.mat, shared);
  ExpectColor(blinker.mat->GetColor(ChangeColor::kProperty), Color::Lerp(Color::kGreen, Color::kRed, 0.5f));
  blinker.clearColor();
  ExpectColor(blinker.mat->GetColor(ChangeColor::kProperty), Color::kGreen);
}

TEST(ColorBlinkerTest, GroupBlinksItsDescendantsButNotItself) {
  engine::World world;
  auto own = std::make_shared<engine::Material>();
  auto child_material = std::make_shared<engine::Material>();
  auto grandchild_material = std::make_shared<engine::Material>();
  engine::MeshRenderer& root = Renderer("Group", own);
  engine::MeshRenderer& child = Renderer("Child", child_material, &root.GetTransform());
  Renderer("Grandchild", grandchild_material, &child.GetTransform());
  auto& group = root.Owner().AddComponent<GroupCtrlTintColor>();
  world.Step(50);  // 1 s: red
  EXPECT_EQ(group.mat, (std::vector<std::shared_ptr<engine::Material>>{child_material, grandchild_material}));
  ExpectColor(child_material->GetColor(GroupCtrlTintColor::kProperty), Color::kRed);
  ExpectColor(grandchild_material->GetColor(GroupCtrlTintColor::kProperty), Color::kRed);
  // The group's own material never gets the property, since only a write would add it.
  EXPECT_FALSE(own->HasProperty(GroupCtrlTintColor::kProperty));
}

}  // namespace
