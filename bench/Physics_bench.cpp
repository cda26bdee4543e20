// Physics costs: ray casts among many static boxes, and a fixed step of one car-sized body
// driving through a field of trigger boxes. The step also counts heap allocations, which
// must stay at zero once the scene runs.

// bench-links: bench_heap
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/support/HeapCounter.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Bullet allocates through its own hooks, not operator new; count those too.
void* CountedBulletAlloc(std::size_t size) {
  bench_heap::CountForeign();
  return std::malloc(size);
}
void BulletFree(void* p) {
  std::free(p);
}
}  // namespace

namespace engine {
namespace {

BoxCollider& AddBox(const Vector3& position, const Vector3& size, bool trigger) {
  SceneObject& object = SceneObject::Create("box");
  object.GetTransform().SetPosition(position);
  auto& box = object.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(trigger);
  return box;
}

// 1,000 boxes on a 40 x 25 grid, 3 m apart, of varied heights.
void BM_RaycastAmong1000Boxes(benchmark::State& state) {
  World world;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  physics.SetAutoSyncTransforms(state.range(0) != 0);
  for (int i = 0; i < 1000; ++i) {
    const float x = static_cast<float>(i % 40) * 3.0f;
    const float z = static_cast<float>(i / 40) * 3.0f;
    AddBox({x, 0.0f, z}, {2.0f, 1.0f + static_cast<float>(i % 7) * 0.5f, 2.0f}, i % 5 == 0);
  }
  world.Step(100);  // lets the broadphase settle its trees, as a running scene has
  // Short down rays (like wheel rays), or long horizontal rays across the whole field.
  std::vector<std::pair<Vector3, Vector3>> rays;
  for (int i = 0; i < 256; ++i) {
    const float a = static_cast<float>(i) * 0.7f;
    if (state.range(1) == 0) {
      rays.push_back({{60.0f + 55.0f * std::sin(a), 4.0f, 37.0f + 35.0f * std::cos(a)}, Vector3::kDown});
    } else {
      rays.push_back({{-5.0f, 0.5f, static_cast<float>(i % 75)}, Vector3{1.0f, 0.0f, 0.1f}});
    }
  }
  std::size_t next = 0;
  int hits = 0;
  for (auto _ : state) {
    const auto& [origin, direction] = rays[next];
    next = (next + 1) % rays.size();
    const auto hit = physics.Raycast(origin, direction, state.range(1) == 0 ? 5.0f : 200.0f);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["casts_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAmong1000Boxes)->ArgsProduct({{1, 0}, {0, 1}})->ArgNames({"auto_sync", "long_ray"});

// A 1.2 t car-sized box driven round a 30 m circle over ground, through 500 trigger boxes.
void BM_FixedStepCarAnd500Triggers(benchmark::State& state) {
  World world;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  AddBox({0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}, false);
  for (int i = 0; i < 500; ++i) {
    const float x = -50.0f + static_cast<float>(i % 25) * 4.2f;
    const float z = -40.0f + static_cast<float>(i / 25) * 4.2f;
    AddBox({x, 1.0f, z}, {2.0f, 2.0f, 2.0f}, true);
  }
  SceneObject& car = SceneObject::Create("car");
  car.GetTransform().SetPosition({30.0f, 0.8f, 0.0f});
  car.AddComponent<BoxCollider>().SetSize({1.8f, 1.5f, 4.2f});
  Rigidbody& body = car.AddComponent<Rigidbody>();
  body.SetMass(1200.0f);
  body.SetSleepingAllowed(false);
  world.Step(10);
  btAlignedAllocSetCustom(&CountedBulletAlloc, &BulletFree);

  constexpr float kStep = 0.02f;
  float angle = 0.0f;
  const auto drive = [&] {
    angle += 10.0f * kStep / 30.0f;  // 10 m/s along the circle
    const Vector3 tangent{-std::sin(angle), 0.0f, std::cos(angle)};
    body.SetVelocity(tangent * 10.0f + Vector3{0.0f, body.Velocity().y, 0.0f});
    body.SetAngularVelocity(Vector3::kZero);
    physics.Simulate(kStep);
    physics.DeliverEvents();
  };
  for (int i = 0; i < 200; ++i) drive();  // warm the buffers
  const long long allocations_before = bench_heap::Allocations();
  for (auto _ : state) drive();
  const long long allocations = bench_heap::Allocations() - allocations_before;
  btAlignedAllocSetCustom(nullptr, nullptr);
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["touching"] = static_cast<double>(physics.TouchingPairCount());
}
BENCHMARK(BM_FixedStepCarAnd500Triggers)->Unit(benchmark::kMicrosecond);

// A fixed step of the same car over a baked-looking ground (a 200 x 200 m triangle mesh of
// 80,000 triangles) among 2,000 solid static kerb stones that never move: what the step costs
// with static objects' bounds left alone.
void BM_FixedStepAmongStaticSolids(benchmark::State& state) {
  World world;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  constexpr int kCells = 200;
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  for (int z = 0; z <= kCells; ++z) {
    for (int x = 0; x <= kCells; ++x)
      vertices.push_back({static_cast<float>(x - kCells / 2), 0.0f, static_cast<float>(z - kCells / 2)});
  }
  for (int z = 0; z < kCells; ++z) {
    for (int x = 0; x < kCells; ++x) {
      const int corner = z * (kCells + 1) + x;
      for (const int at :
           {corner, corner + kCells + 1, corner + kCells + 2, corner, corner + kCells + 2, corner + 1})
        triangles.push_back(at);
    }
  }
  SceneObject::Create("ground").AddComponent<MeshCollider>().SetMesh(vertices, triangles);
  for (int i = 0; i < 2000; ++i) {
    const float x = -90.0f + static_cast<float>(i % 50) * 3.6f;
    const float z = -90.0f + static_cast<float>(i / 50) * 4.5f;
    AddBox({x, 0.1f, z}, {0.3f, 0.2f, 1.0f}, false);
  }
  SceneObject& car = SceneObject::Create("car");
  car.GetTransform().SetPosition({30.0f, 0.8f, 0.0f});
  car.AddComponent<BoxCollider>().SetSize({1.8f, 1.5f, 4.2f});
  Rigidbody& body = car.AddComponent<Rigidbody>();
  body.SetMass(1200.0f);
  body.SetUseGravity(false);
  body.SetSleepingAllowed(false);
  world.Step(10);
  constexpr float kStep = 0.02f;
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 10.0f * kStep / 30.0f;
    body.SetVelocity(Vector3{-std::sin(angle), 0.0f, std::cos(angle)} * 10.0f);
    body.SetAngularVelocity(Vector3::kZero);
    physics.Simulate(kStep);
    physics.DeliverEvents();
  }
  state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
}
BENCHMARK(BM_FixedStepAmongStaticSolids)->Unit(benchmark::kMicrosecond);

// n boxes of 4 x 2 x 4 m on a grid 5 m apart, 100 to a row, made and placed (as a scene load
// places them), then joining physics in one sync and running three steps (in which the
// broadphase files them as resting): trigger regions, or solid static boxes that also join
// the dynamics world. Grows linearly with n.
void BM_CollidersJoin(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const bool trigger = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      World world;
      PhysicsWorld& physics = PhysicsWorld::Of(world);
      SceneObject& car = SceneObject::Create("car");
      car.AddComponent<BoxCollider>().SetSize({1.7f, 1.0f, 4.2f});
      car.AddComponent<Rigidbody>().SetIsKinematic(true);
      physics.SyncTransforms();
      for (int i = 0; i < count; ++i) {
        const Vector3 at{static_cast<float>(i % 100) * 5.0f, 0.0f, static_cast<float>(i / 100) * 5.0f};
        AddBox(at, {4.0f, 2.0f, 4.0f}, trigger);
      }
      state.ResumeTiming();
      physics.SyncTransforms();
      for (int step = 0; step < 3; ++step) physics.Simulate(0.02f);
      state.PauseTiming();
      state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CollidersJoin)
    ->ArgNames({"colliders", "trigger"})
    ->ArgsProduct({{1250, 5000, 20000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace engine
