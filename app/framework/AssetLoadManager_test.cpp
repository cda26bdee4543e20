/*
 * Exercises the resource loads, the template cache and the picture download against a
 * FrameworkScene. Templates are registered in code, while pictures are written as files into the
 * scene's folders before they are loaded. Resource loads are checked right after the call;
 * OuterTexture needs the scene to be stepped until its callbacks have run.
 */
#include "app/framework/AssetLoadManager.h"

#include <gtest/gtest.h>

#include "app/framework/FrameworkTestScene.h"
#include "platform/base/Log.h"
#include "platform/resources/Templates.h"

namespace {

using engine::SceneObject;

class AssetLoadManagerTest : public ::testing::Test {
 protected:
  apptest::FrameworkScene scene;
  AssetLoadManager& assets = AssetLoadManager::Instance();
};

TEST_F(AssetLoadManagerTest, TemplatesAreReadOnceAndCopiesAreNamedAndUnitScaled) {
  int built = 0;
  // The scale of 3 makes the later check for unit scale meaningful, because the template does not
  // have it already.
  engine::Templates::Register("UIPrefab/CachedPanel", [&built](SceneObject& root) {
    ++built;
    root.GetTransform().SetLocalScale({3, 3, 3});
  });
  const engine::Ref<SceneObject> first = assets.LoadAsset<SceneObject>("CachedPanel", "UIPrefab");
  // A replaced builder would make a new template; the cache keeps serving the first one.
  engine::Templates::Register("UIPrefab/CachedPanel", [&built](SceneObject&) { ++built; });
  const engine::Ref<SceneObject> second = assets.LoadAsyncAsset<SceneObject>("CachedPanel", "UIPrefab");
  ASSERT_TRUE(first);
  // The same handle and a count of 1 show that the asynchronous path found the cached template and
  // ran neither builder again.
  EXPECT_EQ(second, first);
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(assets.Resources().loadOverPrefab.contains("UIPrefab/CachedPanel"));

  SceneObject* card = assets.LoadCard("CachedPanel", "UIPrefab", &scene.GetCanvas().GetTransform(), false);
  // Unregistering comes before the fatal check, which would leave the test with a builder still
  // holding a reference to the local counter.
  engine::Templates::Unregister("UIPrefab/CachedPanel");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Name(), "CachedPanel");  // no copy suffix
  EXPECT_TRUE(card->ActiveSelf());
  EXPECT_EQ(card->GetTransform().LocalScale(), engine::Vector3::kOne);
  EXPECT_EQ(card->GetTransform().Parent(), &scene.GetCanvas().GetTransform());
}

TEST_F(AssetLoadManagerTest, PicturesAreReadAtEveryCallAndMissingOnesLogNoAsset) {
  apptest::WriteFile(scene.ResourcesFolder() / "Pictures" / "dot.png", apptest::TinyPng());
  const auto first = assets.LoadTexture2D("dot", "Pictures", false);
  const auto second = assets.LoadTexture2D("dot", "Pictures", true);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Width(), 1);

  engine::LogCapture capture;
  EXPECT_EQ(assets.LoadTexture2D("missing", "Pictures", false), nullptr);
  EXPECT_EQ(assets.LoadCard("NoSuchPanel", "UIPrefab", nullptr, true), nullptr);
  // One warning per failed call; the failure is not cached, so a later load looks the resource up
  // again.
  EXPECT_EQ(capture.Count("NoAsset"), 2);
  EXPECT_FALSE(assets.Resources().loadOverPrefab.contains("UIPrefab/NoSuchPanel"));
}

TEST_F(AssetLoadManagerTest, OuterTextureLoadsLocalFilesAndReportsFailures) {
  const auto picture_path = scene.Persistent() / "IMG" / "cover.png";
  apptest::WriteFile(picture_path, apptest::TinyPng());
  apptest::WriteFile(scene.Persistent() / "IMG" / "broken.png", "not a picture");

  std::shared_ptr<engine::Texture2D> loaded;
  int failures = 0;
  const auto on_failure = [&failures] { ++failures; };
  assets.OuterTexture(
      "file://" + picture_path.string(), [&](auto picture) { loaded = std::move(picture); }, on_failure);
  assets.OuterTexture("file://" + (scene.Persistent() / "IMG" / "absent.png").string(), nullptr, on_failure);
  // This file exists but does not decode, which has to end in on_failure just like the absent one.
  assets.OuterTexture("file://" + (scene.Persistent() / "IMG" / "broken.png").string(), nullptr, on_failure);
  ASSERT_TRUE(scene.StepUntilRealtime([&] { return loaded != nullptr && failures == 2; }));
  EXPECT_EQ(loaded->Name(), "cover");
  EXPECT_EQ(loaded->Width(), 1);
}

}  // namespace
