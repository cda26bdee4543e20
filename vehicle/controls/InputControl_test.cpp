/*
 * Exercises the on-screen driving controls through simulated touches: the base ramp, the button,
 * the pedals, the clutch slider, the handbrake toggle and the automatic lever. A test builds a
 * rig, adds controls with a setup callback, touches a screen point, steps frames and reads back
 * value, look and geometry. PedalRig adds the slider and handbrake that a pedal press reaches
 * through the rig's panel, so effects on other controls can be checked. Expected numbers rest on a
 * frame of 0.02 s and on a first ramp step that runs within the press itself.
 */
#include "vehicle/controls/InputControl.h"

#include <gtest/gtest.h>

#include "vehicle/controls/ControlsTestRig.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/PedalControl.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/ToggleControl.h"
#include "vehicle/controls/UIButton.h"

using controls_testing::ControlsRig;
using engine::Vector2;

namespace {

// Both the place where controls are laid out and, through OnScreen, the point that is touched, so
// a touch here lands on the control under test.
const Vector2 kAt{300.0f, 0.0f};

TEST(InputControl, SmoothRampSetsTriggeredPastAQuarterAndKeepsItOnRelease) {
  ControlsRig rig;
  auto& control = rig.AddControl<InputControl>(
      "Control", kAt, {100, 100}, [](InputControl& c, engine::RectTransform&) { c.m_SmoothValue = true; });
  rig.Down(ControlsRig::OnScreen(kAt));  // the ramp's first step runs with the press
  // Nine frames plus the step taken with the press make ten steps of 0.02, hence 0.2, still under
  // the 0.25 trigger level.
  rig.Frames(9);
  EXPECT_NEAR(control.Value(), 0.2f, 1e-4f);
  EXPECT_TRUE(control.Pressing());
  EXPECT_FALSE(control.Triggered());
  // Three more steps bring the value to 0.26, just past the trigger level.
  rig.Frames(3);
  EXPECT_TRUE(control.Triggered());

  rig.Up(ControlsRig::OnScreen(kAt));
  EXPECT_FALSE(control.Pressing());
  // The exact value at release doesn't matter; the checks need only that it falls from here,
  // reaches 0 within a second, and leaves triggered set throughout.
  const float released_at = control.Value();
  rig.Frames(5);
  EXPECT_LT(control.Value(), released_at);
  EXPECT_TRUE(control.Triggered());
  rig.Seconds(1.0f);
  EXPECT_FLOAT_EQ(control.Value(), 0.0f);
  EXPECT_TRUE(control.Triggered());
}

TEST(InputControl, RampRatesHaveAFloor) {
  ControlsRig rig;
  auto& control =
      rig.AddControl<InputControl>("Control", kAt, {100, 100}, [](InputControl& c, engine::RectTransform&) {
        c.m_SmoothValue = true;
        // Both rates lie below kMinRampSpeed, one being too small and the other negative, and both
        // must read back as 0.01 once the control is set up.
        c.m_IncreaseSpeed = 0.001f;
        c.m_DecreaseSpeed = -5.0f;
      });
  EXPECT_FLOAT_EQ(control.m_IncreaseSpeed, 0.01f);
  EXPECT_FLOAT_EQ(control.m_DecreaseSpeed, 0.01f);
  rig.Down(ControlsRig::OnScreen(kAt));
  rig.Seconds(1.0f);
  // One second is 50 frames, and the step taken with the press makes 51, so the ramp has run for
  // 1.02 s at 0.01 per second.
  EXPECT_NEAR(control.Value(), 0.01f * 1.02f, 1e-4f);
}

TEST(InputControl, WithoutSmoothingThePressJumpsAndAReleaseDropsAtOnce) {
  ControlsRig rig;
  auto& control = rig.AddControl<InputControl>("Control", kAt, {100, 100});
  rig.Down(ControlsRig::OnScreen(kAt));
  EXPECT_FLOAT_EQ(control.Value(), 1.0f);
  rig.Up(ControlsRig::OnScreen(kAt));
  EXPECT_FLOAT_EQ(control.Value(), 0.0f);
}

TEST(UIButton, NonForcedNormalKeepsTheHighlightAndAClickSetsTheValue) {
  ControlsRig rig;
  auto& button = rig.AddControl<UIButton>("Button", kAt, {100, 100});
  // A tap is a full press and release, and the value is still 1 afterwards, unlike the base
  // control, whose release drops it to 0.
  rig.Tap(ControlsRig::OnScreen(kAt));
  EXPECT_FLOAT_EQ(button.Value(), 1.0f);
  EXPECT_TRUE(button.Triggered());
  EXPECT_FALSE(button.Pressing());  // a press only selects the button

  button.SetStateSelect();
  // Without force the button keeps look and value alike; the forced call below has to clear both,
  // along with triggered.
  button.StateToNormal(false);
  EXPECT_EQ(button.Look(), engine::Selectable::SelectionState::Highlighted);
  EXPECT_FLOAT_EQ(button.Value(), 1.0f);
  button.StateToNormal(true);
  EXPECT_EQ(button.Look(), engine::Selectable::SelectionState::Normal);
  EXPECT_FLOAT_EQ(button.Value(), 0.0f);
  EXPECT_FALSE(button.Triggered());
}

// ---- pedals ---------------------------------------------------------------------------

struct PedalRig {
  // The pedal tests pass 1 for the manual layout and 0 for the automatic one. The body fills the
  // panel's clutch and handbrake links, so this must run before a pedal is pressed.
  explicit PedalRig(std::uint8_t gear_type) : rig(false, gear_type) {
    slider = &rig.AddControl<SliderControl>(
        "ClutchSlider", {-600, 0}, {60, 300}, [this](SliderControl& s, engine::RectTransform& bar) {
          s.m_SliderBar = &bar;
          s.m_SliderHandle = &rig.AddImage("Handle", {0, 250}, {60, 40}, &bar);
          // With a track from 0 to 250, the slider's fraction is the handle's y divided by 250: a
          // handle at 100 stands for 0.4.
          s.m_MinHeight = 0.0f;
          s.m_MaxHeight = 250.0f;
        });
    handbrake = &rig.AddControl<ToggleControl>("Handbrake", {-300, 0}, {80, 80});
    rig.panel->clutch = slider;
    rig.panel->handbrake = handbrake;
  }
  // Adds a pedal at the shared touch point, so a test should add just one. Its rectangle is 200
  // high at rest and 180 when pressed, with a shift of -10, which lets the tests tell the two
  // looks apart.
  PedalControl& Pedal(const char* name, bool smooth = false) {
    return rig.AddControl<PedalControl>(name, kAt, {100, 200},
                                        [smooth](PedalControl& p, engine::RectTransform&) {
                                          p.m_SmoothValue = smooth;
                                          p.m_ShrinkSize = 180.0f;
                                          p.m_PositionY = -10.0f;
                                        });
  }

  // Declared first because the constructor body adds the controls to it; the pointers below refer
  // to controls added through this rig.
  ControlsRig rig;
  SliderControl* slider = nullptr;
  ToggleControl* handbrake = nullptr;
};

TEST(PedalControl, BrakeRampsFromNinetyPercentAndPressesTheClutch) {
  PedalRig pedals(1);
  PedalControl& brake = pedals.Pedal("Brake");
  pedals.rig.cars.Set("ClutchBar", 0.2f);
  // Puts the handle partway along the track, so that its upward motion has room to show.
  pedals.slider->SetValueAI(100.0f);
  pedals.rig.Down(ControlsRig::OnScreen(kAt));
  // The ramp starts at 0.9 and the press already adds one step of 0.02. Smoothing was left off for
  // this pedal, so the brake ramps regardless of that flag.
  EXPECT_NEAR(brake.Value(), 0.92f, 1e-5f);
  EXPECT_FLOAT_EQ(brake.this_rect->SizeDelta().y, 180.0f);
  EXPECT_FLOAT_EQ(brake.this_rect->AnchoredPosition().y, -10.0f);
  pedals.rig.Frames(3);
  // The press moves the handle by 10 and three frames add 30, taking it from 100 to 140.
  EXPECT_NEAR(pedals.slider->m_SliderHandle->AnchoredPosition().y, 140.0f, 1e-3f);  // 10 units a frame upward

  pedals.rig.Up(ControlsRig::OnScreen(kAt));
  EXPECT_TRUE(pedals.slider->isViewDragAI);
  // Letting go of the brake must also end the clutch motion, so the handle has to stay at this
  // height over the following frames.
  const float stopped_at = pedals.slider->m_SliderHandle->AnchoredPosition().y;
  pedals.rig.Frames(3);
  EXPECT_FLOAT_EQ(pedals.slider->m_SliderHandle->AnchoredPosition().y, stopped_at);
  EXPECT_FLOAT_EQ(brake.Value(), 0.0f);  // manual layout: the brake drops at once
  EXPECT_FLOAT_EQ(brake.this_rect->SizeDelta().y, 200.0f);
  EXPECT_FLOAT_EQ(brake.this_rect->AnchoredPosition().y, 0.0f);
}

TEST(PedalControl, AutomaticLayoutHoldsTheBrakeAfterAReleaseAtLowSpeed) {
  PedalRig pedals(0);
  PedalControl& brake = pedals.Pedal("Brake");
  pedals.rig.Down(ControlsRig::OnScreen(kAt));
  pedals.rig.Up(ControlsRig::OnScreen(kAt));
  pedals.rig.Seconds(0.96f);
  // Nearly a second after the release the brake still reads above 1, so a value over 1 is legal
  // for this pedal; by 2.06 s it has dropped to 0.
  EXPECT_GT(brake.Value(), 1.0f);
  pedals.rig.Seconds(1.1f);
  EXPECT_FLOAT_EQ(brake.Value(), 0.0f);
}

TEST(PedalControl, ThrottleReleasesTheHandbrakeAndTheClutch) {
  PedalRig pedals(1);
  PedalControl& throttle = pedals.Pedal("Throttle");
  ASSERT_TRUE(pedals.handbrake->GetIsState());  // pulled after creation
  pedals.rig.cars.Set("ClutchBar", 1.0f);
  pedals.rig.Down(ControlsRig::OnScreen(kAt));
  EXPECT_FALSE(pedals.handbrake->GetIsState());
  // Exactly one entry: the press reports the handbrake's release once, and creating the pulled
  // handbrake reported nothing.
  EXPECT_EQ(pedals.rig.panel->warnings, std::vector<bool>{false});
  EXPECT_FLOAT_EQ(throttle.Value(), 1.0f);
  // The first step of 10 down from 250 comes with the press.
  EXPECT_NEAR(pedals.slider->m_SliderHandle->AnchoredPosition().y, 240.0f, 1e-3f);
  // Thirty further steps of 10 would run far below the track, so this shows that the motion ends
  // by itself at 100, which is 100 / 250 = 0.4.
  pedals.rig.Frames(30);
  EXPECT_NEAR(pedals.slider->m_SliderHandle->AnchoredPosition().y, 100.0f,
              1e-3f);  // the release stops at 100
  EXPECT_NEAR(pedals.slider->Value(), 0.4f, 1e-5f);
}

TEST(PedalControl, ThrottleSmoothingLastsOnlyItsFirstPressButTheBrakeRampsEveryTime) {
  PedalRig pedals(1);
  PedalControl& throttle = pedals.Pedal("Throttle", true);
  for (int press = 0; press < 2; ++press) {
    pedals.rig.Down(ControlsRig::OnScreen(kAt));
    // The first press shows a single ramp step, 0.02; the second jumps straight to 1 although the
    // flag was set at creation.
    EXPECT_NEAR(throttle.Value(), press == 0 ? 0.02f : 1.0f, 1e-5f) << press;
    pedals.rig.Up(ControlsRig::OnScreen(kAt));
  }
}

TEST(PedalControl, ThrottleMovesTheAutomaticLeverFromParkOrNeutralToDrive) {
  struct Case {
    int from;
    int expected;
  };
  // Park and neutral go to drive, while reverse must stay, so that pressing the throttle doesn't
  // change the direction chosen.
  for (const Case c :
       {Case{GearsControl::kAutoN, GearsControl::kAutoD}, Case{GearsControl::kAutoP, GearsControl::kAutoD},
        Case{GearsControl::kAutoR, GearsControl::kAutoR}}) {
    // A fresh rig per case keeps one case's lever and pedal from affecting the next.
    PedalRig pedals(0);
    auto& lever = pedals.rig.AddControl<GearsControl>(
        "AutolGear", {600, 0}, {80, 300},
        [](GearsControl& g, engine::RectTransform&) { g.m_AutoGear = true; });
    pedals.rig.panel->lever = &lever;
    PedalControl& throttle = pedals.Pedal("Throttle");
    (void)throttle;
    lever.OnAutoGearClick(c.from);
    pedals.rig.Down(ControlsRig::OnScreen(kAt));
    EXPECT_EQ(lever.GetGears(), c.expected) << c.from;
  }
}

// ---- clutch slider --------------------------------------------------------------------

TEST(SliderControl, TheHalfClutchBandReadsAsItsLowerEdge) {
  PedalRig pedals(1);
  SliderControl& slider = *pedals.slider;
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
  EXPECT_TRUE(slider.Triggered());
  struct Case {
    float fraction;
    float value;
  };
  // Fractions 0.7 and 0.85 both read 0.675, while 0.5 and 0.9 read as themselves. 1.3 and -0.2
  // check the clamp to the range 0 to 1.
  for (const Case c : {Case{0.5f, 0.5f}, Case{0.7f, 0.675f}, Case{0.85f, 0.675f}, Case{0.9f, 0.9f},
                       Case{1.0f, 1.0f}, Case{1.3f, 1.0f}, Case{-0.2f, 0.0f}}) {
    slider.SetValueAI(c.fraction * 250.0f);
    EXPECT_NEAR(slider.Value(), c.value, 1e-5f) << c.fraction;
  }
  slider.SetDefaultViewDrag();
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
  EXPECT_FLOAT_EQ(slider.m_SliderHandle->AnchoredPosition().y, 250.0f);
}

TEST(SliderControl, DraggingDownInsideTheTopTenthAsksForTheGearEveryStep) {
  PedalRig pedals(1);
  SliderControl& slider = *pedals.slider;
  // The slider sits at y 0 and its handle starts at 250, so the drag begins on the handle at the
  // top of its track.
  const Vector2 handle = ControlsRig::OnScreen({-600, 250});
  pedals.rig.Down(handle);
  for (float dy : {-12.0f, -18.0f, -22.0f})
    pedals.rig.Move(handle + Vector2(0, dy));  // fractions 0.952, 0.928, 0.912
  EXPECT_EQ(pedals.rig.panel->advance_requests, 3);
  // 190 / 250 is 0.76, below the top tenth and inside the half-clutch band, hence the value 0.675
  // and no new request.
  pedals.rig.Move(handle + Vector2(0, -60));  // leaves the top tenth
  EXPECT_EQ(pedals.rig.panel->advance_requests, 3);
  EXPECT_NEAR(slider.Value(), 0.675f, 1e-5f);
  // The way back re-enters the top tenth at 0.92, so it is the direction, not the position, that
  // keeps the count at 3.
  for (float dy : {-40.0f, -20.0f, -5.0f, 0.0f}) pedals.rig.Move(handle + Vector2(0, dy));
  pedals.rig.Up(handle);
  EXPECT_EQ(pedals.rig.panel->advance_requests, 3);  // moving up never asks
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
}

TEST(SliderControl, ThePressMotionCountsPastTheTopWithoutMovingTheHandle) {
  PedalRig pedals(1);
  SliderControl& slider = *pedals.slider;
  slider.SetValueAI(100.0f);
  slider.SetViewDragAI(false);
  pedals.rig.Frames(20);
  EXPECT_FLOAT_EQ(slider.m_SliderHandle->AnchoredPosition().y, 250.0f);
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
  // Placing the handle by hand separates a finished motion from one merely pinned at the top: a
  // motion still running would move it off 120.
  slider.SetValueAI(120.0f);
  pedals.rig.Frames(3);  // the motion ended at 266; nothing moves the handle now
  EXPECT_FLOAT_EQ(slider.m_SliderHandle->AnchoredPosition().y, 120.0f);
}

// ---- handbrake toggle -----------------------------------------------------------------

TEST(ToggleControl, StartsPulledAndAClickReleasesIt) {
  PedalRig pedals(1);
  auto& scaled = pedals.rig.AddControl<ToggleControl>("Scaled", kAt, {80, 80},
                                                      [](ToggleControl& t, engine::RectTransform&) {
                                                        t.m_ToggleType = ToggleType::ScaleImage;
                                                        t.m_OnScale = 1.2f;
                                                        t.m_OffScale = 0.8f;
                                                      });
  EXPECT_TRUE(scaled.GetIsState());
  EXPECT_FLOAT_EQ(scaled.Value(), 1.0f);
  // The pulled state uses the on scale from the start, before any click.
  EXPECT_FLOAT_EQ(scaled.this_rect->LocalScale().x, 1.2f);
  pedals.rig.Tap(ControlsRig::OnScreen(kAt));
  EXPECT_FALSE(scaled.GetIsState());
  EXPECT_FLOAT_EQ(scaled.Value(), 0.0f);
  EXPECT_FALSE(scaled.Triggered());
  EXPECT_FLOAT_EQ(scaled.this_rect->LocalScale().x, 0.8f);
  // Just the tap is reported; starting pulled adds no entry.
  EXPECT_EQ(pedals.rig.panel->warnings, std::vector<bool>{false});
}

}  // namespace
