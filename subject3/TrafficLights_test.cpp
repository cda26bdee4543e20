/*
 * Tests the judged traffic light, the background light with its countdown, the flashing signs, and
 * the loading of the last three from a bundle. Most tests build their objects in code through
 * MakeLight or MakeBackground and then advance a World frame by frame, while some call the light's
 * methods directly to check a single calculation. A frame lasts 0.02 s, and the frame counts in
 * the tests depend on that. Time scale and session are global state, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/FrameworkTestScene.h"
#include "persistence/entities/RuntimeEntity.h"
#include "platform/base/Log.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleWriter.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "subject3/BackgroundTrafficLight.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/S3TrafficLight.h"
#include "subject3/SignsControl.h"
#include "subject3/Subject3Runtime.h"
#include "subject3/TrafficLightBundleFields.h"
#include "subject3/TrafficLightsState.h"

namespace {

/// The digit the atlas offset of a digit renderer's material shows; -1 without material.
int ShownDigit(engine::MeshRenderer& renderer) {
  // Works backwards from the material: it lets SetImgLight write each digit to a probe and returns
  // the first whose offset matches. This keeps the atlas layout out of the other tests. An offset
  // that matches no digit gives -2. A number outside 0 to 9 is drawn with the cell of 0 and
  // therefore reads as 0.
  const std::shared_ptr<engine::Material> material = renderer.GetMaterial();
  if (!material) return -1;
  const engine::Vector2 offset = material->GetTextureOffset("_MainTex");
  for (int digit = 0; digit <= 9; ++digit) {
    engine::Material probe;
    S3TrafficLight::SetImgLight(probe, digit);
    const engine::Vector2 cell = probe.GetTextureOffset("_MainTex");
    if (std::abs(cell.x - offset.x) < 1e-5f && std::abs(cell.y - offset.y) < 1e-5f) return digit;
  }
  return -2;
}

class TrafficLightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests that pause set the scale to 0, and a test that stopped early could leave it there.
    engine::Time::SetTimeScale(1.0f);
    // A session left over from an earlier test could otherwise supply settings to a light that
    // expects none.
    Subject3Runtime::ResetStatics();
  }
  void TearDown() override { Subject3Runtime::ResetStatics(); }

  /// A light with three lamps, all active as a scene may place them, and optional digits.
  S3TrafficLight& MakeLight(bool digits) {
    engine::SceneObject& root = engine::SceneObject::Create("TrafficLight");
    auto& light = root.AddComponent<S3TrafficLight>();
    for (int i = 0; i < 3; ++i) {
      // Each lamp is a child of the light, and its number is its place in m_Lights: 0 is green, 1
      // red and 2 yellow.
      engine::SceneObject& lamp =
          engine::SceneObject::Create("Lamp" + std::to_string(i), root.GetTransform());
      light.m_Lights[static_cast<std::size_t>(i)] = engine::Ref<engine::Transform>(&lamp.GetTransform());
    }
    // Without digits, units and tens stay null, so tests that read a digit must pass true.
    if (digits) {
      units = &engine::SceneObject::Create("Units", root.GetTransform()).AddComponent<engine::MeshRenderer>();
      tens = &engine::SceneObject::Create("Tens", root.GetTransform()).AddComponent<engine::MeshRenderer>();
      light.mr_Single.emplace_back(units);
      light.mr_Tens.emplace_back(tens);
      light.mr_Mat = std::make_shared<engine::Material>();
      light.mr_Tex = std::make_shared<engine::Texture2D>();
    }
    return light;
  }

  /// Frames until the light has configured itself (two frames of waiting, then start).
  void Configure() { world.Step(3); }

  // Each test gets a new fixture, so the world is empty and both pointers are null at its start.
  engine::World world;
  engine::MeshRenderer* units = nullptr;
  engine::MeshRenderer* tens = nullptr;
};

// Calls ActiveFirstLight directly, without frames, so the time left can be compared exactly. The
// time is the phase minus the offset, held between 1 s and the full phase: 30 - 40 gives -10 and
// becomes 1, while 30 + 5 gives 35 and becomes 30.
TEST_F(TrafficLightTest, StartPhaseAndTimeLeftFollowTheOffset) {
  struct Case {
    int start;
    int offset;
    float expected_time;
    int lit;
  } cases[] = {
      {S3TrafficLight::kRed, 10, 20.0f, S3TrafficLight::kRed},  // 30 s red, 10 s passed
      {S3TrafficLight::kRed, 40, 1.0f, S3TrafficLight::kRed},   // more than the phase: at least 1 s
      {S3TrafficLight::kRed, -5, 30.0f, S3TrafficLight::kRed},  // never longer than the phase
      {S3TrafficLight::kGreen, 0, 20.0f, S3TrafficLight::kGreen},
      {S3TrafficLight::kYellow, 2, 3.0f, S3TrafficLight::kYellow},
      {7, 0, 30.0f, S3TrafficLight::kRed},  // out-of-range start lamp starts on red
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, since all cases share the same checks.
    SCOPED_TRACE(::testing::Message() << "start " << c.start << " offset " << c.offset);
    S3TrafficLight& light = MakeLight(true);
    light.start_light = c.start;
    light.time_offset = c.offset;
    // MakeLight leaves the lamps active, so they are put out by hand here; the three checks below
    // need exactly one to be lit.
    for (auto& lamp : light.m_Lights) lamp->Owner().SetActive(false);
    light.ActiveFirstLight();
    EXPECT_FLOAT_EQ(light.m_Time, c.expected_time);
    EXPECT_EQ(light.IsRedLight(), c.lit == S3TrafficLight::kRed);
    EXPECT_EQ(light.IsGreenLight(), c.lit == S3TrafficLight::kGreen);
    EXPECT_EQ(light.IsYellowLight(), c.lit == S3TrafficLight::kYellow);
    const std::shared_ptr<engine::Material> material = units->GetMaterial();
    // Stops the test here if there is no material, because the next checks dereference it.
    ASSERT_TRUE(material);
    // The colour table is indexed by the same lamp numbers as m_Lights.
    EXPECT_EQ(material->GetColor("_Color"), light.color_table[static_cast<std::size_t>(c.lit)]);
    EXPECT_EQ(material->GetTexture("_MainTex"), light.mr_Tex);
  }
}

TEST_F(TrafficLightTest, CountdownDigitsAndTheZeroFrame) {
  S3TrafficLight& light = MakeLight(true);
  // Runs first because it prepares the digit materials; without a material ShownDigit would return
  // -1.
  light.ActiveFirstLight();
  // Seconds are rounded up before they are split: 24.3 becomes 25, so units 5 and tens 2, and 0.4
  // becomes 1, so a phase does not show 0 while time is left.
  struct Case {
    float seconds;
    int units;
    int tens;
  } cases[] = {{25.0f, 5, 2}, {7.0f, 7, 0}, {24.3f, 5, 2}, {10.0f, 0, 1}, {0.4f, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    light.ShowDigits(c.seconds);
    EXPECT_EQ(ShownDigit(*units), c.units);
    EXPECT_EQ(ShownDigit(*tens), c.tens);
  }
  // Rounding up to 0 leaves the last digits standing.
  light.ShowDigits(-0.3f);
  // The 1 and 0 were left by the last case of the loop, 0.4 s.
  EXPECT_EQ(ShownDigit(*units), 1);
  EXPECT_EQ(ShownDigit(*tens), 0);
}

TEST_F(TrafficLightTest, AtlasCellsOfTheDigits) {
  engine::Material material;
  // The atlas has three columns and six rows. Digit 5 lies in column 5 % 3 = 2 and row 5 / 3 = 1,
  // which gives the offsets 2/3 and -1/6; rows go downwards, hence the minus. Numbers outside 0 to
  // 9, here -4 and 10, use the cell of 0.
  struct Case {
    int num;
    float x;
    float y;
  } cases[] = {{1, 1.0f / 3.0f, 0.0f},  {3, 0.0f, -1.0f / 6.0f}, {5, 2.0f / 3.0f, -1.0f / 6.0f},
               {9, 0.0f, -3.0f / 6.0f}, {0, 0.0f, 0.0f},         {-4, 0.0f, 0.0f},
               {10, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    S3TrafficLight::SetImgLight(material, c.num);
    const engine::Vector2 offset = material.GetTextureOffset("_MainTex");
    EXPECT_NEAR(offset.x, c.x, 1e-6f);
    EXPECT_NEAR(offset.y, c.y, 1e-6f);
  }
}

TEST_F(TrafficLightTest, CyclesRedGreenYellowOnScaledTimeAndStopsWhenPaused) {
  S3TrafficLight& light = MakeLight(true);
  // Short phases let two full rounds fit: one round takes 3.5 s, and the 400 frames below cover 8
  // s.
  light.redTime = 1.0f;
  light.greenTime = 2.0f;
  light.yellowTime = 0.5f;
  Configure();
  // Every lamp placed active is switched off: only the start lamp (red) is lit.
  EXPECT_TRUE(light.IsRedLight());
  EXPECT_FALSE(light.IsGreenLight());
  EXPECT_FALSE(light.IsYellowLight());
  EXPECT_TRUE(light.has_digits);

  std::vector<int> order;
  // The light starts on red, so the first change recorded is the one to green.
  int last = S3TrafficLight::kRed;
  for (int frame = 0; frame < 400; ++frame) {
    world.Step();
    const int now = light.IsRedLight()     ? S3TrafficLight::kRed
                    : light.IsGreenLight() ? S3TrafficLight::kGreen
                                           : S3TrafficLight::kYellow;
    // Only changes are recorded, which makes the order independent of how many frames a phase
    // lasts.
    if (now != last) order.push_back(now);
    last = now;
    // Checked on each frame, so a moment with two lamps lit or none would be caught at a change as
    // well.
    EXPECT_EQ(int(light.IsRedLight()) + int(light.IsGreenLight()) + int(light.IsYellowLight()), 1);
  }
  const std::vector<int> expected = {S3TrafficLight::kGreen, S3TrafficLight::kYellow, S3TrafficLight::kRed,
                                     S3TrafficLight::kGreen, S3TrafficLight::kYellow, S3TrafficLight::kRed};
  // Must come before resize, which would otherwise pad a list that is too short instead of
  // reporting it.
  ASSERT_GE(order.size(), expected.size());
  order.resize(expected.size());
  EXPECT_EQ(order, expected);
  // The digits have to take the colour of whichever lamp is lit when the loop ends.
  EXPECT_EQ(units->GetMaterial()->GetColor("_Color"), light.color_table[static_cast<std::size_t>(last)]);

  const float before = light.m_Time;
  const bool red = light.IsRedLight();
  // At scale 0 the frames still run but no scaled time passes, so 100 of them must change neither
  // the time nor the lamp.
  engine::Time::SetTimeScale(0.0f);
  world.Step(100);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_FLOAT_EQ(light.m_Time, before);
  EXPECT_EQ(light.IsRedLight(), red);
}

TEST_F(TrafficLightTest, LightWithoutDigitsStillCyclesAndWithoutSessionKeepsItsValues) {
  S3TrafficLight& light = MakeLight(false);
  // Shorter than the 1 s minimum of a first phase, so the test can tell the configured time from
  // the time actually used.
  light.greenTime = 0.2f;
  light.redTime = 0.2f;
  light.yellowTime = 0.2f;
  light.start_light = S3TrafficLight::kGreen;
  Configure();
  EXPECT_FALSE(light.has_digits);
  EXPECT_TRUE(light.IsGreenLight());
  EXPECT_FLOAT_EQ(light.greenTime, 0.2f);
  EXPECT_FLOAT_EQ(light.m_Time, 1.0f);  // a first phase lasts at least 1 s
  // 60 frames are 1.2 s, enough to pass the first phase of 1 s but too few to come round to green
  // again.
  world.Step(60);
  EXPECT_FALSE(light.IsGreenLight());
  // Without a session nothing re-reads or restarts.
  light.OnSettingDirty(12);
  EXPECT_FLOAT_EQ(light.redTime, 0.2f);
}

TEST_F(TrafficLightTest, DestroyedLampReadsAsUnlit) {
  S3TrafficLight& light = MakeLight(false);
  light.ActiveFirstLight();
  ASSERT_TRUE(light.IsRedLight());
  // Index 1 is the red lamp, the one that is lit.
  engine::SceneObject::DestroyImmediate(light.m_Lights[1]->Owner());
  EXPECT_FALSE(light.IsRedLight());
  // With no lamp lit the cycle stands still instead of touching a lamp that is gone.
  light.m_Time = 0.0f;
  // With the time at 0, a lit red lamp would hand over to green here.
  light.ChangeTime();
  EXPECT_FALSE(light.IsGreenLight());
}

/// A light-settings row: light instance id, stop line id, start lamp, offset, green, red, yellow.
std::shared_ptr<RoadEditUnitInfo> LightRow(int light, int stop_line, int start, int offset, int green,
                                           int red, int yellow) {
  // The light's id goes into m_DeductMarks and the stop line's into m_ID. Mixing them up would
  // make the session test look for the wrong rows.
  auto row = std::make_shared<RoadEditUnitInfo>();
  row->m_DeductMarks = light;
  row->m_ID = stop_line;
  row->m_Number1 = start;
  row->m_Number2 = offset;
  row->m_Number3 = green;
  row->m_Number4 = red;
  row->m_Number5 = yellow;
  return row;
}

TEST_F(TrafficLightTest, SessionRowKeyedByTheLightsInstanceIdConfiguresIt) {
  engine::LogCapture quiet;  // the session shows its checklist panel, absent here
  Subject3Runtime& runtime = engine::SceneObject::Create("Host").AddComponent<Subject3Runtime>();
  // The session is available as soon as the component is added, before a frame has run.
  ASSERT_EQ(Subject3Runtime::Instance.Get(), &runtime);
  auto group = std::make_shared<RoadEditSubject>();
  group->m_SubjectName = S3TrafficLight::kSettingsGroup;
  group->m_UnitList.push_back(LightRow(99, 7, 0, 0, 9, 9, 9));  // another light
  group->m_UnitList.push_back(nullptr);                         // a damaged row
  // The first row for light 55: red lasts 30 s and 10 s have passed, so 20 s are left.
  group->m_UnitList.push_back(LightRow(55, 7, S3TrafficLight::kRed, 10, 15, 30, 4));
  group->m_UnitList.push_back(LightRow(55, 8, S3TrafficLight::kGreen, 0, 12, 25, 3));
  runtime.m_FileConfigList[S3TrafficLight::kSettingsGroup] = group;

  S3TrafficLight& light = MakeLight(true);
  // The id must be set before Configure, because the light looks for its row while it configures
  // itself.
  light.Owner().AddComponent<RuntimeEntity>().InstanceId = 55;
  Configure();
  EXPECT_TRUE(light.IsRedLight());
  EXPECT_FLOAT_EQ(light.m_Time, 20.0f);
  EXPECT_FLOAT_EQ(light.greenTime, 15.0f);
  EXPECT_FLOAT_EQ(light.yellowTime, 4.0f);

  light.OnSettingDirty(8);  // the second stop line's row restarts the cycle
  // Row 8 starts on green with offset 0, so the whole 12 s are left.
  EXPECT_TRUE(light.IsGreenLight());
  EXPECT_FALSE(light.IsRedLight());
  EXPECT_FLOAT_EQ(light.m_Time, 12.0f);
  EXPECT_FLOAT_EQ(light.redTime, 25.0f);

  light.OnSettingDirty(9);  // no such row: nothing changes
  EXPECT_TRUE(light.IsGreenLight());
  EXPECT_FLOAT_EQ(light.redTime, 25.0f);
}

// ---- Countdown beside a background light, and the road signs --------------------------

class CountdownTest : public TrafficLightTest {
 protected:
  // Puts the light and the countdown on the same object, because the countdown looks there for its
  // light when it starts. The light gets short phases while the countdown keeps its defaults of
  // 25, 5 and 30 s, so the digits shown come from the countdown's own times.
  void MakeBackground() {
    engine::SceneObject& root = engine::SceneObject::Create("BackgroundLight");
    background = &root.AddComponent<BackgroundTrafficLight>();
    using Type = BackgroundTrafficLight::LampType;
    // The order fixes the indices used by the tests: 0 is green, 1 yellow and 2 red.
    for (Type type : {Type::Green, Type::Yellow, Type::Red}) {
      engine::SceneObject& lamp =
          engine::SceneObject::Create(BackgroundTrafficLight::TypeName(type), root.GetTransform());
      background->lamps.push_back({engine::Ref<engine::SceneObject>(&lamp), type});
    }
    background->startType = Type::Green;
    background->greenTime = 1.0f;
    background->yellowTime = 0.5f;
    background->redTime = 1.0f;
    countdown = &root.AddComponent<TrafficLightsState>();
    units = &engine::SceneObject::Create("Units", root.GetTransform()).AddComponent<engine::MeshRenderer>();
    tens = &engine::SceneObject::Create("Tens", root.GetTransform()).AddComponent<engine::MeshRenderer>();
    countdown->mr_Single.emplace_back(units);
    countdown->mr_Tens.emplace_back(tens);
    countdown->mr_Tex = std::make_shared<engine::Texture2D>();
  }

  BackgroundTrafficLight* background = nullptr;
  TrafficLightsState* countdown = nullptr;
};

// Switches the lamps by hand, so the result does not depend on when the light's own phases end.
TEST_F(CountdownTest, RestartsAndRecoloursWhenTheLampChanges) {
  MakeBackground();
  // The first frame starts both components; before it the digits have no material from the
  // countdown.
  world.Step();
  EXPECT_TRUE(countdown->LightGreen());
  EXPECT_EQ(units->GetMaterial()->GetColor("_Color"), engine::Color::kGreen);
  EXPECT_EQ(units->GetMaterial()->GetTexture("_MainTex"), countdown->mr_Tex);

  background->SwitchTo(BackgroundTrafficLight::LampType::Yellow);
  world.Step();
  EXPECT_TRUE(countdown->LightYellow());
  EXPECT_FALSE(countdown->LightGreen());
  // Exactly equal, because the frame that notices the new colour restarts the time without
  // subtracting from it.
  EXPECT_FLOAT_EQ(countdown->m_Time, countdown->yellowTime);
  EXPECT_EQ(units->GetMaterial()->GetColor("_Color"), engine::Color::kYellow);
  EXPECT_EQ(ShownDigit(*units), 5);
  EXPECT_EQ(ShownDigit(*tens), 0);

  background->SwitchTo(BackgroundTrafficLight::LampType::Red);
  world.Step();
  EXPECT_TRUE(countdown->LightRed());
  // Red restarts at 30, shown as tens 3 and units 0.
  EXPECT_EQ(ShownDigit(*units), 0);
  EXPECT_EQ(ShownDigit(*tens), 3);
}

TEST_F(CountdownTest, OverrunCountdownShowsZeroAndNoLampStandsStill) {
  MakeBackground();
  // The countdown ends after 0.1 s while the lamp stays yellow for 100 s, which forces the time
  // below zero.
  countdown->yellowTime = 0.1f;
  background->yellowTime = 100.0f;
  world.Step();
  background->SwitchTo(BackgroundTrafficLight::LampType::Yellow);
  world.Step();  // restart at 0.1 s: shows 1
  EXPECT_EQ(ShownDigit(*units), 1);
  world.Step(3);  // -0.x rounds to 0: unchanged
  EXPECT_EQ(ShownDigit(*units), 1);
  world.Step(60);  // below -1: negative digits show 0
  // After 63 frames the 0.1 s has fallen to about -1.16, which rounds up to -1. That is no longer
  // 0, so the digits are written again, and a negative digit uses the cell of 0.
  EXPECT_LT(countdown->m_Time, -1.0f);
  EXPECT_EQ(ShownDigit(*units), 0);

  for (auto& lamp : background->lamps) lamp.lamp->SetActive(false);
  // Disabled as well, so that the light's own cycle cannot switch a lamp back on during the ten
  // frames.
  background->SetEnabled(false);
  const float before = countdown->m_Time;
  world.Step(10);
  EXPECT_FLOAT_EQ(countdown->m_Time, before);
}

TEST_F(CountdownTest, BackgroundLightCyclesOnItsTimes) {
  MakeBackground();
  world.Step();
  using Type = BackgroundTrafficLight::LampType;
  EXPECT_EQ(background->Current(), Type::Green);
  // Green lasts 1 s, or 50 frames. The extra frame moves this check just past the change, and the
  // later steps of 25 and 50 frames match the yellow and red phases, so they keep that margin.
  world.Step(51);
  EXPECT_EQ(background->Current(), Type::Yellow);
  world.Step(25);
  EXPECT_EQ(background->Current(), Type::Red);
  // The lamp objects are checked too, since Current alone would not show that the old lamp went
  // out.
  EXPECT_TRUE(background->lamps[2].lamp->ActiveSelf());
  EXPECT_FALSE(background->lamps[0].lamp->ActiveSelf());
  world.Step(50);
  EXPECT_EQ(background->Current(), Type::Green);
}

TEST_F(TrafficLightTest, SignsFlashOneAtATimeAndIgnoreBadIndices) {
  engine::SceneObject& root = engine::SceneObject::Create("Signs");
  // The signs are created before the control starts, because it collects its children at that
  // moment.
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject& sign = engine::SceneObject::Create("Sign" + std::to_string(i), root.GetTransform());
    // Starts fully opaque, so the alpha of 0 checked below must have been set by the control.
    sign.AddComponent<engine::Image>().SetColor({1.0f, 0.5f, 0.5f, 1.0f});
  }
  auto& signs = root.AddComponent<SignsControl>();
  world.Step();
  ASSERT_EQ(signs.totalNum, 3);
  EXPECT_EQ(signs.curSign, SignsControl::kNone);
  for (const auto& sign : signs.signsList) EXPECT_FLOAT_EQ(sign->GetColor().a, 0.0f);
  // The objects were created without a position, so -140 for the third one shows that the control
  // lays out the column itself.
  EXPECT_FLOAT_EQ(root.GetTransform().GetChild(2)->LocalPosition().y, -140.0f);

  signs.flashSign(1);
  world.Step(13);  // 0.26 s of unscaled time: timer 0.52, still rising
  EXPECT_NEAR(signs.signsList[1]->GetColor().a, 0.52f, 0.03f);
  world.Step(20);  // timer 1.32: falling
  // The timer runs at twice real time: 33 frames are 0.66 s, so it stands at 1.32. Alpha follows
  // the timer up to 1 and then falls as 2 minus the timer, here 0.68.
  EXPECT_NEAR(signs.signsList[1]->GetColor().a, 0.68f, 0.03f);
  // Flashing must change only the alpha; the red channel keeps the value given above.
  EXPECT_FLOAT_EQ(signs.signsList[1]->GetColor().r, 1.0f);
  // Kept to show that asking for the sign already flashing does not restart it, and later that the
  // timer still moves during a pause.
  const float timer = signs.timer;
  signs.flashSign(1);  // the flashing sign: nothing changes
  EXPECT_FLOAT_EQ(signs.timer, timer);
  signs.flashSign(3);  // beyond the list: ignored
  EXPECT_EQ(signs.curSign, 1);

  engine::Time::SetTimeScale(0.0f);
  world.Step(5);  // flashes on during pause
  engine::Time::SetTimeScale(1.0f);
  EXPECT_GT(signs.timer, timer);
}

// ---- The scene's lights and signs from a bundle template ------------------------------

/// Builds folder/t.bundle of one template, "crossing": a background light with its countdown,
/// and a column of signs; lamp_type is the stored colour of the first lamp.
engine::BundleWriter::Result BuildCrossing(const std::filesystem::path& folder,
                                           const std::string& lamp_type) {
  // The writer reads a folder holding a manifest and the template file it names, so both are
  // written before Build runs.
  const std::filesystem::path sources = folder / "sources";
  std::filesystem::create_directories(sources / "templates");
  std::ofstream(sources / "manifest.json") << R"({"format": "df-asset-bundle", "version": 1, "name": "t",
      "assets": [{"name": "crossing", "type": "template", "file": "templates/crossing.json"}]})";
  // Writes one object with a Transform. Extra components are passed as text that begins with its
  // own comma, because they continue the component list.
  const auto part = [](const std::string& name, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Transform"})" + extra + "]}";
  };
  // The light starts on yellow and yellow lasts 3 s, unlike the countdown's defaults of green and
  // 5 s, so a field that was not read would show up in the checks.
  std::ofstream(sources / "templates/crossing.json")
      << R"({"name": "Crossing", "components": [{"type": "Transform"},
          {"type": "BackgroundTrafficLight", "startType": "Yellow", "greenTime": 20, "yellowTime": 3,
           "redTime": 25, "lamps": [{"lamp": {"object": "Light/Green"}, "type": ")"
      << lamp_type << R"("},
             {"lamp": {"object": "Light/Yellow"}, "type": "Yellow"},
             {"lamp": {"object": "Light/Red"}, "type": "Red"}]},
          {"type": "TrafficLightsState", "greenTime": 20, "yellowTime": 3, "redTime": 25,
           "mr_Single": [{"object": "Units"}], "mr_Tens": [{"object": "Tens"}]}],
        "children": [{"name": "Light", "components": [{"type": "Transform"}], "children": [)"
      << part("Green") << "," << part("Yellow") << "," << part("Red") << "]},"
      << part("Units", R"(, {"type": "MeshRenderer"})") << ","
      << part("Tens", R"(, {"type": "MeshRenderer"})")
      << R"(, {"name": "Signs", "components": [{"type": "Transform"}, {"type": "SignsControl"}], "children": [)"
      << part("No entry") << "," << part("School") << "]}]}";
  return engine::BundleWriter::Build(sources, folder / "t.bundle");
}

TEST_F(TrafficLightTest, TheBackgroundLightItsCountdownAndTheSignsComeFromABundleTemplate) {
  // Must come before the build, which already checks the template's fields against the registered
  // readers.
  TrafficLightBundleFields::Register();  // as the road-test scenes' registration does
  apptest::TempFolder folder;
  const engine::BundleWriter::Result built = BuildCrossing(folder.Path(), "Green");
  // Prints the writer's first message on failure, and guards against an empty list before calling
  // front.
  ASSERT_TRUE(built.ok) << (built.messages.empty() ? "" : built.messages.front());
  const std::shared_ptr<engine::AssetBundle> bundle =
      engine::AssetBundle::LoadFromFile(folder.Path() / "t.bundle");
  ASSERT_NE(bundle, nullptr);
  const engine::Ref<engine::SceneObject> crossing = bundle->LoadAsset<engine::SceneObject>("crossing");
  ASSERT_TRUE(crossing);
  // The checks run on a placed copy, not on the loaded template, so they also cover the remapping
  // of references.
  engine::SceneObject& placed = engine::SceneObject::Instantiate(*crossing);
  // One frame is needed for the components to start: the countdown finds its light and the signs
  // are counted.
  world.Step();
  auto* background = placed.GetComponent<BackgroundTrafficLight>();
  auto* countdown = placed.GetComponent<TrafficLightsState>();
  ASSERT_NE(background, nullptr);
  ASSERT_NE(countdown, nullptr);
  ASSERT_EQ(background->lamps.size(), 3u);
  // Shows that the path "Light/Green" was resolved to the right child.
  EXPECT_EQ(background->lamps[0].lamp->Name(), "Green");
  EXPECT_EQ(background->lamps[2].type, BackgroundTrafficLight::LampType::Red);
  EXPECT_FLOAT_EQ(background->redTime, 25.0f);
  EXPECT_EQ(background->Current(), BackgroundTrafficLight::LampType::Yellow);
  EXPECT_TRUE(background->lamps[1].lamp->ActiveSelf());
  // The countdown follows the copy's own light and digits.
  EXPECT_EQ(countdown->tLight.Get(), background);
  // The countdown assumes green when it starts, so yellow can only come from watching the lit
  // lamp.
  EXPECT_TRUE(countdown->LightYellow());
  ASSERT_EQ(countdown->mr_Single.size(), 1u);
  // Compares addresses: a reference still pointing into the template would have the same name but
  // be a different object.
  EXPECT_EQ(&countdown->mr_Single[0]->Owner(), &placed.GetTransform().Find("Units")->Owner());
  EXPECT_FLOAT_EQ(countdown->yellowTime, 3.0f);
  const engine::Transform* signs = placed.GetTransform().Find("Signs");
  ASSERT_NE(signs, nullptr);
  ASSERT_NE(signs->Owner().GetComponent<SignsControl>(), nullptr);
  // The two children, "No entry" and "School", are counted although the template stores no list of
  // signs.
  EXPECT_EQ(signs->Owner().GetComponent<SignsControl>()->totalNum, 2);

  // A colour the light does not have fails the template.
  apptest::TempFolder other;
  // Same template with one unknown colour. LampTypeOf finds no match, the reader rejects the whole
  // lamps field, and the build fails before a bundle is loaded.
  const engine::BundleWriter::Result bad = BuildCrossing(other.Path(), "Blue");
  EXPECT_FALSE(bad.ok);
  // An empty list would make the call to front below undefined.
  ASSERT_FALSE(bad.messages.empty());
  // The message has to name the field, so that whoever writes a template can find the wrong entry.
  EXPECT_NE(bad.messages.front().find("field 'lamps'"), std::string::npos) << bad.messages.front();
}

}  // namespace
