// The application's start-up drawn by the desktop renderer: from a start with the built-in
// package installed to the home screen, as it shows in the window.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "app/framework/ChannelMain.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/HostMessageChannel.h"
#include "app/startup/ApplicationScenes.h"
#include "platform/base/Settings.h"
#include "platform/core/Object.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputInjector.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "screens/HomePanel.h"
#include "screens/LoadingPanel.h"
#include "screens/ScreensTestScene.h"

namespace {

using engine::testing::ExpectMatchesReference;
using engine::testing::GlEnvironment;
using engine::testing::PixelOf;

[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GlEnvironment);

constexpr const char* kSchool = "远航驾校";

TEST(HomeWindow, TheStartUpEndsOnTheHomeScreenWithItsSchoolAndLabels) {
  if (GlEnvironment::SharedWindow() == nullptr) GTEST_SKIP() << "no display and no Xvfb: nothing to draw on";
  constexpr int kWidth = 960;
  constexpr int kHeight = 540;
  engine::Screen::SetResolution(kWidth, kHeight);
  {
    screenstest::ScreensScene app;
    // The start-up makes the application's own panel canvas, not the fixture's.
    engine::Object::DestroyImmediate(app.GetCanvas().Owner());
    app.InstallBuiltinPackage();
    app.WriteConfig(app.Hub().PathIndicate.PkgN, kSchool, {});
    engine::GlRenderer renderer(app.GetWorld());

    ASSERT_TRUE(app.GetWorld().Scenes().LoadScene(ChannelMain::kSceneName));
    ASSERT_TRUE(app.StepRealtime([&] { return app.Shown<HomePanel>() && !app.Shown<LoadingPanel>(); },
                                 std::chrono::seconds(20)));
    // Past the panel's opening fade.
    app.GetWorld().Step(100);
    HomePanel& home = *app.Panel<HomePanel>();
    // The panels, laid out for 1920 x 1080, fit the half-size window.
    const engine::SceneObject* canvas = engine::SceneObject::FindWithTag(UIPanelManager::kCanvasTag);
    ASSERT_NE(canvas, nullptr);
    EXPECT_FLOAT_EQ(canvas->GetComponent<engine::Canvas>()->ScaleFactor(), 0.5f);
    ASSERT_EQ(home.titleText->GetText(), kSchool);

    const auto picture = renderer.RenderToPicture(kWidth, kHeight);
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(renderer.LastFrame().ui_batches, 0);
    ExpectMatchesReference(*picture, "home");

    // The desktop host's sign-in form, asked for as the home screen asks its host, lies on
    // top with the typed name in its focused field.
    InstallDesktopHost(app.GetWorld());
    HostMessageChannel::Send("3,");
    app.GetWorld().Step(5);
    engine::InputInjector(app.GetWorld()).Type("learner");
    app.GetWorld().Step(3);
    const auto form = renderer.RenderToPicture(kWidth, kHeight);
    ASSERT_NE(form, nullptr);
    ExpectMatchesReference(*form, "home-sign-in");
  }
  engine::Settings::Unset(engine::Screen::kWidthSetting);
  engine::Settings::Unset(engine::Screen::kHeightSetting);
}

}  // namespace
