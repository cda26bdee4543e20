/*
 * Checks a rectangle's bounds, overlap and setters; the results compared with equality are exact
 * in float.
 */
#include "platform/math/Rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, ContainsIsHalfOpenAndOverlapsNeedsSharedArea) {
  const Rect r{0, 0, 10, 5};
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_TRUE(r.Contains({9.99f, 4.99f}));
  EXPECT_FALSE(r.Contains({10, 2}));
  EXPECT_FALSE(r.Contains({2, 5}));
  // Here XMax is -10, so no x is both at least 0 and below -10.
  EXPECT_FALSE(Rect(0, 0, -10, 5).Contains({-5, 2}));
  EXPECT_TRUE(r.Overlaps({9, 4, 5, 5}));
  EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));  // touching edges
  EXPECT_EQ(r.Center(), Vector2(5, 2.5f));
}

TEST(RectTest, EdgeSettersKeepTheOppositeEdge) {
  Rect r = Rect::MinMaxRect(1, 2, 5, 8);
  EXPECT_EQ(r, Rect(1, 2, 4, 6));
  // x goes from 1 to 0, so width grows from 4 to 5.
  r.SetXMin(0);
  EXPECT_EQ(r.XMax(), 5.0f);
  r.SetYMax(10);
  EXPECT_EQ(r.YMin(), 2.0f);
  EXPECT_EQ(r, Rect(0, 2, 5, 8));
  r.SetCenter({0, 0});
  EXPECT_EQ(r, Rect(-2.5f, -4, 5, 8));
}

}  // namespace
}  // namespace engine
