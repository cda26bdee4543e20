/*
 * Drives the on-screen steering wheel with simulated touches and checks its angle, value, scale
 * plate and indicator cancelling, then checks the 3D wheel model on its own. WheelRig sets up the
 * wheel with its seven marks, and Drag feeds it finger positions from OnCircle. Finger angles grow
 * counter-clockwise while the wheel's angle grows clockwise, so a falling finger angle raises
 * input_angle.
 */
#include "vehicle/controls/SteerControl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "vehicle/CarController.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/controls/ControlsTestRig.h"
#include "vehicle/controls/LightHandle.h"
#include "vehicle/controls/SteeringWheel.h"
#include "vehicle/controls/UIButton.h"

using controls_testing::ControlsRig;
using engine::Vector2;

namespace {

/// The wheel's centre on screen (the picture's centre moved one unit left and up).
const Vector2 kCentre{959.0f, 541.0f};

// Screen point at angle_deg, with 0 to the right and 90 straight up. The default radius of 100 is
// well within the grab limit of about 200.6, the square root of 40250.
Vector2 OnCircle(float angle_deg, float radius = 100.0f) {
  const float rad = angle_deg * engine::Mathf::kDeg2Rad;
  return kCentre + Vector2(std::cos(rad), std::sin(rad)) * radius;
}

struct WheelRig {
  explicit WheelRig(bool with_car = false) : rig(with_car) {
    wheel = &rig.AddControl<
        SteerControl>("SteerWheel", {0, 0}, {420, 420}, [this](SteerControl& s, engine::RectTransform&) {
      for (int i = 0; i < 7; ++i) {
        // The button order has to match kMarks: index 0 (-540) sits at the top, index 3 (0) at the
        // right and index 6 (540) at the bottom.
        const float angle = 90.0f - 30.0f * static_cast<float>(i);
        auto& button = rig.AddControl<UIButton>("Mark" + std::to_string(i), OnCircleLocal(angle), {30, 30});
        s.m_SteerButtons.emplace_back(&button);
      }
    });
  }
  static Vector2 OnCircleLocal(float angle_deg) {
    const float rad = angle_deg * engine::Mathf::kDeg2Rad;
    return Vector2(std::cos(rad), std::sin(rad)) * 300.0f;
  }
  /// Drags the finger from one angle to another around the centre in steps of step degrees.
  void Drag(float from_deg, float to_deg, float step = 10.0f) {
    rig.Down(OnCircle(from_deg));
    const float direction = to_deg > from_deg ? 1.0f : -1.0f;
    // Multiplying by direction makes the distance left count down either way, and the tolerance
    // keeps the last step despite rounding. From 90 to 130 the moves are 100, 110, 120 and 130.
    for (float a = from_deg + direction * step; direction * (to_deg - a) >= -1e-3f; a += direction * step) {
      rig.Move(OnCircle(a));
    }
  }

  ControlsRig rig;
  SteerControl* wheel = nullptr;
};

TEST(SteerControl, OnlyATouchInsideTheGrabRadiusSteers) {
  struct Case {
    Vector2 offset;
    bool steers;
  };
  // Squared distances against the limit of 40250: 40225 steers, 40625 does not, 0 steers, 42100
  // does not.
  for (const Case c :
       {Case{{200, 15}, true}, Case{{200, 25}, false}, Case{{0, 0}, true}, Case{{-150, 140}, false}}) {
    WheelRig rig;
    rig.rig.Down(kCentre + c.offset);
    EXPECT_EQ(rig.wheel->enable_steer, c.steers) << c.offset.x << "," << c.offset.y;
  }
}

TEST(SteerControl, AFullClockwiseCircleAddsOneTurnWhereverItCrossesTheBackLine) {
  // The finger's angle jumps between -180 and 180 at the left of the wheel. These starts reach
  // that jump after 270, 350, 10 and 180 degrees of travel, and a missed wrap would put the result
  // a whole turn out.
  for (const float start : {90.0f, 170.0f, -170.0f, 0.0f}) {
    WheelRig rig;
    rig.wheel->SetSteeringAnswer(false);
    rig.Drag(start, start - 360.0f);
    EXPECT_NEAR(rig.wheel->input_angle, 360.0f, 1e-2f) << start;
    EXPECT_NEAR(rig.wheel->Value(), 360.0f / 540.0f, 1e-4f) << start;
  }
}

TEST(SteerControl, TheAngleStopsAtOneAndAHalfTurns) {
  WheelRig rig;
  rig.wheel->SetSteeringAnswer(false);
  rig.Drag(90.0f, 90.0f - 720.0f);
  EXPECT_FLOAT_EQ(rig.wheel->input_angle, 540.0f);
  EXPECT_FLOAT_EQ(rig.wheel->Value(), 1.0f);
  rig.rig.Up(OnCircle(90.0f));
  // The 180 degrees dragged past the stop are not stored: 540 - 200 gives 340, where a remembered
  // 720 would give 520.
  rig.Drag(90.0f, 90.0f + 200.0f);  // counter-clockwise turns it back left
  EXPECT_NEAR(rig.wheel->input_angle, 340.0f, 1e-2f);
}

TEST(SteerControl, ReleaseReturnsToStraightOnlyWithTheReturnSetting) {
  for (const bool answer : {false, true}) {
    WheelRig rig;
    rig.wheel->SetSteeringAnswer(answer);
    rig.rig.Down(OnCircle(90.0f));
    rig.wheel->input_angle = 200.0f;
    rig.wheel->SetValue(200.0f / 540.0f);
    rig.rig.Up(OnCircle(90.0f));
    if (!answer) {
      rig.rig.Seconds(3.0f);
      EXPECT_FLOAT_EQ(rig.wheel->Value(), 200.0f / 540.0f);
      continue;
    }
    // At a rate of 2.5 per second, 200 degrees needs about ln(200 / 0.5) / 2.5 = 2.4 seconds to
    // come within the 0.5 degree snap, so the wheel is still off centre at 2.2 seconds and exactly
    // straight at 2.4.
    rig.rig.Seconds(2.2f);
    EXPECT_GT(rig.wheel->input_angle, 0.0f);
    rig.rig.Seconds(0.2f);
    EXPECT_FLOAT_EQ(rig.wheel->input_angle, 0.0f);
    EXPECT_FLOAT_EQ(rig.wheel->Value(), 0.0f);
  }
}

TEST(SteerControl, ScalePlateTurnsToAMarkAndLightsItOnArrival) {
  WheelRig rig;
  SteerControl& wheel = *rig.wheel;
  UIButton* centre = wheel.m_SteerButtons[3].Get();
  UIButton* mark360 = wheel.m_SteerButtons[5].Get();
  ASSERT_EQ(wheel.last_steer_btn.Get(), centre);
  wheel.OnSteerBtnClick(3);  // already straight: nothing to do
  rig.rig.Frames(5);
  EXPECT_FLOAT_EQ(wheel.input_angle, 0.0f);

  rig.rig.Tap(ControlsRig::OnScreen(WheelRig::OnCircleLocal(90.0f - 30.0f * 5)));
  bool lit_after_340 = true;
  // The exact comparison can succeed because the turn snaps onto its target; the frame limit ends
  // the loop if it never arrives.
  for (int frame = 0; frame < 200 && wheel.input_angle != 360.0f; ++frame) {
    if (wheel.input_angle <= 340.0f && wheel.last_steer_btn.Get() == mark360) lit_after_340 = false;
    rig.rig.Frames(1);
  }
  EXPECT_FLOAT_EQ(wheel.input_angle, 360.0f);
  EXPECT_TRUE(lit_after_340);
  EXPECT_EQ(wheel.last_steer_btn.Get(), mark360);
  EXPECT_FLOAT_EQ(mark360->Value(), 1.0f);
  EXPECT_FLOAT_EQ(centre->Value(), 0.0f);
  wheel.SetScaleplate(false);
  EXPECT_FALSE(mark360->Owner().ActiveSelf());
}

TEST(SteerControl, TurningBackAgainstALitIndicatorCancelsIt) {
  WheelRig rig(true);
  auto& stalk = rig.rig.AddControl<LightHandle>("Stalk", {600, 300}, {100, 100});
  rig.rig.panel->stalk = &stalk;
  LightsInput& lamps = rig.rig.cars.player->lightsInput;

  stalk.OnSelectRightLight();
  ASSERT_TRUE(lamps.turnRightLightsInput);
  rig.wheel->SetSteeringAnswer(false);
  rig.Drag(90.0f, 130.0f);  // counter-clockwise: left of straight ahead
  EXPECT_LT(rig.wheel->input_angle, 0.0f);
  EXPECT_FALSE(lamps.turnRightLightsInput);
  EXPECT_FALSE(lamps.turnLeftLightsInput);
  EXPECT_TRUE(stalk.isOffR);

  // The automatic return passing straight ahead cancels too.
  rig.rig.Up(OnCircle(130.0f));
  stalk.OnSelectLeftLight();
  rig.wheel->SetSteeringAnswer(true);
  // Setting the flag starts no turn by itself. This touch and release on one spot does, from the
  // roughly -40 degrees left by the drag.
  rig.rig.Down(OnCircle(90.0f));
  rig.rig.Up(OnCircle(90.0f));
  rig.rig.Frames(5);
  EXPECT_TRUE(lamps.turnLeftLightsInput);  // still on the way back
  rig.rig.Seconds(3.0f);
  EXPECT_FALSE(lamps.turnLeftLightsInput);
}

TEST(SteeringWheel, TurnsTheModelWithTheSmoothedSteering) {
  for (const bool invert : {false, true}) {
    ControlsRig rig(true);
    engine::SceneObject& model = engine::SceneObject::Create("Wheel", rig.cars.car->GetTransform());
    model.GetTransform().SetLocalEulerAngles({20.0f, 0.0f, 10.0f});
    auto& wheel = model.AddComponent<SteeringWheel>();
    wheel.invertRotation = invert;
    wheel.maxSteeringAngle = 450.0f;
    wheel.FollowCarController(rig.cars.player);
    rig.cars.Set("SteerWheel", 0.1f);
    rig.Seconds(2.0f);
    const float steering = rig.cars.player->steering;
    // Near zero steering the angle would hardly differ from rest, so a wheel that never turned
    // could pass the checks below.
    ASSERT_GT(steering, 0.05f);
    // Wrapped to match the angle read back: steering 0.1 gives 10 + 45 = 55, or inverted 10 - 45 =
    // -35, which reads as 325.
    const float expected = engine::Mathf::Repeat(10.0f + steering * (invert ? -450.0f : 450.0f), 360.0f);
    EXPECT_NEAR(model.GetTransform().LocalEulerAngles().z, expected, 1e-2f) << invert;
    EXPECT_NEAR(model.GetTransform().LocalEulerAngles().x, 20.0f, 1e-2f);
    EXPECT_FLOAT_EQ(wheel.MaxSteeringAngle(), 450.0f);
  }
}

}  // namespace
