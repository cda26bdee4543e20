/*
 * Checks how start-up seeds the random generator, by comparing runs of eight draws. Generator and
 * settings are static state shared with other tests, so the fixture restores both afterwards.
 */
#include "app/startup/ApplicationScenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/AppTestScene.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Settings.h"
#include "platform/core/World.h"

namespace {

std::vector<int> Draws() {
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(engine::Random::Range(0, 1000000));
  return draws;
}

// Draws right after registration, because that call does the seeding; no scene is loaded and no
// host is connected.
std::vector<int> DrawsAfterStartUp() {
  apptest::TempFolder folder;
  engine::Settings::Set("folders.persistent_data", folder.Path().string());
  engine::World world;
  RegisterApplicationScenes(world, nullptr);
  return Draws();
}

class StartUpSeed : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Settings::Unset(engine::Random::kSeedSetting);
    engine::Random::InitState(engine::Random::kTestSeed);
  }
};

TEST_F(StartUpSeed, TheSettingRepeatsARunAndTheClockSeedsOneOtherwise) {
  // Seeding by hand with 4242 gives the sequence that the setting's text "4242" has to reproduce.
  engine::Random::InitState(4242);
  const std::vector<int> fixed = Draws();
  engine::Settings::Set(engine::Random::kSeedSetting, "4242");
  EXPECT_EQ(DrawsAfterStartUp(), fixed);

  engine::Settings::Unset(engine::Random::kSeedSetting);
  engine::Random::InitState(engine::Random::kTestSeed);
  const std::vector<int> built_in = Draws();
  engine::LogCapture log;
  // Equal draws here would mean start-up had left the test seed in place.
  EXPECT_NE(DrawsAfterStartUp(), built_in);
  EXPECT_TRUE(log.Contains("random seed "));
}

}  // namespace
