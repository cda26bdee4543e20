/*
 * Checks the per-scene and the per-process singleton bases through two small subclasses. The scene
 * cases follow one service through the ways it can be registered: created on demand, found in a
 * loaded scene, or requested while a scene is still being built. A counter in its set-up hook
 * shows that a registered instance is set up exactly once. Each scene case makes its own World
 * first, since the lookup needs a current one.
 */
#include "app/framework/Singleton.h"

#include <gtest/gtest.h>

#include "app/framework/SingletonMono.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Common {

/// A scene singleton that counts its set-ups.
class CountingService : public ManagerTools::SingletonMono<CountingService> {
 public:
  int awakened = 0;

 protected:
  void Awaken() override { ++awakened; }
};

}  // namespace Common

namespace {

using Common::CountingService;

// Has no tie to a World, so its test creates none.
struct Counter : ManagerTools::Singleton<Counter> {
  int value = 0;
};

TEST(SingletonMonoTest, CreatesANamedHolderAndAwakensOnce) {
  engine::World world;
  CountingService& service = CountingService::Instance();
  EXPECT_EQ(service.Owner().Name(), "Common.CountingService(S)");
  EXPECT_EQ(service.awakened, 1);
  EXPECT_EQ(&CountingService::Instance(), &service);
  EXPECT_EQ(service.awakened, 1);

  // A second component added later stays unregistered and is never set up.
  CountingService& duplicate = engine::SceneObject::Create("Other").AddComponent<CountingService>();
  EXPECT_EQ(duplicate.awakened, 0);
  EXPECT_EQ(&CountingService::Instance(), &service);
}

TEST(SingletonMonoTest, FindsTheSceneComponentAndIsRenewedAfterItsObjectDies) {
  engine::World world;
  world.Scenes().RegisterScene("Scene",
                               [] { engine::SceneObject::Create("Placed").AddComponent<CountingService>(); });
  world.Scenes().LoadScene("Scene");
  // Whether the creation hook or this lookup registers the placed component first, the other finds
  // it registered, so the count below is 1 either way.
  CountingService& placed = CountingService::Instance();
  EXPECT_EQ(placed.Owner().Name(), "Placed");  // the scene's own component, not a new holder
  EXPECT_EQ(placed.awakened, 1);

  world.Scenes().RegisterScene("Empty", [] {});
  world.Scenes().LoadScene("Empty");  // the placed component goes with its scene
  // Existing() is used because Instance() would create a replacement here and so could not show
  // the loss.
  EXPECT_EQ(CountingService::Existing(), nullptr);
  CountingService& fresh = CountingService::Instance();
  EXPECT_EQ(fresh.Owner().Name(), "Common.CountingService(S)");
  EXPECT_EQ(fresh.awakened, 1);
}

TEST(SingletonMonoTest, AccessInsideASceneBuildIsSetUpAtOnce) {
  engine::World world;
  // Starts at -1 so that a builder that never ran can be told from one that got an instance
  // without set-up (0).
  int awakened_during_build = -1;
  world.Scenes().RegisterScene("Scene",
                               [&] { awakened_during_build = CountingService::Instance().awakened; });
  world.Scenes().LoadScene("Scene");
  EXPECT_EQ(awakened_during_build, 1);
  EXPECT_EQ(CountingService::Instance().awakened, 1);  // the held-back creation hook adds nothing
}

TEST(SingletonTest, OneInstancePerProcess) {
  Counter::Instance().value = 7;
  EXPECT_EQ(Counter::Instance().value, 7);
  EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
}

}  // namespace
