// bench-links: persistence bench_heap
// Decoding speed and memory of the data-file reader on a large scene-like stream, generated
// here by the writer: an envelope body of some 15 MB of Base64 holding tens of thousands of
// placed objects with their boxes, colours, UV preferences and placements. A second case
// decodes real scene records (self-reading, surrogates) at 5,000 and 20,000 objects, so that
// the time and peak per byte show the reader stays linear in the file's size.
//
// Counters: base64_MB, objects (records in the stream), peak_heap_MB (heap in use at the
// decode's high point, over the level before it), result_MB (heap the decoded records keep),
// peak_over_result, peak_over_text. Set NRBF_BENCH_OUT to a path to save the generated text (for
// tools/nrbf-bench-cs.sh).

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/support/HeapCounter.h"
#include "persistence/scene/PersistentScene.h"
#include "persistence/serialization/BinarySerializer.h"
#include "persistence/serialization/NrbfParser.h"
#include "tests/csharp/FixtureRecords.h"

namespace {

// Also the count that BM_NrbfDecodeScene expects back, so the generated scene and the check change
// together.
constexpr int kEntities = 25000;

// Every field derives from the index alone, with no random source, so each run encodes the same
// scene and timings stay comparable.
std::shared_ptr<bench::Scene> MakeScene() {
  auto scene = std::make_shared<bench::Scene>();
  scene->version = "20210612";
  for (int i = 0; i < kEntities; ++i) {
    auto entity = std::make_shared<bench::Entity>();
    const float f = static_cast<float>(i);
    entity->instanceId = i + 1;
    entity->instanceTag = i % 7;
    // Groups of ten: the first entity is a root with parent 0 and the other nine point to its
    // instanceId. For i = 23 that is 23 - 3 + 1 = 21, the id given to entity 20.
    entity->parentId = i % 10 == 0 ? 0 : i - i % 10 + 1;
    // The 64-bit literal is needed because shifting a 32-bit int by 32 is undefined. The high half
    // holds 2 and the low half cycles through 10000 to 10299, so i = 301 gives 10001 there.
    entity->prefabId = (std::int64_t{2} << 32) | (10000 + i % 300);
    entity->visible = i % 13 != 0;
    entity->text_board = i % 97 == 0;
    entity->heightoffset = f * 0.01f;
    // The index makes every name different, so the stream cannot save space by repeating one
    // string.
    entity->name = "entity_" + std::to_string(i) + (i % 3 == 0 ? "_tree" : "_cone");
    entity->bounds.center = {f, 0.5f, -f};
    entity->bounds.SetSize({1.0f + f * 0.001f, 2, 3});
    entity->color = engine::Color(0.1f, 0.2f, static_cast<float>(i % 255) / 255.0f, 1);
    entity->uvs_prefer.scalings = std::vector<PersistentVector2>{{1, 1}, {2, f}};
    entity->uvs_prefer.offsets = std::vector<PersistentVector2>{{0, 0}, {0.5f, 0.25f}};
    entity->transform = {{f, 0, f * 2}, {0, static_cast<float>(i % 360), 0}, {1, 1, 1}};
    scene->entities.push_back(std::move(entity));
  }
  return scene;
}

// Encoded once, on the first call, and shared afterwards. Callers fetch it before their timed loop
// so that the encoding is not measured.
const std::string& SceneText() {
  static const std::string text = [] {
    auto encoded = BinarySerializer::SerializeToString<bench::Scene>(MakeScene()).value();
    // Sits inside the initialiser, so the file is written at most once per run, and only if
    // something asks for the text; the encode benchmark does not. Binary mode keeps the bytes
    // exactly as encoded.
    if (const char* out = std::getenv("NRBF_BENCH_OUT")) std::ofstream(out, std::ios::binary) << encoded;
    return encoded;
  }();
  return text;
}

// Counts the parsed records, not the entities, by decoding the Base64 and parsing it again without
// building a scene. It is called after the timed loop, so this extra pass costs the result
// nothing.
std::size_t CountObjects(const std::string& text) {
  return NrbfParser::Parse(engine::Base64::Decode(text).value(), NrbfLimits{}, nullptr).objects.size();
}

void BM_NrbfDecodeScene(benchmark::State& state) {
  const std::string& text = SceneText();
  std::size_t peak = 0;
  std::size_t retained = 0;
  for (auto _ : state) {
    // The previous iteration's scene has been destroyed by now, so this level excludes it. The
    // peak must be reset before decoding, or an earlier high point, such as that of encoding the
    // text, could be reported instead.
    const std::size_t before = bench_heap::InUse();
    bench_heap::ResetPeak();
    auto scene = BinarySerializer::DeserializeFromString<bench::Scene>(text);
    if (!scene.HasValue() || scene.Get()->entities.size() != kEntities) state.SkipWithError("decode failed");
    peak = bench_heap::Peak() - before;
    // Read while the scene is still alive, so it covers what the decoded result holds. Both
    // figures are overwritten in each iteration, and the counters show the last one.
    retained = bench_heap::InUse() - before;
    benchmark::DoNotOptimize(scene);
  }
  // Throughput is per byte of Base64 text; the binary stream inside is about three quarters of
  // that size.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["base64_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["objects"] = static_cast<double>(CountObjects(text));
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["result_MB"] = static_cast<double>(retained) / 1e6;
  state.counters["peak_over_result"] = static_cast<double>(peak) / static_cast<double>(retained);
  state.counters["peak_over_text"] = static_cast<double>(peak) / static_cast<double>(text.size());
}
BENCHMARK(BM_NrbfDecodeScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Unlike MakeScene, this fills the real scene types and takes the entity count as a parameter, so
// that one benchmark can run at several sizes.
std::string PersistentSceneText(int entities) {
  auto scene = std::make_shared<PersistentScene>();
  scene->version = "20220101";
  for (int i = 0; i < entities; ++i) {
    auto entity = std::make_shared<PersistentEntity>();
    const float f = static_cast<float>(i);
    entity->instanceId = 100 + i;
    entity->instanceTag = i % 5;
    // Only each tenth entity has a parent, the one just before it: i = 19 gives 118, which is the
    // instanceId 100 + 18.
    entity->parentId = i % 10 == 9 ? 99 + i : 0;
    entity->prefabId = (std::int64_t{2} << 32) | (1000 + i % 200);
    entity->visible = i % 13 != 0;
    entity->heightoffset = f * 0.01f;
    entity->name = "Object_" + std::to_string(i);
    entity->bounds = engine::Bounds({f, 0.5f, -f}, {1, 2, 3});
    entity->color = engine::Color(0.5f, 0.5f, static_cast<float>(i % 255) / 255.0f, 1);
    entity->uvs_prefer.scalings = std::vector<PersistentVector2>{{1, 1}, {2, f}};
    entity->uvs_prefer.offsets = std::vector<PersistentVector2>{{0, 0}, {0.5f, 0.25f}};
    entity->transform = {{f, 0, f * 2}, {0, static_cast<float>(i % 360), 0}, {1, 1, 1}};
    scene->entities.push_back(std::move(entity));
  }
  return BinarySerializer::SerializeToString<PersistentScene>(scene).value();
}

void BM_NrbfDecodePersistentScene(benchmark::State& state) {
  const int entities = static_cast<int>(state.range(0));
  // Built anew in each call, since the text depends on the size argument, but outside the timed
  // loop.
  const std::string text = PersistentSceneText(entities);
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t before = bench_heap::InUse();
    bench_heap::ResetPeak();
    auto scene = BinarySerializer::DeserializeFromString<PersistentScene>(text);
    if (!scene.HasValue() || scene.Get()->entities.size() != static_cast<std::size_t>(entities))
      state.SkipWithError("decode failed");
    peak = bench_heap::Peak() - before;
    benchmark::DoNotOptimize(scene);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["base64_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_over_text"] = static_cast<double>(peak) / static_cast<double>(text.size());
}
BENCHMARK(BM_NrbfDecodePersistentScene)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The scene is built once before timing, so only the encoding is measured. Each iteration encodes
// the same scene, which lets the last text's size stand for all of them in the byte total.
void BM_NrbfEncodeScene(benchmark::State& state) {
  const auto scene = MakeScene();
  std::size_t size = 0;
  for (auto _ : state) {
    auto text = BinarySerializer::SerializeToString<bench::Scene>(scene);
    size = text->size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_NrbfEncodeScene)->Unit(benchmark::kMillisecond);

}  // namespace
