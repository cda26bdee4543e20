/*
 * Runs the start-up of a teaching scene inside a test and logs what its subject runtime was told.
 * A test builds its bundles first, then calls Load, which registers the scenes with a factory that
 * puts a ProbeRuntime on the host object. The probe writes into the fixture's calls and calls back
 * into OnProbeLoaded. Much of the scene state is static, so ResetSceneStatics runs in both the
 * constructor and the destructor to keep tests apart.
 */
#pragma once

// Test support for the scene start-up: the HUD's headless World with bundles built from the
// text folders under tests/fixtures/bundles/startup into a temporary streaming-assets
// folder, the scene-wide statics reset before and after, and a subject runtime that records
// what reached it.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/services/SubjectInfo.h"
#include "hud/HudTestScene.h"
#include "persistence/context/RuntimeApplication.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/scene/RuntimeSaveLoad.h"
#include "persistence/teaching/TeachingData.h"
#include "persistence/testing/RecordTestSupport.h"
#include "platform/base/Folders.h"
#include "platform/base/Settings.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleComponentRegistry.h"
#include "platform/bundle/BundleWriter.h"
#include "scene/GameManager.h"
#include "scene/GroupTrigger.h"
#include "scene/RuntimeEditor.h"
#include "scene/RuntimeResources.h"
#include "scene/TeachingRuntime.h"
#include "scene/TeachingScenes.h"
#include "tests/support/TestTree.h"
#include "vehicle/InputMapping.h"

namespace startuptest {

/// A subject runtime that writes one line per call into calls.
class ProbeRuntime final : public TeachingRuntime {
 public:
  ProbeRuntime() = default;
  ProbeRuntime(const ProbeRuntime&) = default;

  void Awaked() override { Note("Awaked"); }
  void RunUpdate() override { Note("RunUpdate"); }
  void OnSceneLoaded() override {
    // The base goes first, so select_car has already been taken from the host when the line is
    // written and on_loaded runs.
    TeachingRuntime::OnSceneLoaded();
    Note(std::string("OnSceneLoaded playing=") + (RuntimeApplication::IsPlaying ? "1" : "0"));
    if (on_loaded) on_loaded();
  }
  void Note(std::string line) {
    // Lines are dropped while calls is null, so a call that arrives before the factory in Load has
    // set the pointer leaves no line.
    if (calls != nullptr) calls->push_back(std::move(line));
  }

  std::vector<std::string>* calls = nullptr;
  std::function<void()> on_loaded;
};

inline void ResetSceneStatics() {
  recordtest::ResetRecordState();
  // Unloading comes before clear(), which only drops the pointers held in the map.
  for (auto& [name, bundle] : RuntimeContext::loaded_abs()) {
    if (bundle) bundle->Unload(true);
  }
  RuntimeContext::loaded_abs().clear();
  RuntimeContext::ground_layer = 0;
  RuntimeContext::ShowMessage = nullptr;
  RuntimeContext::ShowDialog = nullptr;
  RuntimeContext::flash_mat.reset();
  // Forgets the component kinds; TeachingScenes::Register and SceneBundles::Load register the
  // scene's own again.
  engine::BundleComponentRegistry::Reset();
  for (auto* handle : {&GameContext::global_ab, &GameContext::levels_ab, &GameContext::selcar_ab}) {
    if (*handle) (*handle)->Unload(true);
    handle->reset();
  }
  GameContext::select_car = nullptr;
  GameContext::teaching_audios.clear();
  GameContext::SceneFile.clear();
  GameContext::TeachFile.clear();
  // With VehicleID and EngineCfg empty, the scene build falls back to its start vehicle and
  // "manual_gear".
  GameContext::VehicleID.clear();
  GameContext::EngineCfg.clear();
  // TeachingScenes::Register adds a listener on each call, so without this a car selection would
  // be handled once more for every earlier Load.
  GameContext::ClearSelectCarListeners();
  RuntimeEditor::scene_data.reset();
  RuntimeEditor::roads_data = AnyObject();
  RuntimeSaveLoadScene::scene_data = AnyObject();
  RuntimeSaveLoadScene::roads_data = AnyObject();
  RuntimeResources::GroupTriggerLoaded.Clear();
  TeachingData::SetInstance(nullptr);
  SubjectInfo::current = SubjectInfo{};
  InputMapping::autoClutch = false;
}

class StartupScene : public hudtest::HudScene {
 public:
  static inline const std::filesystem::path kSources = testtree::Fixture("bundles/startup");
  static inline const std::filesystem::path kSceneFiles = testtree::Fixture("scene");

  StartupScene() {
    ResetSceneStatics();
    engine::Settings::Set("persistence.asset_answer_timeout_s", "0.5");
  }
  ~StartupScene() {
    // Otherwise the value would carry over to later tests in the same process.
    engine::Settings::Unset("persistence.asset_answer_timeout_s");
    ResetSceneStatics();
  }

  [[nodiscard]] std::filesystem::path Streaming() const { return engine::Folders::StreamingAssets(); }
  [[nodiscard]] std::filesystem::path BundleFile(const std::string& name) const {
    // Must match the folder name in SceneBundles::Folder, or Load there would not find the file.
    return Streaming() / "AssetBuddles" / name;
  }
  /// Builds the named fixture bundles into the bundle folder.
  void Bundles(std::initializer_list<const char*> names) {
    std::filesystem::create_directories(Streaming() / "AssetBuddles");
    for (const char* name : names) {
      const auto result = engine::BundleWriter::Build(kSources / name, BundleFile(name));
      // ASSERT_TRUE leaves this function at the first failure: if the second of three names fails,
      // the third is not built, but the calling test body still goes on.
      ASSERT_TRUE(result.ok) << name << ": " << (result.messages.empty() ? "" : result.messages.front());
    }
  }
  void StandardBundles() { Bundles({"local_resource", "level_depends", "20001"}); }

  /// Registers the teaching scenes with the probe runtime and loads scene_name (built now;
  /// its start step runs in the next frame).
  void Load(std::string_view scene_name) {
    TeachingScenes::RuntimeFactories runtimes;
    // Only scene_name gets a probe. Both lambdas keep this, so the fixture must still exist
    // whenever the scene is built or the probe is called.
    runtimes.emplace(std::string(scene_name), [this](engine::SceneObject& host) {
      auto& probe = host.AddComponent<ProbeRuntime>();
      probe.calls = &calls;
      probe.on_loaded = [this] { OnProbeLoaded(); };
    });
    TeachingScenes::Register(GetWorld(), std::move(runtimes));
    ASSERT_TRUE(GetWorld().Scenes().LoadScene(scene_name));
  }
  /// What existed when the subject runtime's scene-loaded step ran.
  void OnProbeLoaded() {
    triggers_at_loaded = static_cast<int>(GetWorld().FindObjectsOfType<GroupTrigger>(true).size());
  }

  std::vector<std::string> calls;
  // Stays -1 until OnProbeLoaded runs, so "never ran" differs from 0 triggers found; a later run
  // overwrites the count.
  int triggers_at_loaded = -1;
};

}  // namespace startuptest
