// bench-links: scene
// The teaching scene start-up of a scene of 5,000 placed objects, 500 of them trigger
// regions, from bundles on disk: from the scene's first frame (shared bundles, car, scene
// file, every asset answered, colliders joining physics, registry, host, content loader)
// to the first played frame. Target: under 150 ms. A second run gives every object a
// trigger collider too (5,000 joining physics in that frame), and a third times the
// physics side alone: 5,000 cloned, placed trigger regions and the frame they join in.
// With error_voices the built-in resources hold that many recorded prompts (four-second
// clips at 16 kHz as the school's voice build speaks them, 41 MB for 316), which every
// teaching scene reads at start.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/framework/GameContext.h"
#include "hud/HudTestScene.h"
#include "persistence/context/RuntimeApplication.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/entities/PersistentEntity.h"
#include "persistence/scene/PersistentScene.h"
#include "persistence/serialization/BinarySerializer.h"
#include "persistence/teaching/GlobalData.h"
#include "platform/base/Settings.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleWriter.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "scene/GameManager.h"
#include "scene/RuntimeEditor.h"
#include "scene/RuntimeResources.h"
#include "scene/TeachingScenes.h"
#include "tests/support/TestTree.h"

namespace {

constexpr int kEntities = 5000;
constexpr int kTriggers = 500;
constexpr int kAssets = 200;
constexpr int kFirstAsset = 600;
constexpr int kTriggerAsset = 900;

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string Manifest(const std::string& name, const std::string& assets) {
  return R"({"format": "df-asset-bundle", "version": 1, "name": ")" + name + R"(", "assets": [)" + assets +
         "]}";
}

/// Source folders of the three bundles, built into streaming/AssetBuddles. With
/// prop_colliders every prop carries a trigger box as well (a pickable scene).
void BuildBundles(const fs::path& root, bool prop_colliders) {
  const fs::path sources = root / "sources";
  Write(sources / "local_resource/readme.txt", "start-up bench");
  Write(sources / "local_resource/manifest.json",
        Manifest("local_resource", R"({"name": "readme", "type": "text", "file": "readme.txt"})"));
  std::string assets;
  for (int n = kFirstAsset; n < kFirstAsset + kAssets; ++n) {
    const std::string key = std::to_string(n + 20000);
    Write(sources / "level_depends" / (key + ".json"),
          R"({"name": "Prop)" + key + R"(", "components": [{"type": "Transform"},
              {"type": "MeshFilter", "mesh": {"asset": "sign"}}, {"type": "MeshRenderer"},)" +
              std::string(prop_colliders ? R"({"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},)"
                                         : "") +
              R"({"type": "PrefabItem", "prefabType": 9}]})");
    assets += (assets.empty() ? "" : ",") + std::string(R"({"name": ")") + key +
              R"(", "type": "template", "file": ")" + key + R"(.json"})";
  }
  // Props carry a mesh, as the scene objects of a school package do.
  fs::copy_file(testtree::Fixture("bundles/basic/meshes/sign.gltf"), sources / "level_depends/sign.gltf");
  assets += R"(,{"name": "sign", "type": "mesh", "file": "sign.gltf", "mesh": "Sign"})";
  const std::string trigger = std::to_string(kTriggerAsset + 20000);
  Write(sources / "level_depends" / (trigger + ".json"),
        R"({"name": "Region", "components": [{"type": "Transform"},
            {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
            {"type": "PrefabItem", "prefabType": 11}]})");
  assets += R"(,{"name": ")" + trigger + R"(", "type": "template", "file": ")" + trigger + R"(.json"})";
  Write(sources / "level_depends/manifest.json", Manifest("level_depends", assets));
  Write(sources / "20001/car.json", R"({"name": "TrainingCar", "components": [{"type": "Transform"}]})");
  Write(sources / "20001/manifest.json",
        Manifest("20001", R"({"name": "20001", "type": "template", "file": "car.json"})"));
  for (const char* name : {"local_resource", "level_depends", "20001"}) {
    fs::create_directories(root / "streaming/AssetBuddles");
    const auto result = engine::BundleWriter::Build(sources / name, root / "streaming/AssetBuddles" / name);
    if (!result.ok) std::abort();
  }
}

void WriteLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/// A mono 16-bit WAV of `seconds` at 16,000 Hz, a tone.
void WriteClip(const fs::path& file, double seconds) {
  constexpr std::uint32_t kRate = 16000;
  const auto frames = static_cast<std::uint32_t>(seconds * kRate);
  std::ofstream out(file, std::ios::binary);
  out << "RIFF";
  WriteLittleEndian(out, 36 + frames * 2, 4);
  out << "WAVEfmt ";
  WriteLittleEndian(out, 16, 4);
  WriteLittleEndian(out, 1, 2);
  WriteLittleEndian(out, 1, 2);
  WriteLittleEndian(out, kRate, 4);
  WriteLittleEndian(out, kRate * 2, 4);
  WriteLittleEndian(out, 2, 2);
  WriteLittleEndian(out, 16, 2);
  out << "data";
  WriteLittleEndian(out, frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i) WriteLittleEndian(out, (i * 37u) % 20000u, 2);
}

/// The built-in resources with `count` error-voice clips and their map.
void WriteErrorVoices(const fs::path& resources, int count) {
  fs::create_directories(resources / "ErrorVoice");
  std::string map = "{";
  for (int i = 0; i < count; ++i) {
    const std::string name = "voice" + std::to_string(i);
    WriteClip(resources / "ErrorVoice" / (name + ".wav"), 4.0);
    map += (i ? ", " : "") + std::string("\"prompt ") + std::to_string(i) + "\": \"" + name + "\"";
  }
  Write(resources / "ErrorVoice/Error.json", map + "}");
}

std::string SceneText() {
  auto scene = std::make_shared<PersistentScene>();
  scene->version = "20220101";
  for (int i = 0; i < kEntities; ++i) {
    auto entity = std::make_shared<PersistentEntity>();
    entity->instanceId = 100 + i;
    entity->prefabId = i < kTriggers ? kTriggerAsset : kFirstAsset + i % kAssets;
    entity->visible = true;
    entity->name = "Object" + std::to_string(i);
    entity->bounds = engine::Bounds({0, 0.5f, 0}, {1, 1, 1});
    entity->transform = {
        {static_cast<float>(i % 100) * 5.0f, 0, static_cast<float>(i / 100) * 5.0f}, {}, {1, 1, 1}};
    scene->entities.push_back(std::move(entity));
  }
  scene->scene_data = AnyObject::Share(std::make_shared<GlobalData>(false));
  return "Version = 20220101; SaveTime = " +
         BinarySerializer::SerializeToString<PersistentScene>(scene).value();
}

void ForgetSession() {
  for (auto& [name, bundle] : RuntimeContext::loaded_abs()) {
    if (bundle) bundle->Unload(true);
  }
  RuntimeContext::loaded_abs().clear();
  for (auto* handle : {&GameContext::global_ab, &GameContext::levels_ab, &GameContext::selcar_ab})
    handle->reset();
  GameContext::select_car = nullptr;
  RuntimeApplication::IsPlaying = false;
}

void BM_SceneStartup(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "startup-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  const fs::path root = pattern;
  BuildBundles(root, state.range(0) != 0);
  Write(root / "scene.txt", SceneText());
  const int voices = static_cast<int>(state.range(1));
  // The shipped resources as they are, with the voices beside them.
  fs::copy(testtree::SourceDir() / "data/Resources", root / "resources", fs::copy_options::recursive);
  WriteErrorVoices(root / "resources", voices);
  for (auto _ : state) {
    state.PauseTiming();
    {
      hudtest::HudScene scene;
      engine::Settings::Set("folders.streaming_assets", (root / "streaming").string());
      engine::Settings::Set("folders.resources", (root / "resources").string());
      GameContext::SceneFile = (root / "scene.txt").string();
      TeachingScenes::Register(scene.GetWorld());
      scene.GetWorld().Scenes().LoadScene(TeachingScenes::kSubject2);
      state.ResumeTiming();

      scene.GetWorld().Step();  // the start step: the whole start-up
      GameManager::Instance->ImmediatelyPlay();
      scene.GetWorld().Step();  // the first played frame

      state.PauseTiming();
      state.counters["objects"] = static_cast<double>(RuntimeResources::Instance->RegisteredIds().size());
      std::size_t triggers = 0;
      for (const engine::Collider* collider : scene.GetWorld().FindObjectsOfType<engine::Collider>()) {
        if (collider->IsTrigger()) ++triggers;
      }
      state.counters["trigger_colliders"] = static_cast<double>(triggers);
      state.counters["voices"] = static_cast<double>(GameContext::teaching_audios.size());
      GameContext::teaching_audios.clear();
      ForgetSession();
    }
    state.ResumeTiming();
  }
  fs::remove_all(root);
}

/// The physics side alone: state.range(0) trigger regions cloned from a template at its
/// pose and then placed, as the scene loader places its objects, beside the car's
/// kinematic body; then the first frame, which brings them into physics.
void BM_TriggerCollidersJoin(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::World world;
      (void)engine::PhysicsWorld::Of(world);
      engine::SceneObject& region = engine::SceneObject::CreateTemplate("Region");
      auto& box = region.AddComponent<engine::BoxCollider>();
      box.SetSize({4, 2, 4});
      box.SetIsTrigger(true);
      engine::SceneObject& car = engine::SceneObject::Create("car");
      car.AddComponent<engine::BoxCollider>().SetSize({1.7f, 1.0f, 4.2f});
      car.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
      state.ResumeTiming();

      for (int i = 0; i < count; ++i) {
        engine::SceneObject& copy = engine::SceneObject::Instantiate(region);
        copy.GetTransform().SetPosition(
            {static_cast<float>(i % 100) * 5.0f, 0, static_cast<float>(i / 100) * 5.0f});
      }
      world.Step();

      state.PauseTiming();
      state.counters["colliders"] = static_cast<double>(engine::PhysicsWorld::Of(world).ColliderCount());
      state.counters["touching"] = static_cast<double>(engine::PhysicsWorld::Of(world).TouchingPairCount());
    }
    state.ResumeTiming();
  }
}

}  // namespace

// 0: the 500 regions are the only colliders; 1: all 5,000 objects bring a trigger collider.
// 316 error voices: as many as our school's built resources hold.
BENCHMARK(BM_SceneStartup)
    ->ArgNames({"prop_colliders", "error_voices"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 316})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_TriggerCollidersJoin)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);
