/*
 * Checks the segment tests with tables of cases whose fractions can be worked out by hand. Each
 * case goes through ExpectCase, which compares hit or miss first and then the fraction and the
 * direction of the normal. The hull cases run against the box test as well, so the two algorithms
 * must agree.
 */
#include "platform/physics/RayShapeCast.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace engine {
namespace {

struct SegmentCase {
  const char* name;
  Vector3 from;
  Vector3 to;
  std::optional<float> fraction;  // none: no hit expected
  Vector3 normal;
};

void ExpectCase(const SegmentCase& c, const std::optional<SegmentHit>& hit) {
  SCOPED_TRACE(c.name);
  // ASSERT_EQ leaves this helper on a mismatch, so past it a hit guarantees that c.fraction holds
  // a value.
  ASSERT_EQ(hit.has_value(), c.fraction.has_value());
  if (!hit) return;
  EXPECT_NEAR(hit->fraction, *c.fraction, 1e-5f);
  // Triangle returns a normal that is not unit length, so it is normalized before being compared
  // with the unit vector of the case.
  EXPECT_TRUE(Vector3::Approximately(hit->normal.Normalized(), c.normal, 1e-4f)) << hit->normal;
}

TEST(RayShapeCastTest, BoxFacesInsideStartsAndFlatPlates) {
  // Three different extents expose mixed-up axes: the top is 8 of 10 units away (0.8), the -x face
  // 4 of 10 (0.4).
  const Vector3 half{1.0f, 2.0f, 3.0f};
  const std::vector<SegmentCase> cases = {
      {"down onto the top", {0, 10, 0}, {0, 0, 0}, 0.8f, {0, 1, 0}},
      {"along +x onto the -x face", {-5, 0, 0}, {5, 0, 0}, 0.4f, {-1, 0, 0}},
      {"diagonal onto a face", {-3, 0, -3}, {3, 0, 3}, 1.0f / 3.0f, {-1, 0, 0}},
      {"stops short", {0, 10, 0}, {0, 3, 0}, std::nullopt, {}},
      {"passes beside", {2, 10, 0}, {2, -10, 0}, std::nullopt, {}},
      {"starts inside", {0, 0, 0}, {0, 10, 0}, std::nullopt, {}},
      {"starts inside, crosses the far face", {0.5f, 0, 0}, {-5, 0, 0}, std::nullopt, {}},
      {"points away", {0, 10, 0}, {0, 20, 0}, std::nullopt, {}},
  };
  for (const SegmentCase& c : cases) ExpectCase(c, RayShapeCast::Box(c.from, c.to, half));

  // A box of zero height (a road plate) still stops a ray from either side.
  ExpectCase({"onto a flat plate", {0, 1, 0}, {0, -1, 0}, 0.5f, {0, 1, 0}},
             RayShapeCast::Box({0, 1, 0}, {0, -1, 0}, {1, 0, 1}));
  // Both y planes are met at t = 0.5, so enter equals exit, which Box must still accept. The
  // normal follows the direction of travel and points down here.
  ExpectCase({"under a flat plate", {0, -1, 0}, {0, 1, 0}, 0.5f, {0, -1, 0}},
             RayShapeCast::Box({0, -1, 0}, {0, 1, 0}, {1, 0, 1}));
}

TEST(RayShapeCastTest, SphereAndCapsule) {
  const std::vector<SegmentCase> spheres = {
      {"head on", {0, 0, -5}, {0, 0, 5}, 0.4f, {0, 0, -1}},
      {"grazing miss", {1.01f, 0, -5}, {1.01f, 0, 5}, std::nullopt, {}},
      {"starts inside", {0, 0.5f, 0}, {0, 5, 0}, std::nullopt, {}},
  };
  for (const SegmentCase& c : spheres) ExpectCase(c, RayShapeCast::Sphere(c.from, c.to, 1.0f));

  // Capsule along y: core segment from y = -1 to 1, radius 0.5.
  const std::vector<SegmentCase> capsules = {
      {"side of the cylinder", {-5, 0.5f, 0}, {5, 0.5f, 0}, 0.45f, {-1, 0, 0}},
      {"top cap", {0, 5, 0}, {0, -5, 0}, 0.35f, {0, 1, 0}},
      {"starts inside the cap", {0, 1.2f, 0}, {0, 5, 0}, std::nullopt, {}},
      {"above the cap, beside the axis", {0.6f, 5, 0}, {0.6f, -5, 0}, std::nullopt, {}},
  };
  // The side is met at x = -0.5, 4.5 of 10 units along, and the top cap at y = 1.5, 3.5 of 10
  // along. The last case runs at x = 0.6, outside the radius of 0.5.
  for (const SegmentCase& c : capsules) {
    ExpectCase(c, RayShapeCast::Capsule(c.from, c.to, 0.5f, 1.0f, 1));
  }
}

TEST(RayShapeCastTest, ConvexHullOfPlanesMatchesTheBox) {
  // The unit cube as six planes must answer like the box test.
  const std::vector<HullPlane> cube = {{{1, 0, 0}, 0.5f},  {{-1, 0, 0}, 0.5f}, {{0, 1, 0}, 0.5f},
                                       {{0, -1, 0}, 0.5f}, {{0, 0, 1}, 0.5f},  {{0, 0, -1}, 0.5f}};
  const std::vector<SegmentCase> cases = {
      {"onto +y", {0.2f, 3, 0.1f}, {0.2f, -3, 0.1f}, 2.5f / 6.0f, {0, 1, 0}},
      {"starts inside", {0, 0, 0}, {3, 0, 0}, std::nullopt, {}},
      {"misses the corner", {0.6f, 3, 0.6f}, {0.6f, -3, 0.6f}, std::nullopt, {}},
  };
  for (const SegmentCase& c : cases) {
    ExpectCase(c, RayShapeCast::ConvexHull(c.from, c.to, cube));
    ExpectCase(c, RayShapeCast::Box(c.from, c.to, {0.5f, 0.5f, 0.5f}));
  }
  // With no planes nothing is ever entered, so enter_plane stays null and the result is a miss.
  EXPECT_FALSE(RayShapeCast::ConvexHull({0, 5, 0}, {0, -5, 0}, {}).has_value());
}

TEST(RayShapeCastTest, TriangleIsOneSided) {
  // cross(b - a, c - a) = +y: the front faces up.
  const Vector3 a{0, 0, 0};
  const Vector3 b{0, 0, 1};
  const Vector3 c{1, 0, 0};
  const std::vector<SegmentCase> cases = {
      {"from above hits", {0.2f, 1, 0.2f}, {0.2f, -1, 0.2f}, 0.5f, {0, 1, 0}},
      {"from below passes", {0.2f, -1, 0.2f}, {0.2f, 1, 0.2f}, std::nullopt, {}},
      {"outside the edge", {0.8f, 1, 0.8f}, {0.8f, -1, 0.8f}, std::nullopt, {}},
      {"on the shared edge", {0.5f, 1, 0.5f}, {0.5f, -1, 0.5f}, 0.5f, {0, 1, 0}},
  };
  // The slanted edge is x + z = 1. The point (0.8, 0.8) lies beyond it; (0.5, 0.5) lies on it,
  // where the edge product is exactly 0 and counts as inside.
  for (const SegmentCase& t : cases) ExpectCase(t, RayShapeCast::Triangle(t.from, t.to, a, b, c));
}

}  // namespace
}  // namespace engine
