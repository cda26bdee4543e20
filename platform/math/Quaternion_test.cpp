/*
 * Checks quaternion rotations by turning known vectors, reading angles back and comparing against
 * rotations built another way. Computed rotations are compared within a tolerance through
 * Approximately, which also accepts q and -q as the same rotation. Exact equality is kept for
 * results with one fixed value, such as the identity returned for a degenerate input. The tests
 * share no state beyond constants and helpers, so they can run in any order.
 */
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr float kTolerance = 1e-4f;

// The check is non-fatal, so a loop goes on to its next case. A failure is reported at this line
// rather than at the caller, which is why the loops over cases add a SCOPED_TRACE.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
  EXPECT_TRUE(Vector3::Approximately(actual, expected, tolerance))
      << "actual " << actual << " expected " << expected;
}

struct RotationCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

TEST(QuaternionTest, EulerUsesStandardLeftHandedMatricesAppliedZThenXThenY) {
  // The mixed cases tell the orders apart: for {90, 90, 0}, Y before X would leave up alone and
  // then take it to forward, not right.
  const std::vector<RotationCase> cases = {
      {{0, 90, 0}, Vector3::kForward, Vector3::kRight},
      {{90, 0, 0}, Vector3::kForward, Vector3::kDown},
      {{0, 0, 90}, Vector3::kRight, Vector3::kUp},
      {{90, 0, 0}, Vector3::kUp, Vector3::kForward},
      // Order: X before Y takes up to forward, then forward to right.
      {{90, 90, 0}, Vector3::kUp, Vector3::kRight},
      // Order: Z before Y takes right to up, which Y leaves alone.
      {{0, 90, 90}, Vector3::kRight, Vector3::kUp},
      // Order: Z before X takes right to up, then up to forward.
      {{90, 0, 90}, Vector3::kRight, Vector3::kForward},
      {{0, -90, 0}, Vector3::kForward, Vector3::kLeft},
      {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
  };
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(c.euler.ToString());
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    // The composition is Ry * Rx * Rz, each factor a single-axis rotation.
    const Quaternion composed = Quaternion::AngleAxis(c.euler.y, Vector3::kUp) *
                                Quaternion::AngleAxis(c.euler.x, Vector3::kRight) *
                                Quaternion::AngleAxis(c.euler.z, Vector3::kForward);
    // The vector above pins down one direction only; this compares the whole rotation, including
    // the spin about that direction.
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Euler(c.euler), composed));
  }
}

// Distance between two angles around the circle, so that -85 and 275 differ by 0 instead of 360.
float WrappedDifference(float a, float b) {
  return std::fabs(Mathf::DeltaAngle(a, b));
}

TEST(QuaternionTest, EulerAnglesRoundTripAwayFromGimbalLock) {
  // Pitch stays inside (-90, 90) because EulerAngles() reads it back from that range; a pitch of
  // 100 would return as a different triple for the same rotation.
  for (float x = -85.0f; x <= 85.0f; x += 17.0f) {
    for (float y = -350.0f; y <= 700.0f; y += 53.0f) {
      for (float z = -180.0f; z <= 360.0f; z += 47.0f) {
        const Vector3 euler{x, y, z};
        const Vector3 back = Quaternion::Euler(euler).EulerAngles();
        SCOPED_TRACE(euler.ToString() + " -> " + back.ToString());
        for (int i = 0; i < 3; ++i) {
          EXPECT_GE(back[i], 0.0f);
          EXPECT_LT(back[i], 360.0f);
          EXPECT_LT(WrappedDifference(back[i], euler[i]), 1e-3f);
        }
      }
    }
  }
}

TEST(QuaternionTest, EulerAnglesAtAndNearGimbalLockRebuildTheSameRotation) {
  // Near a pitch of 90 or -90 different yaw and roll pairs give nearly the same rotation, so the
  // rebuilt rotations are compared, not the angles. A pitch of 270 is the same lock as -90.
  const std::vector<Vector3> cases = {
      {90, 30, 40},     {-90, 30, 40},      {90, 0, 0},          {-90, 200, -75},
      {89.99f, 10, 20}, {89.9999f, 10, 20}, {-89.9999f, 300, 5}, {270, 45, 45},
  };
  for (const Vector3& euler : cases) {
    const Quaternion q = Quaternion::Euler(euler);
    const Vector3 back = q.EulerAngles();
    SCOPED_TRACE(euler.ToString() + " -> " + back.ToString());
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Euler(back), q, 1e-2f));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  // In the lock itself the roll folds into the yaw.
  const Vector3 locked = Quaternion::Euler(90, 30, 40).EulerAngles();
  // With pitch 90 the roll axis points straight down, so roll works against yaw: yaw 30 and roll
  // 40 equal a yaw of -10 alone, or 350 once wrapped.
  EXPECT_NEAR(locked.x, 90.0f, 1e-3f);
  EXPECT_EQ(locked.z, 0.0f);
}

TEST(QuaternionTest, SmallNegativeAnglesReadBackBelow360) {
  // Floats near 360 are about 3e-5 apart, so adding 360 to -1e-6 rounds to exactly 360, which lies
  // outside [0, 360). The read-back has to handle that case.
  const Vector3 back = Quaternion::Euler(-1e-6f, -1e-6f, -1e-6f).EulerAngles();
  for (int i = 0; i < 3; ++i) EXPECT_LT(back[i], 360.0f);
  EXPECT_NEAR(Quaternion::Euler(-10, 0, 0).EulerAngles().x, 350.0f, 1e-3f);
}

TEST(QuaternionTest, LookRotation) {
  struct Case {
    Vector3 forward;
    Vector3 up;
  };
  const std::vector<Case> cases = {
      {Vector3::kForward, Vector3::kUp}, {Vector3::kRight, Vector3::kUp}, {Vector3::kBack, Vector3::kUp},
      {{1, 1, 0}, Vector3::kUp},         {{0.3f, -2, 5}, {0, 3, 0}},      {{0, 0, 1}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.forward.ToString());
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    ExpectNear(q * Vector3::kForward, c.forward.Normalized());
    const Vector3 up = q * Vector3::kUp;
    // Up stays in the plane of forward and the requested up, on its side.
    EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.forward, c.up).Normalized()), 0.0f, kTolerance);
    // The dot product above is also 0 for an upside-down result; the sign here rules that out.
    EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
    EXPECT_NEAR(q.Normalized().w, q.w, 1e-6f);
  }
  EXPECT_EQ(Quaternion::LookRotation(Vector3::kZero), Quaternion::kIdentity);
  EXPECT_EQ(Quaternion::LookRotation({1e-7f, 0, 0}), Quaternion::kIdentity);
  EXPECT_EQ(Quaternion::LookRotation(Vector3::kForward), Quaternion::kIdentity);
  ExpectNear(Quaternion::LookRotation(Vector3::kRight) * Vector3::kRight, Vector3::kBack);
  // Forward parallel to up still points +Z along forward.
  ExpectNear(Quaternion::LookRotation({0, 5, 0}) * Vector3::kForward, Vector3::kUp);
  ExpectNear(Quaternion::LookRotation({0, -5, 0}) * Vector3::kForward, Vector3::kDown);
  ExpectNear(Quaternion::LookRotation(Vector3::kRight, Vector3::kZero) * Vector3::kForward, Vector3::kRight);
}

TEST(QuaternionTest, SlerpEndpointsMidpointAndClamping) {
  const Quaternion a = Quaternion::Euler(0, 0, 0);
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, b, 0.0f), a));
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, b, 1.0f), b));
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, b, 3.0f), b));
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, b, -1.0f), a));
  EXPECT_TRUE(
      Quaternion::Approximately(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
  // -b is the same rotation; the blend still takes the short way.
  const Quaternion negated{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, negated, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Lerp matches Slerp here because the midpoint halves the angle; at t = 0.25 it would give about
  // 21.6 degrees, not 22.5.
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::Lerp(a, negated, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Nearly equal inputs take the linear path without dividing by a vanishing sine.
  const Quaternion c = Quaternion::Euler(0, 0.001f, 0);
  // The tolerance is below the default 1e-3, which would accept even an unmoved a, only 0.0005
  // degrees away.
  EXPECT_TRUE(
      Quaternion::Approximately(Quaternion::Slerp(a, c, 0.5f), Quaternion::Euler(0, 0.0005f, 0), 1e-4f));
}

TEST(QuaternionTest, AngleBetweenRotations) {
  const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::kIdentity, yaw90), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(yaw90, Quaternion::kIdentity), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::kIdentity, Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);
  // Multiplying on the right by a 33 degree turn leaves exactly that turn between the two,
  // whatever the start or the axis.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(10, 20, 30),
                                Quaternion::Euler(10, 20, 30) * Quaternion::AngleAxis(33, {1, 2, 3})),
              33.0f, 1e-2f);
  EXPECT_EQ(Quaternion::Angle(yaw90, Quaternion{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w}), 0.0f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::kIdentity, Quaternion::Euler(180, 0, 0)), 180.0f, 1e-3f);
}

TEST(QuaternionTest, AngleAxisRoundTrip) {
  float angle = 0.0f;
  Vector3 axis;
  // The axis length drops out: {0, 0, -3} comes back as the unit vector -Z with the angle still
  // positive.
  Quaternion::AngleAxis(75.0f, {0, 0, -3}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 75.0f, 1e-3f);
  ExpectNear(axis, Vector3::kBack);
  Quaternion::kIdentity.ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis, Vector3::kRight);
  EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::kZero), Quaternion::kIdentity);
}

TEST(QuaternionTest, FromToRotationTakesFromOntoTo) {
  // Three pairs are exactly opposite. Their cross product is zero and any perpendicular axis gives
  // a valid half turn, so only the landing point of from is checked.
  const std::vector<std::pair<Vector3, Vector3>> cases = {
      {Vector3::kForward, Vector3::kRight}, {{1, 2, 3}, {-3, 0.5f, 2}}, {Vector3::kUp, Vector3::kDown},
      {Vector3::kRight, Vector3::kLeft},    {{0, 0, 2}, {0, 0, 7}},     {{1, 1, 1}, {-1, -1, -1}},
  };
  for (const auto& [from, to] : cases) {
    SCOPED_TRACE(from.ToString() + " -> " + to.ToString());
    ExpectNear(Quaternion::FromToRotation(from, to) * from.Normalized(), to.Normalized());
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::kZero, Vector3::kUp), Quaternion::kIdentity);
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershoot) {
  const Quaternion target = Quaternion::Euler(0, 90, 0);
  const Quaternion step = Quaternion::RotateTowards(Quaternion::kIdentity, target, 10.0f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::kIdentity, step), 10.0f, 1e-2f);
  // 10 and 80 add up to the full 90, which shows that the step lies on the direct path.
  EXPECT_NEAR(Quaternion::Angle(step, target), 80.0f, 1e-2f);
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::kIdentity, target, 500.0f), target);
}

TEST(QuaternionTest, CompositionInverseAndNormalize) {
  const Quaternion a = Quaternion::Euler(30, 60, -20);
  const Quaternion b = Quaternion::Euler(-45, 10, 80);
  const Vector3 v{0.5f, -2.0f, 3.0f};
  ExpectNear((a * b) * v, a * (b * v));
  EXPECT_TRUE(Quaternion::Approximately(a * Quaternion::Inverse(a), Quaternion::kIdentity));
  ExpectNear(Quaternion::Inverse(a) * (a * v), v);
  // A non-unit quaternion inverts to the opposite rotation too.
  const Quaternion scaled{a.x * 3, a.y * 3, a.z * 3, a.w * 3};
  // The conjugate of 3a over its squared norm 9 is a third of a's conjugate, so the factors 3 and
  // 1/3 cancel.
  EXPECT_TRUE(Quaternion::Approximately(scaled * Quaternion::Inverse(scaled), Quaternion::kIdentity));
  EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::kIdentity);
}

}  // namespace
}  // namespace engine
