#pragma once

// Test support for the application framework: a headless World with a persistent-data
// folder of its own, the panel canvas, recording home screens and a small PNG.

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/HomeScreens.h"
#include "app/framework/UIPanelManager.h"
#include "platform/base/Base64.h"
#include "platform/base/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "tests/support/RealtimeWait.h"

namespace apptest {

using engine::WaitUntil;

/// Home screens that write each call as one line ("ShowHomePanel", "ParsingSuccess 42").
class RecordingScreens final : public HomeScreens {
 public:
  explicit RecordingScreens(std::vector<std::string>& calls, bool home_created = false)
      : calls_(calls), home_created_(home_created) {}

  void ColdBootApplication(LoadCallBack callback) override {
    calls_.push_back("ColdBootApplication");
    if (callback) callback({});
  }
  void ShowHomePanel() override { calls_.push_back("ShowHomePanel"); }
  void InstallSubjectInformation() override { calls_.push_back("InstallSubjectInformation"); }
  bool IsHomePanelCreated() override { return home_created_; }
  void SetIsUserState(bool signed_in) override {
    calls_.push_back(std::string("SetIsUserState ") + (signed_in ? "1" : "0"));
  }
  void ShowUserCenter() override { calls_.push_back("ShowUserCenter"); }
  void ParsingError() override { calls_.push_back("ParsingError"); }
  void ParsingSuccess(std::int32_t school_id) override {
    calls_.push_back("ParsingSuccess " + std::to_string(school_id));
  }
  void ShowHelp(std::string_view text) override { calls_.push_back("ShowHelp " + std::string(text)); }

 private:
  std::vector<std::string>& calls_;
  bool home_created_;
};

/// A fresh folder under the system's temporary folder, removed with its content.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "appfw-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// Writes text (or bytes) as a whole file, creating its folders.
inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A valid 1 x 1 PNG.
inline std::string TinyPng() {
  const auto bytes = engine::Base64::Decode(
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

/// A World whose persistent data, streaming assets and resources live in a temporary
/// folder, with the tagged panel canvas.
class FrameworkScene {
 public:
  FrameworkScene() {
    engine::Settings::Set("folders.persistent_data", (root_.Path() / "persistent").string());
    engine::Settings::Set("folders.resources", (root_.Path() / "resources").string());
    engine::Settings::Set("folders.streaming_assets", (root_.Path() / "streaming").string());
    engine::SceneObject& canvas = engine::SceneObject::Create("Canvas");
    canvas.SetTag(UIPanelManager::kCanvasTag);
    canvas_ = &canvas.AddComponent<engine::Canvas>();
  }
  ~FrameworkScene() {
    engine::Settings::Unset("folders.persistent_data");
    engine::Settings::Unset("folders.resources");
    engine::Settings::Unset("folders.streaming_assets");
  }

  engine::World& GetWorld() { return world_; }
  engine::Canvas& GetCanvas() { return *canvas_; }
  [[nodiscard]] std::filesystem::path Persistent() const { return root_.Path() / "persistent"; }
  [[nodiscard]] std::filesystem::path ResourcesFolder() const { return root_.Path() / "resources"; }

  /// Installs recording screens; calls land in Calls().
  void RecordScreens(bool home_created = false) {
    HomeScreens::Install(std::make_unique<RecordingScreens>(calls_, home_created));
  }
  std::vector<std::string>& Calls() { return calls_; }

  /// Steps frames until done() or the limit; true when done() held.
  bool StepUntil(const std::function<bool()>& done, int max_frames = 500) {
    for (int frame = 0; frame < max_frames; ++frame) {
      if (done()) return true;
      world_.Step();
    }
    return done();
  }

  /// Steps frames until done() holds while web transfers or worker threads need real time;
  /// used in ASSERT_TRUE, a wait that runs out prints its condition.
  ::testing::AssertionResult StepUntilRealtime(const std::function<bool()>& done,
                                               std::chrono::milliseconds limit = engine::kTestWaitLimit) {
    return engine::WaitUntil(
        done, [this] { world_.Step(); }, "the awaited condition", limit);
  }

  /// Steps frames for span of real time: the other threads' chance to do what must not happen.
  void StepForRealtime(std::chrono::milliseconds span) {
    static_cast<void>(engine::WaitUntil([] { return false; }, [this] { world_.Step(); }, "", span));
  }

 private:
  TempFolder root_;
  engine::World world_;
  engine::Canvas* canvas_ = nullptr;
  std::vector<std::string> calls_;
};

}  // namespace apptest
