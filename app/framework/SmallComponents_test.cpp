/*
 * Exercises small framework components one at a time, each in a World of its own, and a stored
 * action that needs none. The cases drive their subject by frame steps, setter calls, World
 * notifications or a direct invocation, and then read the public result.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "app/framework/ApplicationFocusDo.h"
#include "app/framework/ParamedAction.h"
#include "app/framework/SetGlobalShaderValue.h"
#include "app/framework/ShowFrame.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Texture2D.h"

namespace {

TEST(ShowFrameTest, MeasuresTheFrameRateOnceASecond) {
  engine::World world;
  auto& meter = engine::SceneObject::Create("Meter").AddComponent<ShowFrame>();
  world.Step(50);
  EXPECT_EQ(meter.GetFPS(), 0.0f);  // exactly 1 s is not beyond it
  world.Step(1);
  // The extra step makes it 51 frames over 1.02 s, which is 50 per second; the tolerance covers
  // rounding in the summed float times.
  EXPECT_NEAR(meter.GetFPS(), 50.0f, 0.01f);
  EXPECT_EQ(meter.frameNumber, 0);
  EXPECT_EQ(ShowFrame::Instance.Get(), &meter);
}

TEST(SetGlobalShaderValueTest, PublishesOnlyTheTexturesThatAreSet) {
  engine::World world;
  auto cube = std::make_shared<engine::Texture2D>(4, 4);
  auto& values = engine::SceneObject::Create("Sky").AddComponent<SetGlobalShaderValue>();
  // Plain assignment publishes nothing by itself; the step below runs Start, which does.
  values.cubeMap = cube;
  world.Step();
  EXPECT_EQ(SetGlobalShaderValue::GetGlobalTexture(SetGlobalShaderValue::kCubeMapName), cube);
  EXPECT_EQ(SetGlobalShaderValue::GetGlobalTexture(SetGlobalShaderValue::kCubeMapBlurName), nullptr);
  auto blur = std::make_shared<engine::Texture2D>(2, 2);
  // The setter publishes at once, so no further step is needed before the check.
  values.SetCubeMapBlur(blur);
  EXPECT_EQ(SetGlobalShaderValue::GetGlobalTexture(SetGlobalShaderValue::kCubeMapBlurName), blur);
}

TEST(ApplicationFocusDoTest, ListenerFollowsTheFocus) {
  engine::World world;
  engine::SceneObject& camera = engine::SceneObject::Create("Camera");
  auto& listener = camera.AddComponent<engine::AudioListener>();
  camera.AddComponent<ApplicationFocusDo>();
  // The window reports focus changes through the world.
  world.NotifyApplicationFocus(false);
  // No step lies between the notification and this check, so the listener has to change during the
  // call itself.
  EXPECT_FALSE(listener.Enabled());
  world.NotifyApplicationFocus(true);
  EXPECT_TRUE(listener.Enabled());
}

TEST(ParamedActionTest, RunsTheActionWithItsData) {
  std::string seen;
  const ParamedAction action(std::string("roads"),
                             [&seen](const std::any& data) { seen = std::any_cast<std::string>(data); });
  action.Invoke();
  EXPECT_EQ(seen, "roads");
  // Empty data with a null action must be invocable without a crash or an exception.
  ParamedAction({}, nullptr).Invoke();
}

}  // namespace
