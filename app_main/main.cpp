// DriveField entry point: boots the engine and runs the frame loop on the wall clock, in a
// window when a display is present, else (or with --headless) headless.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/framework/ChannelMain.h"
#include "app/startup/ApplicationScenes.h"
#include "app/startup/DesktopSignIn.h"
#include "app_main/CommandLine.h"
#include "app_main/RunSummary.h"
#include "hud/HudTemplates.h"
#include "platform/audiodevice/AudioDevice.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/Stage.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/gl/GlRenderer.h"
#include "platform/host/StdioHostBridge.h"
#include "platform/input/SdlInput.h"
#include "platform/window/Window.h"
#include "roads/RoadsModule.h"
#include "scene/TeachingScenes.h"
#include "screens/Screens.h"
#include "subject2/Subject2Scene.h"
#include "subject2/SubjectBasicsScene.h"
#include "subject3/Subject3Scene.h"

namespace {

/// Our built-in school as the build made it: the folders the executable starts on unless a
/// setting names others.
void UseBuiltSchoolFolders() {
#ifdef DF_SCHOOL_STREAMING_ASSETS
  if (!engine::Settings::Find("folders.streaming_assets"))
    engine::Settings::Set("folders.streaming_assets", DF_SCHOOL_STREAMING_ASSETS);
#endif
#ifdef DF_SCHOOL_RESOURCES
  if (!engine::Settings::Find("folders.resources"))
    engine::Settings::Set("folders.resources", DF_SCHOOL_RESOURCES);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = CommandLine::Parse(engine::Settings::LoadCommandLine(argc, argv), error);
  if (!options) {
    std::fprintf(stderr, "drivefield: %s\n%s", error.c_str(), CommandLine::kUsage.data());
    return 2;
  }
  if (options->help) {
    // Before the host bridge starts: standard output is still ours.
    std::fputs(CommandLine::kUsage.data(), stdout);
    std::fputs(CommandLine::kHelp.data(), stdout);
    return 0;
  }
  if (options->config && !engine::Settings::LoadFile(*options->config)) {
    engine::Log::Error("--config " + *options->config + ": not a readable settings file");
    return 1;
  }
  UseBuiltSchoolFolders();
  engine::World world(std::make_unique<engine::WallClock>());
  world.Times().SetTargetFrameRate(50);

  // Declared after the world and destroyed before it, in reverse order: the renderer needs
  // the window's context, the input and the window remove their hooks from the world.
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::AudioDevice> sound;
  std::unique_ptr<engine::SdlInput> input;
  std::unique_ptr<engine::GlRenderer> renderer;
  engine::HookId draw;
  if (!options->headless && engine::Window::DisplayAvailable()) {
    window = engine::Window::Open({});
    if (window == nullptr) engine::Log::Warning("the window did not open; running headless");
  }
  if (window != nullptr) {
    window->Attach(world);
    sound = engine::AudioDevice::Open(world);
    input = engine::SdlInput::Attach(*window, world);
    renderer = std::make_unique<engine::GlRenderer>(world);
    draw = world.AddHook(
        engine::Stage::Render, [&] { renderer->Render(0, window->Width(), window->Height()); },
        engine::GlRenderer::kRenderHookOrder);
  }
  RegisterApplicationScenes(world, std::make_unique<engine::StdioHostBridge>());
  if (window != nullptr) InstallDesktopHost(world);
  HudTemplates::Register();
  RegisterScreens(world);
  TeachingScenes::RuntimeFactories runtimes = Subject2Scene::Factories();
  Subject3Scene::Register(runtimes);
  TeachingScenes::Register(world, std::move(runtimes));
  // The beginner lessons run on their own driver, not on the teaching scenes' start-up.
  SubjectBasicsScene::Register(world);
  RoadsModule::Register();
  world.Scenes().LoadScene(ChannelMain::kSceneName);
  // The desktop host's sign-in for scripted use, answered as a phone host's "2,..." message.
  const std::unique_ptr<DesktopSignIn> sign_in =
      options->user ? DesktopSignIn::Start(world, *options->user) : nullptr;
  const auto stop = world.AddHook(engine::Stage::EndOfFrame, [&world, &options] {
    const auto& time = world.Times();
    const bool frames_done = options->frames && time.FrameCount() >= *options->frames;
    const bool time_done = options->seconds && time.RealtimeSinceStartup() >= *options->seconds;
    if (frames_done || time_done) world.RequestQuit();
  });
  (void)stop;

  world.Run();
  if (renderer != nullptr) world.RemoveHook(draw);

  // Standard output belongs to the host bridge; the summary goes to the log.
  engine::Log::Info(RunSummary::Lines(world, window != nullptr));
  return 0;
}
