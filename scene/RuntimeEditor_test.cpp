// The scene host: sky settings, forwarding, the subject-runtime base's car and clean-up.
#include <gtest/gtest.h>

#include "persistence/teaching/SpeechUtility.h"
#include "persistence/teaching/TextSpeech.h"
#include "platform/render/Light.h"
#include "scene/StartupTestScene.h"

namespace {

using startuptest::ProbeRuntime;

// Builds a host beside a probe runtime on one object, and a sky beside a light on another,
// matching where the code under test looks for those components.
class Host : public ::testing::Test {
 protected:
  Host() {
    engine::SceneObject& object = engine::SceneObject::Create("RuntimeEditor");
    probe = &object.AddComponent<ProbeRuntime>();
    // The probe writes its calls into the fixture's list, so a test can check which steps reached
    // it.
    probe->calls = &calls;
    host = &object.AddComponent<RuntimeEditor>();
    engine::SceneObject& sky_object = engine::SceneObject::Create("Sky");
    sun = &sky_object.AddComponent<engine::Light>();
    sky = &sky_object.AddComponent<SceneSky>();
    host->sky_manager = sky;
  }

  startuptest::StartupScene scene;
  std::vector<std::string> calls;
  ProbeRuntime* probe = nullptr;
  RuntimeEditor* host = nullptr;
  engine::Light* sun = nullptr;
  SceneSky* sky = nullptr;
};

TEST_F(Host, SkySettingsReachSkySunAndFog) {
  struct Case {
    SceneSky::FogMode mode;
    float fog_start;
    float fog_param;
    float want_start, want_end, want_density;
  };
  // First row: 100 <= 98 + 5, so the start is pulled to 95. The expected 0.01 and 300 are what a
  // new SceneSky holds in the field that the row's fog mode leaves alone.
  const Case cases[] = {
      {SceneSky::FogMode::Linear, 98.0f, 100.0f, 95.0f, 100.0f, 0.01f},
      {SceneSky::FogMode::Linear, 50.0f, 100.0f, 50.0f, 100.0f, 0.01f},
      {SceneSky::FogMode::Exponential, 50.0f, 0.3f, 50.0f, 300.0f, 0.3f},
  };
  ASSERT_NE(RuntimeEditor::scene_data, nullptr) << "a default record while the host lives";
  for (const Case& c : cases) {
    // A new sky for each row restores the fog defaults and restarts the Apply count. It goes on
    // the sun's object, where LoadSkySetting looks for the light.
    engine::Object::DestroyImmediate(sky);
    sky = &sun->Owner().AddComponent<SceneSky>();
    host->sky_manager = sky;
    sky->fog_mode = c.mode;
    sky->fog_start = c.fog_start;
    RuntimeEditor::scene_data->sky_setting.fogParam = c.fog_param;
    RuntimeEditor::scene_data->sky_setting.intensity = 2.0f;
    RuntimeEditor::scene_data->sky_setting.timeLine = 17.5f;
    host->LoadSkySetting();
    EXPECT_FLOAT_EQ(sky->fog_start, c.want_start);
    EXPECT_FLOAT_EQ(sky->fog_end, c.want_end);
    EXPECT_FLOAT_EQ(sky->fog_density, c.want_density);
    // 2.0 * 0.65 gives 1.3, whereas the time line passes through unscaled.
    EXPECT_FLOAT_EQ(sun->Intensity(), 1.3f);
    EXPECT_FLOAT_EQ(sky->time_line, 17.5f);
    EXPECT_EQ(sky->ApplyCount(), 1);
  }
}

TEST_F(Host, ForwardsOnlyToAnEnabledRuntimeAndRestartsTakeTheCarAgain) {
  host->RunUpdate();
  probe->SetEnabled(false);
  host->RunUpdate();
  EXPECT_EQ(calls, (std::vector<std::string>{"RunUpdate"}));

  engine::SceneObject& car = engine::SceneObject::Create("Car");
  host->select_car = &car.GetTransform();
  probe->OnSceneLoaded();
  EXPECT_EQ(probe->select_car.Get(), &car.GetTransform());
  // Removes the host component alone; the probe on the same object survives and must drop the car
  // it took before.
  engine::Object::DestroyImmediate(host->Owner().GetComponent<RuntimeEditor>());
  probe->OnSceneLoaded();
  EXPECT_EQ(probe->select_car.Get(), nullptr) << "no host, no car";
}

TEST_F(Host, DestructionClearsSpeechesAndTheSceneStatics) {
  SpeechUtility::RecordSpeech(400001, "欢迎", "scene", false);
  // The boxed content is irrelevant: it just makes roads_data non-null, so that the later IsNull
  // check proves the clearing.
  RuntimeEditor::roads_data = AnyObject::Box(TextSpeech(1, "road", "net"));
  engine::Object::DestroyImmediate(host->Owner());
  EXPECT_FALSE(SpeechUtility::ContainsSpeech(400001));
  EXPECT_EQ(RuntimeEditor::scene_data, nullptr);
  EXPECT_TRUE(RuntimeEditor::roads_data.IsNull());
  EXPECT_EQ(RuntimeEditor::Instance.Get(), nullptr);
}

}  // namespace
