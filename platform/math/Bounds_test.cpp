/*
 * Checks Bounds on small boxes whose corners can be worked out by hand. Most results are compared
 * exactly; the ray distances, which pass through normalization, get a tolerance.
 */
#include "platform/math/Bounds.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(BoundsTest, SetMinMaxAndEncapsulate) {
  Bounds b;
  b.SetMinMax({-1, 0, 2}, {3, 4, 6});
  EXPECT_EQ(b.center, Vector3(1, 2, 4));
  EXPECT_EQ(b.extents, Vector3(2, 2, 2));
  EXPECT_EQ(b.Size(), Vector3(4, 4, 4));

  // Only the sides the point lies beyond move: x max goes from 3 to 5 and z min from 2 to -2.
  b.Encapsulate(Vector3{5, 1, -2});
  EXPECT_EQ(b.Min(), Vector3(-1, 0, -2));
  EXPECT_EQ(b.Max(), Vector3(5, 4, 6));
  // A point already inside changes nothing.
  const Bounds before = b;
  b.Encapsulate(Vector3{0, 1, 1});
  EXPECT_EQ(b, before);

  // The constructor takes a full size, so this box spans 9 to 11 and raises only the maximum
  // corner.
  b.Encapsulate(Bounds{{10, 10, 10}, {2, 2, 2}});
  EXPECT_EQ(b.Min(), Vector3(-1, 0, -2));
  EXPECT_EQ(b.Max(), Vector3(11, 11, 11));

  // Growing from a zero box at the origin keeps the origin inside.
  Bounds from_origin;
  from_origin.Encapsulate(Vector3{2, 2, 2});
  EXPECT_EQ(from_origin.Min(), Vector3::kZero);

  Bounds expanded{Vector3::kZero, {2, 2, 2}};
  // The amount is added to the whole size, half on each side, so 2 becomes 3 rather than 4.
  expanded.Expand(1.0f);
  EXPECT_EQ(expanded.Size(), Vector3(3, 3, 3));
}

TEST(BoundsTest, ContainsAndIntersectsIncludeTheSurface) {
  const Bounds box{{0, 0, 0}, {2, 2, 2}};
  struct PointCase {
    Vector3 point;
    bool inside;
  };
  for (const PointCase& c : std::vector<PointCase>{{{0, 0, 0}, true},
                                                   {{1, 1, 1}, true},
                                                   {{-1, 0.5f, -1}, true},
                                                   {{1.001f, 0, 0}, false},
                                                   {{0, -1.5f, 0}, false},
                                                   {{0, 0, 5}, false}}) {
    SCOPED_TRACE(c.point.ToString());
    EXPECT_EQ(box.Contains(c.point), c.inside);
    // Exact zero is a fair test here, because clamping hands an inside point back unchanged and
    // the difference is then exactly zero.
    EXPECT_EQ(box.SqrDistance(c.point) == 0.0f, c.inside);
  }
  struct BoxCase {
    Bounds other;
    bool intersects;
  };
  // The last case spans 2.5 to 3.5 on y and z, so it overlaps on x but is apart on the other two
  // axes.
  for (const BoxCase& c : std::vector<BoxCase>{{{{1.5f, 0, 0}, {1, 1, 1}}, true},        // overlaps
                                               {{{2, 0, 0}, {2, 2, 2}}, true},           // touches a face
                                               {{{0, 0, 0}, {0.1f, 0.1f, 0.1f}}, true},  // inside
                                               {{{2.01f, 0, 0}, {2, 2, 2}}, false},      // apart on x only
                                               {{{0, 3, 3}, {1, 1, 1}}, false}}) {
    SCOPED_TRACE(c.other.ToString());
    EXPECT_EQ(box.Intersects(c.other), c.intersects);
    // Overlap must not depend on which box is asked.
    EXPECT_EQ(c.other.Intersects(box), c.intersects);
  }
}

TEST(BoundsTest, ClosestPointAndDistance) {
  const Bounds box{{0, 0, 0}, {2, 2, 2}};
  EXPECT_EQ(box.ClosestPoint({5, 0.5f, -3}), Vector3(1, 0.5f, -1));
  EXPECT_EQ(box.ClosestPoint({0.2f, 0.3f, 0.4f}), Vector3(0.2f, 0.3f, 0.4f));
  // The nearest point is (1, 1, 0), leaving offsets of 3 and 4.
  EXPECT_FLOAT_EQ(box.SqrDistance({4, 5, 0}), 9.0f + 16.0f);
}

TEST(BoundsTest, IntersectRay) {
  // The box spans 9 to 11 on z, so a ray from the world origin along +z enters at 9.
  const Bounds box{{0, 0, 10}, {2, 2, 2}};
  struct Case {
    Vector3 origin, direction;
    bool hits;
    float distance;
  };
  // In the corner case the ray covers 2 on x and 2 on z before both slabs are entered at once, a
  // distance of sqrt(8).
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 1}, true, 9.0f},
      {{0, 0, 0}, {0, 0, 5}, true, 9.0f},    // distance along the normalized direction
      {{0, 0, 0}, {0, 0, -1}, false, 0.0f},  // box behind
      {{0, 2, 0}, {0, 0, 1}, false, 0.0f},   // parallel, outside the slab
      {{0, 0, 10}, {1, 0, 0}, true, 0.0f},   // starts inside
      {{-5, 0, 10}, {1, 0, 0}, true, 4.0f},
      {{0, 0, 0}, {0, 0, 0}, false, 0.0f},
      {{3, 0, 7}, {-1, 0, 1}, true, std::sqrt(8.0f)},  // enters through the corner edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin.ToString() + " dir " + c.direction.ToString());
    float distance = -1.0f;
    EXPECT_EQ(box.IntersectRay(c.origin, c.direction, distance), c.hits);
    // A miss leaves the distance unwritten, so it is compared only for hits.
    if (c.hits) {
      EXPECT_NEAR(distance, c.distance, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace engine
