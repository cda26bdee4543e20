// DriveField entry point: boots the engine and runs the frame loop on the wall clock, in a
// window when a display is present, else (or with --headless) headless.
#include <charconv>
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

struct Options {
  bool headless = false;
  std::optional<long> frames;
  std::optional<double> seconds;
  std::optional<std::string> config;
  /// Signs this learner in at start (password: setting user.password).
  std::optional<std::string> user;
};

constexpr std::string_view kUsage =
    "usage: drivefield [--headless] [--frames N | --seconds S] [--config FILE] [--user NAME] [--set "
    "key=value ...]\n";

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out > 0;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames" && has_value) {
      long frames = 0;
      if (!ParseNumber(args[++i], frames)) return std::nullopt;
      options.frames = frames;
    } else if (arg == "--seconds" && has_value) {
      double seconds = 0;
      if (!ParseNumber(args[++i], seconds)) return std::nullopt;
      options.seconds = seconds;
    } else if (arg == "--config" && has_value) {
      options.config = args[++i];
    } else if (arg == "--user" && has_value) {
      options.user = args[++i];
    } else {
      return std::nullopt;
    }
  }
  return options;
}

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
  const auto options = ParseOptions(engine::Settings::LoadCommandLine(argc, argv));
  if (!options) {
    std::fputs(kUsage.data(), stderr);
    return 2;
  }
  if (options->config && !engine::Settings::LoadFile(*options->config)) {
    engine::Log::Error("cannot read the config file " + *options->config);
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

  const auto& time = world.Times();
  const std::string& scene = world.Scenes().ActiveSceneName();
  char summary[160];
  std::snprintf(summary, sizeof summary, "DriveField ran %lld frames in %.2f s %s; active scene: %s",
                static_cast<long long>(time.FrameCount()), time.RealtimeSinceStartup(),
                window != nullptr ? "in a window" : "headless", scene.empty() ? "none" : scene.c_str());
  // Standard output belongs to the host bridge; the summary goes to the log.
  engine::Log::Info(summary);
  return 0;
}
