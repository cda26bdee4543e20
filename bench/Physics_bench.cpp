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

}  // namespace
}  // namespace engine
