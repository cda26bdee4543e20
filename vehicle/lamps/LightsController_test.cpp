/*
 * Runs both lamp controllers on a simulated training car and checks their latches, lit entries,
 * sounds and the values that reach the renderers. LampRig builds the car and a fully configured
 * controller; a test then writes inputs through In(), lets simulated time pass and reads the
 * result back. Inputs take effect only when the controller next updates, which need not be the
 * next frame, so each change is followed by a wait before the checks. In the tests, rig.rig is the
 * car rig inside the lamp rig.
 */
#include "vehicle/lamps/LightsController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/lamps/LightsController1.h"
#include "vehicle/lamps/LightsController2.h"
#include "vehicle/testing/CarTestRig.h"

using vehicle_testing::CarTestRig;

namespace {

// The clip holds 1000 samples per second, so the default 0.1 s gives 100 samples, all of the same
// value.
std::shared_ptr<engine::AudioClip> Clip(const char* name, float seconds = 0.1f) {
  return engine::AudioClip::Create(name, 1, 1000,
                                   std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f));
}

/// The training car with a lamp controller T on an inactive child, configured, then
/// switched on: entries get renderers and every sound a clip.
template <class T>
struct LampRig {
  explicit LampRig(Controller mode = Controller::axis) {
    // The mode is set before the controller exists, so that its first update already sees it.
    if (mode != Controller::axis) rig.drivetrain->SetController(mode, true);
    engine::SceneObject& object = engine::SceneObject::Create("Lamps", rig.car->GetTransform());
    // Kept inactive while it is filled: activation runs an update and can start sounds, which need
    // the clips, lights and entries in place.
    object.SetActive(false);
    lamps = &object.AddComponent<T>();
    for (auto* light :
         {&lamps->farLightLeft, &lamps->farLightRight, &lamps->nearLightLeft, &lamps->nearLightRight}) {
      *light = &engine::SceneObject::Create("Light", object.GetTransform()).AddComponent<engine::Light>();
    }
    lamps->turnLightsClip = Clip("tick");
    // Ten times longer than the other clips, so that it is still playing when the belt test looks
    // 0.2 s after fastening.
    lamps->safetyBeltOnClip = Clip("belt_on", 1.0f);
    lamps->safetyBeltOffClip = Clip("belt_off");
    lamps->safeCautionClip = Clip("caution");
    lamps->handBrakeUpClip = Clip("up");
    lamps->handBrakeDownClip = Clip("down");
    AddEntries(object);
    object.SetActive(true);
  }

  void AddEntries(engine::SceneObject& object) {
    const auto renderer = [&object] {
      return &engine::SceneObject::Create("Lamp", object.GetTransform()).AddComponent<engine::MeshRenderer>();
    };
    // The choice must be made at compile time, because lights_states and lights_mask each exist in
    // only one of the two controllers.
    if constexpr (std::is_same_v<T, LightsController1>) {
      for (int i = 0; i < LightsController1::kEntryCount; ++i) {
        LightsController::LightsState state;
        state.renderer = renderer();
        // With all ones for lit and all zeros for unlit, a single component of the written vector
        // gives the lamp's brightness.
        state.uvOn = {1, 1, 1, 1};
        state.uvOff = {0, 0, 0, 0};
        lamps->lights_states.push_back(state);
      }
    } else {
      for (int i = 0; i < LightsController2::kEntryCount; ++i) {
        LightsController2::LightsMask mask;
        mask.renderer = renderer();
        mask.light_uv = {0.5f, 0.5f, 0.25f, 0.25f};
        lamps->lights_mask.push_back(mask);
      }
    }
  }

  LightsInput& In() { return rig.player->lightsInput; }
  /// Long enough for the first repeating update and a few more.
  void Settle() { rig.Seconds(0.6f); }
  // Reads back what the controller last wrote to the renderer. A property that was never set comes
  // back as -1 in each component, which cannot be confused with the zeros of uvOff. The entry must
  // have a renderer, as all entries made by AddEntries do.
  [[nodiscard]] engine::Vector4 Written(int entry, const char* property) const {
    engine::MaterialPropertyBlock block;
    const engine::MeshRenderer* renderer = Renderer(entry);
    renderer->GetPropertyBlock(block);
    return block.FindVector(property).value_or(engine::Vector4{-1, -1, -1, -1});
  }
  [[nodiscard]] const engine::MeshRenderer* Renderer(int entry) const {
    if constexpr (std::is_same_v<T, LightsController1>) {
      return lamps->lights_states[static_cast<std::size_t>(entry)].renderer.Get();
    } else {
      return lamps->lights_mask[static_cast<std::size_t>(entry)].renderer.Get();
    }
  }

  CarTestRig rig;
  // Points to the component added to the scene object; the rig does not delete it.
  T* lamps = nullptr;
};

using Lamps1 = LampRig<LightsController1>;
using Lamps2 = LampRig<LightsController2>;

// Left is entries 9, 19 and 20, right is 10, 21 and 22. Only the left input is set, so the right
// entries also show that the pulse does not leak to unlit lamps.
TEST(LightsController1, IndicatorPulsesOnceASecondWithTheTicking) {
  Lamps1 rig;
  LightsController1& lamps = *rig.lamps;
  ASSERT_EQ(lamps.carController.Get(), rig.rig.player);
  rig.In().turnLeftLightsInput = true;
  rig.Settle();
  EXPECT_TRUE(lamps.turnLeftLightsOn);
  for (int entry : {9, 19, 20}) EXPECT_TRUE(lamps.IsOn(entry)) << entry;
  for (int entry : {10, 21, 22}) EXPECT_FALSE(lamps.IsOn(entry)) << entry;
  ASSERT_TRUE(lamps.turnLightsSource);
  EXPECT_TRUE(lamps.turnLightsSource->IsPlaying());
  EXPECT_TRUE(lamps.turnLightsSource->Loop());

  // Starting at the opposite ends lets the first sample replace both values.
  float low = 1.0f;
  float high = 0.0f;
  // 50 frames of 20 ms make one second, a full pulse.
  for (int frame = 0; frame < 50; ++frame) {
    rig.rig.Frames(1);
    const float brightness = rig.Written(19, LightsController1::kUVSec).z;
    low = std::min(low, brightness);
    high = std::max(high, brightness);
    EXPECT_FLOAT_EQ(rig.Written(21, LightsController1::kUVSec).x, 0.0f);  // unlit: uvOff
  }
  // The limits stay short of 0 and 1 because brightness is sampled in steps and may miss the exact
  // extremes.
  EXPECT_LT(low, 0.2f);
  EXPECT_GT(high, 0.8f);

  engine::Time::SetTimeScale(0.0f);  // paused: the pulse stands still
  const float held = rig.Written(19, LightsController1::kUVSec).z;
  rig.rig.Frames(10);
  EXPECT_FLOAT_EQ(rig.Written(19, LightsController1::kUVSec).z, held);
  // The time scale is global, so it has to be restored for the rest of this test and for those
  // that follow.
  engine::Time::SetTimeScale(1.0f);

  // Switching off stops the ticking and puts the intensity back to full instead of leaving it at a
  // point within the pulse.
  rig.In().turnLeftLightsInput = false;
  rig.rig.Seconds(0.1f);
  EXPECT_FALSE(lamps.turnLightsSource->IsPlaying());
  EXPECT_FLOAT_EQ(lamps.turn_sign_intensity, 1.0f);
}

// Ending the hazard darkens all six indicator entries of this controller, even though the left
// latch stays on. The lamps come back only when the left input goes off and on again.
// LightsController2 differs: there the sign of an indicator that is still on stays lit.
TEST(LightsController1, HazardOffLeavesTheStillOnIndicatorDark) {
  Lamps1 rig;
  LightsController1& lamps = *rig.lamps;
  rig.In().turnLeftLightsInput = true;
  rig.In().doubleFlashLightsInput = true;
  rig.Settle();
  for (int entry : {9, 10, 19, 20, 21, 22}) EXPECT_TRUE(lamps.IsOn(entry)) << entry;
  rig.In().doubleFlashLightsInput = false;
  rig.rig.Seconds(0.1f);
  EXPECT_TRUE(lamps.turnLeftLightsOn);
  for (int entry : {9, 10, 19, 20, 21, 22}) EXPECT_FALSE(lamps.IsOn(entry)) << entry;
  rig.In().turnLeftLightsInput = false;
  rig.rig.Seconds(0.1f);
  rig.In().turnLeftLightsInput = true;
  rig.rig.Seconds(0.1f);
  EXPECT_TRUE(lamps.IsOn(19));
}

TEST(LightsController1, TheFirstHandbrakeApplicationIsSilent) {
  Lamps1 rig;
  LightsController1& lamps = *rig.lamps;
  // The car's handbrake is off; the update run on enabling takes the release.
  EXPECT_FALSE(lamps.handbrakeLightsOn);
  EXPECT_FALSE(lamps.IsOn(6));
  EXPECT_TRUE(lamps.handBrakeDownSource->IsPlaying());
  rig.Settle();

  // The first pass expects the sound at volume 0, the second at 1. The release at the end of each
  // pass is what makes the next pull a new application.
  for (const float expected_volume : {0.0f, 1.0f}) {
    rig.rig.Set("Handbrake", 1.0f);
    rig.rig.Seconds(0.3f);
    EXPECT_TRUE(lamps.handbrakeLightsOn);
    EXPECT_TRUE(lamps.IsOn(6));
    EXPECT_FLOAT_EQ(lamps.handBrakeUpSource->Volume(), expected_volume);
    rig.rig.Set("Handbrake", 0.0f);
    rig.rig.Seconds(0.3f);
  }
}

// The belt starts unfastened, so the lamp and the looping caution sound are on without any input.
TEST(LightsController1, BeltWarningLoopsUntilTheBeltIsFastened) {
  Lamps1 rig;
  LightsController1& lamps = *rig.lamps;
  rig.Settle();
  EXPECT_TRUE(lamps.IsOn(7));
  EXPECT_TRUE(lamps.safeCautionSource->IsPlaying());
  EXPECT_TRUE(lamps.safeCautionSource->Loop());
  // The pulse may be anywhere at this moment, so only its upper limit is checked, with a little
  // room for rounding.
  EXPECT_LT(lamps.safty_sign_intensity, 1.0f + 1e-6f);

  rig.In().beltSafeInput = true;
  rig.rig.Seconds(0.2f);
  EXPECT_TRUE(lamps.belt_safety);
  EXPECT_FALSE(lamps.IsOn(7));
  EXPECT_FALSE(lamps.safeCautionSource->IsPlaying());
  EXPECT_TRUE(lamps.safetyBeltOnSource->IsPlaying());
  EXPECT_FLOAT_EQ(lamps.safty_sign_intensity, 1.0f);
}

TEST(LightsController1, BeamsSwitchTheLightSourcesAndTheLamps) {
  Lamps1 rig;
  LightsController1& lamps = *rig.lamps;
  // The tests that look at the light sources set light_enable; those that check only nearLightsOn
  // or the lamp entries leave it alone.
  rig.In().light_enable = true;
  rig.In().nearLightsInput = true;
  rig.Settle();
  EXPECT_TRUE(lamps.nearLightsOn);
  EXPECT_TRUE(lamps.nearLightLeft->Enabled());
  for (int entry : {2, 11, 12}) EXPECT_TRUE(lamps.IsOn(entry)) << entry;
  EXPECT_FALSE(lamps.farLightLeft->Enabled());

  // Low beam off and flash on arrive in the same update, so this also checks that one beam's
  // change does not hold up the other's.
  rig.In().nearLightsInput = false;
  rig.In().cautionLightInput = true;  // a flash of the high beam
  rig.rig.Seconds(0.1f);
  EXPECT_TRUE(lamps.farLightsOn);
  EXPECT_TRUE(lamps.farLightRight->Enabled());
  for (int entry : {3, 13, 14}) EXPECT_TRUE(lamps.IsOn(entry)) << entry;
  EXPECT_FALSE(lamps.nearLightRight->Enabled());
}

// In transmit mode the beam inputs reach the light sources but not entries 2, 3 and 11 to 14,
// while indicators light as usual. No audio source is created, hence the empty cache and the unset
// turnLightsSource.
TEST(LightsController1, ACarUnderAnotherControllerSwitchesSourcesButNotItsLampsAndIsSilent) {
  Lamps1 rig(Controller::transmit);
  LightsController1& lamps = *rig.lamps;
  rig.In().light_enable = true;
  rig.In().nearLightsInput = true;
  rig.In().farLightsInput = true;
  rig.In().turnRightLightsInput = true;
  rig.Settle();
  EXPECT_TRUE(lamps.nearLightLeft->Enabled());
  EXPECT_TRUE(lamps.farLightLeft->Enabled());
  for (int entry : {2, 3, 11, 12, 13, 14}) EXPECT_FALSE(lamps.IsOn(entry)) << entry;
  EXPECT_TRUE(lamps.IsOn(21));  // indicators still light
  EXPECT_TRUE(lamps.cached_audios.empty());
  EXPECT_FALSE(lamps.turnLightsSource);
}

// While waiting_axis is set, inputs are not taken and no sounds are created. The right indicator
// input stays on throughout, so the switch to axis is enough to make it take effect.
TEST(LightsController1, AnExternallyControlledCarWaitsForThePlayer) {
  Lamps1 rig(Controller::external);
  LightsController1& lamps = *rig.lamps;
  rig.In().turnRightLightsInput = true;
  rig.Settle();
  EXPECT_TRUE(lamps.waiting_axis);
  EXPECT_FALSE(lamps.turnRightLightsOn);
  EXPECT_TRUE(lamps.cached_audios.empty());
  rig.rig.drivetrain->SetController(Controller::axis, true);
  rig.rig.Seconds(0.1f);
  EXPECT_FALSE(lamps.waiting_axis);
  EXPECT_TRUE(lamps.turnRightLightsOn);
  EXPECT_FALSE(lamps.cached_audios.empty());
}

TEST(LightsController1, DisablingRemovesTheSoundsAndClearsTheLatchedStates) {
  Lamps1 rig;
  LightsController1& lamps = *rig.lamps;
  rig.In().fogLightsInput = true;
  rig.In().nearLightsInput = true;
  rig.Settle();
  ASSERT_TRUE(lamps.fogLightsOn);
  // A separate reference to the ticking source: when it turns false, the source itself is gone,
  // not just the controller's member reset.
  const engine::Ref<engine::AudioSource> tick = lamps.turnLightsSource;
  lamps.Owner().SetActive(false);
  EXPECT_FALSE(tick);
  EXPECT_TRUE(lamps.cached_audios.empty());
  EXPECT_FALSE(lamps.fogLightsOn);
  EXPECT_TRUE(lamps.nearLightsOn);  // the beams are kept
  EXPECT_FALSE(lamps.IsOn(23));
}

TEST(LightsController2, IndicatorsAndHazardOnTheMasks) {
  Lamps2 rig;
  LightsController2& lamps = *rig.lamps;
  rig.In().turnLeftLightsInput = true;
  rig.Settle();
  // Entry 3 has no constant of its own; the controller reaches it as kLeft0 + 1.
  for (int entry : {2, 3, 4, 19}) EXPECT_TRUE(lamps.IsOn(entry)) << entry;
  EXPECT_FALSE(lamps.IsOn(20));
  EXPECT_FLOAT_EQ(rig.Written(2, LightsController2::kState).x, 1.0f);
  EXPECT_FLOAT_EQ(rig.Written(2, LightsController2::kState).y, 1.0f);  // steady
  // Only the sign entries carry the pulse in y, so this compares with the current intensity and
  // not with a fixed number.
  EXPECT_FLOAT_EQ(rig.Written(19, LightsController2::kState).y, lamps.turn_sign_intensity);
  EXPECT_FLOAT_EQ(rig.Written(2, LightsController2::kUVSec).z, 0.25f);

  rig.In().doubleFlashLightsInput = true;
  rig.rig.Seconds(0.1f);
  EXPECT_TRUE(lamps.IsOn(19));
  EXPECT_TRUE(lamps.IsOn(20));
  EXPECT_FALSE(lamps.IsOn(5));  // the right lamps stay dark; only the tell-tales
}

// Four frames, 80 ms, are taken to hold one update. The first update latches nearLightsOn but
// writes no lamp, as the car is not under player control; the second finds no change and copies
// the latch to entries 0 and 1. Entry 17, the sign, is not part of that copy and stays dark.
TEST(LightsController2, LowBeamLampsFollowOneUpdateLateOnAnotherControllersCar) {
  Lamps2 rig(Controller::transmit);
  LightsController2& lamps = *rig.lamps;
  // Lets the updates after activation pass, so that the four-frame steps below start from a steady
  // state.
  rig.Settle();
  rig.In().nearLightsInput = true;
  rig.rig.Frames(4);  // the update that takes the change
  EXPECT_TRUE(lamps.nearLightsOn);
  EXPECT_FALSE(lamps.IsOn(0));
  rig.rig.Frames(4);
  EXPECT_TRUE(lamps.IsOn(0));
  EXPECT_TRUE(lamps.IsOn(1));
  EXPECT_FALSE(lamps.IsOn(17));
}

}  // namespace
