// Overlapping kinematic triggers: n boxes in one place are loaded, run one frame and are
// unloaded. With a listener on each box every pair enters and exits; without (as a bundle
// of bare trigger boxes brings them) the pairs are not even tested. The teardown must cost
// the pairs, not pairs times colliders.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

class EnterCounter : public Behaviour {
 public:
  explicit EnterCounter(long long& enters) : enters_(enters) {}
  void OnTriggerEnter(Collider&) override { ++enters_; }

 private:
  long long& enters_;
};

void BM_OverlappingTriggersLoadFrameUnload(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const bool heard = state.range(1) != 0;
  World world;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  std::size_t touching = 0;
  long long enters = 0;
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
  };
  double load_ms = 0.0;
  double frame_ms = 0.0;
  double unload_ms = 0.0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    std::vector<SceneObject*> triggers;
    triggers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      SceneObject& object = SceneObject::Create("trigger");
      object.GetTransform().SetPosition({0.01f * static_cast<float>(i % 10), 1.0f, 0.0f});
      auto& box = object.AddComponent<BoxCollider>();
      box.SetSize({2.0f, 2.0f, 2.0f});
      box.SetIsTrigger(true);
      object.AddComponent<Rigidbody>().SetIsKinematic(true);
      if (heard) object.AddComponent<EnterCounter>(enters);
      triggers.push_back(&object);
    }
    const Clock::time_point loaded = Clock::now();
    world.Step(1);
    touching = physics.TouchingPairCount();
    const Clock::time_point stepped = Clock::now();
    for (SceneObject* object : triggers) Object::Destroy(object);
    // Two frames: the colliders go at the end of the first, and physics may finish their
    // removal when it is next used.
    world.Step(2);
    load_ms += ms(loaded - start);
    frame_ms += ms(stepped - loaded);
    unload_ms += ms(Clock::now() - stepped);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["load_ms"] = load_ms / runs;
  state.counters["frame_ms"] = frame_ms / runs;
  state.counters["unload_ms"] = unload_ms / runs;
  state.counters["touching_pairs"] = static_cast<double>(touching);
  state.counters["enters"] = static_cast<double>(enters) / runs;
  state.counters["colliders_left"] = static_cast<double>(physics.ColliderCount());
}
BENCHMARK(BM_OverlappingTriggersLoadFrameUnload)
    ->ArgNames({"boxes", "heard"})
    ->ArgsProduct({{500, 1000, 2000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace engine
