/*
 * Checks both kinds of lever in a test rig: AddLever builds one with its buttons, handle and
 * labels, a test chooses a gear by method call or screen tap, and the rig advances time. Handle
 * position, value and label are then compared with the slot tables. The frame counts and waits
 * depend on the default m_AnimTime of 0.2 s per leg, so changing that default means revisiting
 * them.
 */
#include "vehicle/controls/GearsControl.h"

#include <gtest/gtest.h>

#include "platform/math/Color32.h"
#include "platform/ui/Text.h"
#include "vehicle/controls/ControlsTestRig.h"
#include "vehicle/controls/UIButton.h"

using controls_testing::ControlsRig;
using engine::Vector2;

namespace {

// Manual layout: R, neutral, then gears 1 to 5; third and fourth straight above and below
// neutral, the neutral lane at y 0.
const std::vector<Vector2> kManualSlots{{-120, -50}, {0, 0},   {-60, 50}, {-60, -50},
                                        {0, 50},     {0, -50}, {60, 50}};
// Automatic letters P R N D from the top.
const std::vector<Vector2> kAutoSlots{{0, 90}, {0, 30}, {0, -30}, {0, -90}};

// Awake reads the settings, the buttons and the handle's child, so all of them are put in place
// inside the setup callback.
GearsControl& AddLever(ControlsRig& rig, bool automatic, bool delay_set = false, int init_value = 1) {
  return rig.AddControl<GearsControl>(
      automatic ? "AutolGear" : "ManualGearx", {0, 0}, {300, 300},
      [&](GearsControl& lever, engine::RectTransform& rect) {
        lever.m_AutoGear = automatic;
        lever.m_DelaySet = delay_set;
        lever.m_InitValue = init_value;
        for (const Vector2& slot : automatic ? kAutoSlots : kManualSlots) {
          engine::RectTransform& button = rig.AddImage("Slot", slot, {30, 30}, &rect);
          // The order of the slots fixes the gear indices, because a button's place in this list
          // is the position it chooses.
          lever.m_GearButtons.emplace_back(&button.Owner().AddComponent<UIButton>());
          if (automatic) {
            // Each letter sits beneath its button, where Awake looks for it on an automatic lever.
            engine::SceneObject& label = engine::SceneObject::Create("Label", button);
            label.AddComponent<engine::Text>();
          }
        }
        // Starting at y 0 makes Awake take 0 as the neutral lane, which matches the manual slot
        // table.
        lever.m_GearHandle = &rig.AddImage("Handle", {0, 0}, {20, 20}, &rect);
        if (!automatic) {
          // The first child of the handle becomes the manual stick's gear label.
          engine::SceneObject& label = engine::SceneObject::Create("Label", *lever.m_GearHandle);
          label.AddComponent<engine::Text>();
        }
      });
}

Vector2 HandleAt(const GearsControl& lever) {
  return lever.m_GearHandle->AnchoredPosition();
}

TEST(GearsControl, NeutralToFirstSlidesAlongTheLaneThenUpIntoTheSlot) {
  ControlsRig rig;
  GearsControl& stick = AddLever(rig, false);
  EXPECT_EQ(stick.GetGears(), 1);
  stick.OnGearBtnClick(2);
  EXPECT_FLOAT_EQ(stick.Value(), 2.0f);  // the value changes at the tap
  EXPECT_EQ(stick.gear_handle_text->GetText(), "1");
  // The count is tight: the handle should have reached the end of the lane leg without having
  // begun to climb, and the climb starts in the frame that notices the arrival.
  rig.Frames(9);
  EXPECT_TRUE(Vector2::Approximately(HandleAt(stick), {-60, 0}, 1e-3f)) << HandleAt(stick).x;
  rig.Frames(11);
  EXPECT_TRUE(Vector2::Approximately(HandleAt(stick), {-60, 50}, 1e-3f)) << HandleAt(stick).y;
  EXPECT_FALSE(stick.Travelling());
  stick.OnGearBtnClick(1);
  // With no delay the label changes at the tap, although the handle has yet to travel back.
  EXPECT_EQ(stick.gear_handle_text->GetText(), "空");
}

TEST(GearsControl, ThirdAndFourthNeedNoSidewaysLeg) {
  ControlsRig rig;
  GearsControl& stick = AddLever(rig, false);
  stick.OnGearBtnClick(4);
  rig.Frames(10);  // one vertical leg
  EXPECT_TRUE(Vector2::Approximately(HandleAt(stick), {0, 50}, 1e-3f));
  // The routine needs a further frame to notice its arrival and clear its handle; until then the
  // next tap would be dropped.
  rig.Frames(2);
  stick.OnGearBtnClick(5);
  rig.Frames(10);  // down to the lane; the sideways leg snaps
  EXPECT_TRUE(Vector2::Approximately(HandleAt(stick), {0, 0}, 1e-3f)) << HandleAt(stick).y;
  rig.Frames(11);
  EXPECT_TRUE(Vector2::Approximately(HandleAt(stick), {0, -50}, 1e-3f)) << HandleAt(stick).y;
  rig.Frames(2);
  stick.OnGearBtnClick(1);
  // Position 5 lies straight below neutral, so the way back is a single vertical leg.
  rig.Frames(11);
  EXPECT_TRUE(Vector2::Approximately(HandleAt(stick), {0, 0}, 1e-3f));
  EXPECT_FALSE(stick.Travelling());
}

TEST(GearsControl, TapsDuringATravelAreDropped) {
  ControlsRig rig;
  GearsControl& stick = AddLever(rig, false);
  stick.OnGearBtnClick(2);
  rig.Frames(3);
  stick.OnGearBtnClick(0);
  EXPECT_EQ(stick.GetGears(), 2);
  // Covers the two legs of 0.2 s to first gear, so the next tap finds the stick at rest.
  rig.Seconds(0.5f);
  rig.Tap(ControlsRig::OnScreen(kManualSlots[0]));  // the button works once the travel is over
  EXPECT_EQ(stick.GetGears(), 0);
  EXPECT_EQ(stick.gear_handle_text->GetText(), "R");
  // First gear to R takes three legs, about 0.6 s in all.
  rig.Seconds(0.8f);
  EXPECT_TRUE(Vector2::Approximately(HandleAt(stick), kManualSlots[0], 1e-3f));
}

TEST(GearsControl, NeutralEndsATravelSoNoGearStaysEngaged) {
  // Both modes are run because the value takes different paths: it has either already become 2 at
  // the tap and must return, or must never become 2.
  for (const bool delay_set : {false, true}) {
    SCOPED_TRACE(delay_set ? "value set on arrival" : "value set at the tap");
    ControlsRig rig;
    GearsControl& stick = AddLever(rig, false, delay_set);
    stick.OnGearBtnClick(2);
    rig.Frames(3);
    // Without a travel in progress the next tap would not exercise the interruption.
    ASSERT_TRUE(stick.Travelling());
    stick.OnGearBtnClick(1);  // a restart from the pause menu mid-travel
    // The new travel has two legs, down to the lane and back along it, starting from wherever the
    // handle was stopped.
    rig.Seconds(0.8f);
    EXPECT_EQ(stick.GetGears(), 1);
    EXPECT_FLOAT_EQ(stick.Value(), 1.0f);
    EXPECT_EQ(stick.gear_handle_text->GetText(), "空");
    EXPECT_TRUE(Vector2::Approximately(HandleAt(stick), kManualSlots[1], 1e-3f)) << HandleAt(stick).x;
    EXPECT_FALSE(stick.Travelling());
  }
}

TEST(GearsControl, DelayedValueChangesWhenTheHandleArrives) {
  ControlsRig rig;
  GearsControl& stick = AddLever(rig, false, true);
  stick.OnGearBtnClick(3);
  EXPECT_FLOAT_EQ(stick.Value(), 1.0f);
  EXPECT_EQ(stick.gear_handle_text->GetText(), "");
  // Second gear takes two legs of 0.2 s, so at 0.3 s the handle is in the second one.
  rig.Seconds(0.3f);
  EXPECT_FLOAT_EQ(stick.Value(), 1.0f);  // still on the way
  // At 0.7 s in total both legs are over and the value has been published.
  rig.Seconds(0.4f);
  EXPECT_FLOAT_EQ(stick.Value(), 3.0f);
  EXPECT_EQ(stick.gear_handle_text->GetText(), "2");
}

TEST(GearsControl, AStickCreatedInGearIsResetToNeutral) {
  ControlsRig rig;
  // Awake first takes position 4, then its reset chooses neutral. Value and label follow at once
  // because the delay is off, so no time needs to pass.
  GearsControl& stick = AddLever(rig, false, false, 4);
  EXPECT_EQ(stick.GetGears(), 1);
  EXPECT_FLOAT_EQ(stick.Value(), 1.0f);
  EXPECT_EQ(stick.gear_handle_text->GetText(), "空");
}

TEST(GearsControl, AutomaticLeverJumpsAndHighlightsTheLetter) {
  ControlsRig rig;
  // An initial value of 0 would mean P, which shows that the setting is overridden.
  GearsControl& lever = AddLever(rig, true, false, 0);
  EXPECT_FLOAT_EQ(lever.Value(), 2.0f);  // N whatever the setting says
  lever.OnAutoGearClick(GearsControl::kAutoD);
  EXPECT_FLOAT_EQ(lever.Value(), 3.0f);
  // The letter D is at -90, so the handle belongs at -121.
  EXPECT_FLOAT_EQ(HandleAt(lever).y, kAutoSlots[3].y - 31.0f);
  EXPECT_EQ(engine::Color32(lever.m_GearTexts[2]->GetColor()), engine::Color32(255, 255, 255, 255));
  EXPECT_EQ(engine::Color32(lever.m_GearTexts[3]->GetColor()), engine::Color32(7, 255, 194, 255));
  // Painting the chosen letter white by hand makes any repainting by the repeated choice visible.
  lever.m_GearTexts[3]->SetColor(engine::Color::kWhite);
  lever.OnAutoGearClick(GearsControl::kAutoD);  // the same letter changes nothing
  EXPECT_EQ(engine::Color32(lever.m_GearTexts[3]->GetColor()), engine::Color32(255, 255, 255, 255));
  // Goes through the button's click listener instead of calling the lever directly.
  rig.Tap(ControlsRig::OnScreen(kAutoSlots[1]));
  EXPECT_EQ(lever.GetGears(), GearsControl::kAutoR);
  lever.ResetGears();
  EXPECT_EQ(lever.GetGears(), GearsControl::kAutoN);
}

}  // namespace
