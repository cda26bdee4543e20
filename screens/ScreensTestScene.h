#pragma once

// Test support for the screens: the application's own start-up (scenes, templates, host
// channel) with the real screens registered over it, a recording host, light stand-ins for
// the teaching scenes, a local server and the files a start finds on disk.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/AppTestScene.h"
#include "app/services/FileDisposeManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/ResourceTools.h"
#include "app/services/SubjectConfigData.h"
#include "app/services/SubjectInfo.h"
#include "app/services/SubjectReportData.h"
#include "app/startup/ApplicationScenes.h"
#include "hud/HudTemplates.h"
#include "platform/base/Random.h"
#include "platform/base/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/host/MemoryHostBridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/HelpPanel.h"
#include "screens/Screens.h"
#include "tests/support/RealtimeWait.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestTree.h"

namespace screenstest {

namespace fs = std::filesystem;
using Entry = std::shared_ptr<SubjectInformation>;

/// The fixture archive and its password (tests/fixtures/zip).
inline fs::path FixtureArchive() {
  return testtree::Fixture("zip/pkware.zip");
}
constexpr const char* kFixturePassword = "fixture-pw1";

inline Entry MakeEntry(std::int16_t id, std::uint8_t st, std::uint8_t gt, std::string sn, std::uint8_t ie = 0,
                       std::string sc = {}) {
  auto entry = std::make_shared<SubjectInformation>();
  entry->id = id;
  entry->st = st;
  entry->gt = gt;
  entry->ie = ie;
  entry->sn = std::move(sn);
  entry->sc = std::move(sc);
  entry->sp = "/scene" + std::to_string(id) + ".bs";
  entry->tp = "/teach" + std::to_string(id) + ".bs";
  entry->sd = std::make_shared<Descrs>();
  return entry;
}

/// The application as its executable starts it, with the real screens.
class ScreensScene : public apptest::AppScene {
 public:
  static constexpr const char* kUnreachable = "http://127.0.0.1:1";

  ScreensScene() {
    engine::Time::SetTimeScale(1.0f);
    SubjectInfo::current = SubjectInfo{};
    engine::Settings::Set("archive.package_password", kFixturePassword);
    // Runs repeat: the seed is fixed before the start-up seeds the generator.
    engine::Settings::Set(engine::Random::kSeedSetting, std::to_string(engine::Random::kTestSeed));
    // Scene loads keep the panels: the canvas outlives them as the application's does.
    GetCanvas().Owner().MarkPersistent();
    auto bridge = std::make_unique<engine::MemoryHostBridge>();
    host_ = bridge.get();
    RegisterApplicationScenes(GetWorld(), std::move(bridge));
    HudTemplates::Register();
    RegisterScreens(GetWorld());
    for (const char* name : {"LocalSubject2", "LocalSubject3", "LocalSubjectLight", "LocalSubjectBasics"}) {
      GetWorld().Scenes().RegisterScene(
          name, [name] { engine::SceneObject::Create(std::string("Scene ") + name); });
    }
    State();
    UseServer(kUnreachable);
  }
  ~ScreensScene() {
    engine::Settings::Unset("archive.package_password");
    engine::Settings::Unset("server.base_url");
    engine::Settings::Unset("screens.download_timeout_s");
    SubjectInfo::current = SubjectInfo{};
    GameContext::SceneFile.clear();
    GameContext::TeachFile.clear();
  }

  /// Messages sent to the host so far.
  [[nodiscard]] const std::vector<std::string>& HostSent() const { return host_->Sent(); }
  engine::MemoryHostBridge& Host() { return *host_; }

  void UseServer(const std::string& base_url) {
    engine::Settings::Set("server.base_url", base_url);
    SubjectReportData::Instance().SetSignificancecConfiguration();
  }
  /// Starts the local server (answering its bare address) and points the client at it.
  engine::TestHttpServer& Server() {
    if (!server_) {
      server_ = std::make_unique<engine::TestHttpServer>();
      if (!server_->Start()) ADD_FAILURE() << "the local test server did not start";
      server_->Route("GET", "/", [](const engine::RecordedRequest&) {
        return engine::TestHttpResponse{200, "ok"};
      });
      UseServer(server_->BaseUrl());
    }
    return *server_;
  }

  /// The cached panel T; null when it was never shown.
  template <class T>
  T* Panel() {
    return dynamic_cast<T*>(UIPanelManager::Instance().Find(ManagerTools::TypeFullName<T>()));
  }
  /// True while panel T is created and active.
  template <class T>
  bool Shown() {
    T* panel = Panel<T>();
    return panel != nullptr && panel->Owner().ActiveInHierarchy();
  }
  /// The message box's text when it is shown, else empty.
  std::string HelpText() {
    HelpPanel* help = Panel<HelpPanel>();
    if (help == nullptr || !help->Owner().ActiveInHierarchy() || !help->sysMessagesTxt) return {};
    return help->sysMessagesTxt->GetText();
  }

  FlowDataManager& Hub() { return FlowDataManager::Instance(); }
  /// Writes a subject configuration into folder (PKG_L or PKG_N).
  void WriteConfig(const std::string& folder, const std::string& school, const std::vector<Entry>& entries) {
    auto config = std::make_shared<SubjectConfigData>();
    config->drivingSchool = school;
    for (const Entry& entry : entries) config->subjectInformation.push_back(entry);
    ResourceTools::WriteSerializeData<SubjectConfigData>(folder + "/subjects.bs", config);
  }
  /// An unpacked built-in package with its resource map: the start of every later run.
  void InstallBuiltinPackage(const std::vector<Entry>& entries = {}) {
    WriteConfig(Hub().PathIndicate.PkgL, FlowDataManager::BuiltinSchoolName(), entries);
    apptest::WriteFile(Persistent() / "ResourceMapping.txt", "map");
  }
  /// The built-in archive in the streaming assets.
  void ShipArchive(const fs::path& archive = FixtureArchive()) {
    fs::create_directories(Streaming());
    fs::copy_file(archive, Streaming() / "VKNQ.zip", fs::copy_options::overwrite_existing);
  }
  [[nodiscard]] fs::path Streaming() const { return Persistent().parent_path() / "streaming"; }

  static void Click(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    button->OnClick().Invoke();
  }

  /// Steps 20 ms frames while web or worker threads need real time.
  ::testing::AssertionResult StepRealtime(const std::function<bool()>& done,
                                          std::chrono::milliseconds limit = engine::kTestWaitLimit) {
    return StepUntilRealtime(done, limit);
  }

 private:
  engine::MemoryHostBridge* host_ = nullptr;
  std::unique_ptr<engine::TestHttpServer> server_;
};

}  // namespace screenstest
