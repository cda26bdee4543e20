/*
 * Checks the scalar helpers, largely through tables of inputs and hand-worked results, with a
 * trace that names the failing row. The spring test instead runs many steps, feeding the velocity
 * left by one call into the next.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(MathfTest, LerpClampsAndInverseLerpHandlesEqualEnds) {
  EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
  EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 25.0f), 1.0f);
  // Reversed ends still work: (12.5 - 20) / (10 - 20) is 0.75.
  EXPECT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
  EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
}

TEST(MathfTest, AngleHelpersTakeTheShortWayRound) {
  struct Case {
    float current, target, delta;
  };
  // From 90 to 271 the raw difference 181 exceeds 180, so 360 is taken off, giving -179. Exactly
  // 180 stays positive.
  const std::vector<Case> cases = {
      {0, 90, 90},   {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
      {0, 540, 180}, {-720, 30, 30}, {180, -180, 0}, {90, 271, -179},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
  }
  // The result is not wrapped: 350 + 20 * 0.5 is 360, not 0.
  EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 5.0f), 370.0f, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
  // A target within reach is returned as given, hence 10 and not the equivalent 370.
  EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
  EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
  EXPECT_EQ(Mathf::MoveTowards(1.0f, -2.0f, 0.5f), 0.5f);
}

TEST(MathfTest, RepeatAndPingPong) {
  struct Case {
    float t, length, repeat, ping_pong;
  };
  // PingPong has a period of twice the length: 2.5 stays 2.5 within 4, then 2 - |2.5 - 2| gives
  // 1.5.
  const std::vector<Case> cases = {
      {0.5f, 2, 0.5f, 0.5f}, {2.5f, 2, 0.5f, 1.5f}, {-0.5f, 2, 1.5f, 0.5f},
      {4.0f, 2, 0.0f, 0.0f}, {3.0f, 2, 1.0f, 1.0f}, {-3.0f, 2, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.ping_pong, 1e-6f);
  }
}

TEST(MathfTest, RoundingIsTiesToEvenAndSaturates) {
  struct Case {
    float f;
    int round, floor, ceil;
  };
  // The ties 2.5 and 3.5 go to the even neighbours 2 and 4; huge values stop at the int limits.
  const std::vector<Case> cases = {
      {2.5f, 2, 2, 3},
      {3.5f, 4, 3, 4},
      {-2.5f, -2, -3, -2},
      {-0.4f, 0, -1, 0},
      {1.0f, 1, 1, 1},
      {1e20f, 2147483647, 2147483647, 2147483647},
      {-1e20f, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
      {Mathf::kInfinity, 2147483647, 2147483647, 2147483647},
      {std::nanf(""), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    EXPECT_EQ(Mathf::RoundToInt(c.f), c.round);
    EXPECT_EQ(Mathf::FloorToInt(c.f), c.floor);
    EXPECT_EQ(Mathf::CeilToInt(c.f), c.ceil);
  }
}

TEST(MathfTest, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  // The tolerance grows with the operands: at 1e6 it is about 1, so a gap of 0.5 passes.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  // Near zero the relative part shrinks too, so 1e-30 still differs from 0.
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershootAndHonoursMaxSpeed) {
  for (const float step : {0.02f, 0.1f, 1.0f}) {
    SCOPED_TRACE(step);
    float value = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 2000; ++i) {
      value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::kInfinity, step);
      ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
  }
  float value = 0.0f;
  float velocity = 0.0f;
  // The limit works through the distance: at most 2 * 0.1 = 0.2 units of the gap are seen by the
  // spring in one step.
  for (int i = 0; i < 50; ++i) value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 2.0f, 0.02f);
  // One second at no more than 2 units per second.
  EXPECT_LE(value, 2.0f + 1e-3f);
  EXPECT_GT(value, 1.5f);
  // A zero step leaves the value alone.
  velocity = 0.0f;
  EXPECT_EQ(Mathf::SmoothDamp(3.0f, 10.0f, velocity, 0.3f, Mathf::kInfinity, 0.0f), 3.0f);
}

}  // namespace
}  // namespace engine
