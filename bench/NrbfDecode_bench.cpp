// bench-links: persistence
// Decoding speed and memory of the data-file reader on a large scene-like stream, generated
// here by the writer: an envelope body of some 15 MB of Base64 holding tens of thousands of
// placed objects with their boxes, colours, UV preferences and placements.
//
// Counters: base64_MB, objects (records in the stream), peak_heap_MB (heap in use at the
// decode's high point, over the level before it), result_MB (heap the decoded records keep),
// peak_over_result. Set NRBF_BENCH_OUT to a path to save the generated text (for
// tools/nrbf-bench-cs.sh).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "persistence/serialization/BinarySerializer.h"
#include "persistence/serialization/NrbfParser.h"
#include "tests/csharp/FixtureRecords.h"

namespace {

// Heap accounting: every allocation of the process passes here.
std::atomic<std::size_t> heap_in_use{0};
std::atomic<std::size_t> heap_peak{0};

void Count(std::size_t size) {
  const std::size_t now = heap_in_use.fetch_add(size) + size;
  std::size_t peak = heap_peak.load();
  while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

// Counted through the allocator's own block sizes, so delete needs no header of ours.
__attribute__((noinline)) void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  Count(malloc_usable_size(block));
  return block;
}
__attribute__((noinline)) void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  heap_in_use.fetch_sub(malloc_usable_size(block));
  std::free(block);
}
__attribute__((noinline)) void operator delete(void* block, std::size_t) noexcept {
  operator delete(block);
}

namespace {

constexpr int kEntities = 25000;

std::shared_ptr<bench::Scene> MakeScene() {
  auto scene = std::make_shared<bench::Scene>();
  scene->version = "20210612";
  for (int i = 0; i < kEntities; ++i) {
    auto entity = std::make_shared<bench::Entity>();
    const float f = static_cast<float>(i);
    entity->instanceId = i + 1;
    entity->instanceTag = i % 7;
    entity->parentId = i % 10 == 0 ? 0 : i - i % 10 + 1;
    entity->prefabId = (std::int64_t{2} << 32) | (10000 + i % 300);
    entity->visible = i % 13 != 0;
    entity->text_board = i % 97 == 0;
    entity->heightoffset = f * 0.01f;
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

const std::string& SceneText() {
  static const std::string text = [] {
    auto encoded = BinarySerializer::SerializeToString<bench::Scene>(MakeScene()).value();
    if (const char* out = std::getenv("NRBF_BENCH_OUT")) std::ofstream(out, std::ios::binary) << encoded;
    return encoded;
  }();
  return text;
}

std::size_t CountObjects(const std::string& text) {
  return NrbfParser::Parse(engine::Base64::Decode(text).value(), NrbfLimits{}, nullptr).objects.size();
}

void BM_NrbfDecodeScene(benchmark::State& state) {
  const std::string& text = SceneText();
  std::size_t peak = 0;
  std::size_t retained = 0;
  for (auto _ : state) {
    const std::size_t before = heap_in_use.load();
    heap_peak.store(before);
    auto scene = BinarySerializer::DeserializeFromString<bench::Scene>(text);
    if (!scene.HasValue() || scene.Get()->entities.size() != kEntities) state.SkipWithError("decode failed");
    peak = heap_peak.load() - before;
    retained = heap_in_use.load() - before;
    benchmark::DoNotOptimize(scene);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["base64_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["objects"] = static_cast<double>(CountObjects(text));
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["result_MB"] = static_cast<double>(retained) / 1e6;
  state.counters["peak_over_result"] = static_cast<double>(peak) / static_cast<double>(retained);
}
BENCHMARK(BM_NrbfDecodeScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
