/*
 * Tests of the vector arithmetic, mainly Vector3 with a few Vector2 checks. Results that involve
 * rounding go through ExpectNear or EXPECT_NEAR, while EXPECT_EQ marks cases where the code
 * returns an input or constant unchanged or the arithmetic is exact.
 */
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// The tolerance bounds the distance between the two points, not each component. Failures are
// non-fatal, so the calling test goes on.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  EXPECT_TRUE(Vector3::Approximately(actual, expected, tolerance))
      << "actual " << actual << " expected " << expected;
}

TEST(Vector3Test, CrossFollowsTheLeftHandedAxes) {
  EXPECT_EQ(Vector3::Cross(Vector3::kForward, Vector3::kRight), Vector3::kUp);
  EXPECT_EQ(Vector3::Cross(Vector3::kUp, Vector3::kForward), Vector3::kRight);
  EXPECT_EQ(Vector3::Cross(Vector3::kRight, Vector3::kUp), Vector3::kForward);
}

TEST(Vector3Test, NormalizeGivesZeroBelowTheThreshold) {
  struct Case {
    Vector3 input;
    Vector3 expected;
  };
  // The inputs straddle the 1e-5 threshold. Three components of 5e-6 have length about 8.7e-6,
  // still below it, and 1e-30 squares to zero in float.
  const std::vector<Case> cases = {
      {{3, 0, 4}, {0.6f, 0, 0.8f}},       {{2e-5f, 0, 0}, {1, 0, 0}}, {{9e-6f, 0, 0}, {0, 0, 0}},
      {{5e-6f, 5e-6f, 5e-6f}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}},     {{1e-30f, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.x);
    ExpectNear(c.input.Normalized(), c.expected);
    Vector3 in_place = c.input;
    in_place.Normalize();
    EXPECT_EQ(in_place, c.input.Normalized());
  }
}

TEST(Vector3Test, LerpClampsAndMoveTowardsStopsAtTarget) {
  const Vector3 a{0, 0, 0};
  const Vector3 b{10, -10, 4};
  // Exact because t clamps to 1 and a is zero, so a + (b - a) loses nothing.
  EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -0.5f), a);
  ExpectNear(Vector3::LerpUnclamped(a, b, 1.5f), {15, -15, 6});
  ExpectNear(Vector3::MoveTowards(a, {0, 0, 10}, 3.0f), {0, 0, 3});
  // The distance is sqrt(216), about 14.7, so a step of 100 returns the target itself.
  EXPECT_EQ(Vector3::MoveTowards(a, b, 100.0f), b);
  // A negative step moves away.
  ExpectNear(Vector3::MoveTowards(a, {0, 0, 10}, -1.0f), {0, 0, -1});
}

TEST(Vector3Test, AnglesAreUnsignedDegreesUnlessSigned) {
  EXPECT_NEAR(Vector3::Angle(Vector3::kForward, Vector3::kRight), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::kForward, {0, 0, -3}), 180.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle({1, 1, 0}, Vector3::kRight), 45.0f, 1e-4f);
  EXPECT_EQ(Vector3::Angle(Vector3::kZero, Vector3::kRight), 0.0f);
  // Exact: the denominator is sqrt(14 * 56) = 28, the dot product is also 28, and acos(1) is 0.
  EXPECT_EQ(Vector3::Angle({1, 2, 3}, {2, 4, 6}), 0.0f);
  // Turning forward to right about up is a positive turn.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::kForward, Vector3::kRight, Vector3::kUp), 90.0f, 1e-4f);
  // Forward cross left is (0, -1, 0), whose dot product with up is negative.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::kForward, Vector3::kLeft, Vector3::kUp), -90.0f, 1e-4f);
}

TEST(Vector3Test, ProjectionsReflectionAndClamp) {
  const Vector3 v{3, 4, 5};
  ExpectNear(Vector3::Project(v, {0, 2, 0}), {0, 4, 0});
  EXPECT_EQ(Vector3::Project(v, Vector3::kZero), Vector3::kZero);
  // The normal has length 5 on purpose: Project divides the length out, so just y is removed.
  ExpectNear(Vector3::ProjectOnPlane(v, {0, 5, 0}), {3, 0, 5});
  ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::kUp), {1, 1, 0});
  ExpectNear(Vector3::ClampMagnitude({0, 0, 10}, 2.0f), {0, 0, 2});
  EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 1}, 2.0f), Vector3(0, 0, 1));
}

TEST(Vector3Test, SmoothDampReachesTargetWithoutOvershoot) {
  Vector3 position;
  Vector3 velocity;
  const Vector3 target{4, 0, -3};
  // 500 steps of 0.02 s make 10 s, fifty smoothing times. Velocity lives outside the loop because
  // each step continues from the last one's.
  for (int i = 0; i < 500; ++i) {
    position = Vector3::SmoothDamp(position, target, velocity, 0.2f, Mathf::kInfinity, 0.02f);
    // The start is the origin, so target is also the direction of travel and a positive dot
    // product means overshoot; 1e-4 allows for rounding.
    ASSERT_LE(Vector3::Dot(position - target, target), 1e-4f);
  }
  ExpectNear(position, target, 1e-3f);
}

TEST(Vector3Test, MixesWithVector2) {
  const Vector3 widened = Vector2{1, 2};
  EXPECT_EQ(widened, Vector3(1, 2, 0));
  EXPECT_EQ(static_cast<Vector2>(Vector3{1, 2, 3}), Vector2(1, 2));
  // The Vector2 widens implicitly to (1, 2, 0). Narrowing is explicit, so the sum stays a Vector3.
  EXPECT_EQ(Vector3(1, 1, 1) + Vector2(1, 2), Vector3(2, 3, 1));
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::kRight, Vector2::kUp), 90.0f, 1e-4f);
  EXPECT_EQ(Vector2(9e-6f, 0).Normalized(), Vector2::kZero);
}

}  // namespace
}  // namespace engine
