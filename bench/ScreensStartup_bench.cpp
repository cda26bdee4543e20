// bench-links: screens GTest::gtest
// The application's start behind the real screens: from loading the home scene to the home
// panel shown, with the built-in package already unpacked (target: under 500 ms of work;
// the bar's frames are stepped as fast as they compute), and the first run's unpacking of
// a 32 MiB built-in package through the loading panel (bytes per second of the archive).
#include <benchmark/benchmark.h>
#include <zip.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/framework/ChannelMain.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/AppTestScene.h"
#include "app/services/FlowDataManager.h"
#include "app/services/ResourceTools.h"
#include "app/services/SubjectConfigData.h"
#include "app/startup/ApplicationScenes.h"
#include "hud/HudTemplates.h"
#include "platform/base/Settings.h"
#include "platform/host/MemoryHostBridge.h"
#include "screens/HomePanel.h"
#include "screens/Screens.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kPassword = "benchpw1234";
constexpr std::size_t kArchiveBytes = std::size_t{32} * 1024 * 1024;

/// The application's start-up over a fresh persistent folder.
struct App {
  App() {
    engine::Settings::Set("archive.package_password", kPassword);
    scene.GetCanvas().Owner().MarkPersistent();
    RegisterApplicationScenes(scene.GetWorld(), std::make_unique<engine::MemoryHostBridge>());
    HudTemplates::Register();
    RegisterScreens(scene.GetWorld());
  }
  ~App() { engine::Settings::Unset("archive.package_password"); }

  bool HomeShown() {
    auto* home =
        dynamic_cast<HomePanel*>(UIPanelManager::Instance().Find(ManagerTools::TypeFullName<HomePanel>()));
    return home != nullptr && home->Owner().ActiveInHierarchy();
  }
  /// Loads the home scene and steps until the home panel is up; false when it never came.
  bool StartToHome(bool realtime) {
    scene.GetWorld().Scenes().LoadScene(ChannelMain::kSceneName);
    if (realtime) return static_cast<bool>(scene.StepUntilRealtime([this] { return HomeShown(); }));
    return scene.StepUntil([this] { return HomeShown(); }, 1000);
  }

  apptest::AppScene scene;
};

/// A password-protected archive of a few files of mixed content, kArchiveBytes in all.
fs::path MakeArchive(const fs::path& folder) {
  fs::create_directories(folder);
  const fs::path path = folder / "VKNQ.zip";
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return {};
  std::mt19937 random(7);
  constexpr int kFiles = 8;
  static std::vector<std::string> contents;
  contents.assign(kFiles, std::string());
  for (int i = 0; i < kFiles; ++i) {
    std::string& data = contents[static_cast<std::size_t>(i)];
    data.resize(kArchiveBytes / kFiles);
    // Half noise, half text: compresses like a real package of pictures and data files.
    for (std::size_t at = 0; at < data.size(); ++at) {
      data[at] = at % 2 == 0 ? static_cast<char>(random() & 0xff) : static_cast<char>('a' + at % 26);
    }
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, ("file" + std::to_string(i) + ".bin").c_str(), source, 0);
    zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, kPassword);
  }
  zip_close(archive);
  return path;
}

void BM_ColdStartToHome(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto app = std::make_unique<App>();
    FlowDataManager& hub = FlowDataManager::Instance();
    auto config = std::make_shared<SubjectConfigData>();
    config->drivingSchool = FlowDataManager::BuiltinSchoolName();
    ResourceTools::WriteSerializeData<SubjectConfigData>(hub.PathIndicate.PkgL + "/subjects.bs", config);
    apptest::WriteFile(app->scene.Persistent() / "ResourceMapping.txt", "map");
    state.ResumeTiming();
    if (!app->StartToHome(false)) state.SkipWithError("the home panel did not open");
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
  state.SetLabel("package unpacked; home opens when the bar reaches 70");
}
BENCHMARK(BM_ColdStartToHome)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstRunUnpack(benchmark::State& state) {
  std::uintmax_t archive_bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto app = std::make_unique<App>();
    const fs::path archive = MakeArchive(app->scene.Persistent().parent_path() / "streaming");
    archive_bytes = archive.empty() ? 0 : fs::file_size(archive);
    state.ResumeTiming();
    if (archive_bytes == 0 || !app->StartToHome(true))
      state.SkipWithError("the first run did not reach home");
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * archive_bytes));
}
BENCHMARK(BM_FirstRunUnpack)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
