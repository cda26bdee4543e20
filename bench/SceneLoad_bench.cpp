// bench-links: persistence
// Loading a teaching scene of 5,000 placed objects made from 200 distinct assets: from the
// scene file's text to every object built, placed, linked and registered (the synchronous
// request handler answers inside the load, as the scene start-up's does). Reports the peak
// resident size of the process and the heap the load leaves in use.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "persistence/context/RuntimeContext.h"
#include "persistence/entities/PrefabItem.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/scene/PersistentScene.h"
#include "persistence/scene/RuntimeSaveLoadScene.h"
#include "persistence/serialization/BinarySerializer.h"
#include "persistence/teaching/GlobalData.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

// Serializes a generated scene once per benchmark, then times loading that same string into a new
// world on each pass. LoadScene joins the loader to the bench through static hooks: asset requests
// are answered from Assets, a loaded-entity event fills an id registry, and a lookup reads that
// registry back. The hooks capture LoadScene's locals by reference, so they must be set before the
// first load and removed before the function returns. Building the world and templates, checking
// the result and teardown run with the timer paused.
constexpr int kEntities = 5000;
constexpr int kAssets = 200;
constexpr int kFirstAsset = 1000;

std::string SceneText() {
  auto scene = std::make_shared<PersistentScene>();
  scene->version = "20220101";
  for (int i = 0; i < kEntities; ++i) {
    auto entity = std::make_shared<PersistentEntity>();
    // Ids run from 100 to 5099, so the parent id 99 + i below is the previous object's: object 9
    // has id 109 and parent 108.
    entity->instanceId = 100 + i;
    entity->instanceTag = i % 5;
    // Every tenth object hangs under the one before it.
    entity->parentId = i % 10 == 9 ? 99 + i : 0;
    entity->prefabId = kFirstAsset + i % kAssets;
    entity->visible = true;
    entity->heightoffset = 0.01f;
    entity->name = "Object" + std::to_string(i);
    entity->bounds = engine::Bounds({0, 0.5f, 0}, {1, 1, 1});
    entity->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
    entity->transform = {
        {static_cast<float>(i % 100), 0, static_cast<float>(i / 100)}, {0, 90, 0}, {1, 1, 1}};
    scene->entities.push_back(std::move(entity));
  }
  auto data = std::make_shared<GlobalData>(false);
  data->text_speeches.emplace();
  data->text_speeches->emplace_back(400001, "欢迎", "hello");
  scene->scene_data = AnyObject::Share(data);
  return "Version = 20220101; SaveTime = " +
         BinarySerializer::SerializeToString<PersistentScene>(scene).value();
}

std::shared_ptr<engine::Mesh> Cube() {
  auto mesh = std::make_shared<engine::Mesh>("cube");
  std::vector<engine::Vector3> vertices;
  // Bits 0, 1 and 2 of i pick the signs of x, y and z, so corner 5 is (0.5, -0.5, 0.5); the
  // triangle indices rely on this numbering.
  for (int i = 0; i < 8; ++i)
    vertices.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
  static_cast<void>(mesh->SetVertices(std::move(vertices)));
  static_cast<void>(mesh->SetTriangles({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6}));
  return mesh;
}

/// The asset bundles' stand-in: one template per asset, answered by request key.
struct Assets {
  std::unordered_map<std::int32_t, engine::SceneObject*> by_key;

  Assets() {
    const auto mesh = Cube();
    for (int n = kFirstAsset; n < kFirstAsset + kAssets; ++n) {
      engine::SceneObject& object = engine::SceneObject::CreateTemplate(std::to_string(n));
      object.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
      object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>());
      object.AddComponent<PrefabItem>();
      // Must match the key the loader requests, prefab id plus 20000: asset 1000 answers to 21000.
      // The handler answers None for a key that is not in the map.
      by_key[n + 20000] = &object;
    }
  }
};

// Reads a high-water mark kept for the whole process, in KiB on Linux. It never falls, so when
// both benchmarks run together the later figure also covers the earlier one.
std::size_t PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::size_t>(usage.ru_maxrss);
}

void LoadScene(benchmark::State& state, bool run_first_frame) {
  const std::string text = SceneText();
  std::unordered_map<std::int32_t, engine::SceneObject*> registry;
  RuntimeContext::GetEntityByID = [&registry](std::int32_t id, bool) -> engine::SceneObject* {
    const auto found = registry.find(id);
    return found == registry.end() ? nullptr : found->second;
  };
  const SubscriptionId registered = PersistentScene::EntityLoaded.Add(
      [&registry](RuntimeEntity& entity) { registry[entity.InstanceId] = &entity.Owner(); });
  // A pointer, because the handler is subscribed once while the templates are rebuilt on each
  // pass.
  Assets* assets = nullptr;
  const SubscriptionId handler = RuntimeSaveLoadScene::RequestAssetEvent.Add(
      [&assets](std::int32_t key, std::int32_t tag, const RuntimeSaveLoadScene::AnswerCallback& answer) {
        const auto found = assets->by_key.find(key);
        answer(tag,
               found == assets->by_key.end() ? LoadedAsset::None() : LoadedAsset::Prefab(*found->second));
      });
  double heap_in_use_mib = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    Assets templates;
    assets = &templates;
    registry.clear();
    // Allocates the buckets before the heap reading and outside the timer; the map's nodes are
    // still added during the load and count in both figures.
    registry.reserve(kEntities);
    const std::size_t heap_before = mallinfo2().uordblks;
    state.ResumeTiming();

    const bool loaded = RuntimeSaveLoadScene::LoadSceneFromText(text, false);
    if (run_first_frame) world->Step();

    state.PauseTiming();
    // Read while the world is still alive, so it counts what the load left in use. The counter
    // reports the last pass, not an average.
    heap_in_use_mib = static_cast<double>(mallinfo2().uordblks - heap_before) / (1024.0 * 1024.0);
    // The registry is keyed by id, so two entities announced under one id would also leave it
    // short of 5,000.
    if (!loaded || registry.size() != static_cast<std::size_t>(kEntities))
      state.SkipWithError("scene did not load");
    world.reset();
    state.ResumeTiming();
  }
  RuntimeSaveLoadScene::RequestAssetEvent.Remove(handler);
  PersistentScene::EntityLoaded.Remove(registered);
  RuntimeContext::GetEntityByID = nullptr;
  state.counters["entities"] = kEntities;
  state.counters["heap_after_MiB"] = heap_in_use_mib;
  state.counters["peak_rss_MiB"] = static_cast<double>(PeakResidentKiB()) / 1024.0;
}

void BM_SceneLoad_TextToPlaced(benchmark::State& state) {
  LoadScene(state, false);
}
// Adds one world step to the timed span, so work left for the first frame is counted too.
void BM_SceneLoad_TextToFirstFrame(benchmark::State& state) {
  LoadScene(state, true);
}

BENCHMARK(BM_SceneLoad_TextToPlaced)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SceneLoad_TextToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
