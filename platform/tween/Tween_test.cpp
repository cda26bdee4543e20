/*
 * Checks the easing curves and the life of a tween by stepping a World a counted number of frames
 * and reading back the animated values. The expected numbers rest on a step of 20 ms per frame, so
 * a tween of 0.2 s takes ten frames. Tweens are made through the static Tweens calls, which act on
 * the current World; the fixture supplies one for each of its tests. Handles are cast to void
 * where a test looks only at the effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// Slack for float rounding in values sampled partway through a tween.
constexpr float kTolerance = 1e-4f;

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // The bound assumes that Ease counts up from 0 without gaps and that InOutBack is its last
  // value. A curve added after it is covered only once the bound moves.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
    const auto ease = static_cast<Ease>(e);
    SCOPED_TRACE(e);
    // Exact equality is intended: a finished tween must land on its end value. Inputs outside the
    // range clamp, so -0.5 gives 0 and 2 gives 1.
    EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(ease, 2.0f), 1.0f);
  }
}

TEST(EasingTest, CurveShapes) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // By hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, OutCubic is 1 - 0.125 = 0.875, and InOutExpo
  // at 0.25 is half of 2^-5, which is 0.015625.
  const std::vector<Case> cases = {
      {Ease::Linear, 0.25f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutExpo, 0.5f, 0.5f},  {Ease::InOutExpo, 0.25f, 0.015625f}, {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutCubic, 0.5f, 0.875f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, kTolerance) << static_cast<int>(c.ease);
  }
  // Back curves leave [0, 1]: OutBack overshoots past the end, InBack dips below the start.
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.6f), 1.05f);
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), -0.05f);
}

class TweenTest : public ::testing::Test {
 protected:
  // Adds the RectTransform up front, because some tests dereference the result of
  // GetComponent<RectTransform>() without a null check.
  SceneObject& MakeUi(const char* name) {
    SceneObject& object = SceneObject::Create(name);
    RectTransform::Ensure(object);
    return object;
  }

  // GoogleTest builds a new fixture for each test, so no test starts with another's World.
  World world_;
};

TEST_F(TweenTest, LinearMoveReachesItsEndOnTimeAndCompletesOnce) {
  SceneObject& object = SceneObject::Create("Mover");
  int completions = 0;
  Tween tween = Tweens::LocalMove(object.GetTransform(), {10.0f, 0.0f, 0.0f}, 0.2f)
                    .SetEase(Ease::Linear)
                    .OnComplete([&] { ++completions; });
  EXPECT_TRUE(tween.IsActive());
  // 100 ms of 200, so a linear move to 10 stands at 5.
  world_.Step(5);
  EXPECT_NEAR(object.GetTransform().LocalPosition().x, 5.0f, kTolerance);
  // Nine frames make 180 ms, one frame short of the end, so the callback must not have run yet.
  world_.Step(4);
  EXPECT_EQ(completions, 0);
  world_.Step(1);
  EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().x, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
  // Further frames must neither repeat the callback nor leave the record counted as active.
  world_.Step(5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  SceneObject& object = SceneObject::Create("Late");
  static_cast<void>(
      Tweens::LocalMoveX(object.GetTransform(), 10.0f, 0.1f).SetEase(Ease::Linear).SetDelay(0.1f));
  // 60 ms of the 100 ms delay: the target must still be untouched.
  world_.Step(3);
  EXPECT_EQ(object.GetTransform().LocalPosition().x, 0.0f);
  // Moved during the delay, so the tween must start from x = 4. The y of 7 must survive, as only x
  // is driven.
  object.GetTransform().SetLocalPosition({4.0f, 7.0f, 0.0f});
  world_.Step(2);  // the delay ends; no play time yet
  world_.Step(2);  // 40 ms of 100 from x = 4
  // This gives 6.4; a start value read at creation, x = 0, would give 4 instead.
  EXPECT_NEAR(object.GetTransform().LocalPosition().x, 4.0f + 6.0f * 0.4f, kTolerance);
  EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().y, 7.0f);
  world_.Step(3);
  EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().x, 10.0f);
}

TEST_F(TweenTest, YoyoLoopsAlternateAndAnEvenCountEndsAtTheStart) {
  Image& image = MakeUi("Blink").AddComponent<Image>();
  int completions = 0;
  // Four cycles of 100 ms last 400 ms, or 20 frames. The image starts opaque, so forward cycles
  // run from alpha 1 to 0 and backward ones from 0 to 1.
  static_cast<void>(
      Tweens::Fade(image, 0.0f, 0.1f).SetEase(Ease::Linear).SetLoops(4, LoopType::Yoyo).OnComplete([&] {
        ++completions;
      }));
  struct Sample {
    int frames;
    float alpha;
  };
  // Cumulative: 60 ms into the forward cycle, then 40 ms and 80 ms into the backward one.
  for (const Sample& s : {Sample{3, 0.4f}, Sample{4, 0.4f}, Sample{2, 0.8f}}) {
    world_.Step(s.frames);
    EXPECT_NEAR(image.GetColor().a, s.alpha, kTolerance);
  }
  // Nine frames have passed; eleven more make the full 20. The fourth cycle runs backward, so the
  // tween ends at alpha 1 and not at the 0 it was given.
  world_.Step(11);
  EXPECT_FLOAT_EQ(image.GetColor().a, 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessRestartLoopNeverCompletes) {
  CanvasGroup& group = MakeUi("Pulse").AddComponent<CanvasGroup>();
  group.SetAlpha(0.0f);
  bool completed = false;
  Tween pulse = Tweens::Fade(group, 1.0f, 0.2f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] {
    completed = true;
  });
  world_.Step(15);  // 300 ms: halfway through the second cycle
  EXPECT_NEAR(group.Alpha(), 0.5f, kTolerance);
  // Another 10 s, or 50 further cycles, without a completion.
  world_.Step(500);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(pulse.IsActive());
  pulse.Kill();
  EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, KillByTargetEndsTheTweensOfAnObjectAndItsComponents) {
  SceneObject& object = MakeUi("Card");
  Image& image = object.AddComponent<Image>();
  SceneObject& other = MakeUi("Other");
  // The two tweens have different targets, the Transform and the Image; what joins them is the
  // scene object that owns both.
  Tween scale = Tweens::Scale(object.GetTransform(), 2.0f, 1.0f);
  Tween fade = Tweens::Fade(image, 0.0f, 1.0f);
  Tween unrelated = Tweens::Scale(other.GetTransform(), 2.0f, 1.0f);
  world_.Step(2);
  EXPECT_TRUE(Tweens::IsTweening(object));
  EXPECT_EQ(Tweens::Kill(object), 2);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(unrelated.IsActive());
  // Killing without complete leaves the scale wherever the last frame put it, so later frames must
  // not change it.
  const Vector3 frozen = object.GetTransform().LocalScale();
  world_.Step(5);
  EXPECT_EQ(object.GetTransform().LocalScale(), frozen);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsTheCallback) {
  SceneObject& object = MakeUi("Button");
  auto& rect = *object.GetComponent<RectTransform>();
  int completions = 0;
  static_cast<void>(Tweens::AnchorPos(rect, {30.0f, 40.0f}, 0.5f).OnComplete([&] { ++completions; }));
  world_.Step(1);
  // Kills by the component itself instead of its scene object. Only one of the 25 frames has
  // passed, so the end position can only come from the jump.
  EXPECT_EQ(Tweens::Kill(rect, true), 1);
  EXPECT_EQ(rect.AnchoredPosition(), Vector2(30.0f, 40.0f));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
  SceneObject& object = MakeUi("Doomed");
  Image& image = object.AddComponent<Image>();
  bool completed = false;
  Tween tween = Tweens::ColorTo(image, Color::kRed, 0.2f).OnComplete([&] { completed = true; });
  world_.Step(3);
  Object::Destroy(object);
  // Checked before the next step: the handle must read inactive as soon as the target is
  // destroyed.
  EXPECT_FALSE(tween.IsActive());
  world_.Step(20);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  // A setter on an ended tween must still return a handle that can be chained, and must not revive
  // the tween.
  EXPECT_FALSE(tween.SetEase(Ease::Linear).IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
  SceneObject& scaled = SceneObject::Create("Scaled");
  SceneObject& unscaled = SceneObject::Create("Unscaled");
  static_cast<void>(Tweens::LocalMoveX(scaled.GetTransform(), 1.0f, 0.1f).SetEase(Ease::Linear));
  static_cast<void>(
      Tweens::LocalMoveX(unscaled.GetTransform(), 1.0f, 0.1f).SetEase(Ease::Linear).SetIgnoreTimeScale(true));
  // Set before the first step, so the scaled tween gets no play time at all while the other runs
  // its full 100 ms.
  Time::SetTimeScale(0.0f);
  world_.Step(5);
  EXPECT_EQ(scaled.GetTransform().LocalPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(unscaled.GetTransform().LocalPosition().x, 1.0f);
  Time::SetTimeScale(1.0f);
  // The scaled tween still needs all five frames, since none of the stopped ones counted.
  world_.Step(5);
  EXPECT_FLOAT_EQ(scaled.GetTransform().LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, RotationTakesTheShortWayRound) {
  SceneObject& knob = SceneObject::Create("Knob");
  knob.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 350.0f});
  static_cast<void>(
      Tweens::LocalRotate(knob.GetTransform(), {0.0f, 0.0f, 10.0f}, 0.2f).SetEase(Ease::Linear));
  // From 350 to 10 the short way is +20 degrees, so halfway is 360, the same as 0. The long way
  // would pass 180 here.
  world_.Step(5);
  const float z = knob.GetTransform().LocalEulerAngles().z;
  // Rounding may land on either side of the wrap, so values just above 0 and just below 360 both
  // pass.
  EXPECT_TRUE(z < 0.01f || z > 359.99f) << z;
  world_.Step(5);
  EXPECT_NEAR(knob.GetTransform().LocalEulerAngles().z, 10.0f, 1e-3f);
}

TEST_F(TweenTest, SingleAxisTweenLeavesTheOtherAxisToOthers) {
  SceneObject& popup = MakeUi("Popup");
  auto& rect = *popup.GetComponent<RectTransform>();
  // Both tweens drive the same property at once. If either wrote the whole vector, it would
  // overwrite the other's axis.
  static_cast<void>(Tweens::AnchorPosX(rect, 100.0f, 0.2f).SetEase(Ease::Linear));
  static_cast<void>(Tweens::AnchorPosY(rect, -50.0f, 0.2f).SetEase(Ease::Linear));
  world_.Step(10);
  EXPECT_EQ(rect.AnchoredPosition(), Vector2(100.0f, -50.0f));
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenOnTheSameTarget) {
  SceneObject& object = SceneObject::Create("Chain");
  Transform& transform = object.GetTransform();
  std::vector<float> reached;
  // The second tween is made inside the first one's callback, so the pool must accept a new record
  // while it is completing another.
  static_cast<void>(Tweens::LocalMoveX(transform, 1.0f, 0.1f).OnComplete([&] {
    reached.push_back(transform.LocalPosition().x);
    static_cast<void>(Tweens::LocalMoveX(transform, -1.0f, 0.1f).OnComplete([&] {
      reached.push_back(transform.LocalPosition().x);
    }));
  }));
  // Two tweens of five frames each, with two frames to spare.
  world_.Step(12);
  EXPECT_EQ(reached, (std::vector<float>{1.0f, -1.0f}));
}

TEST_F(TweenTest, CustomFloatAndFillAmount) {
  float value = 2.0f;
  Image& bar = MakeUi("Bar").AddComponent<Image>();
  bar.SetFillAmount(0.0f);
  // With no target the tween is tied to nothing, so the captured value has to outlive it. The
  // getter supplies the start of 2.
  static_cast<void>(Tweens::To(
                        nullptr, [&] { return value; }, [&](float v) { value = v; }, 4.0f, 0.1f)
                        .SetEase(Ease::Linear));
  static_cast<void>(Tweens::FillAmount(bar, 1.0f, 0.3f));
  // 300 ms covers the longer fill; the float tween ends after five frames and must stay at 4.
  world_.Step(15);
  EXPECT_FLOAT_EQ(value, 4.0f);
  EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f);
}

TEST(TweenWorldTest, HandleOutlivingItsWorldReadsInactive) {
  Tween tween;
  {
    // The World lives in an inner scope so that the handle outlasts it, which is why this test
    // does without the fixture.
    World world;
    SceneObject& object = SceneObject::Create("Short");
    tween = Tweens::Scale(object.GetTransform(), 3.0f, 1.0f);
    EXPECT_TRUE(tween.IsActive());
  }
  EXPECT_FALSE(tween.IsActive());
  // Must do nothing, even with complete set, because the transform it would write to is gone.
  tween.Kill(true);
}

}  // namespace
}  // namespace engine
