// bench-links: scene
// bench-links: bench_heap
// One judged frame of trigger sampling: the car stands inside 10 of 500 box regions; every
// region is sampled (Check, IfGetValue) and the ones holding the car answer the directed
// distance and containment questions for four car points. The second benchmark runs the
// whole frame (fixed step with the trigger stays delivered) plus the same sampling.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "bench/support/HeapCounter.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "scene/TriggerCheck.h"

namespace {

using engine::Vector3;

constexpr int kRegions = 500;
constexpr int kHolding = 10;

struct Field {
  engine::World world;
  std::vector<TriggerCheck*> regions;
  engine::SceneObject* car = nullptr;

  Field() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    (void)engine::PhysicsWorld::Of(world);
    regions.reserve(kRegions);
    for (int i = 0; i < kRegions; ++i) {
      engine::SceneObject& object = engine::SceneObject::Create("trigger" + std::to_string(i));
      // The first ten overlap at the origin, the rest lie on a grid far from the car.
      const Vector3 at = i < kHolding ? Vector3{0.2f * static_cast<float>(i), 0, 0}
                                      : Vector3{20.0f * static_cast<float>(i % 25), 0,
                                                40.0f + 20.0f * static_cast<float>(i / 25)};
      object.GetTransform().SetPosition(at);
      auto& box = object.AddComponent<engine::BoxCollider>();
      box.SetSize({6, 3, 6});
      box.SetIsTrigger(true);
      regions.push_back(&object.AddComponent<TriggerCheck>());
    }
    car = &engine::SceneObject::Create("car");
    car->SetTag("Player");
    car->AddComponent<engine::BoxCollider>().SetSize({1.7f, 1.0f, 4.2f});
    auto& body = car->AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    world.Step(3);
  }
};

// What the judges do per frame; returns the regions found holding the car.
int SampleFrame(const std::vector<TriggerCheck*>& regions, const std::array<Vector3, 4>& points,
                const Vector3& forward) {
  int holding = 0;
  for (TriggerCheck* region : regions) {
    region->Check();
    if (!region->IfGetValue()) continue;
    ++holding;
    for (const Vector3& point : points) {
      benchmark::DoNotOptimize(region->DistaceTo(point, forward, true));
      benchmark::DoNotOptimize(region->Contains(point));
    }
  }
  return holding;
}

const std::array<Vector3, 4> kCarPoints = {
    {{0, 0.5f, 2.1f}, {0, 0.5f, -2.1f}, {-0.85f, 0.5f, 0}, {0.85f, 0.5f, 0}}};

void BM_TriggerSampling(benchmark::State& state) {
  Field field;
  int holding = 0;
  const long long before = bench_heap::Allocations();
  for (auto _ : state) holding = SampleFrame(field.regions, kCarPoints, Vector3::kForward);
  state.counters["holding"] = holding;
  state.counters["allocs/frame"] =
      static_cast<double>(bench_heap::Allocations() - before) / static_cast<double>(state.iterations());
  if (holding != kHolding) state.SkipWithError("the car is not inside the ten regions");
}
BENCHMARK(BM_TriggerSampling)->Unit(benchmark::kMicrosecond);

// The contact flags alone: what a frame costs when no region asks for geometry.
void BM_TriggerFlagsOnly(benchmark::State& state) {
  Field field;
  int holding = 0;
  for (auto _ : state) {
    holding = 0;
    for (TriggerCheck* region : field.regions) {
      region->Check();
      holding += region->IfGetValue() ? 1 : 0;
    }
    benchmark::DoNotOptimize(holding);
  }
  if (holding != kHolding) state.SkipWithError("the car is not inside the ten regions");
}
BENCHMARK(BM_TriggerFlagsOnly)->Unit(benchmark::kMicrosecond);

void BM_TriggerFrameWithPhysics(benchmark::State& state) {
  Field field;
  int holding = 0;
  for (auto _ : state) {
    field.world.Step();
    holding = SampleFrame(field.regions, kCarPoints, Vector3::kForward);
  }
  state.counters["holding"] = holding;
  if (holding != kHolding) state.SkipWithError("the car is not inside the ten regions");
}
BENCHMARK(BM_TriggerFrameWithPhysics)->Unit(benchmark::kMicrosecond);

}  // namespace
