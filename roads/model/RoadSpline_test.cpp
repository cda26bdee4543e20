// Spline handles against closed forms (a straight segment, the ring's quarter circles), the
// handle's life (released once, at the latest with its holder and with the scene), and the
// profile builder's segment rounding.
#include "roads/model/RoadSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioSection.h"
#include "roads/testing/RoadTestScene.h"

namespace {

using engine::Vector3;

// The tests compare LiveSplines() with absolute numbers, so no spline may outlive the test that
// made it.
class Splines : public roadtest::RoadScene {};

// Both tangents equal the chord, so a point at t is expected at from + (to - from) * t, which
// gives the tests exact numbers to compare with.
std::vector<SplineKeyFrame> Straight(const Vector3& from, const Vector3& to) {
  std::vector<SplineKeyFrame> frames{{0.0f, from}, {1.0f, to}};
  for (auto& frame : frames) frame.in_tangent = frame.out_tangent = to - from;
  return frames;
}

TEST_F(Splines, StraightSegmentMatchesItsClosedForm) {
  const Vector3 a(1, 2, 3);
  const Vector3 b(7, 2, 11);  // length 10
  RoadSpline spline(Straight(a, b), true);
  ASSERT_NE(spline.GetHandle(), nullptr);
  EXPECT_NEAR(spline.GetLength(), 10.0f, 10.0f * 1e-3f);
  for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
    const Vector3 p = spline.Evaluate(t, false);
    EXPECT_NEAR(p.x, 1 + 6 * t, 1e-4f);
    EXPECT_NEAR(p.z, 3 + 8 * t, 1e-4f);
    // The chord (6, 0, 8) divided by its length 10 gives the same unit tangent (0.6, 0, 0.8) at
    // every t.
    const Vector3 tangent = spline.Evaluate(t, true);
    EXPECT_NEAR(tangent.x, 0.6f, 1e-5f);
    EXPECT_NEAR(tangent.z, 0.8f, 1e-5f);
  }
  // Speed is constant on this line, so 2.5 m of 10 m is parameter 0.25.
  EXPECT_NEAR(spline.TranslateDistBasedToParam(2.5f), 0.25f, 1e-4f);
  EXPECT_EQ(spline.GetRoadFrameCount(), 2);
}

TEST_F(Splines, RingIsFourQuarterCirclesWithinATenthOfAPercent) {
  const Vector3 centre(10, 1, -5);
  for (float radius : {1.0f, 12.0f, 60.0f}) {
    RoadSpline ring(std::vector<SplineKeyFrame>{}, false);
    ring.MakeRing(centre, radius);
    // A quarter arc is pi * radius / 2: for radius 12 about 18.85 m, so the whole ring is about
    // 75.4 m. Each arc takes a quarter of the parameter range, hence 0.25 at its end.
    const float quarter = std::numbers::pi_v<float> * radius * 0.5f;
    EXPECT_NEAR(ring.GetLength(), 4 * quarter, 4 * quarter * 1e-3f) << radius;
    EXPECT_NEAR(ring.TranslateDistBasedToParam(quarter), 0.25f, 1e-3f) << radius;
    // The first three values fall in the first arc, the others in the second, third and fourth.
    for (float t : {0.0f, 0.0625f, 0.125f, 0.3f, 0.6f, 0.9f}) {
      const Vector3 p = ring.Evaluate(t, false) - centre;
      EXPECT_NEAR(std::hypot(p.x, p.z), radius, radius * 1e-3f) << radius << " at " << t;
      EXPECT_NEAR(p.y, 0.0f, 1e-5f);
      // The unit tangent runs round the circle: perpendicular to the radius.
      const Vector3 tangent = ring.Evaluate(t, true);
      EXPECT_NEAR(std::hypot(tangent.x, tangent.z), 1.0f, 1e-4f);
      // Dividing by the radius turns the dot product into a cosine, so one tolerance fits a 1 m
      // and a 60 m ring.
      EXPECT_NEAR((p.x * tangent.x + p.z * tangent.z) / radius, 0.0f, 2e-3f);
    }
  }
}

TEST_F(Splines, DegenerateRingAndEmptyFramesGiveAZeroCurve) {
  RoadSpline ring(std::vector<SplineKeyFrame>{}, false);
  ring.MakeRing({3, 0, 3}, 0.0f);
  // Four arcs need five frames, as the last one closes the ring on the first. With radius 0 they
  // all coincide, and the tangent must come back as zero rather than as a division by zero length.
  EXPECT_EQ(ring.GetRoadFrameCount(), 5);
  EXPECT_EQ(ring.GetLength(), 0.0f);
  const Vector3 tangent = ring.Evaluate(0.5f, true);
  EXPECT_EQ(tangent.x, 0.0f);
  EXPECT_EQ(tangent.z, 0.0f);
  ring.SetKeyFrames({});
  EXPECT_EQ(ring.GetRoadFrameCount(), 0);
}

TEST_F(Splines, SamplingStepOfZeroOrLessFallsBackToTheDefault) {
  RoadSpline spline(Straight({0, 0, 0}, {6, 0, 0}), false);
  for (float step : {0.0f, -2.0f}) {
    spline.SetupSpline(6.0f, step);
    EXPECT_EQ(spline.GetRoadDefCount(), 7) << step;  // every metre, both ends
  }
  spline.SetupSpline(6.0f, 2.0f);
  // Defs at 0, 2, 4 and 6 m: four in all, with index 2 at 4 m.
  EXPECT_EQ(spline.GetRoadDefCount(), 4);
  EXPECT_NEAR(spline.GetRoadDefValue(2), 4.0f, 1e-4f);
}

TEST_F(Splines, CachedPointsReplaceTheCallersOnlyFromTwoPointsOn) {
  RoadSpline line(Straight({0, 0, 0}, {2, 0, 0}), true);
  // The (9, 9, 9) entry is a marker: it must vanish when points come back (here at 0, 1 and 2 m)
  // and survive when they don't.
  std::vector<Vector3> points{{9, 9, 9}};
  line.GetCachedPoints(points);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_NEAR(points[1].x, 1.0f, 1e-4f);

  RoadSpline dot(std::vector<SplineKeyFrame>{{0.0f, {5, 0, 5}}}, true);  // one def only
  std::vector<Vector3> kept{{9, 9, 9}};
  dot.GetCachedPoints(kept);
  EXPECT_EQ(kept, (std::vector<Vector3>{{9, 9, 9}}));
  std::vector<Vector3> none;
  dot.GetCachedPoints(none);
  EXPECT_TRUE(none.empty());
}

TEST_F(Splines, ReleasedHandleNeverReachesTheLibrary) {
  RoadSpline spline(Straight({0, 0, 0}, {4, 0, 0}), true);
  EXPECT_EQ(LiveSplines(), 1);
  spline.Release();
  // The second release must neither fail nor lower the live count again.
  spline.Release();
  EXPECT_EQ(LiveSplines(), 0);
  EXPECT_EQ(spline.GetHandle(), nullptr);
  EXPECT_EQ(spline.GetLength(), 0.0f);
  // The index lookup answers -1 here, because 0 would name a real def.
  EXPECT_EQ(spline.GetClosestRoadDefIndex(0.5f, false, true), -1);
  Vector3 in(1, 0, 0);
  Vector3 out(1, 0, 0);
  spline.UpdateFrameTension(0, in, out);
  spline.SetKeyFrames(Straight({0, 0, 0}, {1, 0, 0}));
  EXPECT_EQ(spline.GetRoadFrameCount(), 0) << "an empty shell stays empty";
}

TEST_F(Splines, HoldersReleaseOnReplaceOnDropAndWithTheScene) {
  {
    engine::World scene;  // its end destroys every object, as a scene change does
    engine::SceneObject& object = engine::SceneObject::Create("Section0");
    auto& section = object.AddComponent<PavioSection>();
    section.SetCurve(std::make_unique<RoadSpline>(Straight({0, 0, 0}, {1, 0, 0}), true));
    section.SetCurve(std::make_unique<RoadSpline>(Straight({0, 0, 0}, {2, 0, 0}), true));
    EXPECT_EQ(LiveSplines(), 1) << "the replaced curve is released";
    for (int i = 0; i < 3; ++i) {
      auto& node = engine::SceneObject::Create("Node" + std::to_string(i)).AddComponent<PavioNode>();
      node.patch_spline = std::make_unique<RoadSpline>(Straight({0, 0, 0}, {3, 0, 0}), false);
    }
    {
      RoadSpline moved(Straight({0, 0, 0}, {1, 1, 0}), false);
      RoadSpline target = std::move(moved);
      // One section curve, three node splines and one local: the move hands the handle over, so
      // moved and target count as one.
      EXPECT_EQ(LiveSplines(), 5);
    }
    EXPECT_EQ(LiveSplines(), 4) << "a dropped spline is released by its destructor";
    // Destroying the object takes its section along, and with it the section's curve: 4 becomes 3.
    engine::Object::DestroyImmediate(&object);
    EXPECT_EQ(LiveSplines(), 3);
  }
  EXPECT_EQ(LiveSplines(), 0) << "the scene's end released the nodes' splines";
}

TEST_F(Splines, ProfileSegmentsRoundHalfToEven) {
  struct Case {
    float length;
    float step;  // length / segments
  };
  // At 25 m, two metres per segment gives 12.5, which rounds to the even 12, not 13; 20 m gives
  // 10. The shorter lengths fit one segment per metre: 7.3 gives 7, 19.9 gives 20, and 0.3 still
  // gets one segment.
  for (const Case c : {Case{25.0f, 25.0f / 12}, Case{20.0f, 2.0f}, Case{7.3f, 7.3f / 7},
                       Case{19.9f, 19.9f / 20}, Case{0.3f, 0.3f}}) {
    // The last key starts at time 4, so finding c.length there proves that the caller's own vector
    // was rewritten.
    std::vector<engine::CurveKey> keys{{2.0f, 0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 0.0f, 0.0f}};
    auto spline = RoadSpline::FromCurve(keys, c.length);
    ASSERT_NE(spline, nullptr);
    EXPECT_FLOAT_EQ(keys.back().time, c.length) << "keys are stretched in place";
    // The defs fall every step along the profile.
    EXPECT_NEAR(spline->GetRoadDefValue(1), c.step, 1e-3f) << c.length;
  }
  std::vector<engine::CurveKey> none;
  EXPECT_EQ(RoadSpline::FromCurve(none, 10.0f), nullptr);
}

TEST_F(Splines, NativeMessagesAreLogged) {
  engine::LogCapture log;
  RoadSpline spline(Straight({0, 0, 0}, {1, 0, 0}), false);
  Vector3 in(1, 0, 0);
  Vector3 out(1, 0, 0);
  // Frame 7 does not exist in a two-frame spline; the library reports this through its message
  // callback, not through a return value.
  spline.UpdateFrameTension(7, in, out);
  EXPECT_TRUE(log.Contains("CallBack 2"));
}

}  // namespace
