/*
 * Checks that a fixed seed repeats a run and that unusable seed text is reported. The generator
 * and the setting are process-wide, so the fixture restores both after each test.
 */
#include "platform/base/Random.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace {

std::vector<int> Draws() {
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(engine::Random::Range(0, 1000000));
  return draws;
}

class RandomSeed : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Settings::Unset(engine::Random::kSeedSetting);
    engine::Random::InitState(engine::Random::kTestSeed);
  }
};

TEST_F(RandomSeed, TheSettingFixesTheSequenceOfARun) {
  engine::Settings::Set(engine::Random::kSeedSetting, "4242");
  EXPECT_EQ(engine::Random::SeedAtStart(), 4242u);
  const std::vector<int> first = Draws();
  // Seeding again from the unchanged setting rewinds the generator, so the same eight draws must
  // come back.
  engine::Random::SeedAtStart();
  EXPECT_EQ(Draws(), first);
  engine::Settings::Set(engine::Random::kSeedSetting, "4243");
  engine::Random::SeedAtStart();
  EXPECT_NE(Draws(), first);
}

TEST_F(RandomSeed, AMalformedSettingFallsBackToTheClockWithAWarning) {
  // Among these, "12x" has trailing text, "-1" has a sign the unsigned parse refuses, and
  // "99999999999" does not fit in 32 bits.
  for (const char* bad : {"", "12x", "-1", "99999999999"}) {
    engine::LogCapture log;
    engine::Settings::Set(engine::Random::kSeedSetting, bad);
    engine::Random::SeedAtStart();
    EXPECT_TRUE(log.Contains("is not a number")) << '"' << bad << '"';
  }
}

}  // namespace
