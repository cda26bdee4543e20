// Overlapping kinematic triggers: n boxes in one place are loaded, run one frame (every pair
// enters) and are unloaded (every pair exits). The teardown must cost the pairs, not pairs
// times colliders.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

void BM_OverlappingTriggersLoadFrameUnload(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  World world;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  std::size_t touching = 0;
  for (auto _ : state) {
    std::vector<SceneObject*> triggers;
    triggers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      SceneObject& object = SceneObject::Create("trigger");
      object.GetTransform().SetPosition({0.01f * static_cast<float>(i % 10), 1.0f, 0.0f});
      auto& box = object.AddComponent<BoxCollider>();
      box.SetSize({2.0f, 2.0f, 2.0f});
      box.SetIsTrigger(true);
      object.AddComponent<Rigidbody>().SetIsKinematic(true);
      triggers.push_back(&object);
    }
    world.Step(1);
    touching = physics.TouchingPairCount();
    for (SceneObject* object : triggers) Object::Destroy(object);
    world.Step(1);
  }
  state.counters["touching_pairs"] = static_cast<double>(touching);
  state.counters["colliders_left"] = static_cast<double>(physics.ColliderCount());
}
BENCHMARK(BM_OverlappingTriggersLoadFrameUnload)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace engine
