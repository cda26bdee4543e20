/*
 * Drives the indicator stalks and the light knob on a simulated control rig and checks what a
 * press leaves behind. A test presses a button by a tap at its screen position or calls the
 * handler directly, lets time pass where the effect needs it, then compares the handle's signed
 * angle, the arrows and the player car's lamp inputs. The LightHandle cases wait out the tilt,
 * while the TurnLightControl and knob cases read the angle straight after the press.
 */
#include "vehicle/controls/LightHandle.h"

#include <gtest/gtest.h>

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/controls/ControlsTestRig.h"
#include "vehicle/controls/LightKnobControl.h"
#include "vehicle/controls/TurnLightControl.h"
#include "vehicle/controls/UIButton.h"

using controls_testing::ControlsRig;
using engine::Vector2;

namespace {

// The setup callback works through its parameter s, because stalk is still null until AddControl
// returns. It assigns neither m_LightHandle nor the two arrow views, yet the tests read them, so
// they rely on the control to fill those in itself.
struct StalkRig {
  StalkRig() : rig(true) {
    stalk = &rig.AddControl<LightHandle>(
        "Stalk", {0, 0}, {60, 120}, [this](LightHandle& s, engine::RectTransform&) {
          s.m_LeftLightBtn = &rig.AddControl<UIButton>("Left", {-200, 0}, {60, 60});
          s.m_RightLightBtn = &rig.AddControl<UIButton>("Right", {200, 0}, {60, 60});
          s.m_ResetLightBtn = &rig.AddControl<UIButton>("Off", {0, -200}, {60, 60});
          for (auto* arrow : {&s.lightL, &s.lightR}) {
            engine::RectTransform& rect = rig.AddImage("Arrow", {0, 300}, {40, 40});
            rect.Owner().AddComponent<engine::CanvasGroup>();
            *arrow = rect.Owner().GetComponent<engine::Image>();
          }
        });
  }
  // Brings the angle into the signed half-turn range, so a handle read back as 348 degrees
  // compares as -12.
  [[nodiscard]] float Tilt() const {
    return engine::Mathf::DeltaAngle(0.0f, stalk->m_LightHandle->LocalEulerAngles().z);
  }
  LightsInput& Lamps() { return rig.cars.player->lightsInput; }

  ControlsRig rig;
  LightHandle* stalk = nullptr;
};

TEST(LightHandle, LeftThenRightSwitchesSidesDirectly) {
  StalkRig rig;
  LightHandle& stalk = *rig.stalk;
  EXPECT_FALSE(stalk.lightL->Owner().ActiveSelf());
  EXPECT_FALSE(stalk.lightR->Owner().ActiveSelf());

  rig.rig.Tap(ControlsRig::OnScreen({-200, 0}));
  rig.rig.Seconds(0.3f);
  EXPECT_NEAR(rig.Tilt(), 12.0f, 1e-3f);
  EXPECT_TRUE(rig.Lamps().turnLeftLightsInput);
  EXPECT_TRUE(engine::Tweens::IsTweening(*stalk.lightLView));

  // The right side is chosen while left is still on, without passing through off; two frames later
  // the handle must still be on its way from 12 to -12.
  stalk.OnSelectRightLight();
  rig.rig.Frames(2);
  EXPECT_GT(rig.Tilt(), -12.0f);  // tilting over 0.2 s
  rig.rig.Seconds(0.3f);
  EXPECT_NEAR(rig.Tilt(), -12.0f, 1e-3f);
  EXPECT_FALSE(stalk.lightL->Owner().ActiveSelf());
  EXPECT_TRUE(stalk.lightR->Owner().ActiveSelf());
  // The side that went off must lose its blink and get full alpha back, or its arrow would next
  // appear half faded.
  EXPECT_FALSE(engine::Tweens::IsTweening(*stalk.lightLView));
  EXPECT_FLOAT_EQ(stalk.lightLView->Alpha(), 1.0f);
  EXPECT_TRUE(engine::Tweens::IsTweening(*stalk.lightRView));
  EXPECT_FALSE(rig.Lamps().turnLeftLightsInput);
  EXPECT_TRUE(rig.Lamps().turnRightLightsInput);
  EXPECT_EQ(stalk.m_LeftLightBtn->Look(), engine::Selectable::SelectionState::Normal);
}

TEST(LightHandle, TheSideThatIsOnIgnoresASecondPress) {
  StalkRig rig;
  LightHandle& stalk = *rig.stalk;
  stalk.OnSelectRightLight();
  // Long enough for the blink to have moved the alpha away from 1, so that a reset to full alpha
  // by the second press would be noticed.
  rig.rig.Seconds(0.6f);
  const float alpha = stalk.lightRView->Alpha();
  EXPECT_LT(alpha, 1.0f);  // blinking
  stalk.OnSelectRightLight();
  EXPECT_FLOAT_EQ(stalk.lightRView->Alpha(), alpha);
  rig.rig.Frames(1);
  EXPECT_NE(stalk.lightRView->Alpha(), alpha);  // the blink runs on undisturbed
}

TEST(LightHandle, ResetCentresTheHandleAndClearsBothInputs) {
  StalkRig rig;
  LightHandle& stalk = *rig.stalk;
  stalk.OnResetTurnLight();  // already off
  rig.rig.Seconds(0.3f);
  EXPECT_NEAR(rig.Tilt(), 0.0f, 1e-3f);
  EXPECT_FALSE(rig.Lamps().turnLeftLightsInput);

  stalk.OnSelectLeftLight();
  rig.rig.Seconds(0.7f);
  stalk.OnResetTurnLight();
  rig.rig.Seconds(0.3f);
  EXPECT_NEAR(rig.Tilt(), 0.0f, 1e-3f);
  EXPECT_FALSE(rig.Lamps().turnLeftLightsInput);
  EXPECT_FALSE(rig.Lamps().turnRightLightsInput);
  EXPECT_FALSE(stalk.lightL->Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(stalk.lightLView->Alpha(), 1.0f);  // the next blink starts visible
  EXPECT_TRUE(stalk.isOffL);
  EXPECT_TRUE(stalk.isOffR);
}

// The setup creates LightL and LightR as children of the stalk but assigns neither to the control,
// so the two assertions hold just when the control has looked them up itself; they abort the test
// because later lines dereference such references.
TEST(TurnLightControl, TheHandleJumpsAndTheArrowsAreFoundByName) {
  ControlsRig rig(true);
  TurnLightControl* control = nullptr;
  control = &rig.AddControl<TurnLightControl>(
      "Stalk", {0, 0}, {60, 120}, [&rig](TurnLightControl& s, engine::RectTransform& rect) {
        s.m_LeftLightBtn = &rig.AddControl<UIButton>("Left", {-200, 0}, {60, 60});
        s.m_RightLightBtn = &rig.AddControl<UIButton>("Right", {200, 0}, {60, 60});
        s.m_ResetLightBtn = &rig.AddControl<UIButton>("Off", {0, -200}, {60, 60});
        s.m_LightHandle = &rig.AddImage("Handle", {0, 0}, {20, 80}, &rect);
        for (const char* name : {"LightL", "LightR"})
          rig.AddImage(name, {0, 60}, {20, 20}, &rect).Owner().AddComponent<engine::CanvasGroup>();
      });
  ASSERT_TRUE(control->lightL);
  ASSERT_TRUE(control->lightRView);
  control->OnSelectRightLight();
  // No frame is advanced between the call and this check, so a handle that eased over time would
  // fail here.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, control->m_LightHandle->LocalEulerAngles().z), -12.0f, 1e-3f);
  EXPECT_TRUE(control->lightR->Owner().ActiveSelf());
  EXPECT_TRUE(rig.cars.player->lightsInput.turnRightLightsInput);
  rig.Tap(ControlsRig::OnScreen({0, -200}));
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, control->m_LightHandle->LocalEulerAngles().z), 0.0f, 1e-3f);
  EXPECT_FALSE(rig.cars.player->lightsInput.turnRightLightsInput);
}

TEST(LightKnobControl, TurnsOncePerNewPosition) {
  ControlsRig rig;
  std::vector<UIButton*> buttons;
  auto& knob = rig.AddControl<LightKnobControl>(
      "Knob", {0, 0}, {100, 100}, [&](LightKnobControl& k, engine::RectTransform& rect) {
        for (int i = 0; i < 3; ++i) {
          // Gives x = -100, 0 and 100 for i = 0, 1 and 2, so the tap at {0, 200} hits position 1.
          buttons.push_back(&rig.AddControl<UIButton>(
              "Position", {-100.0f + 100.0f * static_cast<float>(i), 200}, {40, 40}));
          k.m_LightButtons.emplace_back(buttons.back());
        }
        k.m_KnobHandle = &rig.AddImage("KnobPicture", {0, 0}, {80, 80}, &rect);
      });
  const auto angle = [&knob] {
    return engine::Mathf::DeltaAngle(0.0f, knob.m_KnobHandle->LocalEulerAngles().z);
  };
  rig.Tap(ControlsRig::OnScreen({0, 200}));
  EXPECT_NEAR(angle(), -30.0f, 1e-3f);
  EXPECT_EQ(knob.last_select_btn.Get(), buttons[1]);
  // 5 degrees belongs to none of the positions, so a repeated turn to -30 would be seen.
  knob.m_KnobHandle->SetLocalEulerAngles({0, 0, 5.0f});
  knob.OnLightBtnClick(1);  // the same position changes nothing
  EXPECT_NEAR(angle(), 5.0f, 1e-3f);
  EXPECT_FLOAT_EQ(buttons[1]->Value(), 1.0f);
  knob.OnLightBtnClick(2);
  EXPECT_NEAR(angle(), -60.0f, 1e-3f);
  EXPECT_FLOAT_EQ(buttons[1]->Value(), 0.0f);  // the previous position is forced back to normal
  knob.OnLightBtnClick(0);
  EXPECT_NEAR(angle(), 0.0f, 1e-3f);
}

}  // namespace
