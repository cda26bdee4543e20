/*
 * Checks rectangle layout, canvas scaling and screen-point conversion against positions worked out
 * by hand. Each test builds its own UiScene, adds rectangles to it and compares local or world
 * positions, mostly within a small tolerance. The expected world values rest on a 1920 x 1080
 * screen, whose centre (960, 540) is where a rectangle at canvas (0, 0) lands. Tests that read
 * positions under a CanvasScaler refresh the canvas first, since that is when the new scale is
 * applied.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiTestScene.h"

namespace engine {
namespace {

using testing::UiScene;

// Both axes use non-fatal checks, so a wrong x does not hide a wrong y. A failure is reported at
// the lines below and not at the caller, which is why the text in what has to identify the check.
void ExpectNear(const Vector2& actual, const Vector2& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(RectTransformTest, LaysOutAgainstTheParentRectangle) {
  UiScene scene;
  RectTransform& parent = scene.AddRect("Parent", {0, 0}, {400, 200});
  // One layout under the 400 x 200 parent, whose local rectangle runs from (-200, -100) to (200,
  // 100) around its central pivot.
  struct Case {
    const char* name;
    Vector2 anchor_min, anchor_max, pivot, anchored, size_delta;
    Rect rect;      // expected local rectangle
    Vector2 local;  // expected local position in the parent
  };
  // The size is the anchor span plus size_delta, and the position is the anchor point plus the
  // anchored offset. For the lower-left case that is (-200, -100) + (5, 5) = (-195, -95). The
  // inset stretch spans 400 x 200 and gives 380 x 190. The top stretch is 0 + 40 high and hangs
  // below its pivot at y = 100 - 10 = 90.
  const std::vector<Case> cases = {
      {"point at centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 20},
       {50, 30},
       {-25, -15, 50, 30},
       {10, 20}},
      {"point at lower-left, pivot lower-left",
       {0, 0},
       {0, 0},
       {0, 0},
       {5, 5},
       {50, 30},
       {0, 0, 50, 30},
       {-195, -95}},
      {"point at upper-right, pivot upper-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-5, -5},
       {50, 30},
       {-50, -30, 50, 30},
       {195, 95}},
      {"stretch both ways, inset",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -10},
       {-190, -95, 380, 190},
       {0, 0}},
      {"stretch horizontally at top",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, -10},
       {0, 40},
       {-200, -40, 400, 40},
       {0, 90}},
  };
  for (const Case& c : cases) {
    SceneObject& object = SceneObject::Create(c.name, parent);
    RectTransform& rect = RectTransform::Ensure(object);
    rect.SetAnchors(c.anchor_min, c.anchor_max);
    rect.SetPivot(c.pivot);
    rect.SetSizeDelta(c.size_delta);
    rect.SetAnchoredPosition(c.anchored);
    // The rectangle is relative to the child's own pivot, so it depends on size and pivot but not
    // on the anchored position, which shows up in the local position checked next.
    EXPECT_EQ(rect.GetRect(), c.rect) << c.name;
    ExpectNear({rect.LocalPosition().x, rect.LocalPosition().y}, c.local, c.name);
  }
}

TEST(RectTransformTest, ChildrenFollowWhenTheParentResizes) {
  UiScene scene;
  RectTransform& parent = scene.AddRect("Parent", {0, 0}, {400, 200});
  RectTransform& stretched = scene.AddRect("Stretched", {0, 0}, {0, 0}, &parent);
  // Anchors on opposite corners make the size follow the parent; the two offsets then leave a
  // margin of 10 units on each side.
  stretched.SetAnchors({0, 0}, {1, 1});
  stretched.SetOffsetMin({10, 10});
  stretched.SetOffsetMax({-10, -10});
  RectTransform& corner = scene.AddRect("Corner", {0, 0}, {20, 20}, &parent);
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetAnchoredPosition({-10, -10});
  RectTransform& grandchild = scene.AddRect("Grandchild", {0, 0}, {0, 0}, &stretched);
  // With a size of zero and full-stretch anchors this one fills its parent, so it shows whether a
  // resize reaches the second level down.
  grandchild.SetAnchors({0, 0}, {1, 1});

  // Nothing but the parent is touched here; the changes checked below must all come from the
  // layout passing down.
  parent.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);

  // 600 - 10 - 10 = 580 wide and 200 - 10 - 10 = 180 high.
  EXPECT_EQ(stretched.GetRect().Size(), Vector2(580, 180));
  ExpectNear(stretched.OffsetMin(), {10, 10}, "offsets are kept");
  ExpectNear(stretched.OffsetMax(), {-10, -10}, "offsets are kept");
  EXPECT_EQ(grandchild.GetRect().Size(), Vector2(580, 180));
  // The parent's upper-right corner is now at (300, 100), and the child stays 10 units inside it
  // on both axes.
  ExpectNear({corner.LocalPosition().x, corner.LocalPosition().y}, {290, 90}, "corner follows its anchor");
  ExpectNear(corner.AnchoredPosition(), {-10, -10}, "corner anchored position unchanged");
}

TEST(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  UiScene scene;
  RectTransform& parent = scene.AddRect("Parent", {0, 0}, {400, 200});
  RectTransform& child = scene.AddRect("Child", {0, 0}, {20, 20}, &parent);
  child.SetAnchors({0, 0}, {0, 0});
  child.SetLocalPosition({-150, -50, 3});
  // The anchor is the parent's lower-left corner (-200, -100), so local (-150, -50) is (50, 50)
  // away from it. The z value takes no part in the layout and must survive unchanged.
  ExpectNear(child.AnchoredPosition(), {50, 50}, "local position set directly");
  EXPECT_FLOAT_EQ(child.LocalPosition().z, 3.0f);

  // Re-parenting without keeping the world placement keeps the layout (as Instantiate
  // under a new parent does); keeping it moves the anchored position instead.
  RectTransform& other = scene.AddRect("Other", {300, 0}, {100, 100});
  child.SetParent(&other, false);
  ExpectNear(child.AnchoredPosition(), {50, 50}, "layout kept");
  // The new parent is 100 x 100, so its lower-left anchor is at (-50, -50), and adding the kept
  // (50, 50) gives (0, 0).
  ExpectNear({child.LocalPosition().x, child.LocalPosition().y}, {0, 0}, "laid out against the new parent");
  const Vector3 world = child.Position();
  child.SetParent(&parent, true);
  ExpectNear({child.Position().x, child.Position().y}, {world.x, world.y}, "world kept");
  // World (1260, 540) is (300, 0) from the parent's centre. Measured from its lower-left corner at
  // (-200, -100), that makes the anchored position (500, 100).
  ExpectNear(child.AnchoredPosition(), {world.x - 960 + 200, world.y - 540 + 100}, "anchored follows");
}

TEST(RectTransformTest, WorldCornersUnderAScaledCanvas) {
  UiScene scene;
  auto& scaler = scene.CanvasRect().Owner().AddComponent<CanvasScaler>();
  scaler.SetMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({960, 540});
  scene.GetCanvas().RefreshLayout();
  // 1920 / 960 and 1080 / 540 are both 2, so the canvas is 960 x 540 units and one unit covers two
  // pixels.
  EXPECT_FLOAT_EQ(scene.GetCanvas().ScaleFactor(), 2.0f);
  EXPECT_EQ(scene.CanvasRect().GetRect().Size(), Vector2(960, 540));

  RectTransform& rect = scene.AddRect("Panel", {10, 0}, {100, 50});
  const std::array<Vector3, 4> corners = rect.GetWorldCorners();
  // The panel's centre is at screen 960 + 10 * 2 = 980 by 540. Its half size of 50 x 25 units is
  // 100 x 50 pixels, which gives x from 880 to 1080 and y from 490 to 590. The corners run
  // clockwise from the bottom left.
  ExpectNear({corners[0].x, corners[0].y}, {880, 490}, "bottom-left");
  ExpectNear({corners[1].x, corners[1].y}, {880, 590}, "top-left");
  ExpectNear({corners[2].x, corners[2].y}, {1080, 590}, "top-right");
  ExpectNear({corners[3].x, corners[3].y}, {1080, 490}, "bottom-right");

  // A full-screen stretch fills the reference size and maps onto every screen pixel.
  RectTransform& full = scene.AddRect("Full", {0, 0}, {0, 0});
  full.SetAnchors({0, 0}, {1, 1});
  ExpectNear({full.GetWorldCorners()[0].x, full.GetWorldCorners()[0].y}, {0, 0}, "screen origin");
  ExpectNear({full.GetWorldCorners()[2].x, full.GetWorldCorners()[2].y}, {1920, 1080}, "screen corner");

  // The screen size is a setting; the canvas follows it on its next refresh.
  Screen::SetResolution(960, 540);
  scene.GetCanvas().RefreshLayout();
  // The screen now equals the reference size, so the factor drops to 960 / 960 = 1 and the
  // stretched rectangle shrinks with the canvas without being set again.
  EXPECT_FLOAT_EQ(scene.GetCanvas().ScaleFactor(), 1.0f);
  ExpectNear({full.GetWorldCorners()[2].x, full.GetWorldCorners()[2].y}, {960, 540}, "smaller screen");
}

TEST(CanvasScalerTest, ScreenMatchModesAgainstAReferenceOf1920By1080) {
  UiScene scene;
  auto& scaler = scene.CanvasRect().Owner().AddComponent<CanvasScaler>();
  scaler.SetMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1920, 1080});
  // Used by the MatchWidthOrHeight case, where both ratios are 0.5 and the blend has to be 0.5 as
  // well.
  scaler.SetMatchWidthOrHeight(0.5f);
  struct Case {
    CanvasScaler::ScreenMatchMode mode;
    Vector2 screen;
    float factor;
  };
  using Mode = CanvasScaler::ScreenMatchMode;
  // Expand takes the smaller of the width and height ratios and Shrink the larger. For 900 x 700
  // these are about 0.469 and 0.648; for 1260 x 540 they are about 0.656 and 0.5.
  for (const Case& c : std::vector<Case>{
           {Mode::MatchWidthOrHeight, {960, 540}, 0.5f},
           {Mode::Expand, {960, 540}, 0.5f},
           // 4:3 is limited by its width, 21:9 by its height: the reference fits both.
           {Mode::Expand, {900, 700}, 900.0f / 1920.0f},
           {Mode::Expand, {1260, 540}, 0.5f},
           {Mode::Shrink, {900, 700}, 700.0f / 1080.0f},
           {Mode::Shrink, {1260, 540}, 1260.0f / 1920.0f},
       }) {
    scaler.SetMatchMode(c.mode);
    // The screen size is passed in, so these cases need neither a resolution change nor a canvas
    // refresh.
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.factor, 1e-5f) << c.screen.x << " x " << c.screen.y;
  }
}

TEST(RectTransformUtilityTest, ScreenPointToLocalPoint) {
  UiScene scene;
  auto& scaler = scene.CanvasRect().Owner().AddComponent<CanvasScaler>();
  scaler.SetMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({960, 540});
  scene.GetCanvas().RefreshLayout();
  RectTransform& rect = scene.AddRect("Track", {100, 0}, {40, 300});
  // With the pivot at the middle of the bottom edge, the local rectangle runs from (-20, 0) to
  // (20, 300).
  rect.SetPivot({0.5f, 0.0f});

  struct Case {
    Vector2 screen;
    Vector2 local;
  };
  // The pivot sits at canvas (100, 0), that is screen (1160, 540); one canvas unit is two pixels.
  for (const Case& c :
       std::vector<Case>{{{1160, 540}, {0, 0}}, {{1180, 740}, {10, 100}}, {{1100, 500}, {-30, -20}}}) {
    Vector2 local;
    // Screen (1180, 740) is (20, 200) pixels from the pivot, which is (10, 100) units at a scale
    // of 2. A failed conversion ends the test here, as local would hold nothing to compare.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, c.screen, local));
    ExpectNear(local, c.local, "point");
  }
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, {1180, 740}));
  // This point converts to (-30, -20), left of and below the rectangle: a successful conversion
  // alone does not mean a hit.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {1100, 500}));

  // Turned a quarter about the screen normal: screen right is local down.
  rect.SetLocalEulerAngles({0, 0, 90});
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {1180, 540}, local));
  // 20 pixels to the right are 10 units, and undoing the quarter turn carries (10, 0) to (0, -10).
  ExpectNear(local, {0, -10}, "rotated");
  // Edge-on to the screen: no conversion, and the output is left alone.
  rect.SetLocalEulerAngles({0, 90, 0});
  // A recognisable value that a stray write would replace.
  local = {7, 7};
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {1180, 540}, local));
  EXPECT_EQ(local, Vector2(7, 7));
}

}  // namespace
}  // namespace engine
