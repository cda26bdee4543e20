/*
 * Checks what the lamp components put on lights, flares, materials and renderers. Most tests step
 * a bare world, whereas the brake lamp test uses a full car rig because its input comes from a
 * driven holder. The timed expectations assume frames of 0.02 s and count every step since the
 * start of the test, so an extra step shifts all later values.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/math/Color32.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/lamps/BrakeLights.h"
#include "vehicle/lamps/LightControl.h"
#include "vehicle/lamps/LightsInstance.h"
#include "vehicle/testing/CarTestRig.h"

namespace {

// Builds the four named lamp children before adding the panel, and gives it its materials before
// the first step. The first test asserts that the panel then holds its links to the children.
struct PanelRig {
  PanelRig() {
    engine::SceneObject& root = engine::SceneObject::Create("CarModel");
    for (const char* name : {"NearLightL", "FarLightL", "NearLightR", "FarLightR"}) {
      engine::SceneObject& child = engine::SceneObject::Create(name, root.GetTransform());
      child.AddComponent<engine::Light>();
      child.AddComponent<engine::LensFlare>();
    }
    panel = &root.AddComponent<LightControl>();
    for (auto* material : {&panel->turnLeftLight, &panel->turnRightLight, &panel->nearLightSign,
                           &panel->farLightSign, &panel->outlineLightSign}) {
      *material = std::make_shared<engine::Material>();
    }
    world.Step();
  }
  // Compares in 8-bit channels, so tiny float differences in the material's colour do not matter.
  [[nodiscard]] engine::Color32 Sign(const std::shared_ptr<engine::Material>& m) const {
    return engine::Color32(m->GetColor(LightControl::kColor));
  }

  engine::World world;
  LightControl* panel = nullptr;
};

TEST(LightControl, MainLightStatusesSetSourcesFlaresAndTellTales) {
  PanelRig rig;
  LightControl& panel = *rig.panel;
  ASSERT_TRUE(panel.leftFarLight);
  ASSERT_TRUE(panel.rightNearLF);
  // One row per status: 2 lights near and far lamps, 1 only the near ones, 0 none. The flare and
  // emission values apply to both sides, and each check samples only one of them.
  struct Case {
    int status;
    float flare;
    bool near_on;
    bool far_on;
    float emission;
    engine::Color32 near_sign;
    engine::Color32 far_sign;
  };
  const engine::Color32 black{0, 0, 0, 255};
  const engine::Color32 white{255, 255, 255, 255};
  // Runs from 2 down to 0, so each row must also undo what the previous one switched on.
  for (const Case& c :
       {Case{2, 1.0f, true, true, 1.0f, white, {160, 160, 255, 255}},
        Case{1, 0.5f, true, false, 1.0f, white, black}, Case{0, 0.0f, false, false, -1.0f, black, black}}) {
    panel.setMainLight(c.status);
    EXPECT_FLOAT_EQ(panel.leftNearLF->Brightness(), c.flare) << c.status;
    EXPECT_FLOAT_EQ(panel.rightFarLF->Brightness(), c.flare) << c.status;
    EXPECT_EQ(panel.rightNearLight->Enabled(), c.near_on) << c.status;
    EXPECT_EQ(panel.leftFarLight->Enabled(), c.far_on) << c.status;
    EXPECT_FLOAT_EQ(panel.turnLeftLight->GetFloat(LightControl::kEmission), c.emission) << c.status;
    EXPECT_EQ(rig.Sign(panel.nearLightSign), c.near_sign) << c.status;
    EXPECT_EQ(rig.Sign(panel.farLightSign), c.far_sign) << c.status;
  }
  panel.setMainLight(2);
  panel.setMainLight(3);  // unknown: nothing changes
  EXPECT_TRUE(panel.leftFarLight->Enabled());
  panel.setFogLight(false);  // off is everything off, the high beam too
  EXPECT_FALSE(panel.leftFarLight->Enabled());
  EXPECT_FALSE(panel.leftNearLight->Enabled());
  // Starts from everything off and gives the same picture as status 1: near lamps on, far lamps
  // off, flares at 0.5.
  panel.setFogLight(true);
  EXPECT_TRUE(panel.leftNearLight->Enabled());
  EXPECT_FALSE(panel.leftFarLight->Enabled());
  EXPECT_FLOAT_EQ(panel.leftFarLF->Brightness(), 0.5f);
  panel.setCautionLight(true, false, true);
  EXPECT_TRUE(panel.rightFarLight->Enabled());
  EXPECT_FALSE(panel.rightNearLight->Enabled());
  EXPECT_FLOAT_EQ(panel.leftNearLF->Brightness(), 0.0f);
  // 0.62745 is 160 / 255, so this is the same far sign colour as in the table.
  EXPECT_EQ(rig.Sign(panel.farLightSign), engine::Color32(engine::Color(0.62745f, 0.62745f, 1.0f, 1.0f)));
  panel.setClearanceLight(true);
  EXPECT_FLOAT_EQ(panel.turnRightLight->GetFloat(LightControl::kClearance), 1.0f);
  EXPECT_EQ(rig.Sign(panel.outlineLightSign), white);
}

// Follows one flash through 0.05 s up, a hold and 0.05 s down. The fall starts at 0.325 s, half of
// a 0.65 s round.
TEST(LightControl, AFlashRisesThenFallsAtHalfItsRound) {
  PanelRig rig;
  LightControl& panel = *rig.panel;
  panel.setTurnLight(true, false);
  const auto flash = [&panel] { return panel.turnLeftLight->GetFloat(LightControl::kFlash); };
  rig.world.Step();
  EXPECT_NEAR(flash(), 0.4f, 1e-4f);  // 0.02 of the 0.05 s rise
  // Three frames make 0.06 s, past the rise, and the value stops at 1 instead of overshooting.
  rig.world.Step(2);
  EXPECT_FLOAT_EQ(flash(), 1.0f);  // the frame that passed 0.05 s
  rig.world.Step(13);              // 0.32 s
  EXPECT_FLOAT_EQ(flash(), 1.0f);
  rig.world.Step(2);  // 0.36 s: 0.035 s into the fall
  // 0.035 of the 0.05 s fall has passed: 1 - 0.7 leaves 0.3.
  EXPECT_NEAR(flash(), 0.3f, 1e-3f);
  rig.world.Step(1);
  EXPECT_FLOAT_EQ(flash(), 0.0f);
  EXPECT_FLOAT_EQ(panel.turnRightLight->GetFloat(LightControl::kFlash), 0.0f);
  // 34 frames in all make 0.68 s, just into the second round.
  rig.world.Step(15);  // past the round: the next flash begins
  EXPECT_GT(flash(), 0.0f);
  panel.setTurnLight(false, false);
  // Switching off clears the flash at once, without another step.
  EXPECT_FLOAT_EQ(flash(), 0.0f);
}

TEST(BrakeLights, RisesFromZeroTheFirstTimeAndSettlesBetweenItsBounds) {
  vehicle_testing::CarTestRig rig;
  engine::SceneObject& lamp = engine::SceneObject::Create("BrakeLamp", rig.car->GetTransform());
  // Kept inactive until the material is set, because Awake reads startValue from it.
  lamp.SetActive(false);
  auto& brake = lamp.AddComponent<BrakeLights>();
  brake.brakeLights = std::make_shared<engine::Material>();
  brake.brakeLights->SetFloat(BrakeLights::kIntensity, 0.5f);
  lamp.SetActive(true);
  // Must follow the activation: Awake overwrites carController with what it finds on the lamp's
  // own object.
  brake.FollowCarController(rig.player);
  EXPECT_FLOAT_EQ(brake.startValue, 0.5f);
  rig.Set("Brake", 1.0f);
  rig.Frames(2);  // the holder takes the pedal in its frame update, after the step
  ASSERT_TRUE(rig.player->brakeKey);
  // Only the second step sees the brake, and it adds 0.02 / 0.1 = 0.2 to a value that starts at 0
  // rather than at 0.5.
  EXPECT_NEAR(brake.brakeLights->GetFloat(BrakeLights::kIntensity), 0.2f, 1e-4f);  // from 0, 10 per second
  rig.Seconds(0.5f);
  // The rise stops at the first value not below 1.5: 1.4 still steps, to 1.6.
  EXPECT_NEAR(brake.intensityValue, 1.6f, 1e-4f);
  rig.Set("Brake", 0.0f);
  rig.Seconds(0.5f);
  // The fall ends likewise at the first value not above 0.5: 0.6 still steps, to 0.4.
  EXPECT_NEAR(brake.intensityValue, 0.4f, 1e-4f);
  EXPECT_NEAR(brake.brakeLights->GetFloat(BrakeLights::kIntensity), 0.4f, 1e-4f);
}

TEST(LightsInstance, ShowsEachLampLitOrUnlit) {
  engine::World world;
  engine::SceneObject& model = engine::SceneObject::Create("Model");
  auto& lamps = model.AddComponent<LightsInstance>();
  // The lit lamp is added first, so entry 0 must show uvOn and entry 1 uvOff.
  for (const bool on : {true, false}) {
    LightsInstance::LightsState state;
    state.renderer =
        &engine::SceneObject::Create("Lamp", model.GetTransform()).AddComponent<engine::MeshRenderer>();
    state.isOn = on;
    state.uvOn = {1, 2, 3, 4};
    state.uvOff = {5, 6, 7, 8};
    lamps.lights_state.push_back(state);
  }
  lamps.lights_state.push_back({});  // no renderer: skipped
  world.Step();
  engine::MaterialPropertyBlock block;
  lamps.lights_state[0].renderer->GetPropertyBlock(block);
  EXPECT_EQ(block.FindVector(LightsInstance::kUVSec), engine::Vector4(1, 2, 3, 4));
  lamps.lights_state[1].renderer->GetPropertyBlock(block);
  EXPECT_EQ(block.FindVector(LightsInstance::kUVSec), engine::Vector4(5, 6, 7, 8));
}

}  // namespace
