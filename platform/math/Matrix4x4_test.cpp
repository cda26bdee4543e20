/*
 * Checks the matrix code against independent results: quaternion placement worked out by hand,
 * exact element positions, and known corners of the view volumes. A shared table of placements
 * drives the inverse and point tests, and the trace prints the position and angles of the failing
 * entry.
 */
#include "platform/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Streams both vectors because a failed boolean check would not show them.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_TRUE(Vector3::Approximately(actual, expected, tolerance))
      << "actual " << actual << " expected " << expected;
}

// Input for TRS; euler holds degrees about x, y and z, as Quaternion::Euler takes them.
struct Placement {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

// Covers the identity, uneven scale, a far position with small scale, and a mirrored x axis, whose
// determinant is negative.
const std::vector<Placement> kPlacements = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {30, -45, 60}, {2, 0.5f, 3}},
    {{1000, -20, 2500}, {-80, 170, 5}, {0.1f, 0.1f, 0.1f}},
    {{0, 1, 0}, {10, 20, 30}, {-1, 1, 1}},
};

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.position.ToString() + p.euler.ToString());
    const Matrix4x4 m = Matrix4x4::TRS(p.position, Quaternion::Euler(p.euler), p.scale);
    // Float products cancel a translation of |position| / scale: allow for its rounding.
    const float min_scale =
        std::fmin(std::fabs(p.scale.x), std::fmin(std::fabs(p.scale.y), std::fabs(p.scale.z)));
    // For the position (1000, -20, 2500) at scale 0.1, the length is about 2693, so the tolerance
    // is about 0.0054; at the origin it stays 1e-5.
    const float tolerance = 1e-5f + 2e-7f * p.position.Magnitude() / min_scale;
    EXPECT_TRUE(Matrix4x4::Approximately(m * m.Inverse(), Matrix4x4::kIdentity, tolerance));
    EXPECT_TRUE(Matrix4x4::Approximately(m.Inverse() * m, Matrix4x4::kIdentity, tolerance));
  }
  // A flattened axis makes the determinant exactly 0, which Inverse answers with the zero matrix.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::kZero);
}

TEST(Matrix4x4Test, MultiplyPointMatchesQuaternionPlacement) {
  const Vector3 point{0.3f, -1.5f, 2.0f};
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.position.ToString() + p.euler.ToString());
    const Quaternion q = Quaternion::Euler(p.euler);
    const Matrix4x4 m = Matrix4x4::TRS(p.position, q, p.scale);
    // Scale, then rotate, then translate, without using a matrix.
    const Vector3 expected = q * Vector3::Scale(point, p.scale) + p.position;
    ExpectNear(m.MultiplyPoint(point), expected, 1e-3f);
    ExpectNear(m.MultiplyPoint3x4(point), expected, 1e-3f);
    ExpectNear(m.MultiplyVector(point), q * Vector3::Scale(point, p.scale), 1e-3f);
    ExpectNear(m.Inverse().MultiplyPoint3x4(expected), point, 1e-3f);
    // TRS copies the position unchanged, so no tolerance is needed.
    ExpectNear(m.GetPosition(), p.position, 0.0f);
    // Column lengths lose the sign, so the mirrored entry is expected as 1.
    ExpectNear(m.LossyScale(), {std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z)});
  }
  // The composition order is T * R * S.
  const Quaternion q = Quaternion::Euler(0, 90, 0);
  const Matrix4x4 composed =
      Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Rotate(q) * Matrix4x4::Scale({2, 2, 2});
  EXPECT_TRUE(Matrix4x4::Approximately(composed, Matrix4x4::TRS({1, 2, 3}, q, {2, 2, 2})));
}

TEST(Matrix4x4Test, AccessorsReadRowThenColumnFromColumnMajorStorage) {
  // Distinct values reveal a swapped row or a transposed layout.
  const Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
  EXPECT_EQ(m.m03(), 7.0f);
  EXPECT_EQ(m.m13(), 8.0f);
  EXPECT_EQ(m.m23(), 9.0f);
  EXPECT_EQ(m.m[12], 7.0f);
  EXPECT_EQ(m(0, 3), 7.0f);
  EXPECT_EQ(m.GetColumn(3), Vector4(7, 8, 9, 1));
  EXPECT_EQ(m.Transpose().GetRow(3), Vector4(7, 8, 9, 1));
  EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f);
}

TEST(Matrix4x4Test, RotationAndLookAtRecoverTheRotation) {
  const Quaternion q = Quaternion::Euler(25, -130, 40);
  EXPECT_TRUE(Quaternion::Approximately(Matrix4x4::TRS({1, 2, 3}, q, {2, 3, 4}).Rotation(), q, 1e-2f));
  const Matrix4x4 look = Matrix4x4::LookAt({0, 0, 0}, {10, 0, 0}, Vector3::kUp);
  // Local +Z must point at the target, here along +X.
  ExpectNear(look.MultiplyVector(Vector3::kForward), Vector3::kRight);
  // The target is 4 units away, yet one local unit forward moves by 1: the distance does not
  // become a scale.
  ExpectNear(Matrix4x4::LookAt({1, 1, 1}, {1, 1, 5}, Vector3::kUp).MultiplyPoint(Vector3::kForward),
             {1, 1, 2});
}

TEST(Matrix4x4Test, ProjectionsMapTheViewVolumeToClipSpace) {
  const Matrix4x4 perspective = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
  EXPECT_NEAR(perspective.MultiplyPoint({0, 0, -0.3f}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(perspective.MultiplyPoint({0, 0, -1000.0f}).z, 1.0f, 1e-4f);
  // The top of the frustum at depth d is d * tan(fov / 2).
  const float top = 10.0f * std::tan(30.0f * Mathf::kDeg2Rad);
  EXPECT_NEAR(perspective.MultiplyPoint({0, top, -10.0f}).y, 1.0f, 1e-4f);
  EXPECT_NEAR(perspective.MultiplyPoint({top * 16.0f / 9.0f, 0, -10.0f}).x, 1.0f, 1e-4f);

  const Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 0.1f, 100.0f);
  // The near top right corner lands on depth -1 and the far bottom left one on 1.
  ExpectNear(ortho.MultiplyPoint({4, 2, -0.1f}), {1, 1, -1});
  ExpectNear(ortho.MultiplyPoint({-4, -2, -100.0f}), {-1, -1, 1});
}

}  // namespace
}  // namespace engine
