#include "persistence/geometry/AnyBounds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Quaternion.h"

namespace {

using engine::Vector3;

AnyBounds Box(const Vector3& center, const Vector3& size, float yaw_deg = 0.0f) {
  const engine::Quaternion turn = engine::Quaternion::Euler(0.0f, yaw_deg, 0.0f);
  AnyBounds box(turn * Vector3::kForward, turn * Vector3::kRight);
  box.SetCenter(center);
  box.SetSize(size);
  return box;
}

TEST(AnyBoundsTest, ConstructorDefaultsAndUpAxis) {
  const AnyBounds box(Vector3::kForward, Vector3::kRight);
  EXPECT_EQ(box.Up(), Vector3::kUp);
  EXPECT_EQ(box.Size(), Vector3(1, 1, 1));
  EXPECT_EQ(box.Center(), Vector3::kZero);
  EXPECT_TRUE(box.Contains(Vector3(0.5f, 0.0f, 0.5f), true));
}

TEST(AnyBoundsTest, PointContainment) {
  const AnyBounds box = Box({10, 0, 0}, {4, 2, 6});
  struct Case {
    Vector3 point;
    bool include_up;
    bool inside;
  };
  const Case cases[] = {
      {{12, 0, 0}, false, true},        // on the right face
      {{12.001f, 0, 0}, false, false},  // a little beyond it
      {{8, 0, -3}, false, true},        // a corner
      {{10, 0, 3.01f}, false, false},
      {{10, 50, 0}, false, true},  // far above counts only without the up test
      {{10, 50, 0}, true, false},
      {{10, -1, 0}, true, true},  // on the bottom face
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.Contains(c.point, c.include_up), c.inside) << c.point << " up " << c.include_up;
  }
}

TEST(AnyBoundsTest, TurnedBoxMeasuresAlongItsAxes) {
  const AnyBounds box = Box({0, 0, 0}, {2, 1, 10}, 90.0f);  // forward now +X
  EXPECT_TRUE(box.Contains(Vector3(4.9f, 0, 0), false));
  EXPECT_FALSE(box.Contains(Vector3(0, 0, 4.9f), false));
  const auto corners = box.GetCenterCorners();
  // Front left first: forward (+X) by half the length, left of it (+Z) by half the width.
  EXPECT_NEAR(corners[0].x, 5.0f, 1e-5f);
  EXPECT_NEAR(corners[0].z, 1.0f, 1e-5f);
  const auto top = box.GetTopCorners();
  const auto bottom = box.GetBottomCorners();
  EXPECT_NEAR(top[2].y - bottom[2].y, 1.0f, 1e-5f);
}

TEST(AnyBoundsTest, BoxContainment) {
  const AnyBounds outer = Box({0, 0, 0}, {4, 2, 8});
  struct Case {
    const char* what;
    AnyBounds inner;
    bool inside;
  };
  const Case cases[] = {
      {"equal box", Box({0, 0, 0}, {4, 2, 8}), true},
      {"shifted along right", Box({0.01f, 0, 0}, {4, 2, 8}), false},
      {"taller and raised", Box({0, 30, 0}, {4, 100, 8}), true},
      {"smaller inside", Box({1, 0, 1}, {1, 1, 1}), true},
      {"turned 90 degrees, not square", Box({0, 0, 0}, {4, 2, 8}, 90.0f), false},
  };
  for (const Case& c : cases) EXPECT_EQ(outer.Contains(c.inner), c.inside) << c.what;

  // Square in the ground plane: a quarter turn is the same footprint (up to rounding).
  const AnyBounds square = Box({0, 0, 0}, {4, 1, 4});
  EXPECT_TRUE(square.Contains(Box({0, 0, 0}, {3.999f, 1, 3.999f}, 90.0f)));
}

}  // namespace
