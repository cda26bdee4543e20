// The native spline library on its own: the frame record's layout, sampling and lookups on a
// straight line (closed forms), and that bad input and stale handles never reach a spline.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "native/pavio/pavio.h"

namespace pavio {
namespace {

// Each offset is checked at compile time, so moving, resizing or reordering a field of the record
// stops the build instead of shifting the data that callers pass in.
#define PIN(field, offset) static_assert(offsetof(PavioKeyFrame, field) == (offset), "PavioKeyFrame." #field)
PIN(extra0, 0);
PIN(extra1, 4);
PIN(time, 8);
PIN(pos, 12);
PIN(extra_vec, 24);
PIN(in_tangent, 36);
PIN(out_tangent, 48);
// The last vector starts at 48 and takes 12 bytes, so 60 leaves no tail padding and consecutive
// frames in an array sit exactly 60 bytes apart.
static_assert(sizeof(PavioKeyFrame) == 60);

/// A straight segment of length along x, tangents equal to the chord (uniform speed).
std::vector<PavioKeyFrame> Straight(float length) {
  std::vector<PavioKeyFrame> frames(2);
  frames[0].time = 0.0f;
  frames[1].time = 1.0f;
  frames[1].pos = {length, 0.0f, 0.0f};
  // With cubic Hermite blending, tangents equal to the chord cancel the square and cubic terms,
  // leaving x = length * t. That is why the tests can expect key 0.25 at a quarter of the
  // distance.
  frames[0].in_tangent = frames[0].out_tangent = {length, 0.0f, 0.0f};
  frames[1].in_tangent = frames[1].out_tangent = {length, 0.0f, 0.0f};
  return frames;
}

// The live count is compared with its value before the test, not with zero, so every test has to
// release each spline it creates.
class SplineLibrary : public ::testing::Test {
 protected:
  void SetUp() override { live_before_ = PavioLiveSplineCount(); }
  void TearDown() override { EXPECT_EQ(PavioLiveSplineCount(), live_before_) << "a test leaked a spline"; }
  int live_before_ = 0;
};

TEST_F(SplineLibrary, StraightSegmentSamplesDefsEveryStepWithKeysAndDistances) {
  const auto frames = Straight(10.0f);
  void* h = CreateSpline(frames.data(), 2, nullptr, 1);
  // A length of 10 at a step of 2.5 gives four intervals, hence five defs once both ends are
  // counted.
  SetupSpline(h, nullptr, 10.0f, 2.5f);
  EXPECT_NEAR(GetLength(h), 10.0f, 1e-4f);
  ASSERT_EQ(GetRoadDefCount(h), 5);  // 0, 2.5, 5, 7.5, 10
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(GetRoadDefValue(h, i), 2.5f * i, 1e-4f);
    EXPECT_NEAR(GetRoadDefKey(h, i), 0.25f * i, 1e-5f);
  }
  PavioVector3* points = nullptr;
  std::int32_t count = 0;
  GetCachedPoints(h, &points, &count);
  ASSERT_EQ(count, 5);
  EXPECT_NEAR(points[2].x, 5.0f, 1e-4f);
  EXPECT_NEAR(TranslateDistBasedToParam(h, 7.5f), 0.75f, 1e-5f);
  // Nearest def to key 0.3: 0.25 (index 1); at or above: 0.5 (index 2); at or below: index 1.
  EXPECT_EQ(GetClosestRoadDefIndex(h, 0.3f, 0, 0), 1);
  EXPECT_EQ(GetClosestRoadDefIndex(h, 0.3f, 0, 1), 2);
  EXPECT_EQ(GetClosestRoadDefIndex(h, 0.3f, 1, 0), 1);
  // This lookup goes by distance: 9 is 1.5 from the def at 7.5 but 1 from the def at 10, so the
  // last index wins.
  EXPECT_EQ(GetClosestRoadDefValuesIndex(h, 9.0f, 0, 0), 4);
  // The last key is 1, so nothing lies at or above 1.5 and the result is -1 rather than a clamped
  // index.
  EXPECT_EQ(GetClosestRoadDefIndex(h, 1.5f, 0, 1), -1);
  EXPECT_NEAR(GetRoadFrameValue(h, 1), 10.0f, 1e-4f);
  ReleaseSpline(h);
}

TEST_F(SplineLibrary, StepOfZeroOrLessOrNotFiniteFallsBackToTheDefault) {
  const auto frames = Straight(4.0f);
  // NaN fails every ordered comparison and infinity is greater than zero, so a plain test for step
  // <= 0 would miss both.
  for (float step :
       {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    void* h = CreateSpline(frames.data(), 2, nullptr, 0);
    SetupSpline(h, nullptr, 4.0f, step);
    EXPECT_EQ(GetRoadDefCount(h), 5) << "step " << step;  // every 1 m: 0..4
    ReleaseSpline(h);
  }
}

TEST_F(SplineLibrary, TinyStepIsWidenedSoTheDefsStayBounded) {
  const auto frames = Straight(1000.0f);
  void* h = CreateSpline(frames.data(), 2, nullptr, 0);
  // Taken literally, this step would ask for about a billion defs. The last def must still land on
  // the end of the curve after widening.
  SetupSpline(h, nullptr, 1000.0f, 1e-6f);
  EXPECT_LE(GetRoadDefCount(h), PAVIO_MAX_DEFS);
  EXPECT_NEAR(GetRoadDefValue(h, GetRoadDefCount(h) - 1), 1000.0f, 0.01f);
  ReleaseSpline(h);
}

TEST_F(SplineLibrary, NullReleasedAndForeignHandlesAreIgnored) {
  int marker = 0;
  const auto frames = Straight(3.0f);
  void* h = CreateSpline(frames.data(), 2, nullptr, 0);
  ReleaseSpline(h);
  // The three cases are null, a handle already released, and the address of a live local that was
  // never a spline.
  for (void* bad : {static_cast<void*>(nullptr), h, static_cast<void*>(&marker)}) {
    // The non-zero fill shows that Evaluate writes a zero result for a bad handle instead of
    // leaving the output untouched.
    PavioVector3 out{7, 7, 7};
    Evaluate(bad, 0.5f, 0, &out);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(GetLength(bad), 0.0f);
    EXPECT_EQ(GetRoadFrameCount(bad), 0);
    EXPECT_EQ(GetClosestRoadDefIndex(bad, 0.0f, 0, 0), -1);
    PavioVector3 in{1, 1, 1};
    UpdateFrameTension(bad, 0, &in, &in);
    SetkeyFrames(bad, frames.data(), 2);
    ReleaseSpline(bad);
  }
}

TEST_F(SplineLibrary, BadFramesAndIndexesAreSanitisedAndReported) {
  // Static storage lets the lambda below reach the list without a capture, which it needs to
  // convert to a plain function pointer. The list outlives one run, so it is cleared first.
  static std::vector<int> codes;
  codes.clear();
  auto frames = Straight(2.0f);
  void* h = CreateSpline(frames.data(), 2, nullptr, 0);
  SetCallBack(h, [](std::int32_t code) { codes.push_back(code); });
  frames[1].pos.x = std::numeric_limits<float>::quiet_NaN();
  SetkeyFrames(h, frames.data(), 2);
  EXPECT_TRUE(std::isfinite(GetLength(h)));
  PavioVector3 in{1, 0, 0};
  UpdateFrameTension(h, 5, &in, &in);
  EXPECT_EQ(GetRoadFrameKey(h, -1), 0.0f);
  // Comparing the whole list fixes the order and also the number of reports: one for the NaN
  // position, then one each for indexes 5 and -1.
  EXPECT_EQ(codes, (std::vector<int>{PAVIO_MSG_FRAMES_SANITISED, PAVIO_MSG_INDEX_OUT_OF_RANGE,
                                     PAVIO_MSG_INDEX_OUT_OF_RANGE}));
  // No frames, or a null block with a count: an empty curve.
  SetkeyFrames(h, nullptr, 3);
  EXPECT_EQ(GetRoadFrameCount(h), 0);
  EXPECT_EQ(GetLength(h), 0.0f);
  EXPECT_EQ(GetRoadDefCount(h), 0);
  ReleaseSpline(h);
}

TEST_F(SplineLibrary, LiveCountFollowsCreateAndRelease) {
  const auto frames = Straight(1.0f);
  void* a = CreateSpline(frames.data(), 2, nullptr, 0);
  // Creating with no frames still yields a live handle that counts and must be released.
  void* b = CreateSpline(nullptr, 0, nullptr, 0);
  EXPECT_EQ(PavioLiveSplineCount(), live_before_ + 2);
  ReleaseSpline(a);
  // The second release of the same handle must not lower the count again, so one spline remains.
  ReleaseSpline(a);
  EXPECT_EQ(PavioLiveSplineCount(), live_before_ + 1);
  ReleaseSpline(b);
}

}  // namespace
}  // namespace pavio
